// Header test, title grammar in both directions, keys, sides and values per row.
#include "common/GcdGrammar.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace common;

namespace {

using Dims = std::vector<std::uint16_t>;

// One title line with the fields parseGcdTitle must give; count is compared against filesAveraged.
struct TitleCase
{
    const char *line;
    GcdSectionKind kind;
    const char *name;
    Dims dims;
    bool averaged;
    int count;
};

// Worked rows: blanks before a dash are removed first, so "!Name -3" reads as dimension 3, while
// "!Name - 3" keeps "Name-" with count 3; "!Name 300" gives count 44, 300 wrapped into 8 bits;
// "!X-65537" gives dimension 1, wrapped into 16 bits; "!X-a" reads 0; and a "$" title never splits
// dimensions, so "Notes-1" stays the name.
const TitleCase titleCases[] = {
    // The format's own table.
    {"!Name -3", GcdSectionKind::Numeric, "Name", {3}, false, 0},
    {"!Name - 3", GcdSectionKind::Numeric, "Name-", {}, true, 3},
    {"!Name-3-2 5", GcdSectionKind::Numeric, "Name", {3, 2}, true, 5},
    {"!Name 5 extra", GcdSectionKind::Numeric, "Name 5 extra", {}, true, 0},
    {"! Name", GcdSectionKind::Numeric, "Name", {}, true, 0},
    {"!", GcdSectionKind::Numeric, "", {}, false, 0},
    {"!Data-0", GcdSectionKind::Numeric, "Data", {0}, false, 0},
    {"$My Notes", GcdSectionKind::Text, "My", {}, true, 0},
    {"$Notes-1", GcdSectionKind::Text, "Notes-1", {}, false, 0},
    {"!Name 300", GcdSectionKind::Numeric, "Name", {}, true, 44},
    // Written forms and their neighbours.
    {"!Cadence", GcdSectionKind::Numeric, "Cadence", {}, false, 0},
    {"!KneeAngles-3 2", GcdSectionKind::Numeric, "KneeAngles", {3}, true, 2},
    {"!Knee-3-2 12", GcdSectionKind::Numeric, "Knee", {3, 2}, true, 12},
    {"$REFERENCE", GcdSectionKind::Text, "REFERENCE", {}, false, 0},
    {"!Name-", GcdSectionKind::Numeric, "Name-", {}, false, 0},
    {"!Name--", GcdSectionKind::Numeric, "Name--", {}, false, 0},
    {"!-Name", GcdSectionKind::Numeric, "-Name", {}, false, 0},
    {"!Name--3", GcdSectionKind::Numeric, "Name", {3}, false, 0},
    {"!Name-3-", GcdSectionKind::Numeric, "Name", {3}, false, 0},
    {"!X-a", GcdSectionKind::Numeric, "X", {0}, false, 0},
    {"!X-+4", GcdSectionKind::Numeric, "X", {4}, false, 0},
    {"!X-65537", GcdSectionKind::Numeric, "X", {1}, false, 0},
    {"!- -", GcdSectionKind::Numeric, "", {}, false, 0},
    {"!Name-3 x", GcdSectionKind::Numeric, "Name", {3}, true, 0},
    {"!Name-3   7  ", GcdSectionKind::Numeric, "Name", {3}, true, 7},
    {"!Name-3 7\r", GcdSectionKind::Numeric, "Name", {3}, true, 7},
    {"!Name\tTab", GcdSectionKind::Numeric, "Name\tTab", {}, false, 0},
    {"!Name \t 4", GcdSectionKind::Numeric, "Name", {}, true, 4},
    {"!Left\xe9-2", GcdSectionKind::Numeric, "Left\xe9", {2}, false, 0},
    {"$Text - section", GcdSectionKind::Text, "Text-", {}, true, 0},
};

// Each row of titleCases runs as its own test.
class GcdTitleTable : public ::testing::TestWithParam<TitleCase>
{
};

} // namespace

TEST_P(GcdTitleTable, ReadsElements_WhenTitleIsParsed)
{
    const TitleCase &c = GetParam();
    const GcdTitle title = parseGcdTitle(c.line);
    EXPECT_EQ(title.kind, c.kind) << c.line;
    EXPECT_EQ(title.name, c.name) << c.line;
    EXPECT_EQ(title.dims, c.dims) << c.line;
    EXPECT_EQ(title.averaged, c.averaged) << c.line;
    EXPECT_EQ(title.filesAveraged, c.count) << c.line;
}

