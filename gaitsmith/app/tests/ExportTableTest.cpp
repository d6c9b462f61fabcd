// The export table: the exact bytes of the layout, the order of the checks, the run over the
// list with its logs and Cancel, and outputs it refuses.
#include "gaitsmith/app/ExportTable.h"

#include "testing/ChildProcess.h"
#include "testing/GcdBuilder.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <sys/stat.h>

using gaitsmith::CGcd;
using gaitsmith::ExportChoice;
using gaitsmith::ExportEntry;
using testing_support::GcdBuilder;
using testing_support::readFile;
using testing_support::RecordingMessageSink;
using testing_support::RecordingProgress;
using testing_support::TempDir;

namespace {

// A three-column curve of three rows (values in the text they were written with) and two
// single values.
std::string trial(const char *first, const char *cadence)
{
    // The curve's values keep the text they were written with, such as "1.0" and "12.50", and the
    // second row mixes a tab with spaces, so the exact rows below show values copied as written
    // rather than reformatted.
    return GcdBuilder()
        .text("REFERENCE", {"trial"})
        .line("!LeftKneeAngles-3")
        .line(std::string(first) + " 2.0 -3")
        .line("1.5\t2.5 12.50")
        .line("0 0 0")
        .line("!Cadence")
        .line(cadence)
        .line("!Speed-2")
        .line("1.25 9")
        .str();
}

// The chosen names differ in case from the file's titles ("!leftkneeangles-3" against
// "!LeftKneeAngles-3", "!SPEED-2" against "!Speed-2"), so each test using it also shows titles
// matching regardless of case; decimals sets the digits of the %GC column.
ExportChoice choice(int decimals = 0)
{
    ExportChoice c;
    c.m_strMultiVariable = "!leftkneeangles-3";
    c.m_arSingleVariables = {"!Cadence", "!SPEED-2"};
    c.m_nGaitCycleDecimals = decimals;
    return c;
}

// Parses the text as a GCD file; a failed Open fails the test, but the object is returned all the
// same.
std::unique_ptr<CGcd> fromText(const std::string &text)
{
    auto file = std::make_unique<CGcd>();
    EXPECT_TRUE(file->Open(text));
    return file;
}

TEST(ExportTable, HeaderAndRowsExactly)
{
    const auto file = fromText(trial("1.0", "112.5"));
    // The header gives the curve's name, without its "!" and its "-3", once per column, then %GC
    // and legid, then each single value; every field, the last too, ends in a tab.
    EXPECT_EQ(gaitsmith::ExportHeaderLine(*file, choice()),
              "LeftKneeAngles\tLeftKneeAngles\tLeftKneeAngles\t%GC\tlegid\tCadence\tSpeed\t");
    // With one decimal the three rows get 0.0, 50.0 and 100.0, row r of n standing at 100·r/(n−1);
    // legid is 0 and the two single values repeat on every row.
    EXPECT_EQ(gaitsmith::ExportRowLines(*file, choice(1)),
              (std::vector<std::string>{"1.0\t2.0\t-3\t0.0\t0\t112.5\t1.25\t",
                                        "1.5\t2.5\t12.50\t50.0\t0\t112.5\t1.25\t",
                                        "0\t0\t0\t100.0\t0\t112.5\t1.25\t"}));
}

TEST(ExportTable, GaitCyclePercentages)
{
    const struct
    {
        int rows, decimals;
        std::vector<std::string> some; // rows 0, 1 and the last
    } cases[] = {{101, 0, {"0", "1", "100"}},
                 {51, 0, {"0", "2", "100"}},
                 {7, 3, {"0.000", "16.667", "100.000"}},
                 {3, 2, {"0.00", "50.00", "100.00"}},
                 {1, 0, {"0", "0", "0"}}}; // one row stands at the start of the cycle
    // 101 rows step by 1 and 51 rows by 2; 7 rows step by 100/6, which three decimals show as
    // 16.667; a single row has no n−1 and stands at 0.
    for (const auto &c : cases) {
        GcdBuilder builder;
        builder.line("!Knee");
        for (int r = 0; r < c.rows; ++r)
            builder.line("1");
        builder.line("!Cadence").line("100");
        ExportChoice pick;
        pick.m_strMultiVariable = "!Knee";
        pick.m_arSingleVariables = {"!Cadence"};
        pick.m_nGaitCycleDecimals = c.decimals;
        const auto lines = gaitsmith::ExportRowLines(*fromText(builder.str()), pick);
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.rows));
        // The %GC value is the second field, since the Knee curve has only one column before it.
        auto percent = [](const std::string &line) {
            const auto a = line.find('\t') + 1;
            return line.substr(a, line.find('\t', a) - a);
        };
        EXPECT_EQ(percent(lines[0]), c.some[0]);
        // With a single row there is no second or last row apart from row 0.
        if (c.rows > 1) {
            EXPECT_EQ(percent(lines[1]), c.some[1]) << c.rows;
            EXPECT_EQ(percent(lines.back()), c.some[2]) << c.rows;
        }
    }
}

