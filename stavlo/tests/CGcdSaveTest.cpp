// Saving the editor's file: round trips through the viewer's reader, the kept and regenerated
// lines, number formats under any locale, and saves that fail or are refused.
#include "stavlo/CGcd.h"

#include "stavlo/tests/GcdFixtures.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <set>
#include <string>
#include <vector>

using stavlo::CGcd;
using stavlo::CGcdData;
using stavlo_test::Reader;
using testing_support::readFile;
using testing_support::TempDir;

namespace {

// One save scenario: a change made to the opened fixture before it is saved over itself, and the
// exact text expected for each section that change alters. Indices count sections in the saved
// file, so after a removal they shift down.
struct RoundTripCase
{
    // Shown by SCOPED_TRACE, so a failed expectation names the case it came from.
    const char *name;
    // Runs on the opened document before Save; it may edit values or rows, rename, add or remove
    // sections.
    std::function<void(CGcd &)> change;
    // Sections of the saved file, by index, whose text must equal this (all others must equal
    // the fixture's block of the same title).
    std::vector<std::pair<std::size_t, std::string>> changedBlocks;
};

std::unique_ptr<CGcdData> newNumericSection()
{
    // As the document builds one: zero values, lines to be generated at the next save.
    auto section = std::make_unique<CGcdData>();
    section->SetName("NewAngles");
    // Name and dimensions are set before BuildTitle, since the title "!NewAngles-2" is formed from
    // the name and the single dimension 2.
    section->SetDims({2});
    // EXPECT rather than ASSERT, because ASSERT cannot return from a function that returns a
    // value; a failure is still reported.
    EXPECT_TRUE(section->AllocateValues(2, 2));
    section->MarkLinesStale();
    section->BuildTitle();
    section->MakeKey();
    section->CalcRanges();
    return section;
}

const std::vector<RoundTripCase> &roundTripCases()
{
    // Built once and shared by every run. Indices follow the fixture's order: 0 is $REFERENCE, 1
    // !Cadence, 2 !KneeAngles-3 2, 3 !Hip-2.
    static const std::vector<RoundTripCase> cases = {
        {"NoChange", [](CGcd &) {}, {}},
        {"OneValue",
         [](CGcd &g) { g.GetSections()[1]->SetValue(0, 0, "98.25"); },
         {{1, "!Cadence\r\n98.25000000 \r\n"}}},
        // Values are floats: 0.3 is written as the float nearest to it, 0.30000001.
        {"AveragedValue",
         [](CGcd &g) { g.GetSections()[2]->SetValue(1, 5, "-0.125"); },
         {{2, "!KneeAngles-3 2\r\n"
              "1.00000000 2.00000000 3.00000000 0.10000000 0.20000000 0.30000001 \r\n"
              "1.50000000 2.50000000 3.50000000 0.10000000 0.20000000 -0.12500000 \r\n"}}},
        {"InsertRow",
         [](CGcd &g) { g.GetSections()[3]->InsertRow(1, 0.5f); },
         {{3, "!Hip-2\r\n10.00000000 20.00000000 \r\n0.50000000 0.50000000 \r\n"
              "11.00000000 21.00000000 \r\n12.00000000 22.00000000 \r\n"}}},
        {"AppendRow",
         [](CGcd &g) { g.GetSections()[3]->InsertRow(3, 0.0f); },
         {{3, "!Hip-2\r\n10.00000000 20.00000000 \r\n11.00000000 21.00000000 \r\n"
              "12.00000000 22.00000000 \r\n0.00000000 0.00000000 \r\n"}}},
        {"DeleteRow",
         [](CGcd &g) { g.GetSections()[3]->DeleteRow(0); },
         {{3, "!Hip-2\r\n11.00000000 21.00000000 \r\n12.00000000 22.00000000 \r\n"}}},
        {"RemoveSection", [](CGcd &g) { ASSERT_TRUE(g.RemoveSection(0)); }, {}},
        {"RenameKeepsLines",
         [](CGcd &g) {
             // Renaming rebuilds only the title and key; the body keeps the lines as read ("10.0
             // 20.0", no trailing blank), showing a rename does not mark the values for
             // regeneration.
             CGcdData &hip = *g.GetSections()[3];
             hip.SetName("Pelvis");
             hip.BuildTitle();
             hip.MakeKey();
         },
         {{3, "!Pelvis-2\r\n10.0 20.0\r\n11.0 21.0\r\n12.0 22.0\r\n"}}},
        {"AverageCount",
         [](CGcd &g) {
             // Changing the average count rewrites the title to "!KneeAngles-3 255" but keeps the
             // body as read: the last value stays 0.30000000, whereas a regenerated line would
             // give 0.30000001.
             g.GetSections()[2]->SetAverage(true, 255);
             g.GetSections()[2]->BuildTitle();
         },
         {{2, "!KneeAngles-3 255\r\n"
              "1.00000000 2.00000000 3.00000000 0.10000000 0.20000000 0.30000000 \r\n"
              "1.50000000 2.50000000 3.50000000 0.10000000 0.20000000 0.40000000 \r\n"}}},
        {"NewSections",
         [](CGcd &g) {
             // Both new sections are appended after the fixture's four, so they land at indices 4
             // and 5.
             g.AddSection(newNumericSection());
             auto notes = std::make_unique<CGcdData>();
             // Marked as text before naming, so its title is written with "$" and its lines go out
             // exactly as given.
             notes->SetText(true);
             notes->SetName("Notes");
             notes->SetLines({"first line", "  indented - with dash"});
             notes->BuildTitle();
             notes->MakeKey();
             g.AddSection(std::move(notes));
         },
         {{4, "!NewAngles-2\r\n0.00000000 0.00000000 \r\n0.00000000 0.00000000 \r\n"},
          {5, "$Notes\r\nfirst line\r\n  indented - with dash\r\n"}}},
    };
    return cases;
}

} // namespace