INSTANTIATE_TEST_SUITE_P(Titles, GcdTitleTable, ::testing::ValuesIn(titleCases));

TEST(GcdTitle, WritesWrittenForm_WhenFormatted)
{
    struct Case
    {
        GcdTitle title;
        const char *expected;
    };
    // Writing and then reading each title must give back every field; a dimension of 65535, the
    // largest 16-bit value, survives the trip.
    const Case cases[] = {
        {{GcdSectionKind::Numeric, "Name", {}, false, 0}, "!Name"},
        {{GcdSectionKind::Numeric, "Name", {3}, false, 0}, "!Name-3"},
        {{GcdSectionKind::Numeric, "Name", {3}, true, 12}, "!Name-3 12"},
        {{GcdSectionKind::Numeric, "Knee", {3, 2}, true, 12}, "!Knee-3-2 12"},
        {{GcdSectionKind::Text, "Notes", {}, false, 0}, "$Notes"},
        // An average over 256 files keeps its count mark, so it reads back as averaged.
        {{GcdSectionKind::Numeric, "Hip", {3}, true, 0}, "!Hip-3 0"},
        {{GcdSectionKind::Numeric, "Hip", {65535}, false, 0}, "!Hip-65535"},
    };
    for (const Case &c : cases) {
        const std::string line = formatGcdTitle(c.title);
        EXPECT_EQ(line, c.expected);
        const GcdTitle back = parseGcdTitle(line);
        EXPECT_EQ(back.kind, c.title.kind) << line;
        EXPECT_EQ(back.name, c.title.name) << line;
        EXPECT_EQ(back.dims, c.title.dims) << line;
        EXPECT_EQ(back.averaged, c.title.averaged) << line;
        EXPECT_EQ(back.filesAveraged, c.title.filesAveraged) << line;
    }
}

TEST(GcdTitle, RemovesEveryBlankBeforeDash_WhenPrepared)
{
    // Leading and trailing blanks go, as do blanks before each dash, but blanks after a dash stay,
    // giving "-  2"; a tab before a dash is kept, so only spaces count.
    EXPECT_EQ(removeBlanksBeforeDash("  !Name   -3 -  2  "), "!Name-3-  2");
    EXPECT_EQ(removeBlanksBeforeDash("!A\t-3"), "!A\t-3");
    EXPECT_EQ(removeBlanksBeforeDash(" - "), "-");
}

TEST(GcdTitle, SplitsAverageCount_ByNumberOfPieces)
{
    struct Case
    {
        const char *namePart;
        const char *name;
        int count;
    };
    // Two pieces give a count and a bare name; three keep the whole part as the name with count 0;
    // digits are read up to the first non-digit, so 7abc gives 7; and the count wraps to 8 bits,
    // 511 to 255 and -3 to 253.
    const Case cases[] = {
        {"Name", "Name", 0},      {" Name ", "Name", 0},
        {"Name 12", "Name", 12},  {"Name 12 x", "Name 12 x", 0},
        {"Name 7abc", "Name", 7}, {"Name 511", "Name", 255},
        {"Name -3", "Name", 253}, {"", "", 0},
    };
    for (const Case &c : cases) {
        std::string part = c.namePart;
        // Preset to 99 so that a case expecting 0 proves the count is written, not left as it was.
        std::uint8_t count = 99;
        splitAverageCount(part, count);
        EXPECT_EQ(part, c.name) << c.namePart;
        EXPECT_EQ(count, c.count) << c.namePart;
    }
}