TEST(ExportTable, ChecksInOrder)
{
    const struct
    {
        std::string text;
        const char *log;
    } cases[] = {
        {trial("1", "100"), ""},
        {GcdBuilder().numeric("!Cadence", {{1}}).numeric("!Speed-2", {{1, 2}}).str(),
         "Multi Value Variable !leftkneeangles-3 not present"},
        {GcdBuilder()
             .numeric("!LeftKneeAngles-3", {{1, 2, 3}, {4, 5, 6}})
             .numeric("!Cadence", {{1}})
             .str(),
         "Single Value Variable !SPEED-2 not present"},
        {GcdBuilder()
             .numeric("!LeftKneeAngles-3 2", {{1, 2, 3, 0, 0, 0}, {4, 5, 6, 0, 0, 0}})
             .numeric("!LeftKneeAngles-3", {{1, 2, 3}, {4, 5, 6}})
             .numeric("!Cadence", {{1}})
             .numeric("!Speed-2", {{1, 2}})
             .str(),
         ""}, // variables are whole title lines: the averaged one is another variable
        {GcdBuilder()
             .numeric("!LeftKneeAngles-3", {{1, 2, 3}, {4, 5, 6}})
             .numeric("!Cadence", {{1}, {2}, {3}})
             .numeric("!Speed-2", {{1, 2}})
             .str(),
         "Multi Value Variable for !Cadence found where it should have been single value"},
        {GcdBuilder()
             .numeric("!LeftKneeAngles-3", {{1, 2, 3}, {4, 5, 6}})
             .numeric("!Cadence", {{1}})
             .line("!Speed-2 3")
             .line("1 2 0 0")
             .str(),
         "Single Value Variable !SPEED-2 not present"},
    };
    // Each log is the text of the first check that fails, and an empty log means the file passes;
    // a title with more on its line, as "!Speed-2 3", does not count as "!Speed-2".
    for (const auto &c : cases)
        EXPECT_EQ(gaitsmith::ValidateExportFile(*fromText(c.text), choice()), c.log);

    // An averaged section chosen by its whole title line.
    ExportChoice averaged;
    // The whole title line, with its " 2", is the chosen name, so lookup finds the section and the
    // refusal that follows comes from the average-data check.
    averaged.m_strMultiVariable = "!Knee-1 2";
    averaged.m_arSingleVariables = {"!Cadence 2"};
    const auto file = fromText("#!DST\r\n!Knee-1 2\r\n1 0\r\n2 0\r\n!Cadence 2\r\n1 0\r\n");
    EXPECT_EQ(gaitsmith::ValidateExportFile(*file, averaged),
              "Multi Value Variable !Knee-1 2 should not contain average data");
    // With a plain curve that passes, the refusal moves on to the single value, so the curve is
    // checked before the single values.
    averaged.m_strMultiVariable = "!Knee-1";
    const auto plain = fromText("#!DST\r\n!Knee-1\r\n1\r\n2\r\n!Cadence 2\r\n1 0\r\n");
    EXPECT_EQ(gaitsmith::ValidateExportFile(*plain, averaged),
              "Single Value Variable !Cadence 2 should not contain average data");
}

