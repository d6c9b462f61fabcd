// Reading DST/GCD files: sections, values, progress and Cancel, and every way a file can fail.
#include "kinora/models/CGcd.h"

#include "testing/GcdBuilder.h"
#include "testing/TestSupport.h"
#include "testing/TornFile.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

using kinora::CGcd;
using kinora::CGcdData;
using testing_support::GcdBuilder;
using testing_support::gcdValueLines;
using testing_support::gcdWorkedExample;
using testing_support::RecordingMessageSink;
using testing_support::RecordingProgress;

namespace {

// Holds the recording sinks and the reader built on them; messages and progress are declared
// before gcd, so they are constructed before it is given them.
struct Reader
{
    RecordingMessageSink messages;
    RecordingProgress progress;
    CGcd gcd{messages, progress};

    // Names the file before opening the bytes in memory, since IsGcd follows the name's extension.
    bool read(const std::string &bytes, const std::string &name = "test.gcd")
    {
        gcd.SetFileName(name);
        return gcd.Open(bytes);
    }
};

} // namespace

TEST(CGcdRead, ReadsWorkedExample_WithCrLfAndLf)
{
    std::string lf = gcdWorkedExample();
    // The same file with its carriage returns removed must read identically.
    std::erase(lf, '\r');
    for (const std::string &bytes : {gcdWorkedExample(), lf}) {
        Reader r;
        ASSERT_TRUE(r.read(bytes));
        const CGcd &gcd = r.gcd;
        EXPECT_EQ(gcd.GetHeader(), "#!DST-2.0 example header");
        EXPECT_TRUE(gcd.HasAverage());
        // A successful read leaves no file open, unlike a refused header further down.
        EXPECT_FALSE(gcd.IsFileOpen());
        ASSERT_EQ(gcd.GetSections().size(), 3u);

        const CGcdData &ref = *gcd.GetSections()[0];
        EXPECT_EQ(ref.IsText(), 1);
        EXPECT_EQ(ref.GetName(), "REFERENCE");
        EXPECT_EQ(ref.GetLines(), std::vector<std::string>{"trial01.gcd"});
        EXPECT_EQ(ref.GetRowCount(), 1);
        EXPECT_EQ(ref.GetColumnCount(), 1);

        const CGcdData &cadence = *gcd.GetSections()[1];
        EXPECT_EQ(cadence.GetName(), "Cadence");
        EXPECT_EQ(cadence.GetKey(), "C");
        EXPECT_EQ(cadence.GetValuesPerRow(), 1);
        EXPECT_EQ(cadence.GetRows(), 1);
        EXPECT_EQ(cadence.GetValue(0, 0), 112.5f);
        EXPECT_TRUE(cadence.IsReal());
        EXPECT_FALSE(cadence.IsAverage());

        const CGcdData &knee = *gcd.GetSections()[2];
        EXPECT_EQ(knee.GetHeader(), "!KneeAngles-3 2");
        EXPECT_EQ(knee.GetName(), "KneeAngles");
        EXPECT_EQ(knee.GetKey(), "KA");
        // The title !KneeAngles-3 2 gives one dimension of 3 and two averaged files. Each row
        // therefore holds 3 means then 3 deviations, which is 6 values and 3 columns, with value 3
        // the first deviation.
        EXPECT_EQ(knee.GetDims(), std::vector<std::uint16_t>{3});
        EXPECT_TRUE(knee.IsAverage());
        EXPECT_EQ(knee.GetFilesAveraged(), 2);
        EXPECT_EQ(knee.GetValuesPerRow(), 6);
        EXPECT_EQ(knee.GetRows(), 2);
        EXPECT_EQ(knee.GetColumnCount(), 3);
        EXPECT_EQ(knee.GetValue(0, 0), 1.0f);
        EXPECT_EQ(knee.GetValue(1, 0), 1.5f);
        EXPECT_EQ(knee.GetValue(0, 3), 0.1f);
        EXPECT_EQ(knee.GetValue(1, 2), 3.5f);
        EXPECT_EQ(knee.GetValue(1, 5), 0.4f);
        EXPECT_TRUE(knee.GetLines().empty()) << "the values are kept, not the lines";
        EXPECT_TRUE(r.messages.entries.empty());
        // One progress run is begun for the read, and it is hidden again by its end.
        EXPECT_EQ(r.progress.begins, 1);
        EXPECT_FALSE(r.progress.shown);
    }
}

