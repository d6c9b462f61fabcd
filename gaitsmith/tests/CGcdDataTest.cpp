// One section of Gaitsmith: values addressed as the text they were read with, counts and side.
#include "gaitsmith/CGcd.h"

#include "testing/GcdBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using gaitsmith::CGcd;
using gaitsmith::CGcdData;

namespace {

// Opens the given bytes as a file named test.gcd and expects the read to succeed; each case builds
// a fresh one, so nothing carries over between cases.
struct Read
{
    CGcd gcd;
    explicit Read(const std::string &bytes)
    {
        gcd.SetFileName("test.gcd");
        EXPECT_TRUE(gcd.Open(bytes));
    }
    // Uses at(), so asking for a section the file did not yield throws and fails the test rather
    // than reading past the list; the reference lives as long as this Read.
    const CGcdData &section(std::size_t i) const { return *gcd.GetSections().at(i); }
};

} // namespace

TEST(GaitsmithGcdData, GetValueText_GivesTheTextOfEachValue)
{
    // A missing value, past the rows or columns, at a negative index or past a line's words, reads
    // as a single blank " ".
    struct Case
    {
        const char *name;
        const char *bytes;
        int row, column;
        const char *text;
    };
    // Values are counted through the section regardless of line breaks, so row r column c is the
    // value at r times values-per-row plus c: in RowOverTwoLines, with three per row, (1, 2) is
    // the sixth value "6" though it sits on the third line. A text section ($) is addressed as
    // line and blank-separated word.
    const std::vector<Case> cases = {
        {"TwoBlanksBetween", "#!DST\n!A-2\n1.0  2.0\n", 0, 1, "2.0"},
        {"TabBetween", "#!DST\n!A-2\n1.0\t2.50\n", 0, 1, "2.50"},
        {"KeepsTextAsWritten", "#!DST\n!A\n+007.10\n", 0, 0, "+007.10"},
        {"CrLfLine", "#!DST\r\n!A-2\r\n1 2\r\n", 0, 1, "2"},
        {"NoSuchRow", "#!DST\n!A-2\n1 2\n", 1, 0, " "},
        {"NoSuchColumn", "#!DST\n!A-2\n1 2 3\n4 5 6\n", 0, 2, " "},
        {"NegativeIndex", "#!DST\n!A-2\n1 2\n", -1, 0, " "},
        // Rows that the lines do not match: the value every reader of the format takes there.
        {"TwoRowsOnOneLine", "#!DST\n!A-3\n1 2 3 4 5 6\n", 1, 0, "4"},
        {"RowOverTwoLines", "#!DST\n!A-3\n1 2\n3\n4 5 6\n", 1, 2, "6"},
        {"LineOfBlanksBetween", "#!DST\n!A-2\n1 2\n   \n3 4\n", 1, 1, "4"},
        {"IncompleteLastRow", "#!DST\n!A-3\n1 2 3\n7\n", 1, 0, "7"},
        {"Deviation", "#!DST\n!A-2 4\n1.0 2.0 0.1 0.2\n", 0, 3, "0.2"},
        {"TextSection", "#!DST\n$Notes\nfirst line\nsecond  word here\n", 1, 1, "word"},
        {"TextNoSuchPiece", "#!DST\n$Notes\nfirst\n", 0, 1, " "},
    };
    // Each case reads its own file; the case name is streamed so a failure says which one.
    for (const Case &c : cases) {
        Read r(c.bytes);
        EXPECT_EQ(r.section(0).GetValueText(c.row, c.column), c.text) << c.name;
    }
}

