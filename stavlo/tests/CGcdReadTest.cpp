// Reading DST/GCD files into the editor's model: the same sections as the viewer reads, progress
// and Cancel, and the files that cannot be read.
#include "stavlo/CGcd.h"

#include "stavlo/tests/GcdFixtures.h"
#include "testing/GcdSecondRead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using stavlo::CGcd;
using stavlo_test::Reader;
using testing_support::gcdValueLines;
using testing_support::TempDir;

// Each file is read by this reader and by the viewer's reader, and their sections are compared one
// by one. Progress must end exactly once, and the file must not be left open.
TEST(StavloGcdRead, ReadsEveryFileAsTheViewerDoes)
{
    testing_support::readEachAlikeFile<Reader, kinora::CGcd>(
        {{"Fixture", stavlo_test::fixtureText()},
         {"TitlesAlone", testing_support::gcdTitleForms().str()}},
        [](Reader &mine, const kinora::CGcd &viewer) {
            for (std::size_t i = 0; i < viewer.GetSections().size(); ++i) {
                stavlo_test::expectSameSection(mine.section(i), *viewer.GetSections()[i]);
                EXPECT_FALSE(mine.section(i).AreLinesStale());
                EXPECT_EQ(mine.section(i).IsReal(), viewer.GetSections()[i]->IsReal());
            }
            EXPECT_EQ(mine.progress.ends, 1);
            EXPECT_FALSE(mine.gcd.IsFileOpen());
        });
}

// The Knee section averages three columns, so a row holds six values: three means, then three
// deviations. Value (1, 5) is the third deviation, and there is one range per column. The key "KA"
// keeps the capitals of "KneeAngles".
TEST(StavloGcdRead, KeepsSectionsAndRangesOfWorkedExample)
{
    Reader r;
    ASSERT_TRUE(r.read(stavlo_test::fixtureText(false)));
    const stavlo::CGcdData &knee = r.section(2);
    EXPECT_EQ(knee.GetKey(), "KA");
    EXPECT_EQ(knee.GetValuesPerRow(), 6);
    EXPECT_EQ(knee.GetColumnCount(), 3);
    EXPECT_EQ(knee.GetValue(1, 2), 3.5f);
    EXPECT_EQ(knee.GetValue(1, 5), 0.4f);
    ASSERT_EQ(knee.GetRanges().size(), 3u);
    EXPECT_FLOAT_EQ(knee.GetRanges()[0].fMin, 0.9f);
    EXPECT_FLOAT_EQ(knee.GetRanges()[0].fMax, 1.6f);
    EXPECT_FLOAT_EQ(knee.GetUserMin(), 0.9f);
    const stavlo::CGcdData &hip = r.section(3);
    EXPECT_EQ(hip.GetRows(), 3);
    EXPECT_EQ(hip.GetValue(2, 1), 22.0f);
    EXPECT_EQ(hip.GetRanges()[1].fMin, 20.0f);
    EXPECT_EQ(hip.GetRanges()[1].fMax, 22.0f);
}

// The progress maximum is the byte count. The text is set once to empty, then once for each title
// with "Reading  " before it. There is one poll per title, and the dialog is never shown.
TEST(StavloGcdRead, ReportsProgress_AtEveryTitle)
{
    Reader r;
    const std::string bytes = stavlo_test::fixtureText();
    ASSERT_TRUE(r.read(bytes));
    EXPECT_TRUE(r.progress.showCancel);
    EXPECT_EQ(r.progress.upper, static_cast<int>(bytes.size()));
    EXPECT_EQ(r.progress.textsSet,
              (std::vector<std::string>{"", "Reading  $REFERENCE", "Reading  !Cadence",
                                        "Reading  !KneeAngles-3 2", "Reading  !Hip-2"}));
    EXPECT_EQ(r.progress.polls, 4);
    EXPECT_FALSE(r.progress.shown);
}