TEST(CGcdRead, ReportsProgress_AtEveryTitle)
{
    Reader r;
    const std::string bytes = gcdWorkedExample();
    ASSERT_TRUE(r.read(bytes));
    EXPECT_TRUE(r.progress.showCancel);
    EXPECT_EQ(r.progress.lower, 0);
    EXPECT_EQ(r.progress.upper, static_cast<int>(bytes.size()));
    // The first text is empty. Each title then sets "Reading  " plus the title line as written,
    // and each title also polls for Cancel, giving 3 polls.
    EXPECT_EQ(r.progress.textsSet,
              (std::vector<std::string>{"", "Reading  $REFERENCE", "Reading  !Cadence",
                                        "Reading  !KneeAngles-3 2"}));
    ASSERT_EQ(r.progress.positions.size(), 3u);
    // The position reported at the first title is the offset of the line after it, where trial01
    // starts.
    EXPECT_EQ(r.progress.positions[0], static_cast<int>(bytes.find("trial01")));
    EXPECT_EQ(r.progress.polls, 3);
}

TEST(CGcdRead, RefusesFile_WhenHeaderIsMissing)
{
    // Refused inputs are: empty, blank lines only, a cut-off header, a title with no header, and a
    // header not at the start of its line.
    for (const char *bytes : {"", "\r\n\r\n", "#!DS\r\n!A\r\n1\r\n", "!A\n1\n", "x#!DST\n"}) {
        Reader r;
        EXPECT_FALSE(r.read(bytes)) << bytes;
        EXPECT_EQ(r.messages.texts(), std::vector<std::string>{"Selected file is not a GCD file"});
        EXPECT_TRUE(r.gcd.GetSections().empty());
        EXPECT_EQ(r.progress.begins, 0);
        // The file stays open until Close.
        EXPECT_TRUE(r.gcd.IsFileOpen());
        r.gcd.Close();
        EXPECT_FALSE(r.gcd.IsFileOpen());
    }
}

TEST(CGcdRead, HasNoSections_WhenHeaderOnly)
{
    Reader r;
    // Leading blanks and lower case are accepted in the header, which is kept as written; a stray
    // line that is no title makes no section.
    ASSERT_TRUE(r.read("  #!dst header\r\nstray line\r\n"));
    EXPECT_EQ(r.gcd.GetHeader(), "  #!dst header");
    EXPECT_TRUE(r.gcd.GetSections().empty());
    EXPECT_EQ(r.progress.begins, 1);
    EXPECT_FALSE(r.progress.shown);
}

TEST(CGcdRead, KeepsWholeRowsOnly_WhenFileIsCutOff)
{
    Reader r;
    ASSERT_TRUE(r.read(GcdBuilder()
                           .line("!Angles-3")
                           .line("1 2 3")
                           .line("4 5 6 7")
                           .line("8 9.")
                           .withoutFinalLineEnd()
                           .str()));
    ASSERT_EQ(r.gcd.GetSections().size(), 1u);
    const CGcdData &s = *r.gcd.GetSections()[0];
    // Nine values make three whole rows of three, with the last row ending in the cut-off 9. The
    // first value line has no decimal point, so the section is not real.
    EXPECT_EQ(s.GetRows(), 3);
    EXPECT_FALSE(s.IsReal());
    EXPECT_TRUE(s.GetLines().empty());
    EXPECT_EQ(s.GetValue(2, 2), 9.0f);
    EXPECT_EQ(s.GetValues().size(), 9u);
}

