// Section bodies: value lines kept and converted, the real-data flag, stopping part-way, and rows
// turned into columns.
#include "common/GcdSectionBody.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace common;

namespace {

// Reads the body of the one numeric section of bytes (its title is the first line).
GcdNumericBody numericBody(std::string_view bytes, const GcdLineCallback &afterLine = {},
                           bool *complete = nullptr)
{
    // The title has to be taken off the scanner first, so that readGcdNumericBody starts on the
    // body's first line; if the bytes don't open with a title, the calling test fails.
    GcdLineScanner lines(bytes);
    std::string_view title;
    EXPECT_TRUE(lines.nextTitle(title));
    GcdNumericBody body;
    // readGcdNumericBody returns false when the callback stopped it part-way. That result reaches
    // the caller only when a pointer is given.
    const bool done = readGcdNumericBody(lines, body, afterLine);
    if (complete)
        *complete = done;
    return body;
}

} // namespace

TEST(GcdNumericBody, KeepsValueLinesOnly_WithTabsAsBlanks)
{
    // Only "1\t2", "   " and "3.5 -4" pass as value lines. The text line, the empty line and "1e5"
    // are dropped, and reading stops at "!Next", so 9 never enters.
    const GcdNumericBody body = numericBody("!V\n1\t2\nnot values\n\n1e5\n   \n3.5 -4\n!Next\n9\n");
    EXPECT_EQ(body.lines, (std::vector<std::string>{"1 2", "   ", "3.5 -4"}));
    EXPECT_EQ(body.values, (std::vector<float>{1, 2, 3.5f, -4}));
    EXPECT_FALSE(body.real);
}

TEST(GcdNumericBody, DecidesRealFlag_ByFirstValueLineOnly)
{
    struct Case
    {
        const char *bytes;
        bool real;
    };
    // Only a first value line whose first piece has no point clears the flag. A body with no value
    // lines stays real, and so does one whose first value line is blank. In "x\n7", the 7 is the
    // first value line, so the flag is cleared.
    const Case cases[] = {
        {"!V\n1 2.5\n", false}, {"!V\n1.0\n2\n", true}, {"!V\n  \n1\n", true},
        {"!V\n", true},         {"!V\nx\n7\n", false},  {"!V\n.5\n", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(numericBody(c.bytes).real, c.real) << c.bytes;
}

TEST(GcdNumericBody, StopsAfterLine_WhenCallbackSaysSo)
{
    std::vector<std::size_t> seen;
    bool complete = true;
    // The callback gets the count of lines stored so far. Returning false after the second line
    // stops the read, so 3 and 4 are never converted.
    const GcdNumericBody body = numericBody(
        "!V\n1\n2\n3\n4\n",
        [&](std::size_t stored) {
            seen.push_back(stored);
            return stored < 2;
        },
        &complete);
    EXPECT_FALSE(complete);
    EXPECT_EQ(seen, (std::vector<std::size_t>{1, 2}));
    EXPECT_EQ(body.values, (std::vector<float>{1, 2}));
}

TEST(GcdNumericBody, LeavesNextTitle_ForScanner)
{
    // A text title ends the numeric body, and the scanner is left on it, so the next nextTitle
    // call returns "$B".
    GcdLineScanner lines("!A\n1\n$B\ntext\n");
    std::string_view title;
    ASSERT_TRUE(lines.nextTitle(title));
    GcdNumericBody body;
    EXPECT_TRUE(readGcdNumericBody(lines, body));
    ASSERT_TRUE(lines.nextTitle(title));
    EXPECT_EQ(title, "$B");
    std::vector<std::string> text;
    readGcdTextBody(lines, text);
    EXPECT_EQ(text, std::vector<std::string>{"text"});
}

TEST(GcdColumns, TransposesWholeRows_AndDropsLeftovers)
{
    // The stale 99 shows that the output is replaced, not appended to.
    std::vector<float> columns{99};
    // Seven values in rows of three make two whole rows, [1,2,3] and [4,5,6], and the 7 is
    // dropped. Read column by column, they give 1,4,2,5,3,6.
    EXPECT_EQ(gcdColumnsFromStream(std::vector<float>{1, 2, 3, 4, 5, 6, 7}, 3, columns), 2u);
    EXPECT_EQ(columns, (std::vector<float>{1, 4, 2, 5, 3, 6}));
    // Fewer values than one row gives zero rows and an empty output.
    EXPECT_EQ(gcdColumnsFromStream(std::vector<float>{1, 2}, 3, columns), 0u);
    EXPECT_TRUE(columns.empty());
    EXPECT_EQ(gcdColumnsFromStream(std::vector<float>{1, 2}, 1, columns), 2u);
    EXPECT_EQ(columns, (std::vector<float>{1, 2}));
}
