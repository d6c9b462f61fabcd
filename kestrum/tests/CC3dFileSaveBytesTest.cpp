// Every corpus file and a rich built file saved in each processor format, with and without the
// source's first blocks: a save read back and saved again gives the same bytes, and with
// KESTRUM_SAVE_REFERENCE naming a folder the bytes are compared with those kept there (kept
// first when the folder holds none), so that a change of the engine can be shown to save byte
// for byte what it saved before.
#include "kestrum/tests/CC3dFileFixture.h"

#include "testing/C3dBuilder.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace kestrum;
using namespace kestrum_test;

namespace {

std::string RichBuilt()
{
    testing_support::C3dBuilder b(testing_support::C3dProcessor::Pc, {.points = 2,
                                                                      .analogChannels = 6,
                                                                      .samplesPerFrame = 2,
                                                                      .firstFrame = 1,
                                                                      .lastFrame = 5,
                                                                      .scale = -0.5f,
                                                                      .frameRate = 50.0f});
    b.gapBlocks = 1;
    b.trailer = std::string(300, '\x21');
    b.events = {{"HS", 0.25f, true}};
    b.addStandardParameters();
    b.addGroup(3, "EXTRA", "every type", true);
    b.addByteParam(3, "BYTES", {0, 7, 255});
    b.addIntParam(3, "WORDS", {-2, 40000, 3, 4}, {2, 2});
    b.addCharParam(3, "NAMES", {"RHEE", "X"}, 4);
    return b.build();
}

void Compare(const std::string &name, const std::string &bytes)
{
    const char *folder = std::getenv("KESTRUM_SAVE_REFERENCE");
    if (folder == nullptr || *folder == '\0')
        return;
    const std::filesystem::path kept = std::filesystem::path(folder) / name;
    if (!std::filesystem::exists(kept)) {
        std::filesystem::create_directories(kept.parent_path());
        std::ofstream(kept, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return;
    }
    const std::string before = testing_support::readFile(kept.string());
    EXPECT_EQ(bytes.size(), before.size()) << name;
    EXPECT_TRUE(bytes == before) << name << " differs from the kept save";
}

} // namespace

TEST(CC3dFileSaveBytes, EverySaveIsTheSameBytes)
{
    testing_support::TempDir dir;
    std::vector<std::pair<std::string, std::string>> sources{
        {"built.c3d", dir.write("built.c3d", RichBuilt())}};
    for (const char *name : {"DEC_integer.c3d", "FP_Type3.c3d", "Optotrak.c3d", "Vicon.c3d"}) {
        std::string path;
        ASSERT_NO_FATAL_FAILURE(testing_support::corpusFile(std::string("c3d/") + name, path));
        if (!path.empty())
            sources.emplace_back(name, path);
    }
    for (const auto &[name, path] : sources) {
        for (int type : {1, 2, 3}) {
            for (bool hasSource : {true, false}) {
                SCOPED_TRACE(testing::Message()
                             << name << " type " << type << " source " << hasSource);
                CC3dFile f;
                ASSERT_EQ(f.Open(path, 3), 0);
                const std::string saved = dir.file("saved.c3d");
                ASSERT_EQ(f.SaveFile(saved, type, hasSource), 0);
                const std::string bytes = testing_support::readFile(saved);
                Compare(name + "." + std::to_string(type) + (hasSource ? ".s" : ".n"), bytes);
                // Saved again from what was saved: the same bytes.
                CC3dFile back;
                ASSERT_EQ(back.Open(saved, 3), 0);
                const std::string again = dir.file("again.c3d");
                ASSERT_EQ(back.SaveFile(again, type, hasSource), 0);
                EXPECT_TRUE(testing_support::readFile(again) == bytes);
            }
        }
    }
}
