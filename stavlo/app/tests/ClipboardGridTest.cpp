// The clipboard-grid reader and the numeric-entry test, as tables of texts and the grids or
// answers they give.
#include "stavlo/app/ClipboardGrid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using stavlo::ClipboardGrid;
using stavlo::IsNumericEntry;
using stavlo::ReadClipboardGrid;

namespace {

// One reader case: cells holds rows times columns texts, row after row.
struct GridCase
{
    const char *name;
    std::string text;
    int rows;
    int columns;
    std::vector<std::string> cells;
};

std::string Repeat(char c, std::size_t n)
{
    return std::string(n, c);
}

} // namespace

// The column count comes from the first line, and later rows are padded with empty cells or cut to
// that count. A line longer than 255 characters is split, so 300 a's become rows of 255 and 45.
TEST(StavloClipboardGrid, Table)
{
    const std::string a300 = Repeat('a', 300);
    const GridCase cases[] = {
        {"tabs and CR LF", "1.5\t2\r\n3\t4\r\n", 2, 2, {"1.5", "2", "3", "4"}},
        {"LF only, no final line end", "1 2\n3 4", 2, 2, {"1", "2", "3", "4"}},
        {"runs of tabs and blanks are one separator", "1 \t  2\t\t3\r\n", 1, 3, {"1", "2", "3"}},
        {"short row padded", "1\t2\t3\r\n4\t5\r\n", 2, 3, {"1", "2", "3", "4", "5", ""}},
        {"long row cut", "1\t2\t3\r\n4\t5\t6\t7\r\n", 2, 3, {"1", "2", "3", "4", "5", "6"}},
        {"empty middle line is a padded row",
         "1\t2\r\n\r\n3\t4\r\n",
         3,
         2,
         {"1", "2", "", "", "3", "4"}},
        {"line of blanks gives no cells", "1\r\n   \r\n", 2, 1, {"1", ""}},
        {"first line empty: no columns", "\r\n1\t2\r\n", 2, 0, {}},
        {"a 300-character line is two lines",
         a300 + "\n",
         2,
         1,
         {Repeat('a', 255), Repeat('a', 45)}},
        {"Ctrl-Z ends a line and reading goes on",
         "1\x1a"
         "2\n",
         2,
         1,
         {"1", "2"}},
        {"a line starting with NUL is skipped", std::string("\0x\n5\n", 5), 1, 1, {"5"}},
        {"NUL ends the text of its line", std::string("7\0 8\n9 1\n", 9), 2, 1, {"7", "9"}},
        {"nothing", "", 0, 0, {}},
    };
    // Ctrl-Z ends a line just as a line end does. A NUL at the start of a line drops the whole
    // line, and a NUL anywhere else drops the rest of its line, so "7\0 8" gives only 7.
    for (const GridCase &c : cases) {
        SCOPED_TRACE(c.name);
        const ClipboardGrid grid = ReadClipboardGrid(c.text);
        EXPECT_EQ(grid.rows, c.rows);
        EXPECT_EQ(grid.columns, c.columns);
        EXPECT_EQ(grid.cells, c.cells);
    }
}

TEST(StavloClipboardGrid, AsTexts_CountsFirstThenCellsRowByRow)
{
    // AsTexts starts with the row count 3 and the column count 2, then gives the six cells in row
    // order; cell(2, 1) is the third row's second cell, counting from 0.
    const ClipboardGrid grid = ReadClipboardGrid("1\t2\n3\t4\n5\t6\n");
    EXPECT_EQ(grid.AsTexts(), (std::vector<std::string>{"3", "2", "1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(grid.cell(2, 1), "6");
}

TEST(StavloIsNumericEntry, Table)
{
    // Blanks around the text are ignored, and empty or all-blank text counts as numeric only with
    // allowEmpty. A sign alone, a second point or sign, an exponent or an inner blank each make
    // the text not numeric, while a lone point is accepted.
    const struct
    {
        const char *text;
        bool allowEmpty;
        bool numeric;
    } cases[] = {
        {"", false, false},    {"", true, true},      {"   ", true, true},
        {" 12 ", false, true}, {"-", false, false},   {"+", false, false},
        {"+.5", false, true},  {".", false, true},    {"1.2.3", false, false},
        {"1e5", false, false}, {"2.5", false, true},  {"-3", false, true},
        {"abc", false, false}, {"1 2", false, false}, {"--1", false, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsNumericEntry(c.text, c.allowEmpty), c.numeric)
            << "\"" << c.text << "\" allowEmpty " << c.allowEmpty;
}
