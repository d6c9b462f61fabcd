// The text of copied list rows: two blanks between columns, CR LF after every row.
#include "common/ListRowsText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using Rows = std::vector<std::vector<std::string>>;

TEST(ListRowsText, JoinsColumnsByTwoBlanksAndEndsRowsWithCrLf)
{
    struct Case
    {
        Rows rows;
        int columns;
        std::string text;
    } const cases[] = {
        {{{"Frame", "X", "Y"}, {"1", "0.5", "-2"}}, 3, "Frame  X  Y\r\n1  0.5  -2\r\n"},
        {{{"a", "b", "c"}}, 2, "a  b\r\n"}, // columns past the count are left out
        {{{"a"}}, 3, "a    \r\n"},          // missing texts are empty
        {{{"", ""}}, 2, "  \r\n"},
        {{}, 3, ""},
        {{{"a", "b"}}, 0, "\r\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(common::ListRowsText(c.rows, c.columns), c.text);
}

TEST(ListRowsText, LongRowsAreWhole)
{
    const std::string cell(5000, 'x');
    const std::string text = common::ListRowsText({{cell, cell}}, 2);
    EXPECT_EQ(text.size(), 2 * cell.size() + 4);
    EXPECT_EQ(text.substr(5000, 2), "  ");
    EXPECT_EQ(std::strlen(text.c_str()), text.size()); // NUL-terminated for the clipboard
}