TEST(CGcdRead, RefusesTitle_WhenDimensionsPromiseTooManyValues)
{
    for (const char *title :
         {"!X-40000-40000", "!X-65535-65535-65535-65535-65535 3", "!X-1024-1024 2"}) {
        Reader r;
        EXPECT_FALSE(r.read(GcdBuilder().line("!Before").line("1").line(title).line("1 2 3").str()))
            << title;
        ASSERT_EQ(r.messages.entries.size(), 1u) << title;
        EXPECT_NE(r.messages.entries[0].text.find(title), std::string::npos);
        EXPECT_NE(r.messages.entries[0].text.find("values per row"), std::string::npos);
        EXPECT_TRUE(r.gcd.GetSections().empty());
        EXPECT_FALSE(r.gcd.IsFileOpen());
        EXPECT_FALSE(r.progress.shown);
    }
    Reader r;
    // Without averaging, 1024 × 1024 = 1048576 values per row is accepted; the three values on the
    // next line make no whole row, so there are 0 rows.
    EXPECT_TRUE(r.read(GcdBuilder().line("!X-1024-1024").line("1 2 3").str()));
    EXPECT_EQ(r.gcd.GetSections()[0]->GetColumnCount(), 1 << 20);
    EXPECT_EQ(r.gcd.GetSections()[0]->GetRows(), 0);
}

TEST(CGcdRead, DropsLinesThatAreNoValueLines_Silently)
{
    Reader r;
    // Lines the reader cannot take as values are dropped without a message; the section still has
    // five rows, of which the last two read 0.
    ASSERT_TRUE(r.read(testing_support::gcdNoValueLines().str()));
    const CGcdData &s = *r.gcd.GetSections()[0];
    EXPECT_TRUE(s.GetLines().empty());
    EXPECT_EQ(s.GetRows(), 5);
    const std::vector<float> expected{2, 3, 4, 0, 0};
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(s.GetValue(row, 0), expected[row]) << row;
    EXPECT_FALSE(s.IsReal());
    EXPECT_TRUE(r.messages.entries.empty());
}

TEST(CGcdRead, DecidesRealFlag_ByFirstValueLine)
{
    struct Case
    {
        std::vector<const char *> lines;
        bool real;
    };
    // The first number on the first line after the title decides. A 1 makes the section not real
    // even with 2.5 after it, 1.0 or -.5 makes it real, and a blank first line or no line at all
    // leaves the default true.
    const Case cases[] = {
        {{"1 2.5"}, false}, {{"1.0", "2"}, true}, {{"   ", "1"}, true},
        {{"-.5 1"}, true},  {{}, true},           {{"7", "1.5"}, false},
    };
    for (const Case &c : cases) {
        GcdBuilder builder;
        builder.line("!V");
        for (const char *line : c.lines)
            builder.line(line);
        Reader r;
        ASSERT_TRUE(r.read(builder.str()));
        EXPECT_EQ(r.gcd.GetSections()[0]->IsReal(), c.real) << (c.lines.empty() ? "" : c.lines[0]);
    }
}

TEST(CGcdRead, SpreadsRowsOverLines_AndDropsLeftoverValues)
{
    Reader r;
    // With 3 values per row, rows fill across line ends: 1 2 3, then 4 5 6. The lone 7 is no whole
    // row and is dropped, leaving 6 values.
    ASSERT_TRUE(r.read(GcdBuilder().line("!P-3").line("1 2").line("3 4 5 6").line("7").str()));
    const CGcdData &s = *r.gcd.GetSections()[0];
    EXPECT_EQ(s.GetRows(), 2);
    EXPECT_EQ(s.GetValue(1, 0), 4.0f);
    EXPECT_EQ(s.GetValue(1, 2), 6.0f);
    EXPECT_EQ(s.GetValues().size(), 6u);
}

