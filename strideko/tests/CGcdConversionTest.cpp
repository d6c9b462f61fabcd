// Converting the walk fixture into GCD files: which files, their sections, the resampled
// curves against the cubic they were sampled from, temporal parameters, log lines, progress.
#include "strideko/CGcdConversion.h"

#include "strideko/CGcd.h"
#include "strideko/CMappingSet.h"
#include "strideko/CSKXls.h"
#include "strideko/CStridekoLog.h"
#include "strideko/SKNumbers.h"
#include "strideko/tests/StridekoFixture.h"

#include "testing/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace strideko {
namespace {

using fixture::RecordingConversionProgress;
using testing_support::readFile;

// One conversion of the walk fixture with its own folder: the spreadsheet and the mapping file are
// written there, opened and loaded, and the log and the recorded progress stay readable after
// convert() returns.
struct ConversionRun
{
    testing_support::TempDir dir;
    std::string xlsPath;
    CSKXls xls;
    CMappingSet mappings;
    CStridekoLog log;
    RecordingConversionProgress progress;

    // The mapping text defaults to the fixture's mapping file. EXPECT is used rather than ASSERT
    // because gtest's fatal assertions cannot be used in a constructor, so a failed open is
    // recorded and the test goes on.
    explicit ConversionRun(const std::string &ini = fixture::Mappings())
    {
        xlsPath = dir.write("walk.xls", fixture::Walk(2));
        EXPECT_TRUE(xls.Open(xlsPath));
        mappings.SetPath(dir.write("xls2gcd.ini", ini));
        EXPECT_TRUE(mappings.Load());
    }
    // A fresh conversion is built on each call over the shared mappings, log and progress. The
    // tests expect 0 from a finished run and 1 from a run cancelled by the progress.
    int convert()
    {
        CGcdConversion conversion(mappings, log, progress);
        return conversion.ConvertToGcd(xls);
    }
    // GCD files land beside walk.xls, so a target's path is the run's folder plus its name.
    std::string gcd(const char *name) const { return dir.file(name); }
};

// The sections of a written file: title -> lines.
std::vector<std::pair<std::string, std::vector<std::string>>> sections(const std::string &path)
{
    // The first line must be the DST header. Each later line starting with '!' opens a section,
    // and every other line is added to the last section opened.
    std::vector<std::pair<std::string, std::vector<std::string>>> result;
    const std::vector<std::string> lines = fixture::Lines(readFile(path));
    EXPECT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "#!DST-2.0 GCD KVQ STRIDEKO 1.100");
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i][0] == '!')
            result.push_back({lines[i], {}});
        else
            result.back().second.push_back(lines[i]);
    }
    return result;
}

// Splits on single spaces: "2.500 -2.5 0" gives 2.5, -2.5 and 0. Because the loop runs while start
// <= size, an empty line still yields one field, the value DecimalAtof gives for an empty text.
std::vector<double> values(const std::string &line)
{
    std::vector<double> result;
    std::size_t start = 0;
    while (start <= line.size()) {
        std::size_t end = line.find(' ', start);
        if (end == std::string::npos)
            end = line.size();
        result.push_back(DecimalAtof(line.substr(start, end - start)));
        start = end + 1;
    }
    return result;
}

using Curve = double (*)(double position);

// Each line m of a curve section holds the cubic at m * (N / P) (single precision), where the
// clamped spline through samples of a cubic with zero end slopes is that cubic itself.
void expectCurve(const std::vector<std::string> &lines, int frames, int points, Curve curve,
                 const std::vector<double> &others = {})
{
    // A curve section must have exactly one line per point.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(points));
    const float step = static_cast<float>(frames) / static_cast<float>(points);
    for (int m = 0; m < points; ++m) {
        const std::vector<double> v = values(lines[static_cast<std::size_t>(m)]);
        ASSERT_EQ(v.size(), 1 + others.size()) << lines[static_cast<std::size_t>(m)];
        const double position = static_cast<float>(m) * step;
        EXPECT_NEAR(v[0], curve(position), 0.001) << "sample " << m;
        // Extra columns after the curve value must match exactly, with no tolerance.
        for (std::size_t j = 0; j < others.size(); ++j)
            EXPECT_EQ(v[j + 1], others[j]);
    }
}