TEST(StavloGcdSave, RoundTrip_ChangesReadBackByViewerAndOtherSectionsStayByteForByte)
{
    // Unchanged sections are looked up anywhere among these blocks rather than at the same index,
    // because RemoveSection shifts every later section down by one.
    const std::vector<std::string> fixtureBlocks =
        stavlo_test::sectionBlocks(stavlo_test::fixtureText());
    for (const RoundTripCase &c : roundTripCases()) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // A fresh folder and file for each case, so no case sees another's save.
        const std::string path = dir.write("walk.gcd", stavlo_test::fixtureText());
        Reader r;
        r.gcd.SetFileName(path);
        ASSERT_TRUE(r.gcd.Open());
        c.change(r.gcd);
        // On failure the recorded message texts are printed, to show why the save was refused.
        ASSERT_TRUE(r.gcd.Save(path)) << testing::PrintToString(r.messages.texts());
        EXPECT_TRUE(r.messages.entries.empty());
        EXPECT_EQ(r.gcd.GetFileName(), path);

        const std::string saved = readFile(path);
        // The fixture's "made by hand" line before the first section is dropped, so the header
        // line is followed directly by a title beginning with "!" or "$".
        EXPECT_TRUE(saved.starts_with("#!DST-2.0 fixture header\r\n!") ||
                    saved.starts_with("#!DST-2.0 fixture header\r\n$"))
            << "the line before the first section is not written";
        // Every line of the saved file, kept or regenerated, must end in CR LF.
        EXPECT_TRUE(stavlo_test::allLinesEndInCrLf(saved));
        const std::vector<std::string> blocks = stavlo_test::sectionBlocks(saved);
        // One block per section in memory, so no section was lost or written twice.
        ASSERT_EQ(blocks.size(), r.gcd.GetSections().size());
        std::set<std::size_t> changed;
        for (const auto &[index, text] : c.changedBlocks) {
            changed.insert(index);
            EXPECT_EQ(blocks.at(index), text) << "section " << index;
        }
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            if (changed.count(i) != 0)
                continue;
            // Byte-for-byte check: a section the case did not touch must match some fixture block
            // exactly.
            EXPECT_NE(std::find(fixtureBlocks.begin(), fixtureBlocks.end(), blocks[i]),
                      fixtureBlocks.end())
                << "unchanged section " << i << " not written as read:\n"
                << blocks[i];
        }
        // After a successful save no section is still stale; the regenerated lines are stored back
        // in the sections.
        for (const auto &section : r.gcd.GetSections())
            EXPECT_FALSE(section->AreLinesStale());
        // A second, independent reader must see the same header, titles and values in the saved
        // file.
        stavlo_test::expectViewerReadsSame(r.gcd, path);
    }
}