// Polls happen at titles and also partway through a long section, so a cancel at any poll discards
// every section read so far, gives no message, and still ends progress once.
TEST(StavloGcdRead, Cancel_StopsAtTitleOrWithinLongSectionAndKeepsNothing)
{
    const std::vector<std::pair<int, int>> cases = {
        // poll to cancel, value lines in the section
        {1, 10},   // at the first title
        {2, 3000}, // after value line 1501 of the long section
        {3, 3002}, // after value line 3001
    };
    for (const auto &[poll, lines] : cases) {
        SCOPED_TRACE(poll);
        Reader r;
        r.progress.cancelAtPoll = poll;
        EXPECT_FALSE(r.read(gcdValueLines(lines)));
        EXPECT_TRUE(r.gcd.IsCancelled());
        EXPECT_TRUE(r.gcd.GetSections().empty());
        EXPECT_FALSE(r.progress.shown);
        EXPECT_EQ(r.progress.ends, 1);
        EXPECT_TRUE(r.messages.entries.empty());
    }
}

// Messages are compared only after all three reads, so each reader must hold exactly one. "#!DS"
// is not accepted as a GCD title. The section !Wide-1024-1024-2 is refused before progress
// appears.
TEST(StavloGcdRead, Failures_AreToldAndLeaveNoSections)
{
    TempDir dir;
    const std::string missing = dir.file("none.gcd");
    Reader r;
    r.gcd.SetFileName(missing);
    EXPECT_FALSE(r.gcd.Open());

    Reader notGcd;
    EXPECT_FALSE(notGcd.read("#!DS\n!A\n1\n"));
    EXPECT_TRUE(notGcd.gcd.GetSections().empty());

    Reader wide;
    EXPECT_FALSE(wide.read("#!DST\n!Wide-1024-1024-2\n1 2\n"));
    EXPECT_TRUE(wide.gcd.GetSections().empty());
    EXPECT_FALSE(wide.progress.shown);

    EXPECT_EQ(r.messages.texts(), std::vector<std::string>{"Could not open DST file " + missing});
    EXPECT_EQ(notGcd.messages.texts(), std::vector<std::string>{"Selected file is not a GCD file"});
    ASSERT_EQ(wide.messages.texts().size(), 1u);
    EXPECT_TRUE(wide.messages.texts()[0].starts_with("The section !Wide-1024-1024-2 asks for"));
}

// Opening a named pipe must fail rather than wait for a writer. The watchdog ends the test if it
// blocks.
TEST(StavloGcdRead, NamedPipe_IsToldAtOnceAndLeavesNoSections)
{
    TempDir dir;
    Reader r;
    r.gcd.SetFileName(testing_support::makeFifo(dir, "pipe.gcd"));
    const testing_support::ScopedAlarm watchdog(20);
    EXPECT_FALSE(r.gcd.Open());
    EXPECT_TRUE(r.gcd.GetSections().empty());
    EXPECT_EQ(r.messages.texts(),
              std::vector<std::string>{"Could not open DST file " + r.gcd.GetFileName()});
}

// Only the name whose extension is ".Gcd", in any case, counts as GCD. The modification time is
// taken from the file on disk.
TEST(StavloGcdRead, OpenFromDisk_TakesExtensionAndModificationTime)
{
    TempDir dir;
    for (const auto &[name, gcd] : {std::pair{"a.Gcd", 1}, {"b.dst", 0}, {"c", 0}}) {
        Reader r;
        r.gcd.SetFileName(dir.write(name, "#!DST\n!A\n1.5\n"));
        ASSERT_TRUE(r.gcd.Open());
        EXPECT_EQ(r.gcd.IsGcd(), gcd) << name;
        EXPECT_EQ(r.gcd.GetTimeModified(), std::filesystem::last_write_time(r.gcd.GetFileName()));
    }
}

// An index equal to the section count is refused. Removals keep the order of the others, and Close
// leaves no sections.
TEST(StavloGcdRead, RemoveSection_RefusesIndexPastTheEnd)
{
    Reader r;
    ASSERT_TRUE(r.read(stavlo_test::fixtureText()));
    EXPECT_FALSE(r.gcd.RemoveSection(4));
    EXPECT_EQ(r.gcd.GetSections().size(), 4u);
    EXPECT_TRUE(r.gcd.RemoveSection(3));
    EXPECT_TRUE(r.gcd.RemoveSection(0));
    ASSERT_EQ(r.gcd.GetSections().size(), 2u);
    EXPECT_EQ(r.section(0).GetName(), "Cadence");
    EXPECT_EQ(r.section(1).GetName(), "KneeAngles");
    r.gcd.Close();
    EXPECT_TRUE(r.gcd.GetSections().empty());
}