// Knee of left cycle 1, frames 10 to 110, as fixture::Smooth of the fraction of its 100 frames,
// shifted from 10 by up to 40.
double leftKnee1(double p)
{
    return 10 + 40 * fixture::Smooth(p / 100);
}
// Knee of left cycle 2, frames 110 to 205, over its 95 frames, going down from 50.
double leftKnee2(double p)
{
    return 50 - 40 * fixture::Smooth(p / 95);
}
double rightKnee1(double p)
{
    return 5 + 30 * fixture::Smooth(p / 100);
}
// The Fine sections are checked against half the knee curves.
double halfLeftKnee1(double p)
{
    return leftKnee1(p) / 2;
}
double halfRightKnee1(double p)
{
    return rightKnee1(p) / 2;
}
// Constant 2.5, the value of every line of the Raw sections.
double pelvis(double)
{
    return 2.5;
}

// The first sections must be the temporal ones, in this order of names, each named "!" plus the
// side plus the name and holding exactly the single expected line.
void expectTemporal(const std::vector<std::pair<std::string, std::vector<std::string>>> &found,
                    const std::string &side, const std::vector<std::string> &expected)
{
    static const char *names[] = {"StrideTime", "OppositeFootOff", "OppositeFootContact", "FootOff",
                                  "StepTime",   "SingleSupport",   "DoubleSupport"};
    ASSERT_GE(found.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(found[i].first, "!" + side + names[i]);
        EXPECT_EQ(found[i].second, std::vector<std::string>{expected[i]}) << names[i];
    }
}

TEST(CGcdConversion, ConvertToGcd_WritesOneFilePerSelectedCycleWithTemporalParameters)
{
    ConversionRun run;
    ASSERT_EQ(run.convert(), 0);
    // Only three cycles yield files; the right side's second cycle gives none.
    EXPECT_FALSE(std::filesystem::exists(run.gcd("walk_R2.gcd"))); // not in contact
    const auto l1 = sections(run.gcd("walk_L1.gcd"));
    const auto l2 = sections(run.gcd("walk_L2.gcd"));
    const auto r1 = sections(run.gcd("walk_R1.gcd"));
    // Cycle [10, 110] against the right side's toe-off 22 and heel strike 60, own toe-off 72;
    // its cadence is the second value (the first heel-strike pair was skipped).
    expectTemporal(l1, "Left",
                   {"1.053", "12.000", "50.000", "62.000", "50.000", "76.000", "24.000"});
    // [110, 205]: 95 frames, so the percentages are not whole: 12 x 100 / 95 and so on.
    expectTemporal(l2, "Left",
                   {"1.042", "12.632", "52.632", "63.158", "47.368", "76.842", "23.158"});
    // Right cycle 1 has the same percentages as left cycle 1 but its own stride time.
    expectTemporal(r1, "Right",
                   {"1.064", "12.000", "50.000", "62.000", "50.000", "76.000", "24.000"});

    // Left files hold the 7 temporal sections and then Angles, Speed, Raw and Fine. The right file
    // has 10 because the right side has no Speed data (see the log test).
    ASSERT_EQ(l1.size(), 11u);
    EXPECT_EQ(l1[7].first, "!LeftAngles-3");
    // Frames 10 to 110 inclusive are 101 frames resampled to 51 points. Each line carries two more
    // columns, -2.5 and 0.
    expectCurve(l1[7].second, 101, 51, leftKnee1, {-2.5, 0.0});
    EXPECT_EQ(l1[8].first, "!LeftSpeed");
    EXPECT_EQ(l1[8].second, std::vector<std::string>{"2.200"});
    EXPECT_EQ(l1[9].first, "!LeftRaw");
    // 101 points over 101 frames gives a step of 1, one line per frame.
    expectCurve(l1[9].second, 101, 101, pelvis);
    EXPECT_EQ(l1[9].second.back(), "2.500");
    EXPECT_EQ(l1[10].first, "!LeftFine");
    expectCurve(l1[10].second, 101, 150, halfLeftKnee1); // beyond the last knot at the end

    ASSERT_EQ(l2.size(), 11u);
    // Frames 110 to 205 inclusive are 96 frames.
    expectCurve(l2[7].second, 96, 51, leftKnee2, {-2.5, 0.0});
    EXPECT_EQ(l2[8].second, std::vector<std::string>{"2.600"});
    expectCurve(l2[9].second, 96, 96, pelvis);

    ASSERT_EQ(r1.size(), 10u);
    EXPECT_EQ(r1[7].first, "!RightAngles-3");
    expectCurve(r1[7].second, 101, 51, rightKnee1, {-2.5, 0.0});
    EXPECT_EQ(r1[8].first, "!RightRaw");
    EXPECT_EQ(r1[9].first, "!RightFine");
    expectCurve(r1[9].second, 101, 150, halfRightKnee1);
}

