// Wildcard patterns of PARAM_DATA lines.
#include "seekwell/MatchWildcard.h"

#include <gtest/gtest.h>

namespace {

struct WildcardCase
{
    const char *pattern;
    const char *text;
    int expected;
};

TEST(MatchWildcard, MatchesAsATableOfPatternsSays_WhenGivenStarsQuestionMarksAndSets)
{
    const WildcardCase cases[] = {
        // Literals: the whole text must match the whole pattern.
        {"LFHD", "LFHD", 1},
        {"LFHD", "LFH", 0},
        {"LFH", "LFHD", 0},
        {"", "", 1},
        {"", "A", 0},
        // A star takes any run, also an empty one, also at the end of the pattern.
        {"*", "LFHD", 1},
        {"*", "", 1},
        {"L*", "LFHD", 1},
        {"L*", "L", 1},
        {"L*", "RFHD", 0},
        {"*HD", "LFHD", 1},
        {"*HD", "LFHE", 0},
        {"A*B", "AXXB", 1},
        {"A*B", "AXXBC", 0},
        {"A*B*C", "AXBYBZC", 1},
        {"**", "AB", 1},
        {"*A*", "BAB", 1},
        {"*A*", "BBB", 0},
        {"*B", "ABAB", 1},
        {"A*BA", "ABABA", 1},
        // A question mark takes exactly one character.
        {"?", "A", 1},
        {"?", "", 0},
        {"?", "AB", 0},
        {"*?", "AB", 1},
        {"*?", "", 0},
        {"*??", "ABC", 1},
        {"*??", "A", 0},
        {"?*", "A", 1},
        {"L?HD", "LFHD", 1},
        // Sets, ranges, negation and "]" as a member.
        {"[A-C]X", "BX", 1},
        {"[A-C]X", "DX", 0},
        {"[]A]B", "]B", 1},
        {"[]A]B", "AB", 1},
        {"[]A]B", "CB", 0},
        {"[C-A]X", "AX", 1},
        {"[C-A]X", "CX", 1},
        {"[C-A]X", "-X", 1},
        {"[C-A]X", "BX", 0},
        {"[!R]*", "LFHD", 1},
        {"[!R]*", "RFHD", 0},
        {"[!]A]", "B", 1},
        {"[!]A]", "]", 0},
        {"[A-]", "-", 1},
        {"[A-]", "A", 1},
        {"[-A]", "-", 1},
        {"[A-A]", "A", 1},
        {"[A-A]", "-", 1},
        {"[AB]*[0-9]", "BXX7", 1},
        {"*[0-9]", "LFHD", 0},
        // A set without its closing "]" holds nothing.
        {"[AB", "A", 0},
        {"[", "[", 0},
        {"*[", "X[", 0},
        {"[]", "]", 0},
        // Bytes above 127 compare as unsigned bytes.
        {"[\x80-\xFF]", "\xE9", 1},
        {"[A-Z]", "\xE9", 0},
    };
    for (const WildcardCase &c : cases)
        EXPECT_EQ(seekwell::MatchWildcard(c.pattern, c.text), c.expected)
            << "pattern \"" << c.pattern << "\", text \"" << c.text << "\"";
}

TEST(MatchWildcard, FinishesQuickly_WhenManyStarsMeetATextThatDoesNotMatch)
{
    const std::string pattern = std::string(40, '*') + "B" + std::string(40, '*') + "C";
    EXPECT_EQ(seekwell::MatchWildcard(pattern, std::string(1000, 'A') + "B"), 0);
}

} // namespace
