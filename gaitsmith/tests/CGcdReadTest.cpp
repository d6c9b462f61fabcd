// Reading DST/GCD files into Gaitsmith's model: the sections every reader of the format sees,
// quiet and shown reads, Cancel, look-ups, the files that cannot be read and a file another
// program is still saving.
#include "gaitsmith/CGcd.h"

#include "kinora/models/CGcd.h"
#include "platform/base/NumberText.h"
#include "testing/ChildProcess.h"
#include "testing/GcdBuilder.h"
#include "testing/GcdSecondRead.h"
#include "testing/TestSupport.h"
#include "testing/TornFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using gaitsmith::CGcd;
using gaitsmith::CGcdData;
using testing_support::gcdValueLines;
using testing_support::gcdWorkedExample;
using testing_support::RecordingMessageSink;
using testing_support::RecordingProgress;
using testing_support::TempDir;

namespace {

// Records every message and progress call of one CGcd; messages and progress are declared before
// gcd, so they exist before gcd is built from them. Reads are quiet unless asked otherwise.
struct Reader
{
    RecordingMessageSink messages;
    RecordingProgress progress;
    CGcd gcd{messages, progress};

    explicit Reader(bool quiet = true) { gcd.SetQuiet(quiet); }
    bool read(const std::string &bytes, const std::string &name = "test.gcd")
    {
        gcd.SetFileName(name);
        return gcd.Open(bytes);
    }
};

// Compares one section of this reader with the viewer's reading of the same file: title, kept
// lines, kind and rows, and for a numeric section each value both as stored and as converted back
// from its text.
void expectSameAsViewer(const CGcdData &mine, const kinora::CGcdData &theirs)
{
    SCOPED_TRACE(mine.GetHeader());
    testing_support::expectSameSectionTitle(mine, theirs);
    // The viewer keeps a text section's lines; of a numeric section it keeps the values only.
    if (mine.IsText())
        EXPECT_EQ(mine.GetLines(), theirs.GetLines());
    else
        EXPECT_TRUE(theirs.GetLines().empty());
    EXPECT_EQ(mine.IsReal(), theirs.IsReal());
    // A row count mismatch stops here, before the per-value loop runs.
    ASSERT_EQ(mine.GetRowCount(), theirs.GetRowCount());
    if (mine.IsText())
        return;
    ASSERT_EQ(mine.GetValuesPerRow(), theirs.GetValuesPerRow());
    const std::vector<float> values = mine.GetValues();
    for (int r = 0; r < mine.GetRows(); ++r) {
        for (int c = 0; c < mine.GetValuesPerRow(); ++c) {
            const float value = theirs.GetValue(r, c);
            // GetValues is flat, row by row: row r column c is at r times values-per-row plus c.
            EXPECT_EQ(values[static_cast<std::size_t>(r * mine.GetValuesPerRow() + c)], value);
            EXPECT_EQ(static_cast<float>(platform::atof(mine.GetValueText(r, c))), value)
                << "row " << r << " column " << c;
        }
    }
}

} // namespace

TEST(GaitsmithGcdRead, ReadsEveryFileAsTheViewerDoes)
{
    testing_support::readEachAlikeFile<Reader, kinora::CGcd>(
        {{"WorkedExample", gcdWorkedExample()}},
        [](const Reader &mine, const kinora::CGcd &viewer) {
            for (std::size_t i = 0; i < viewer.GetSections().size(); ++i)
                expectSameAsViewer(*mine.gcd.GetSections()[i], *viewer.GetSections()[i]);
            // Open leaves no file open once it returns.
            EXPECT_FALSE(mine.gcd.IsFileOpen());
            EXPECT_EQ(mine.progress.begins + mine.progress.polls + mine.progress.ends, 0)
                << "a quiet read shows no progress";
        });
}