// A list of export entries over files written into one temporary folder, with the message sink and
// progress recorder that RunExport reports to.
struct ExportRun
{
    TempDir dir;
    RecordingMessageSink messages;
    RecordingProgress progress;
    std::vector<ExportEntry> entries;
    void add(const std::string &name, const std::string &text, bool checked)
    {
        ExportEntry e;
        e.m_strPath = dir.write(name, text);
        e.m_bChecked = checked;
        // Every log starts as "old", so an empty log afterwards proves RunExport cleared it.
        e.m_strLog = "old";
        entries.push_back(e);
    }
};

// The first checked file fails, so the header comes from the second; an unchecked file is
// skipped with its log cleared; a file that is no GCD file says so.
TEST(RunExport, TableFromEveryPassingFileWithLogs)
{
    ExportRun run;
    run.add("a.gcd", GcdBuilder().numeric("!Cadence", {{1}}).str(), true);
    run.add("b.gcd", trial("1.0", "112.5"), true);
    run.add("c.gcd", trial("9", "99"), false);
    run.add("d.gcd", "nothing\r\n", true);
    run.add("e.gcd", trial("7.25", "100"), true);
    const std::string out = run.dir.file("table.txt");
    // Failures of single files go into their logs and do not make the run return false.
    ASSERT_TRUE(gaitsmith::RunExport(run.entries, choice(), out, run.messages, run.progress));
    // The header is written once, from b.gcd, the first checked file that passes; each passing
    // file adds its three rows, %GC at zero decimals, and every line ends in CRLF.
    EXPECT_EQ(readFile(out),
              "LeftKneeAngles\tLeftKneeAngles\tLeftKneeAngles\t%GC\tlegid\tCadence\tSpeed\t\r\n"
              "1.0\t2.0\t-3\t0\t0\t112.5\t1.25\t\r\n"
              "1.5\t2.5\t12.50\t50\t0\t112.5\t1.25\t\r\n"
              "0\t0\t0\t100\t0\t112.5\t1.25\t\r\n"
              "7.25\t2.0\t-3\t0\t0\t100\t1.25\t\r\n"
              "1.5\t2.5\t12.50\t50\t0\t100\t1.25\t\r\n"
              "0\t0\t0\t100\t0\t100\t1.25\t\r\n");
    std::vector<std::string> logs;
    for (const auto &e : run.entries)
        logs.push_back(e.m_strLog);
    // a fails its check, b passes, the unchecked c is cleared, d cannot be opened as a GCD file
    // and e passes.
    EXPECT_EQ(logs, (std::vector<std::string>{"Multi Value Variable !leftkneeangles-3 not present",
                                              "", "", "Could not open file", ""}));
    // Besides its log, d.gcd raises one message in the sink.
    EXPECT_EQ(run.messages.texts(), std::vector<std::string>{"Selected file is not a GCD file"});
    EXPECT_EQ(run.progress.upper, 5); // four checked files and one
    EXPECT_TRUE(run.progress.showCancel);
    // One position for each of the four checked files.
    EXPECT_EQ(run.progress.positions, (std::vector<int>{0, 1, 2, 3}));
}

TEST(RunExport, CancelKeepsWhatWasWrittenAndMarksTheRest)
{
    ExportRun run;
    run.add("a.gcd", trial("1", "1"), true);
    run.add("b.gcd", trial("2", "2"), true);
    run.add("c.gcd", trial("3", "3"), false);
    run.add("d.gcd", trial("4", "4"), true);
    // Cancel comes at the second poll: a and b are already written, the unchecked c is passed
    // over, and d, still waiting, is marked cancelled.
    run.progress.cancelAtPoll = 2;
    const std::string out = run.dir.file("table.txt");
    ASSERT_TRUE(gaitsmith::RunExport(run.entries, choice(), out, run.messages, run.progress));
    std::vector<std::string> logs;
    for (const auto &e : run.entries)
        logs.push_back(e.m_strLog);
    EXPECT_EQ(logs, (std::vector<std::string>{"", "", "", "User cancelled operation"}));
    // the header and the rows of the first two files
    const std::string table = readFile(out);
    // One header line and three rows each from a and b.
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 7);
}

