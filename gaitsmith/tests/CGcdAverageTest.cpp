// Averaging: the side prefix, which sections form which groups, the statistics worked out by
// hand, the written file read back by the viewer's reader, and the progress positions.
#include "gaitsmith/CGcdAverage.h"

#include "kinora/models/CGcd.h"
#include "platform/base/NumberText.h"
#include "testing/GcdBuilder.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using gaitsmith::AverageOptions;
using gaitsmith::CAverageGrouping;
using gaitsmith::CGcd;
using testing_support::GcdBuilder;
using testing_support::RecordingMessageSink;
using testing_support::RecordingProgress;
using testing_support::TempDir;

namespace {

// EXPECT_TRUE only records a failed parse, so the file is returned either way and the calling test
// goes on with whatever the reader kept.
std::unique_ptr<CGcd> fromText(const std::string &text)
{
    auto file = std::make_unique<CGcd>();
    EXPECT_TRUE(file->Open(text));
    return file;
}

// The pointers are borrowed from the unique_ptrs, so the vector of files must outlive the returned
// list.
std::vector<const CGcd *> pointers(const std::vector<std::unique_ptr<CGcd>> &files)
{
    std::vector<const CGcd *> result;
    for (const auto &f : files)
        result.push_back(f.get());
    return result;
}

// The table shows the prefix is matched without regard to case and without a word boundary:
// "Leftover" loses "Left" and "Left" alone becomes empty, while the single letter of "LKneeAngles"
// is not taken as a side.
TEST(RemoveSidePrefix, Table)
{
    const struct
    {
        const char *name, *expected;
    } cases[] = {{"LeftKneeAngles", "KneeAngles"},
                 {"RIGHTKnee", "Knee"},
                 {"rightHip", "Hip"},
                 {"LKneeAngles", "LKneeAngles"},
                 {"Cadence", "Cadence"},
                 {"Leftover", "over"},
                 {"Left", ""},
                 {"", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(gaitsmith::RemoveSidePrefix(c.name), c.expected) << c.name;
}

// Which sections make groups, by side and options; every file holds the same four sections.
TEST(CAverageGrouping, SidesAndCombine)
{
    // Two sections carry full side words, two only a side letter and one has no side at all, so
    // each option set picks a different subset.
    const std::string text = GcdBuilder()
                                 .numeric("!LeftKneeAngles-2", {{1, 2}, {3, 4}})
                                 .numeric("!RightKneeAngles-2", {{1, 2}, {3, 4}})
                                 .numeric("!LKnee", {{1}, {2}})
                                 .numeric("!RKnee", {{1}, {2}})
                                 .numeric("!Cadence", {{100}})
                                 .str();
    // Titles are listed in the order the groups are formed; with Combine the side word is dropped
    // from the title, so "!LeftKneeAngles-2" and "!RightKneeAngles-2" become the single group
    // "!KneeAngles-2".
    const struct
    {
        bool left, right, combine;
        std::vector<std::string> titles;
    } cases[] = {
        {true, true, false, {"!LeftKneeAngles-2", "!RightKneeAngles-2"}},
        {true, false, false, {"!LeftKneeAngles-2"}},
        {false, true, false, {"!RightKneeAngles-2"}},
        {false, false, false, {"!LKnee", "!RKnee", "!Cadence"}},
        {true, true, true, {"!KneeAngles-2", "!LKnee", "!RKnee", "!Cadence"}},
    };
    for (const auto &c : cases) {
        AverageOptions options;
        options.bLeft = c.left;
        options.bRight = c.right;
        options.bCombine = c.combine;
        // A fresh grouping per case, since groups accumulate over every AddFile call.
        CAverageGrouping grouping(options);
        const auto a = fromText(text), b = fromText(text);
        grouping.AddFile(*a, 0);
        grouping.AddFile(*b, 1);
        std::vector<std::string> titles;
        for (const auto &g : grouping.m_arGroups)
            titles.push_back(g.m_strTitle);
        EXPECT_EQ(titles, c.titles) << c.left << c.right << c.combine;
        // With Combine the left and right sections of both files are members of one group.
        const std::size_t members = c.combine ? 4 : 2;
        ASSERT_FALSE(grouping.m_arGroups.empty());
        EXPECT_EQ(grouping.m_arGroups[0].m_arFileIndex.size(), members);
    }
}

// The first file fixes the group's shape at 2 rows by 2 columns: the file with one row and the
// file with three columns are left out, while "!LEFTKNEE-2" joins it and the title stays the first
// file's spelling, giving members 0 and 3.
TEST(CAverageGrouping, MismatchedSizesAreLeftOutAndKeysIgnoreCase)
{
    const auto a = fromText(GcdBuilder().numeric("!LeftKnee-2", {{1, 2}, {3, 4}}).str());
    const auto shorter = fromText(GcdBuilder().numeric("!LeftKnee-2", {{1, 2}}).str());
    const auto wider = fromText(GcdBuilder().numeric("!LeftKnee-3", {{1, 2, 3}, {4, 5, 6}}).str());
    const auto otherCase = fromText(GcdBuilder().numeric("!LEFTKNEE-2", {{5, 6}, {7, 8}}).str());
    CAverageGrouping grouping{AverageOptions{}};
    grouping.AddFile(*a, 0);
    grouping.AddFile(*shorter, 1);
    grouping.AddFile(*wider, 2);
    grouping.AddFile(*otherCase, 3);
    ASSERT_EQ(grouping.m_arGroups.size(), 1u);
    EXPECT_EQ(grouping.m_arGroups[0].m_arFileIndex, (std::vector<int>{0, 3}));
    EXPECT_EQ(grouping.m_arGroups[0].m_strTitle, "!LeftKnee-2");
}

// The reference lines of all files are merged in order; "TRIAL01.GCD" matches "Trial01.gcd"
// without regard to case, so the first spelling is kept once, and the section name's case does not
// matter either.
TEST(CAverageGrouping, ReferenceLinesOnceWithoutRegardToCase)
{
    const auto a = fromText(GcdBuilder().text("REFERENCE", {"Trial01.gcd", "Lab A"}).str());
    const auto b = fromText(GcdBuilder().text("reference", {"TRIAL01.GCD", "trial02.gcd"}).str());
    CAverageGrouping grouping{AverageOptions{}};
    grouping.AddFile(*a, 0);
    grouping.AddFile(*b, 1);
    EXPECT_EQ(grouping.m_arReference,
              (std::vector<std::string>{"Trial01.gcd", "Lab A", "trial02.gcd"}));
}

// The statistics over one value position, worked out by hand (population deviation).
TEST(AverageGroupLines, MeansAndDeviations)
{
    // The resolution is the number of decimals, and each line gives the mean and then the
    // deviation, each followed by a space; e.g. 1 and 3 give mean 2 and deviation sqrt((1 + 1) /
    // 2) = 1.
    const struct
    {
        std::vector<const char *> values; // one per file; "" leaves the value out
        int resolution;
        const char *line;
    } cases[] = {
        {{"1.0", "3.0"}, 3, "2.000 1.000 "},
        // mean 7/3; deviation sqrt(((1-7/3)^2 + (2-7/3)^2 + (4-7/3)^2) / 3) = sqrt(14/9)
        {{"1", "2", "4"}, 3, "2.333 1.247 "},
        {{"5.5"}, 2, "5.50 0.00 "},
        {{"1.0", "3.0"}, 0, "2 1 "},
        // a missing value reads as 0: mean 1, deviation 1
        {{"2", ""}, 1, "1.0 1.0 "},
        // single precision: (0.1 + 0.2) / 2 in float
        {{"0.1", "0.2"}, 8, "0.15000001 0.05000000 "},
    };
    for (const auto &c : cases) {
        std::vector<std::unique_ptr<CGcd>> files;
        // The group is built by hand as one row by one column, each member naming its file index
        // and section 0 of that file.
        gaitsmith::CGcdAverage group;
        group.m_nRows = 1;
        group.m_nColumns = 1;
        for (const char *v : c.values) {
            // Each file has one section holding one value; an empty value leaves the line blank.
            files.push_back(fromText(std::string("#!DST\r\n!Knee\r\n") + v + "\r\n"));
            group.m_arFileIndex.push_back(static_cast<int>(files.size() - 1));
            group.m_arSectionIndex.push_back(0);
        }
        // One line comes back for each of the group's rows.
        const auto lines = gaitsmith::AverageGroupLines(group, pointers(files), c.resolution);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], c.line) << c.values.size() << " values at " << c.resolution;
    }
}

// 150 columns check that no column is dropped however wide the row.
TEST(AverageGroupLines, WideGroupsKeepEveryColumn)
{
    std::vector<double> row(150), doubled(150);
    for (int i = 0; i < 150; ++i) {
        row[static_cast<std::size_t>(i)] = i;
        doubled[static_cast<std::size_t>(i)] = 3 * i;
    }
    std::vector<std::unique_ptr<CGcd>> files;
    files.push_back(fromText(GcdBuilder().numeric("!Wide-150", {row}).str()));
    files.push_back(fromText(GcdBuilder().numeric("!Wide-150", {doubled}).str()));
    // All flags are off, so the side-less "!Wide-150" forms the group; its resolution of 3 is not
    // used, because AverageGroupLines is given 0 decimals directly.
    CAverageGrouping grouping(AverageOptions{3, false, false, false, false});
    grouping.AddFile(*files[0], 0);
    grouping.AddFile(*files[1], 1);
    ASSERT_EQ(grouping.m_arGroups.size(), 1u);
    const auto lines = gaitsmith::AverageGroupLines(grouping.m_arGroups[0], pointers(files), 0);
    ASSERT_EQ(lines.size(), 1u);
    std::vector<std::string> pieces;
    // The line's trailing space yields no extra piece, so 300 pieces are 150 means followed by 150
    // deviations.
    CGcd::SplitString(lines[0], pieces, " ");
    ASSERT_EQ(pieces.size(), 300u);
    // For column 149 the values are 149 and 447, so the mean is 298 and the population deviation
    // is (447 − 149) / 2 = 149.
    EXPECT_EQ(pieces[149], "298"); // mean of 149 and 447
    EXPECT_EQ(pieces[299], "149"); // its deviation
}

// Three files, the first unreadable: the written file holds the other two averaged, the
// reference first, and the viewer's reader takes it as averaged sections over two files.
TEST(AverageFiles, WritesTheAveragedFileTheViewerReads)
{
    TempDir dir;
    const std::string broken = dir.write("a.gcd", "not a gcd file\r\n");
    const std::string b = dir.write("b.gcd", GcdBuilder()
                                                 .text("REFERENCE", {"Patient 7"})
                                                 .numeric("!LeftKnee-2", {{1, 10}, {2, 20}})
                                                 .numeric("!RightKnee-2", {{0, 0}, {0, 0}})
                                                 .numeric("!Cadence", {{100}})
                                                 .str());
    const std::string c = dir.write("c.gcd", GcdBuilder()
                                                 .text("REFERENCE", {"patient 7"})
                                                 .numeric("!LeftKnee-2", {{3, 30}, {6, 60}})
                                                 .str());
    const std::string out = dir.file("avg.gcd");
    RecordingMessageSink messages;
    RecordingProgress progress;
    AverageOptions options;
    options.nResolution = 2;
    options.bReference = true;
    // The unreadable file is reported through the message sink and skipped, and the averaging
    // still succeeds over the other two.
    ASSERT_TRUE(gaitsmith::AverageFiles({broken, b, c}, out, options, messages, progress));
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Selected file is not a GCD file"});
    // Only the left and right sections form groups, and each title gains its file count: LeftKnee
    // is averaged over b and c, and RightKnee exists only in b, so its deviations are 0. For row 0
    // the values 1 and 3 give 2.00 and 1.00, and 10 and 30 give 20.00 and 10.00. "Patient 7" and
    // "patient 7" merge into the first spelling, and Cadence has no side, so it is left out.
    EXPECT_EQ(testing_support::readFile(out), "#!DST-2.0 GCD-1.0 Varnholt Gaitsmith\r\n"
                                              "$REFERENCE\r\n"
                                              "Patient 7\r\n"
                                              "!LeftKnee-2 2\r\n"
                                              "2.00 20.00 1.00 10.00 \r\n"
                                              "4.00 40.00 2.00 20.00 \r\n"
                                              "!RightKnee-2 1\r\n"
                                              "0.00 0.00 0.00 0.00 \r\n"
                                              "0.00 0.00 0.00 0.00 \r\n");
    // The viewer's own reader must take the written file: the reference plus the two averaged
    // sections, each row holding two means and two deviations.
    kinora::CGcd viewer;
    viewer.SetFileName(out);
    ASSERT_TRUE(viewer.Open());
    ASSERT_EQ(viewer.GetSections().size(), 3u);
    const auto &knee = *viewer.GetSections()[1];
    EXPECT_TRUE(knee.IsAverage());
    EXPECT_EQ(knee.GetFilesAveraged(), 2);
    EXPECT_EQ(knee.GetName(), "LeftKnee");
    EXPECT_EQ(knee.GetRows(), 2);
    EXPECT_EQ(knee.GetValuesPerRow(), 4);
    EXPECT_FLOAT_EQ(knee.GetValue(1, 1), 40.0f); // the mean of column 1 at row 1
    EXPECT_FLOAT_EQ(knee.GetValue(1, 3), 20.0f); // its deviation
    EXPECT_EQ(viewer.GetSections()[2]->GetFilesAveraged(), 1);
    // positions: the one file step is 50 / 3, the read files advance it, then the groups
    EXPECT_EQ(progress.positions, (std::vector<int>{33, 49, 50, 75, 100}));
    EXPECT_EQ(progress.begins, 2); // the averaging, then the writer's "Saving : "
    EXPECT_EQ(progress.ends, 2);
}

TEST(AverageFiles, ProgressPositionsForThreeFiles)
{
    TempDir dir;
    std::vector<std::string> paths;
    for (const char *name : {"a.gcd", "b.gcd", "c.gcd"})
        paths.push_back(dir.write(name, GcdBuilder().numeric("!LeftKnee", {{1}, {2}}).str()));
    RecordingMessageSink messages;
    RecordingProgress progress;
    ASSERT_TRUE(
        gaitsmith::AverageFiles(paths, dir.file("out.gcd"), AverageOptions{}, messages, progress));
    // All three files are readable, so the positions are 16, 33 and 49, then 50, and the single
    // group takes the rest up to 100.
    EXPECT_EQ(progress.positions, (std::vector<int>{16, 33, 49, 50, 100}));
}

// An input that is itself averaged keeps a title the readers take with the new count.
TEST(AverageFiles, AveragedInputsGetATitleWithOneCount)
{
    TempDir dir;
    // The input section is itself averaged, with a count of 12 and a mean and deviation on each
    // row; the output must replace that count with 2 rather than append a second one.
    const std::string body = "#!DST\r\n!LeftKnee-1 12\r\n1 0.5\r\n2 0.5\r\n";
    const std::string a = dir.write("a.gcd", body), b = dir.write("b.gcd", body);
    RecordingMessageSink messages;
    RecordingProgress progress;
    const std::string out = dir.file("out.gcd");
    ASSERT_TRUE(gaitsmith::AverageFiles({a, b}, out, AverageOptions{}, messages, progress));
    kinora::CGcd viewer;
    viewer.SetFileName(out);
    ASSERT_TRUE(viewer.Open());
    ASSERT_EQ(viewer.GetSections().size(), 1u);
    EXPECT_EQ(viewer.GetSections()[0]->GetHeader(), "!LeftKnee-1 2");
    EXPECT_EQ(viewer.GetSections()[0]->GetFilesAveraged(), 2);
}

// Cadence has no side, so the default options form no groups; the same file is given twice, each
// read sets 25 and then 50, and the group phase ends at 50 without any per-group step.
TEST(AverageFiles, NoGroupsWriteTheHeaderOnlyWithoutDividingByZero)
{
    TempDir dir;
    const std::string a = dir.write("a.gcd", GcdBuilder().numeric("!Cadence", {{1}}).str());
    RecordingMessageSink messages;
    RecordingProgress progress;
    const std::string out = dir.file("out.gcd");
    ASSERT_TRUE(gaitsmith::AverageFiles({a, a}, out, AverageOptions{}, messages, progress));
    EXPECT_EQ(testing_support::readFile(out), "#!DST-2.0 GCD-1.0 Varnholt Gaitsmith\r\n");
    EXPECT_EQ(progress.positions, (std::vector<int>{25, 50, 50}));
}

} // namespace
