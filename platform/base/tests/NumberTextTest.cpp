// Number text against the C library in the C locale as the oracle, then the same under a
// comma-decimal locale, which must change nothing.
#include "platform/base/NumberText.h"

#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using platform::format;
using testing_support::ScopedLocale;

namespace {

// The formats cover the flags #, +, space, 0 and -, widths, precisions, and f, F, e, E, g and G; a
// trailing '|' makes padding after the value visible.
const char *const kFloatFormats[] = {
    "%f",    "%.0f", "%.1f",   "%.2f",     "%.3f",    "%.6f",     "%.8f", "%.20f", "%#.0f",
    "%+f",   "% f",  "%10.3f", "%-10.3f|", "%010.3f", "%+010.2f", "%F",   "%e",    "%.0e",
    "%#.0e", "%.3e", "%E",     "%+012.4e", "%g",      "%.0g",     "%.1g", "%.3g",  "%.10g",
    "%.17g", "%G",   "%#g",    "%#.3g",    "%12g",    "%-12g|",   "%012g"};

// The values include both zeros, rounding ties and near-ties, points where %g switches between
// fixed and exponent form, DBL_MAX, DBL_MIN and the smallest subnormal, and signed infinities and
// NaNs.
const double kFloatValues[] = {
    0.0,       -0.0,     0.5,      1.5,       2.5,       -2.5,          0.125,
    0.375,     1e-5,     1e-4,     0.0001234, 0.1,       2.0 / 3.0,     -1234.5678,
    9.9999996, 999999.5, 100000.0, 123456.0,  1234567.0, 123456789.123, 1e15,
    1e21,      1e300,    -1e-300,  5e-324,    DBL_MAX,   DBL_MIN,       1.0 / 3.0 * 1e10,
    0.05,      0.15,     0.25,     0.35,      HUGE_VAL,  -HUGE_VAL,     NAN,
    -NAN};

// With precision 0 a zero prints no digits, yet "%#.0o" still prints "0"; other rows mix width,
// precision and sign flags.
const char *const kIntFormats[] = {
    "%d",   "%i", "%5d", "%-5d|", "%05d", "%+d",  "% d", "%.3d", "%.0d", "%+.0d", "%8.3d", "%-+6d|",
    "%02d", "%x", "%X",  "%#x",   "%#X",  "%08x", "%o",  "%#o",  "%.0o", "%#.0o", "%u"};

const int kIntValues[] = {0, 1, -1, 7, 42, -42, 255, 65536, INT_MAX, INT_MIN};

// snprintf is the oracle and follows the current locale; 512 bytes hold even "%.20f" of DBL_MAX,
// about 330 characters.
std::string cFormat(const char *fmt, double v)
{
    char buf[512];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

std::string cFormat(const char *fmt, int v)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

std::string cFormat(const char *fmt, long long v)
{
    char buf[128];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

// Doubles spread over every exponent and many mantissas, the same on every run.
std::vector<double> scatteredDoubles(int count)
{
    std::vector<double> values;
    // A fixed seed and a 64-bit linear congruential step, wrapping as unsigned arithmetic does,
    // give the same values on every run.
    unsigned long long state = 0x9E3779B97F4A7C15ull;
    while (static_cast<int>(values.size()) < count) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        double v = 0;
        const unsigned long long bits = state;
        // The state's bits, reinterpreted as a double, reach any exponent; NaN and infinity
        // patterns fail isfinite and are skipped.
        std::memcpy(&v, &bits, sizeof v);
        // The second value takes the top 24 bits minus 8388608, a signed integer from -8388608 to
        // 8388607, and divides it by 1000, giving three decimals and a size below about 8389.
        if (std::isfinite(v))
            values.push_back(v);
        // And numbers of the size samples have, with few digits.
        values.push_back(static_cast<double>(static_cast<long long>(state >> 40) - 8388608) /
                         1000.0);
    }
    return values;
}

// Every (format, value) case as the C library gives it in the C locale.
struct Expected
{
    std::string fmt;
    double value;
    std::string text;
};

// glibc 2.36 drops the zeros "#" must keep when %#g rounds up into a new exponent
// (999999.5 gives "1.e+06"); those cases are checked against the C standard's text instead.
bool glibcDropsAltZeros(const char *fmt, double v)
{
    // ".e" in the C library's text means a point directly before the exponent; such cases are left
    // out here and checked against fixed texts in Format_AlternateGeneralKeepsZerosWhenRoundingUp.
    return std::strchr(fmt, '#') && std::strchr(fmt, 'g') &&
           cFormat(fmt, v).find(".e") != std::string::npos;
}

std::vector<Expected> floatOracle()
{
    std::vector<Expected> all;
    for (const char *fmt : kFloatFormats) {
        for (double v : kFloatValues) {
            if (!glibcDropsAltZeros(fmt, v))
                all.push_back({fmt, v, cFormat(fmt, v)});
        }
    }
    // Each scattered value gets fixed, exponent and general forms, %.17g among them, whose 17
    // significant digits tell any two doubles apart.
    for (double v : scatteredDoubles(1500)) {
        for (const char *fmt : {"%.8f", "%.3f", "%g", "%.3e", "%.17g"})
            all.push_back({fmt, v, cFormat(fmt, v)});
    }
    return all;
}

struct ParseCase
{
    const char *text;
};

// Expected results come from strtod itself; the texts cover signs without digits, an 'e' without
// exponent digits, which strtod leaves unread, spellings of infinity and NaN, overflow, underflow,
// subnormals, a decimal comma and digit strings that need exact rounding.
const ParseCase kParseCases[] = {{""},
                                 {"  1.5abc"},
                                 {"+.5"},
                                 {"-3"},
                                 {"1e5"},
                                 {"1e"},
                                 {"1e+"},
                                 {"1E-3x"},
                                 {"1.2.3"},
                                 {"."},
                                 {"-"},
                                 {"+"},
                                 {"-."},
                                 {"7."},
                                 {"inf"},
                                 {"-Infinity"},
                                 {"INFINITE"},
                                 {"nan"},
                                 {"NaN(123)"},
                                 {"nan("},
                                 {"1e400"},
                                 {"-1e400"},
                                 {"1e-400"},
                                 {"4.9e-324"},
                                 {"\t\n\v\f\r 42"},
                                 {"1,5"},
                                 {"12 34"},
                                 {"000123.4500"},
                                 {"0.1000000000000000055511151231257827"},
                                 {"123456789012345678901234567890"},
                                 {"1e-9999999999999"},
                                 {"0e999999"},
                                 {"  -0"},
                                 {"2.2250738585072011e-308"},
                                 {"1.7976931348623159e308"},
                                 {"x1"},
                                 {"- 1"}};

} // namespace

TEST(NumberText, Format_FloatsEqualCLibraryInCLocale)
{
    // ASSERT stops at the first mismatch, and %a prints the value in hexadecimal, so its exact
    // bits appear in the message.
    for (const Expected &e : floatOracle())
        ASSERT_EQ(format(e.fmt, {e.value}), e.text) << e.fmt << " of " << cFormat("%a", e.value);
}

TEST(NumberText, Format_AlternateGeneralKeepsZerosWhenRoundingUp)
{
    // With '#', %g keeps trailing zeros up to the precision even when rounding raises the
    // exponent: 999999.5 at six significant digits becomes 1.00000e+06, while plain %g drops them
    // to 1e+06.
    EXPECT_EQ(format("%#g", {999999.5}), "1.00000e+06");
    EXPECT_EQ(format("%#.3g", {999.5}), "1.00e+03");
    EXPECT_EQ(format("%#.1g", {9.5}), "1.e+01");
    EXPECT_EQ(format("%g", {999999.5}), "1e+06");
}

TEST(NumberText, Format_IntegersEqualCLibraryInCLocale)
{
    for (const char *fmt : kIntFormats) {
        for (int v : kIntValues)
            EXPECT_EQ(format(fmt, {v}), cFormat(fmt, v)) << fmt << " of " << v;
    }
    // 5000000000 needs more than 32 bits, so any narrowing to int would change the text; %llu and
    // %llx show negatives in their unsigned form.
    for (long long v : {LLONG_MIN, LLONG_MAX, -1LL, 0LL, 5000000000LL}) {
        for (const char *fmt : {"%lld", "%llu", "%llx", "%+20lld", "%-20llo|"})
            EXPECT_EQ(format(fmt, {v}), cFormat(fmt, v)) << fmt << " of " << v;
    }
}

TEST(NumberText, Format_TextStarsAndMixedFormats)
{
    struct Case
    {
        std::string got;
        std::string want;
    };
    // The rows check '*' taking a width or precision from the list, where a negative width
    // left-justifies and a negative precision means the default 6, plus fallbacks for missing or
    // mismatched arguments; 0.25 is an exact binary tie, so "%.1f" rounds it to even, 0.2.
    const Case cases[] = {
        {format("%s", {"walk"}), "walk"},
        {format("%10s|", {"walk"}), "      walk|"},
        {format("%-10s|", {"walk"}), "walk      |"},
        {format("%.3s", {"walking"}), "wal"},
        {format("%5.2s|", {std::string("walking")}), "   wa|"},
        {format("%c%c", {'O', 75}), "OK"},
        {format("%*d|", {5, 42}), "   42|"},
        {format("%*d|", {-5, 42}), "42   |"},
        {format("%-*d|", {4, 7}), "7   |"},
        {format("%.*f", {3, 3.14159}), "3.142"},
        {format("%.*f", {-1, 3.14159}), "3.141590"},
        {format("Color%02d", {3}), "Color03"},
        {format("%s=%d", {"Width", 640}), "Width=640"},
        {format("100%%", {}), "100%"},
        {format("%d %s|", {}), "0 |"},    // missing arguments
        {format("%f", {2}), "2.000000"},  // an int where a double is asked
        {format("%d", {2.9}), "2"},       // a double where an int is asked
        {format("%x", {-1}), "ffffffff"}, // as the caller's cast to unsigned int
        {format("%hhx", {-1}), "ff"},
        {format("%n%q", {1}), "%n%q"}, // unknown conversions are kept, not run
        {format("50%", {}), "50%"},
        {format("%s", {static_cast<const char *>(nullptr)}), "(null)"},
        {platform::formatInt(-9000000000LL), "-9000000000"},
        {platform::formatFixed(1.0 / 3.0, 8), "0.33333333"},
        {platform::formatGeneral(0.0001), "0.0001"},
        {platform::formatGeneral(1234567.0, 3), "1.23e+06"},
        {platform::formatv("%s-%d %.1f", "L", 2, 0.25), "L-2 0.2"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.got, c.want);
    EXPECT_EQ(format("%99999999999d", {1}).size(), 4096u); // widths are capped, never huge
}

TEST(NumberText, ParseDouble_FollowsStrtodInCLocale)
{
    for (const ParseCase &c : kParseCases) {
        char *end = nullptr;
        const double want = std::strtod(c.text, &end);
        // consumed starts at 99, so a call that never sets it fails the comparison.
        std::size_t consumed = 99;
        const double got = platform::parseDouble(c.text, &consumed);
        EXPECT_EQ(consumed, static_cast<std::size_t>(end - c.text)) << '"' << c.text << '"';
        // NaN never equals itself, so it is checked with isnan; other results are compared bit for
        // bit, which tells -0.0 from 0.0.
        if (std::isnan(want))
            EXPECT_TRUE(std::isnan(got)) << c.text;
        else
            EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0)
                << c.text << ": " << got << " vs " << want;
        const double viaAtof = platform::atof(c.text);
        EXPECT_EQ(std::memcmp(&viaAtof, &got, sizeof got), 0) << c.text;
    }
}

TEST(NumberText, ParseDouble_TakesNoHexadecimal)
{
    std::size_t consumed = 0;
    // strtod would read "0x10" as hexadecimal 16; parseDouble stops after the "0", consuming one
    // byte.
    EXPECT_EQ(platform::parseDouble("0x10", &consumed), 0.0);
    EXPECT_EQ(consumed, 1u);
    // The view holds only "1", so the '2' after it in memory must not be read.
    EXPECT_EQ(platform::parseDouble(std::string_view("12", 1), &consumed),
              1.0); // not past the view
    EXPECT_EQ(consumed, 1u);
}

TEST(NumberText, ParseLongAndAtoi_FollowStrtolAndSaturate)
{
    // "9223372036854775808" and "-9223372036854775809" lie just past the long long range, where
    // strtoll saturates, so parseLong must clamp the same way.
    for (const char *text :
         {"", "  -42x", "+7", "9223372036854775807", "9223372036854775808", "-9223372036854775808",
          "-9223372036854775809", "-", " +", "12.5", "0012", "\t-0", "99999999999999999999999"}) {
        char *end = nullptr;
        const long long want = std::strtoll(text, &end, 10);
        std::size_t consumed = 99;
        EXPECT_EQ(platform::parseLong(text, &consumed), want) << text;
        EXPECT_EQ(consumed, static_cast<std::size_t>(end - text)) << text;
    }
    EXPECT_EQ(platform::atoi(" 123abc"), 123);
    EXPECT_EQ(platform::atoi("-2147483648"), INT_MIN);
    EXPECT_EQ(platform::atoi("99999999999"), INT_MAX);
    EXPECT_EQ(platform::atoi("-99999999999"), INT_MIN);
    EXPECT_EQ(platform::atoi("abc"), 0);
}

TEST(NumberText, FormatAndParse_IgnoreCommaDecimalLocale)
{
    // The oracle is built before the locale switch, so its texts keep the decimal point.
    const std::vector<Expected> expected = floatOracle();
    ScopedLocale german("de_DE.UTF-8");
    if (!german.ok())
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed (scripts/setup.sh makes it)";
    // Without this check, a locale that kept the point would let the test pass without proving
    // anything.
    ASSERT_EQ(cFormat("%.1f", 1.5), "1,5") << "the locale does not use a decimal comma";
    for (const Expected &e : expected)
        ASSERT_EQ(format(e.fmt, {e.value}), e.text) << e.fmt;
    std::size_t consumed = 0;
    EXPECT_EQ(platform::parseDouble("1.5", &consumed), 1.5);
    EXPECT_EQ(consumed, 3u);
    // The comma is not a decimal point here: "1,5" stops after one byte with the value 1.
    EXPECT_EQ(platform::parseDouble("1,5", &consumed), 1.0);
    EXPECT_EQ(consumed, 1u);
    EXPECT_EQ(platform::atof(" -0.25e1"), -2.5);
    EXPECT_EQ(platform::formatFixed(-1234.5, 3), "-1234.500");
}