TEST(CGcdRead, CarriesNextTitle_BetweenSectionKinds)
{
    Reader r;
    // Text sections keep only their non-empty lines, and each section ends at the next title,
    // which starts the next section of either kind.
    ASSERT_TRUE(r.read(GcdBuilder()
                           .text("A", {"one", "", "two"})
                           .line("!B")
                           .line("1")
                           .text("C", {})
                           .text("D", {"last"})
                           .str()));
    ASSERT_EQ(r.gcd.GetSections().size(), 4u);
    EXPECT_EQ(r.gcd.GetSections()[0]->GetLines(), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(r.gcd.GetSections()[1]->GetRows(), 1);
    EXPECT_TRUE(r.gcd.GetSections()[2]->GetLines().empty());
    EXPECT_EQ(r.gcd.GetSections()[3]->GetHeader(), "$D");
    // No section here is averaged, so the file has no average.
    EXPECT_FALSE(r.gcd.HasAverage());
}

TEST(CGcdRead, StopsAtNextPoll_WhenCancelled)
{
    // Poll 1 is at the title; polls 2 and 3 come after value lines 1501 and 3001.
    for (const int cancelAt : {1, 2, 3}) {
        Reader r;
        // Whichever poll reports Cancel, the open fails with no sections, no message and the
        // progress hidden, and no further poll is made.
        r.progress.cancelAtPoll = cancelAt;
        EXPECT_FALSE(r.read(gcdValueLines(4000)));
        EXPECT_TRUE(r.gcd.IsCancelled());
        EXPECT_EQ(r.progress.polls, cancelAt);
        EXPECT_TRUE(r.gcd.GetSections().empty());
        EXPECT_FALSE(r.gcd.IsFileOpen());
        EXPECT_FALSE(r.progress.shown);
        EXPECT_TRUE(r.messages.entries.empty());
    }
    Reader r;
    ASSERT_TRUE(r.read(gcdValueLines(4000)));
    EXPECT_EQ(r.progress.polls, 4); // two titles, two polls inside the section
    EXPECT_EQ(r.gcd.GetSections()[0]->GetRows(), 4000);
}

TEST(CGcdRead, SetsGcdFlag_ByExtension)
{
    // Only a final .gcd extension of the file name counts, in any letter case; a .gcd directory or
    // an earlier .gcd does not.
    const std::pair<const char *, bool> cases[] = {
        {"walk.Gcd", true}, {"walk.GCD", true},   {"walk.dst", false},
        {"walk", false},    {"a.gcd.dst", false}, {"dir.gcd/walk", false},
    };
    for (const auto &[name, gcd] : cases) {
        Reader r;
        // A #!DST line alone is a valid file with no sections.
        ASSERT_TRUE(r.read("#!DST\n", name));
        EXPECT_EQ(r.gcd.IsGcd(), gcd ? 1 : 0) << name;
    }
}

TEST(CGcdOpen, ReadsFileAndItsTime_WhenPathExists)
{
    testing_support::TempDir dir;
    RecordingMessageSink messages;
    RecordingProgress progress;
    CGcd gcd(messages, progress);
    gcd.SetFileName(dir.write("walk.GCD", gcdWorkedExample()));
    ASSERT_TRUE(gcd.Open());
    EXPECT_EQ(gcd.GetSections().size(), 3u);
    EXPECT_EQ(gcd.IsGcd(), 1);
    // Reading from the path also records the file's modification time; Close then drops the
    // sections.
    EXPECT_NE(gcd.GetTimeModified(), std::filesystem::file_time_type{});
    gcd.Close();
    EXPECT_TRUE(gcd.GetSections().empty());
}

TEST(CGcdOpen, ShowsPath_WhenFileCannotBeOpened)
{
    testing_support::TempDir dir;
    RecordingMessageSink messages;
    RecordingProgress progress;
    CGcd gcd(messages, progress);
    // A missing path fails with the path quoted and leaves no file open.
    gcd.SetFileName(dir.file("missing.dst"));
    EXPECT_FALSE(gcd.Open());
    EXPECT_EQ(messages.texts(),
              std::vector<std::string>{"Could not open DST file " + gcd.GetFileName()});
    EXPECT_FALSE(gcd.IsFileOpen());
}

TEST(CGcdOpen, ForgetsLastFile_WhenOpenedAgain)
{
    Reader r;
    ASSERT_TRUE(r.read(gcdWorkedExample()));
    // A second open replaces the sections and clears the average flag left by the first.
    ASSERT_TRUE(r.read(GcdBuilder().line("!Only").line("1").str()));
    EXPECT_EQ(r.gcd.GetSections().size(), 1u);
    EXPECT_FALSE(r.gcd.HasAverage());
}

TEST(CGcdSplit, FollowsTitleGrammar_InMemberHelpers)
{
    std::vector<std::string> pieces{"stale"};
    // Splitting trims each piece, skips the empty piece between the two dashes, and replaces the
    // vector's old contents.
    EXPECT_EQ(CGcd::SplitString(" a - b--c ", pieces, "-"), 3);
    EXPECT_EQ(pieces, (std::vector<std::string>{"a", "b", "c"}));
    // Outer blanks and blanks before a dash are removed, while a blank after the dash stays.
    EXPECT_EQ(CGcd::RemoveBlanksBeforeDash(" !Name  - 3 "), "!Name- 3");
    std::string part = "Name 300";
    std::uint8_t count = 0;
    // The count after the blank goes into a uint8_t, so 300 wraps to 300 − 256 = 44, and the name
    // keeps the text before the blank.
    CGcd::SplitAverageCount(part, count);
    EXPECT_EQ(part, "Name");
    EXPECT_EQ(count, 44);
}

TEST(CGcdOpen, ShowsPath_WhenThePathIsANamedPipe)
{
    testing_support::TempDir dir;
    RecordingMessageSink messages;
    RecordingProgress progress;
    CGcd gcd(messages, progress);
    gcd.SetFileName(testing_support::makeFifo(dir, "pipe.dst"));
    const testing_support::ScopedAlarm watchdog(20);
    // Opening a named pipe fails with the same message as a missing file.
    EXPECT_FALSE(gcd.Open());
    EXPECT_EQ(messages.texts(),
              std::vector<std::string>{"Could not open DST file " + gcd.GetFileName()});
    EXPECT_FALSE(gcd.IsFileOpen());
}

// 1,000 opens, by the file's name and by a second name, while another process saves the file in
// place again and again with short rests, alternating two contents of one size: every open gives
// one of them whole (or says the file is being saved), never old and new values mixed.
TEST(CGcdRead, OpensDuringInPlaceSaves_AreNeverTorn)
{
    constexpr int kRows = 30000;
    std::vector<std::vector<double>> rows(kRows), shifted(kRows);
    for (int r = 0; r < kRows; ++r) {
        rows[r] = {r + 0.25};
        shifted[r] = {r + 0.75};
    }
    const std::string one = GcdBuilder().numeric("!Long", rows).str();
    const std::string other = GcdBuilder().numeric("!Long", shifted).str();
    // The in-place saves alternate these two contents, which must be the same size; each row's
    // value differs by 0.5 between them.
    ASSERT_EQ(one.size(), other.size());
    const testing_support::TempDir dir;
    const std::string path = testing_support::writeInReadOnlyFolder(dir, "walk.gcd", one, 0666);
    const std::string second = dir.file("second.gcd");
    // A hard link gives the same file a second name to open by.
    ASSERT_EQ(::link(path.c_str(), second.c_str()), 0);
    const std::string cache = dir.file("cache");
    // The first and the last value of a file opened; zeros when the open was refused because
    // the saves went on for longer than an open waits.
    const auto ends = [](const std::string &name) {
        RecordingMessageSink messages;
        RecordingProgress progress;
        CGcd gcd{messages, progress};
        gcd.SetFileName(name);
        // Any failure other than the being-saved message, or a file not holding one section of
        // kRows rows, returns -1, -1, which matches neither content nor the refusal.
        if (!gcd.Open())
            return messages.texts() ==
                           std::vector<std::string>{name + " is being saved by another program"}
                       ? std::pair{0.0f, 0.0f}
                       : std::pair{-1.0f, -1.0f};
        if (gcd.GetSections().size() != 1 || gcd.GetSections()[0]->GetRowCount() != kRows)
            return std::pair{-1.0f, -1.0f};
        return std::pair{gcd.GetSections()[0]->GetValue(0, 0),
                         gcd.GetSections()[0]->GetValue(kRows - 1, 0)};
    };
    // Reading private copies of each content gives the two pairs a whole open may yield; they must
    // differ and read properly.
    const std::pair<float, float> whole[2] = {ends(dir.write("one.gcd", one)),
                                              ends(dir.write("other.gcd", other))};
    ASSERT_NE(whole[0], whole[1]);
    ASSERT_NE(whole[0].first, -1.0f);
    const testing_support::OpensDuringSaves run = testing_support::opensDuringInPlaceSaves(
        path, second, cache, one, other,
        [&](const std::string &name) {
            const auto got = ends(name);
            return got == whole[0] || got == whole[1] || got == std::pair{0.0f, 0.0f};
        },
        std::chrono::milliseconds(20));
    // The saves run in a child as an ordinary user; where that cannot be done, the test is
    // skipped.
    if (run.saved == platform_test::kChildCannotDropRights)
        GTEST_SKIP() << "cannot run a child as an ordinary user here";
    EXPECT_EQ(run.saved, 0);
    EXPECT_EQ(run.torn, 0);
}