// A section's value texts looked up in any order, jumping between its lines and its sections,
// and after its lines were replaced, are each the text that stands there.
TEST(GaitsmithGcdData, GetValueText_InAnyOrderGivesTheTextThatStandsThere)
{
    // Value (r, c) of !A is the text of 3 r + c + 1, over lines of one, two and three values.
    Read r("#!DST\n!A-3\n1\n2 3\n4 5 6\n7 8\n9\n$Notes\nfirst line\nsecond  word here\n");
    const CGcdData &values = r.section(0);
    const CGcdData &notes = r.section(1);
    // Starts and ends at (2, 2) and jumps back and forth between rows, so each answer must not
    // depend on where the previous look-up was.
    const std::vector<std::pair<int, int>> order = {{2, 2}, {0, 0}, {2, 0}, {0, 2}, {1, 1},
                                                    {2, 1}, {0, 1}, {1, 0}, {1, 2}, {2, 2}};
    // The first note line has two words only, so its column 2 is the blank.
    const std::vector<std::vector<std::string>> words = {{"first", "line", " "},
                                                         {"second", "word", "here"}};
    for (const auto &[row, column] : order) {
        EXPECT_EQ(values.GetValueText(row, column), std::to_string(3 * row + column + 1))
            << row << ", " << column;
        // row % 2 folds rows 0 to 2 onto the two note lines, interleaving look-ups in the second
        // section with those in the first.
        EXPECT_EQ(notes.GetValueText(row % 2, column), words[row % 2][column])
            << row << ", " << column;
    }

    CGcdData &kept = *r.gcd.GetSections()[1];
    // After SetLines the look-ups address the new lines, not the ones read from the file.
    kept.SetLines({"one", "two three", "four"});
    EXPECT_EQ(kept.GetValueText(1, 1), "three");
    EXPECT_EQ(kept.GetValueText(2, 0), "four");
    // Once the data are freed, even (0, 0) is missing and gives the blank.
    kept.FreeData();
    EXPECT_EQ(kept.GetValueText(0, 0), " ");
}

TEST(GaitsmithGcdData, Counts_FollowTheTitleAndTheValues)
{
    Read r(testing_support::GcdBuilder()
               .line("!Data-0")
               .line("1 2 3")
               .line("!Knee-3 2")
               .line("1 2 3 4 5 6 7")
               .line("!Wide-300")
               .line("1")
               .text("REFERENCE", {"a.gcd", "b.gcd"})
               .str());
    // Rows and columns per section in file order: !Data-0 has one column, so its three values are
    // three rows; !Knee-3 2 has three columns and its seven values make one row; !Wide-300 gets no
    // row from a single value; the text section has a row per line.
    const std::vector<std::pair<int, int>> rowsAndColumns = {{3, 1}, {1, 3}, {0, 300}, {2, 1}};
    for (std::size_t i = 0; i < rowsAndColumns.size(); ++i) {
        EXPECT_EQ(r.section(i).GetRowCount(), rowsAndColumns[i].first) << i;
        EXPECT_EQ(r.section(i).GetColumnCount(), rowsAndColumns[i].second) << i;
    }
    EXPECT_EQ(r.section(1).GetValuesPerRow(), 6);
    EXPECT_EQ(r.section(2).GetDims(), std::vector<std::uint16_t>{300});
    EXPECT_EQ(r.section(1).GetValues().size(), 7u) << "the stream keeps every value read";
}

TEST(GaitsmithGcdData, GetSide_LooksForLeftThenRightInTheTitle)
{
    // Left is searched before right, without regard to case and anywhere in the title, so
    // !RightLeft is 0 and !Bright is 1; 2 means neither.
    const std::vector<std::pair<const char *, int>> cases = {
        {"!LeftHipAngles", 0}, {"!RIGHTKnee", 1},  {"!Cadence", 2},
        {"!RightLeft", 0},     {"$left notes", 0}, {"!Bright", 1},
    };
    for (const auto &[title, side] : cases) {
        CGcdData section;
        section.SetHeader(title);
        EXPECT_EQ(section.GetSide(), side) << title;
    }
}

TEST(GaitsmithGcdData, SplitString_TrimsPiecesAndDropsEmptyOnes)
{
    // Pre-filled to show that the output vector is replaced, not appended to.
    std::vector<std::string> pieces{"stale"};
    EXPECT_EQ(CGcdData::SplitString("  a, b ,,c ", pieces, ","), 3);
    EXPECT_EQ(pieces, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(CGcd::SplitString(" \t ", pieces, " "), 0);
    EXPECT_TRUE(pieces.empty());
}
