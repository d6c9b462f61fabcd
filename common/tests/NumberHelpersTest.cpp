// The plain-decimal test and the float exchange.
#include "common/NumberHelpers.h"

#include <gtest/gtest.h>

#include <string_view>

// A text counts only if it has an optional single sign, then digits with at most one point. A
// point alone, with or without a sign, passes. Exponents, blanks at either end, commas, hex
// prefixes, a sign alone, the empty text, non-ASCII bytes and an embedded NUL all fail.
TEST(NumberHelpers, IsNumeric_TableOfTexts)
{
    using namespace std::string_view_literals;
    struct Case
    {
        std::string_view text;
        bool numeric;
    } const cases[] = {
        {"12", true},    {"-3.5", true},   {"+.5", true},    {"7.", true},        {".", true},
        {"-.", true},    {"0", true},      {"007", true},    {"+12", true},       {"1e5", false},
        {" 12", false},  {"12 ", false},   {"1,5", false},   {"-", false},        {"+", false},
        {"", false},     {"1.2.3", false}, {"--1", false},   {"+-1", false},      {"1-", false},
        {"0x1A", false}, {"\xb2", false},  {"1\0"sv, false}, {"\xd9\xa3", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(common::IsNumeric(c.text), c.numeric) << '"' << c.text << '"';
}

// Both values must cross over, not just one copied onto the other.
TEST(NumberHelpers, SwapFloats_ExchangesValues)
{
    float a = 1.5f;
    float b = -2.0f;
    common::SwapFloats(a, b);
    EXPECT_EQ(a, -2.0f);
    EXPECT_EQ(b, 1.5f);
}
