// The viewer's reader against in-place saves of the file by another program: opened by its name
// or through a second link while saves alternate two files, every open gives one file whole.
#include "kinora/models/CC3d.h"

#include "platform/base/FileIO.h"
#include "testing/C3dBuilder.h"
#include "testing/ChildProcess.h"
#include "testing/TestSupport.h"
#include "testing/TornFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <unistd.h>

namespace {

testing_support::C3dBuilder walk(std::uint16_t lastFrame)
{
    testing_support::C3dBuilder b;
    b.points = 4;
    b.analogChannels = 2;
    b.samplesPerFrame = 2;
    b.lastFrame = lastFrame;
    b.addStandardParameters();
    return b;
}

} // namespace

TEST(CC3dSave, OpensDuringInPlaceSaves_AreNeverTorn)
{
    const testing_support::C3dBuilder builder = walk(4000);
    const auto [one, other] = testing_support::twoFilesAlike(builder.build(), builder.dataOffset());
    const testing_support::TempDir dir;
    const std::string path = testing_support::writeInReadOnlyFolder(dir, "walk.c3d", one, 0666);
    const std::string second = dir.file("second.c3d");
    ASSERT_EQ(::link(path.c_str(), second.c_str()), 0);
    const std::string cache = dir.file("cache");
    // The first and the last analog sample of a file opened.
    const auto samples = [](const std::string &name) {
        kinora::CC3d c3d;
        c3d.SetFileName(name);
        if (!c3d.Open() || c3d.GetFrameCount() != 4000)
            return std::pair{-1.0f, -1.0f};
        return std::pair{c3d.GetAnalogValue(0, 0, 0.0f, 1.0f, false),
                         c3d.GetAnalogValue(0, 2 * 4000 - 1, 0.0f, 1.0f, false)};
    };
    const std::pair<float, float> whole[2] = {samples(dir.write("one.c3d", one)),
                                              samples(dir.write("other.c3d", other))};
    ASSERT_NE(whole[0], whole[1]);
    ASSERT_NE(whole[0].first, -1.0f);
    // 1,000 opens, half by each name.
    const testing_support::OpensDuringSaves run = testing_support::opensDuringInPlaceSaves(
        path, second, cache, one, other, [&](const std::string &name) {
            const auto got = samples(name);
            return got == whole[0] || got == whole[1];
        });
    if (run.saved == platform_test::kChildCannotDropRights)
        GTEST_SKIP() << "cannot run a child as an ordinary user here";
    EXPECT_EQ(run.saved, 0);
    EXPECT_EQ(run.torn, 0);
}