TEST(GaitsmithGcdRead, ShownRead_ReportsEveryTitleAndEndsItsProgress)
{
    const std::string bytes = gcdWorkedExample();
    Reader r(false);
    ASSERT_TRUE(r.read(bytes));
    EXPECT_EQ(r.progress.begins, 1);
    EXPECT_FALSE(r.progress.showCancel);
    // The progress range is the file's size in bytes, and the texts are an initial empty one, then
    // one per section title in file order.
    EXPECT_EQ(r.progress.upper, static_cast<int>(bytes.size()));
    EXPECT_EQ(r.progress.textsSet,
              (std::vector<std::string>{"", "Reading  $REFERENCE", "Reading  !Cadence",
                                        "Reading  !KneeAngles-3 2"}));
    // Three positions for the three sections of the worked example.
    EXPECT_EQ(r.progress.positions.size(), 3u);
    EXPECT_EQ(r.progress.ends, 1);

    // A file without sections is valid; its progress is ended too.
    Reader empty(false);
    // Progress is begun and ended but never shown when nothing follows the header.
    ASSERT_TRUE(empty.read("#!DST header\nno section follows\n"));
    EXPECT_TRUE(empty.gcd.GetSections().empty());
    EXPECT_EQ(empty.progress.begins, 1);
    EXPECT_EQ(empty.progress.ends, 1);
    EXPECT_FALSE(empty.progress.shown);
}

TEST(GaitsmithGcdRead, Cancel_StopsAtTitleOrWithinLongSectionAndKeepsNothing)
{
    const std::vector<std::pair<int, int>> cases = {
        // poll to cancel, value lines in the section
        {1, 10},   // at the first title
        {2, 1500}, // after value line 1500
        {3, 3000}, // after value line 3000
    };
    for (const auto &[poll, lines] : cases) {
        SCOPED_TRACE(poll);
        Reader r(false);
        r.progress.cancelAtPoll = poll;
        // Cancel fails the read with no sections kept and no message, and still ends the progress.
        EXPECT_FALSE(r.read(gcdValueLines(lines)));
        EXPECT_TRUE(r.gcd.IsCancelled());
        EXPECT_TRUE(r.gcd.GetSections().empty());
        EXPECT_EQ(r.progress.ends, 1);
        EXPECT_TRUE(r.messages.entries.empty());
    }
    Reader quiet;
    quiet.progress.cancelAtPoll = 1;
    EXPECT_TRUE(quiet.read(gcdValueLines(3000))) << "a quiet read polls nothing";
}

TEST(GaitsmithGcdRead, Failures_AreToldQuietOrNotAndLeaveNothingOpen)
{
    TempDir dir;
    const std::string missing = dir.file("none.gcd");
    // Each failure is told by message whether the read is quiet or shown.
    for (const bool quiet : {true, false}) {
        SCOPED_TRACE(quiet);
        Reader absent(quiet);
        absent.gcd.SetFileName(missing);
        EXPECT_FALSE(absent.gcd.Open());
        EXPECT_EQ(absent.messages.texts(),
                  std::vector<std::string>{"Could not open DST file " + missing});

        Reader notGcd(quiet);
        EXPECT_FALSE(notGcd.read("#!DS\n!A\n1\n"));
        EXPECT_EQ(notGcd.messages.texts(),
                  std::vector<std::string>{"Selected file is not a GCD file"});
        EXPECT_FALSE(notGcd.gcd.IsFileOpen());

        Reader wide(quiet);
        // The section !A before the over-large title is dropped too: a failed read keeps no
        // sections.
        EXPECT_FALSE(wide.read("#!DST\n!A\n1\n!Wide-1024-1024-2\n1 2\n"));
        EXPECT_TRUE(wide.gcd.GetSections().empty());
        ASSERT_EQ(wide.messages.texts().size(), 1u);
        EXPECT_TRUE(wide.messages.texts()[0].starts_with("The section !Wide-1024-1024-2 asks"));
        // A quiet read begins no progress, so it has none to end.
        EXPECT_EQ(wide.progress.ends, quiet ? 0 : 1);
    }
}

TEST(GaitsmithGcdRead, NamedPipe_IsToldAtOnceAndLeavesNothingOpen)
{
    TempDir dir;
    Reader r(false);
    r.gcd.SetFileName(testing_support::makeFifo(dir, "pipe.gcd"));
    // The alarm ends the test if opening the pipe blocks instead of failing.
    const testing_support::ScopedAlarm watchdog(20);
    EXPECT_FALSE(r.gcd.Open());
    EXPECT_FALSE(r.gcd.IsFileOpen());
    EXPECT_EQ(r.messages.texts(),
              std::vector<std::string>{"Could not open DST file " + r.gcd.GetFileName()});
}