// Each file's part of the log starts with 86 dashes, the source and target and the side and cycle,
// then one error per mapping it cannot write, in the mapping file's order.
TEST(CGcdConversion, ConvertToGcd_LogsEachCycleAndEveryVariableItCannotWrite)
{
    ConversionRun run;
    ASSERT_EQ(run.convert(), 0);
    const std::string dashes(86, '-');
    const std::string xls = run.xlsPath;
    const std::vector<std::string> expected = {
        dashes,
        "Converting " + xls + " To " + run.gcd("walk_L1.gcd"),
        "Left Side, Cycle 1",
        "ERROR : Variable CADENCE found in data and header sections, not writing variable "
        "!LeftMixed-2",
        "ERROR : Could not find data for Nope, not writing variable !LeftGone",
        dashes,
        "Converting " + xls + " To " + run.gcd("walk_L2.gcd"),
        "Left Side, Cycle 2",
        "ERROR : Variable CADENCE found in data and header sections, not writing variable "
        "!LeftMixed-2",
        "ERROR : Could not find data for Nope, not writing variable !LeftGone",
        dashes,
        "Converting " + xls + " To " + run.gcd("walk_R1.gcd"),
        "Right Side, Cycle 1",
        "ERROR : Could not find data for Speed, not writing variable !RightSpeed",
        "ERROR : Variable CADENCE found in data and header sections, not writing variable "
        "!RightMixed-2",
        "ERROR : Could not find data for Nope, not writing variable !RightGone",
    };
    EXPECT_EQ(run.log.GetLines(), expected);
    // TakeLogErrors(true) returns true here, as errors were logged.
    EXPECT_TRUE(run.log.TakeLogErrors(true));
}

TEST(CGcdConversion, ConvertToGcd_StepsOncePerActiveMappingOfEachSelectedCycle)
{
    ConversionRun run;
    ASSERT_EQ(run.convert(), 0);
    EXPECT_EQ(run.progress.created, 1);
    EXPECT_EQ(run.progress.destroyed, 1);
    EXPECT_EQ(run.progress.lower, 0);
    // The range is cycles times active mappings: 3 × 6 = 18, and pos ends at 18 after one step per
    // mapping. polls is 3, one per file written.
    EXPECT_EQ(run.progress.upper, 3 * 6); // three selected cycles, six mappings not switched off
    EXPECT_EQ(run.progress.step, 1);
    EXPECT_EQ(run.progress.pos, 18);
    EXPECT_EQ(run.progress.polls, 3);
    EXPECT_EQ(run.progress.source, "walk.xls");
    EXPECT_EQ(run.progress.targets,
              (std::vector<std::string>{"walk_L1.gcd", "walk_L2.gcd", "walk_R1.gcd"}));
    // The checked order of statuses is a mapping's status first, then creating the file, writing
    // it, and an empty status.
    EXPECT_EQ(run.progress.statuses[0], "Processing Variable Angles");
    EXPECT_EQ(run.progress.statuses[6], "Creating GCD File");
    EXPECT_EQ(run.progress.statuses[7], "Writing GCD File to disk");
    EXPECT_EQ(run.progress.statuses[8], "");
}

