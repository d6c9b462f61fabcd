// Strideko's GCD writer: titles, the header line, CR LF lines, and a file that cannot be made.
#include "strideko/CGcd.h"

#include "strideko/tests/StridekoFixture.h"

#include "testing/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace strideko {
namespace {

using testing_support::readFile;

// Each case gives the title as added, the name and dimensions PrepareSections should take from it,
// and the title BuildTitle should give back; the dimension vector holds bytes.
TEST(CGcd, PrepareSections_TurnsTitleTextsIntoNamesAndDimensions)
{
    struct Case
    {
        const char *built;
        const char *name;
        std::vector<std::uint8_t> dims;
        const char *written;
    };
    const Case cases[] = {
        {"!LeftAngles-3", "LeftAngles", {3}, "!LeftAngles-3"},
        {"!LeftForce-3-2", "LeftForce", {3, 2}, "!LeftForce-3-2"},
        {"!LeftStrideTime", "LeftStrideTime", {}, "!LeftStrideTime"},
        // A "-" in a hand-edited mapping name is read as a dimension.
        {"!LeftKnee-Flex-3", "LeftKnee", {0, 3}, "!LeftKnee-0-3"},
        {"!LeftBig-300", "LeftBig", {44}, "!LeftBig-44"},
        {"$Notes-1", "Notes-1", {}, "$Notes-1"},
    };
    CGcd gcd;
    // Write is never called here, so the path is never used.
    gcd.Open("unused.gcd", true);
    for (const Case &c : cases)
        gcd.AddSingleValue(c.built, c.built[0] != '$', "1.000");
    gcd.PrepareSections();
    ASSERT_EQ(gcd.GetSections().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const CGcdData &section = *gcd.GetSections()[i];
        EXPECT_EQ(section.m_strName, cases[i].name) << cases[i].built;
        EXPECT_EQ(section.m_arDims, cases[i].dims) << cases[i].built;
        // BuildTitle works from the parsed name and dimensions rather than from the text that was
        // added.
        EXPECT_EQ(section.BuildTitle(), cases[i].written) << cases[i].built;
    }
}

TEST(CGcd, Write_GivesTheHeaderLineThenEachSectionWithCrLf)
{
    testing_support::TempDir dir;
    const std::string path = dir.file("walk_L1.gcd");
    CGcd gcd;
    gcd.Open(path, true);
    gcd.AddSingleValue("!LeftStrideTime", true, "1.054");
    // m_strName holds the whole title text until PrepareSections cuts it into name and dimensions.
    auto curve = std::make_unique<CGcdData>();
    curve->m_strName = "!LeftAngles-3";
    curve->m_arLines = {"1.000 2.000 3.000", "4.000 5.000 6.000"};
    gcd.AddSection(std::move(curve));
    gcd.PrepareSections();
    ASSERT_EQ(gcd.Write(), platform::FileError::None);
    // The fixed header line comes first, then each section's title and its lines, every line
    // ending in CR LF.
    EXPECT_EQ(readFile(path), "#!DST-2.0 GCD KVQ STRIDEKO 1.100\r\n!LeftStrideTime\r\n1.054\r\n"
                              "!LeftAngles-3\r\n1.000 2.000 3.000\r\n4.000 5.000 6.000\r\n");
    // Write empties the section list once the file is out.
    EXPECT_TRUE(gcd.GetSections().empty());
}

TEST(CGcd, Write_GivesTheHeaderAlone_WhenThereIsNoSection)
{
    testing_support::TempDir dir;
    CGcd gcd;
    gcd.Open(dir.file("empty.gcd"), true);
    ASSERT_EQ(gcd.Write(), platform::FileError::None);
    EXPECT_EQ(readFile(dir.file("empty.gcd")), "#!DST-2.0 GCD KVQ STRIDEKO 1.100\r\n");
}

TEST(CGcd, Write_FailsAndLeavesWhatWasThere_WhenTheTargetCannotBeReplaced)
{
    testing_support::TempDir dir;
    const std::string path = dir.file("taken.gcd");
    // A directory at the target path makes Write fail.
    std::filesystem::create_directory(path);
    CGcd gcd;
    gcd.Open(path, true);
    gcd.AddSingleValue("!LeftStrideTime", true, "1.054");
    gcd.PrepareSections();
    EXPECT_NE(gcd.Write(), platform::FileError::None);
    EXPECT_TRUE(std::filesystem::is_directory(path));
    // One entry in the folder shows that no temporary or partial file was left beside the
    // directory.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
}

} // namespace
} // namespace strideko
