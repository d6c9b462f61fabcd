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
    const std::string shorter = walk(10).build();
    const std::string longer = walk(4000).build();
    const testing_support::TempDir dir;
    const std::string path = testing_support::writeInReadOnlyFolder(dir, "walk.c3d", longer, 0666);
    const std::string second = dir.file("second.c3d");
    ASSERT_EQ(::link(path.c_str(), second.c_str()), 0);
    const std::string cache = dir.file("cache");
    testing_support::SavesInPlace saves(path, cache, longer, shorter);
    // 1,000 opens, half by each name.
    const int torn =
        testing_support::opensNotWhole(path, second, cache, [](const std::string &name) {
            kinora::CC3d c3d;
            c3d.SetFileName(name);
            return c3d.Open() && (c3d.GetFrameCount() == 10 || c3d.GetFrameCount() == 4000);
        });
    const int saved = saves.stop();
    if (saved == platform_test::kChildCannotDropRights)
        GTEST_SKIP() << "cannot run a child as an ordinary user here";
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(torn, 0);
}