TEST(CGcdConversion, ConvertToGcd_KeepsTheNumbersOfUnselectedCycles)
{
    ConversionRun run;
    run.xls.GetCycles(0)[0].m_bSelected = false;
    ASSERT_EQ(run.convert(), 0);
    EXPECT_FALSE(std::filesystem::exists(run.gcd("walk_L1.gcd")));
    EXPECT_TRUE(std::filesystem::exists(run.gcd("walk_L2.gcd")));
    EXPECT_EQ(run.progress.upper, 12);
    EXPECT_EQ(run.log.GetLines()[2], "Left Side, Cycle 2");
}

TEST(CGcdConversion, ConvertToGcd_StopsAfterTheFileDuringWhichCancelWasPressed)
{
    ConversionRun run;
    // The second poll falls during the second file, L2. That file is still written, R1 is not, the
    // result is 1, and the progress is destroyed once even on cancel.
    run.progress.cancelAtPoll = 2;
    EXPECT_EQ(run.convert(), 1);
    EXPECT_TRUE(std::filesystem::exists(run.gcd("walk_L2.gcd")));
    EXPECT_FALSE(std::filesystem::exists(run.gcd("walk_R1.gcd")));
    EXPECT_EQ(run.progress.destroyed, 1);
}

TEST(CGcdConversion, ConvertToGcd_LogsAFileThatCannotBeCreatedAndGoesOn)
{
    ConversionRun run;
    // A folder at the target's path makes the file impossible to create. The error is logged, the
    // run goes on to the next cycles and still returns 0.
    std::filesystem::create_directory(run.gcd("walk_L1.gcd"));
    ASSERT_EQ(run.convert(), 0);
    const auto &lines = run.log.GetLines();
    EXPECT_NE(
        std::find(lines.begin(), lines.end(), "ERROR : Could not create " + run.gcd("walk_L1.gcd")),
        lines.end());
    EXPECT_TRUE(std::filesystem::exists(run.gcd("walk_R1.gcd")));
}

TEST(CGcdConversion, ConvertToGcd_RefusesMappingsThatCannotBeWrittenFaithfully)
{
    struct Case
    {
        const char *ini;
        const char *error;
    };
    // Each case is a mapping file holding a single mapping, so a run has 3 cycles × 1 mapping = 3
    // steps.
    const Case cases[] = {
        {"[Huge]\nPoints=51\ndim1=100000\ndim2=100000\nvar1=Knee_Angle\n",
         "ERROR : Dimensions of Huge are out of range, not writing variable !LeftHuge"},
        {"[Wide]\nPoints=51\ndim1=300\nvar1=Knee_Angle\n",
         "ERROR : Dimensions of Wide are out of range, not writing variable !LeftWide"},
        {"[Many]\nPoints=2000000000\nvar1=Knee_Angle\n",
         "ERROR : Number of points of Many is out of range, not writing variable !LeftMany"},
        {"[Knee Angle]\nvar1=Knee_Angle\n",
         "ERROR : Name Knee Angle holds a blank, not writing variable !LeftKnee Angle"},
    };
    for (const Case &c : cases) {
        ConversionRun run(c.ini);
        ASSERT_EQ(run.convert(), 0);
        ASSERT_GE(run.log.GetLines().size(), 4u);
        EXPECT_EQ(run.log.GetLines()[3], c.error);
        // The refused variable leaves its file with the 7 temporal sections only.
        EXPECT_EQ(sections(run.gcd("walk_L1.gcd")).size(), 7u) << c.ini; // temporal only
        EXPECT_EQ(run.progress.pos, 3);
    }
}