TEST(StavloGcdSave, KeptLines_AreWrittenAsTheReaderKeptThem)
{
    // Tabs became blanks, the line with an exponent and the empty line were not kept.
    TempDir dir;
    // LF line ends, a tab, an exponent, an empty line and a line before the first section; the
    // output shows tabs turned into blanks, the other three dropped, and every line end turned
    // into CR LF.
    const std::string path =
        dir.write("odd.dst", "#!dst odd\nbefore\n!Knee-2\n1\t2\n1.5e3 4\n\n3 4\n$Text\nx\n\n y\n");
    Reader r;
    r.gcd.SetFileName(path);
    ASSERT_TRUE(r.gcd.Open());
    ASSERT_TRUE(r.gcd.Save(path));
    EXPECT_EQ(readFile(path), "#!dst odd\r\n!Knee-2\r\n1 2\r\n3 4\r\n$Text\r\nx\r\n y\r\n");
    stavlo_test::expectViewerReadsSame(r.gcd, path);
}

TEST(StavloGcdSave, FileWithoutSections_IsWrittenAsItsHeaderLine)
{
    TempDir dir;
    Reader r;
    // The leading empty line is skipped, the header keeps its leading blanks, and "anything"
    // before any section is dropped.
    ASSERT_TRUE(r.read("\n  #!DST header only\nanything\n"));
    const std::string path = dir.file("empty.gcd");
    ASSERT_TRUE(r.gcd.Save(path));
    EXPECT_EQ(readFile(path), "  #!DST header only\r\n");
    // With no sections the progress range and step count stay at zero.
    EXPECT_EQ(r.progress.upper, 0);
    EXPECT_EQ(r.progress.steps, 0);
}

TEST(StavloGcdSave, Progress_NamesEverySectionWithoutCancel)
{
    TempDir dir;
    Reader r;
    ASSERT_TRUE(r.read(stavlo_test::fixtureText()));
    // Clears what Open recorded, so only the save's progress calls are counted.
    r.progress = {};
    ASSERT_TRUE(r.gcd.Save(dir.file("out.gcd")));
    EXPECT_EQ(r.progress.begins, 1);
    EXPECT_FALSE(r.progress.showCancel);
    EXPECT_EQ(r.progress.lower, 0);
    // The range runs from 0 to the four fixture sections with a step of 1; the first text set is
    // empty, then each section's title follows "Saving : ".
    EXPECT_EQ(r.progress.upper, 4);
    EXPECT_EQ(r.progress.step, 1);
    EXPECT_EQ(r.progress.steps, 4);
    EXPECT_EQ(r.progress.ends, 1);
    EXPECT_FALSE(r.progress.shown);
    EXPECT_EQ(r.progress.textsSet,
              (std::vector<std::string>{"", "Saving : $REFERENCE", "Saving : !Cadence",
                                        "Saving : !KneeAngles-3 2", "Saving : !Hip-2"}));
}

TEST(StavloGcdSave, Numbers_AreWrittenWithPointsUnderCommaLocale)
{
    // Copied into a string, because the next setlocale call may overwrite the text its returned
    // pointer refers to.
    const std::string old = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed";
    TempDir dir;
    Reader r;
    // Results are kept and asserted only after the locale is restored, so a failing ASSERT cannot
    // leave the comma locale in place for later tests.
    const bool read = r.read(stavlo_test::fixtureText());
    r.section(3).SetValue(0, 1, "1.5");
    // Parsing stops at the comma, so "2,5" becomes 2 and is written as 2.00000000.
    r.section(3).SetValue(1, 1, "2,5"); // a comma ends the number, as in a file
    const bool saved = read && r.gcd.Save(dir.file("out.gcd"));
    std::setlocale(LC_ALL, old.c_str());
    ASSERT_TRUE(saved);
    // The whole stale section is regenerated with eight decimals, including the untouched third
    // row "12.00000000 22.00000000 ".
    EXPECT_EQ(stavlo_test::sectionBlocks(readFile(dir.file("out.gcd")))[3],
              "!Hip-2\r\n10.00000000 1.50000000 \r\n11.00000000 2.00000000 \r\n"
              "12.00000000 22.00000000 \r\n");
}