TEST(GaitsmithGcdRead, FindSection_ComparesWholeTitleLinesWithoutCase)
{
    std::string crlf = gcdWorkedExample(); // read with CR LF line ends
    Reader r;
    // The worked example's lines end in CR LF; a second !Cadence section, with a number after its
    // title, is added.
    ASSERT_TRUE(r.read(crlf + "!Cadence 5\r\n1\r\n"));
    // Titles are matched whole and without case: !cadence finds the worked example's !Cadence,
    // !Cadence 4 finds neither section, and Cadence without its sign finds nothing.
    EXPECT_TRUE(r.gcd.FindSection("!cadence"));
    EXPECT_TRUE(r.gcd.FindSection("!CADENCE 5"));
    EXPECT_TRUE(r.gcd.FindSection("$reference"));
    EXPECT_FALSE(r.gcd.FindSection("!Cadence 4"));
    EXPECT_FALSE(r.gcd.FindSection("Cadence"));
    Reader single;
    ASSERT_TRUE(single.read("#!DST\n!Cadence 5\n1\n"));
    // With only !Cadence 5 present, !cadence is not found: a title is not matched by its start.
    EXPECT_FALSE(single.gcd.FindSection("!cadence"));
    EXPECT_EQ(r.gcd.GetSections()[2]->GetValueText(1, 2), "3.5") << "no CR is kept";
}

TEST(GaitsmithGcdRead, OpenFromDisk_TakesExtensionAndModificationTime)
{
    TempDir dir;
    // The extension decides IsGcd without regard to case; a name that is only .gcd does not count
    // as one.
    for (const auto &[name, gcd] : {std::pair{"a.GCD", true}, {"b.dst", false}, {".gcd", false}}) {
        Reader r;
        r.gcd.SetFileName(dir.write(name, "#!DST\n!A\n1.5\n"));
        ASSERT_TRUE(r.gcd.Open());
        EXPECT_EQ(r.gcd.IsGcd(), gcd) << name;
        EXPECT_EQ(r.gcd.GetTimeModified(), std::filesystem::last_write_time(r.gcd.GetFileName()));
        EXPECT_EQ(r.gcd.GetSections().size(), 1u);
    }
}

TEST(GaitsmithGcdRead, FileAnotherProgramIsSaving_IsNotReadHalfWritten)
{
    const std::string old = testing_support::gcdWorkedExample();
    const std::string fresh = "#!DST-2.0 short\r\n!Cadence\r\n1\r\n";
    TempDir dir;
    // The file sits in a folder the user cannot write, and SaveUnderWay holds a save of the fresh
    // contents paused, using the same cache folder the child is given.
    const std::string path = testing_support::writeInReadOnlyFolder(dir, "walk.gcd", old, 0666);
    testing_support::SaveUnderWay save(path, dir.file("cache"), fresh);
    if (!save.paused())
        GTEST_SKIP() << "cannot run a child as an ordinary user here";
    // The user's Gaitsmith opens it meanwhile, and gives up after a short wait.
    const int opened = platform_test::runInChild(
        [&] {
            ::setenv("XDG_CACHE_HOME", dir.file("cache").c_str(), 1);
            // Shortens the wait for the other save, so the child gives up instead of waiting it
            // out.
            platform::setSaveLockTimeoutForTests(300);
            Reader r(false);
            r.gcd.SetFileName(path);
            if (r.gcd.Open())
                return 1;
            // Exit code 0 for exactly the busy message, 1 if the file was read, 2 for any other
            // failure.
            return r.messages.texts() ==
                           std::vector<std::string>{path + " is being saved by another program"}
                       ? 0
                       : 2;
        },
        true);
    EXPECT_EQ(opened, 0) << "1: the half-written file was read";
    // The paused save then finishes and the file holds its fresh contents, so the child's failed
    // open disturbed nothing.
    EXPECT_EQ(save.finish(), 0);
    EXPECT_EQ(testing_support::readFile(path), fresh);
}