TEST(CGcdConversion, ConvertToGcd_WritesNoFileForACycleThatDoesNotMoveForward)
{
    // An empty mapping file; the spreadsheet below has LHS 50 before LHS 20, so its one cycle ends
    // before it starts.
    ConversionRun run("");
    CSKXls xls;
    std::string text = "Version\t2\r\nLHS\t50\t20\r\nLTO\r\nFrame\r\n";
    for (int r = 0; r < 60; ++r)
        text += "0\r\n";
    ASSERT_TRUE(xls.Read(text));
    ASSERT_EQ(xls.GetCycles(0).size(), 1u);
    // The cycle is selected by hand, so the conversion must pass it over by itself.
    xls.GetCycles(0)[0].m_bSelected = true;
    CGcdConversion conversion(run.mappings, run.log, run.progress);
    EXPECT_EQ(conversion.ConvertToGcd(xls), 0);
    // The log holds three lines, the progress is never polled, and no file exists at the checked
    // path.
    EXPECT_EQ(run.log.GetLines().size(), 3u);
    EXPECT_EQ(run.progress.polls, 0);
    EXPECT_FALSE(std::filesystem::exists(run.gcd("_L1.gcd")));
}

TEST(CGcdConversion, WriteTemporalParameters_StopsWhereTheOppositeEventsAreMissing)
{
    ConversionRun run("");
    CSKXls xls;
    // Two cadence values, 0 and 0.5. LTO 70 and RHS 60 are given, but there is no right toe-off.
    std::string text = "Version\t2\r\nL_CADENCE\t0\t0.5\r\nLHS\t10\t110\r\nLTO\t70\r\nRHS\t60\r\n"
                       "Frame\r\n";
    for (int r = 0; r < 120; ++r)
        text += "0\r\n";
    ASSERT_TRUE(xls.Read(text));
    CGcd gcd;
    CGcdConversion conversion(run.mappings, run.log, run.progress);
    // The third argument picks the cadence value: 1 picks 0.5, so the stride time is 1 / 0.5 =
    // 2.000. With cycle [10, 110], RHS 60 gives (60 - 10) × 100 / 100 = 50 and LTO 70 gives 60.
    // Sections that need the missing right toe-off are left out.
    conversion.WriteTemporalParameters(gcd, xls, 1, 0, 10, 110);
    std::vector<std::string> titles;
    for (const auto &section : gcd.GetSections())
        titles.push_back(section->m_strName + " " + section->m_arLines[0]);
    EXPECT_EQ(titles,
              (std::vector<std::string>{"!LeftStrideTime 2.000", "!LeftOppositeFootContact 50.000",
                                        "!LeftFootOff 60.000", "!LeftStepTime 50.000"}));
    // A cadence of 0 has no reciprocal: logged, not written.
    CGcd zero;
    // Index 0 picks cadence 0, so the stride time is logged and the first section written is the
    // opposite foot contact.
    conversion.WriteTemporalParameters(zero, xls, 0, 0, 10, 110);
    EXPECT_EQ(zero.GetSections()[0]->m_strName, "!LeftOppositeFootContact");
    EXPECT_EQ(run.log.GetLines().back(),
              "ERROR : Cadence 0 is 0, not writing variable !LeftStrideTime");
}

TEST(CGcdConversion, CyclePercentAndTargetPath_FollowTheCycleAndTheSpreadsheetName)
{
    EXPECT_EQ(CyclePercent(10, 110, 10), 0.0);
    EXPECT_EQ(CyclePercent(10, 110, 110), 100.0);
    // (60 - 10) × 100 / (105 - 10) = 5000 / 95, about 52.63, as for cycle 2's percentages.
    EXPECT_DOUBLE_EQ(CyclePercent(10, 105, 60), 5000.0 / 95.0);
    EXPECT_EQ(CGcdConversion::TargetPath("/data/walk03.xls", 'L', 2), "/data/walk03_L2.gcd");
    // With no extension the dot in the folder name is kept, and the side and cycle number are
    // added to the file name.
    EXPECT_EQ(CGcdConversion::TargetPath("/data.d/walk", 'R', 1), "/data.d/walk_R1.gcd");
}

} // namespace
} // namespace strideko