TEST(GcdHeader, PassesOnlyDstMark_WhenTested)
{
    struct Case
    {
        const char *line;
        bool passes;
    };
    // Blanks and tabs may come before the mark, DST matches in any case and any text may follow
    // it, but nothing may come between "#!" and DST, and other leading bytes make it fail.
    const Case cases[] = {
        {"#!DST-2.0 example header", true},
        {"  #!dst", true},
        {"\t#!Dst", true},
        {"#!DS", false},
        {"", false},
        {"   ", false},
        {"# !DST", false},
        {"#!DSTX", true},
        {"DST", false},
        {"\xef\xbb\xbf#!DST", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isGcdHeaderLine(c.line), c.passes) << '"' << c.line << '"';
}

TEST(GcdTitle, RecognisesLeadInColumnOne_Only)
{
    // Only a '!' or '$' in the first column marks a title; a lone '!' counts.
    EXPECT_TRUE(isGcdTitleLine("!A"));
    EXPECT_TRUE(isGcdTitleLine("$A"));
    EXPECT_TRUE(isGcdTitleLine("!"));
    EXPECT_FALSE(isGcdTitleLine(" !A"));
    EXPECT_FALSE(isGcdTitleLine(""));
    EXPECT_FALSE(isGcdTitleLine("#!DST"));
    EXPECT_EQ(gcdTitleKind("$A"), GcdSectionKind::Text);
    EXPECT_EQ(gcdTitleKind("!A"), GcdSectionKind::Numeric);
}

TEST(GcdSplit, TrimsAndDropsEmptyPieces_AtEveryDelimiter)
{
    using Pieces = std::vector<std::string_view>;
    // Every character of the delimiter string splits, and pieces are trimmed of blanks and tabs:
    // "b\tc" stays one piece, while in "a b\t c" the tab next to a blank is trimmed away.
    EXPECT_EQ(splitGcdText("  a  b\tc ", " "), (Pieces{"a", "b\tc"}));
    EXPECT_EQ(splitGcdText("a b\t c", " "), (Pieces{"a", "b", "c"}));
    EXPECT_EQ(splitGcdText("a--b- -c", "-"), (Pieces{"a", "b", "c"}));
    EXPECT_EQ(splitGcdText("a,b;c", ",;"), (Pieces{"a", "b", "c"}));
    EXPECT_EQ(splitGcdText("", " "), Pieces{});
    EXPECT_EQ(splitGcdText("   ", " "), Pieces{});
    EXPECT_EQ(splitGcdText("x", " "), Pieces{"x"});
}

TEST(GcdKey, KeepsUpperCaseAsciiLetters_Only)
{
    // Only A to Z survive; digits, lower case, punctuation and other bytes are dropped.
    EXPECT_EQ(makeGcdKey("Cadence"), "C");
    EXPECT_EQ(makeGcdKey("KneeAngles"), "KA");
    EXPECT_EQ(makeGcdKey("LeftKneeAngle"), "LKA");
    EXPECT_EQ(makeGcdKey("pelvis"), "");
    EXPECT_EQ(makeGcdKey("A1_b-Z\xc9"), "AZ");
}

TEST(GcdSide, FindsLeftFirst_InLowerCaseTitle)
{
    EXPECT_EQ(gcdSideOfTitle("!LeftHipAngles"), GcdSide::Left);
    EXPECT_EQ(gcdSideOfTitle("!RIGHTKnee"), GcdSide::Right);
    EXPECT_EQ(gcdSideOfTitle("!Cadence"), GcdSide::None);
    // The title is searched in lower case and left is tried first, so "!RightLeft" gives Left.
    EXPECT_EQ(gcdSideOfTitle("!RightLeft"), GcdSide::Left);
    EXPECT_TRUE(gcdEqualNoCase("!cadence", "!Cadence"));
    // The whole strings are compared, so a trailing count makes them differ.
    EXPECT_FALSE(gcdEqualNoCase("!cadence", "!Cadence 5"));
}

TEST(GcdValuesPerRow, MultipliesAndSaturates_ForAnyDimensions)
{
    struct Case
    {
        Dims dims;
        bool averaged;
        std::uint64_t expected;
    };
    const std::uint64_t big = std::uint64_t(65535) * 65535 * 65535 * 65535;
    // The dimensions multiply and averaging doubles the product; a zero dimension makes the
    // product 1 before doubling, so {3,0,5} averaged gives 2; 65535 to the fourth still fits in 64
    // bits, but one more factor of 65535 or of 2 saturates at UINT64_MAX.
    const Case cases[] = {
        {{}, false, 1},
        {{}, true, 2},
        {{3}, true, 6},
        {{3, 2}, false, 6},
        {{0}, false, 1},
        {{3, 0, 5}, true, 2},
        {{40000, 40000}, false, 1600000000ull},
        {{65535, 65535, 65535, 65535}, false, big},
        {{65535, 65535, 65535, 65535, 65535}, false, UINT64_MAX},
        {{65535, 65535, 65535, 65535}, true, UINT64_MAX},
    };
    for (const Case &c : cases)
        EXPECT_EQ(gcdValuesPerRow(c.dims, c.averaged), c.expected);
}

TEST(GcdValuesPerRow, NamesTitleAndCount_WhenTooMany)
{
    // The message must name both the title and the value count, 40000 times 40000 being
    // 1600000000.
    const std::string text = gcdTooManyValuesText("!X-40000-40000", 1600000000ull);
    EXPECT_NE(text.find("!X-40000-40000"), std::string::npos) << text;
    EXPECT_NE(text.find("1600000000"), std::string::npos) << text;
}