TEST(StavloGcdSave, UnopenablePath_ShowsMessageAndChangesNothing)
{
    TempDir dir;
    Reader r;
    // Read from bytes under the name "kept.gcd", which must survive the failed save.
    ASSERT_TRUE(r.read(stavlo_test::fixtureText(), "kept.gcd"));
    r.section(1).SetValue(0, 0, "1");
    // The missing subfolder makes opening the target fail.
    const std::string path = dir.file("missing/out.gcd");
    EXPECT_FALSE(r.gcd.Save(path));
    EXPECT_EQ(r.messages.texts(),
              std::vector<std::string>{"Could not open (or create) " + path + " for writing"});
    EXPECT_EQ(r.gcd.GetFileName(), "kept.gcd");
    // A failed save leaves the section stale and its stored lines as read ("112.50000000 ");
    // nothing is regenerated into the document.
    EXPECT_TRUE(r.section(1).AreLinesStale());
    EXPECT_EQ(r.section(1).GetLines(), std::vector<std::string>{"112.50000000 "});
}

TEST(StavloGcdSave, UnreadableTitleOrTextLine_IsRefusedBeforeWriting)
{
    struct Case
    {
        const char *name;
        std::function<void(CGcd &)> change;
        const char *message;
    };
    const std::vector<Case> cases = {
        // "!Knee Angle" would read back as an averaged section with D doubled.
        {"BlankInNumericName",
         [](CGcd &g) {
             g.GetSections()[3]->SetName("Knee Angle");
             g.GetSections()[3]->BuildTitle();
         },
         "The section !Knee Angle-2 cannot be saved: its title would not read back as written. "
         "A section name holds no blank, and the name of a numeric section no \"-\"."},
        {"DashInNumericName",
         [](CGcd &g) {
             g.GetSections()[1]->SetName("Step-Time");
             g.GetSections()[1]->BuildTitle();
         },
         "The section !Step-Time cannot be saved: its title would not read back as written. "
         "A section name holds no blank, and the name of a numeric section no \"-\"."},
        {"BlankInTextName",
         [](CGcd &g) {
             g.GetSections()[0]->SetName("My Notes");
             g.GetSections()[0]->BuildTitle();
         },
         "The section $My Notes cannot be saved: its title would not read back as written. "
         "A section name holds no blank, and the name of a numeric section no \"-\"."},
        {"TextLineReadAsTitle",
         [](CGcd &g) {
             common::GcdLines lines = g.GetSections()[0]->GetLines();
             lines.push_back("!trial03.gcd");
             g.GetSections()[0]->SetLines(std::move(lines));
         },
         "The section $REFERENCE cannot be saved: its line 3 would not read back as written (an "
         "empty line, or one beginning with \"!\" or \"$\")."},
        {"EmptyTextLine",
         [](CGcd &g) {
             common::GcdLines lines = g.GetSections()[0]->GetLines();
             lines.insert(lines.begin(), "");
             g.GetSections()[0]->SetLines(std::move(lines));
         },
         "The section $REFERENCE cannot be saved: its line 1 would not read back as written (an "
         "empty line, or one beginning with \"!\" or \"$\")."},
    };
    // Each case opens its own copy of the fixture, so one refusal cannot affect the next case.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string text = stavlo_test::fixtureText();
        const std::string path = dir.write("walk.gcd", text);
        Reader r;
        r.gcd.SetFileName(path);
        ASSERT_TRUE(r.gcd.Open());
        c.change(r.gcd);
        EXPECT_FALSE(r.gcd.Save(path));
        EXPECT_EQ(r.messages.texts(), std::vector<std::string>{c.message});
        // The file on disk is byte for byte what was written before the save.
        EXPECT_EQ(readFile(path), text);
        // The single begin is the one Open made; a refused save begins no progress of its own.
        EXPECT_EQ(r.progress.begins, 1) << "no save progress was begun";
    }
}