TEST(RunExport, RefusesAnOutputThatIsAnInputAndLeavesItWhole)
{
    ExportRun run;
    run.add("a.txt", trial("1", "1"), true);
    const std::string input = run.entries[0].m_strPath;
    const std::string before = readFile(input);
    // The output path is the input file itself.
    EXPECT_FALSE(gaitsmith::RunExport(run.entries, choice(), input, run.messages, run.progress));
    // The input is unchanged, so the refusal comes before the output is opened.
    EXPECT_EQ(readFile(input), before);
    ASSERT_EQ(run.messages.texts().size(), 1u);
    EXPECT_NE(run.messages.texts()[0].find("is one of the files to export"), std::string::npos);
    // No progress began, so the refusal also comes before the run starts.
    EXPECT_EQ(run.progress.begins, 0);
}

TEST(RunExport, AnOutputThatCannotBeCreatedIsTold)
{
    ExportRun run;
    run.add("a.gcd", trial("1", "1"), true);
    // The folder "missing" does not exist, so the table cannot be created.
    EXPECT_FALSE(gaitsmith::RunExport(run.entries, choice(), run.dir.file("missing/table.txt"),
                                      run.messages, run.progress));
    EXPECT_EQ(run.messages.texts(), std::vector<std::string>{"Could not open file"});
}

// A table in a folder the user may not write: one the user may write is exported over in place,
// one the user may not write is refused with "Could not open file" and stays as it was.
TEST(RunExport, OutputInReadOnlyFolder_WritableTableIsWrittenReadOnlyOneRefused)
{
    // Each case gives a folder mode and whether saving there must succeed.
    for (const testing_support::ReadOnlyFolderCase c : testing_support::kReadOnlyFolderCases) {
        SCOPED_TRACE(c.mode);
        ExportRun run;
        run.add("a.gcd", trial("1", "1"), true);
        // The same export written in an ordinary folder, to compare with the bytes saved in the
        // read-only one.
        const std::string free = run.dir.file("free.txt");
        {
            ExportRun elsewhere;
            elsewhere.add("a.gcd", trial("1", "1"), true);
            ASSERT_TRUE(gaitsmith::RunExport(elsewhere.entries, choice(), free, elsewhere.messages,
                                             elsewhere.progress));
        }
        const std::string out =
            testing_support::writeInReadOnlyFolder(run.dir, "table.txt", "old table\r\n", c.mode);
        // The child runs as an ordinary user, for whom the folder's permissions hold.
        const int result = platform_test::runInChild(
            [&] {
                ::setenv("XDG_CACHE_HOME", run.dir.file("cache").c_str(), 1);
                // Codes 10 and 11 tell which check failed in the child: the result of RunExport or
                // its messages.
                if (gaitsmith::RunExport(run.entries, choice(), out, run.messages, run.progress) !=
                    c.saved)
                    return 10;
                const std::vector<std::string> expected =
                    c.saved ? std::vector<std::string>{}
                            : std::vector<std::string>{"Could not open file"};
                return run.messages.texts() == expected ? 0 : 11;
            },
            true);
        ::chmod(run.dir.file("ro").c_str(), 0755);
        // The child could not drop root's rights, so the folder's permissions would not hold for
        // it.
        if (result == platform_test::kChildCannotDropRights)
            GTEST_SKIP() << "cannot run a child as an ordinary user here";
        EXPECT_EQ(result, 0);
        // A saved table equals the one exported in the ordinary folder; a refused one keeps its
        // old text.
        EXPECT_EQ(readFile(out), c.saved ? readFile(free) : "old table\r\n");
    }
}

} // namespace
