// Value lines: which lines count, how pieces convert, and the writers' number formats, also under
// a comma-decimal locale.
#include "common/GcdValues.h"

#include "common/GcdKeywords.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace common;

namespace {

// Switches the process to a locale with a decimal comma for one test, when the system has one.
class CommaLocale
{
public:
    CommaLocale()
    {
        // A null locale name only queries the current setting. Its name is kept so it can be
        // restored, with "C" used when there is none.
        const char *old = std::setlocale(LC_ALL, nullptr);
        m_old = old ? old : "C";
        // The locale goes by different names on different systems, so each spelling is tried and
        // the first one accepted wins. If all fail, setlocale leaves the locale unchanged and
        // active stays false.
        for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
            if (std::setlocale(LC_ALL, name)) {
                m_active = true;
                break;
            }
        }
    }
    // Restoring the locale in the destructor means later tests in the process get the old locale
    // back, even when an assertion returns early.
    ~CommaLocale() { std::setlocale(LC_ALL, m_old.c_str()); }
    bool active() const { return m_active; }

private:
    std::string m_old;
    bool m_active = false;
};

struct LineCase
{
    const char *line;
    bool valueLine;
    std::vector<float> values;
    // Whether the first piece read has a decimal point. "1 2.5" gives false, because only the
    // first piece counts.
    bool firstHasPoint;
};

// "1-2" and "1.2.3" show that a piece gives only its leading number. "-", "." and "+-5" give 0 but
// still count as values. An exponent, a comma, a letter, a byte above 127 or '#' refuses the whole
// line.
const LineCase lineCases[] = {
    {"1.0 2.0 3.0", true, {1.0f, 2.0f, 3.0f}, true},
    {"112.5", true, {112.5f}, true},
    {"1 2.5", true, {1.0f, 2.5f}, false},
    {"   ", true, {}, false},
    {"1\t2\t\t3", true, {1.0f, 2.0f, 3.0f}, false},
    {"  -1.25   +2.5  ", true, {-1.25f, 2.5f}, true},
    {"1-2", true, {1.0f}, false},
    {"-", true, {0.0f}, false},
    {".", true, {0.0f}, true},
    {"+-5 7", true, {0.0f, 7.0f}, false},
    {"1.2.3", true, {1.2f}, true},
    {"1\v2 3\f", true, {1.0f, 3.0f}, false},
    {"\v 4", true, {4.0f}, false},
    {"1.0 2.0\r", true, {1.0f, 2.0f}, true},
    {"0.10000000 -0.20000000 ", true, {0.1f, -0.2f}, true},
    {"1.5e-3", false, {}, false},
    {"1,5", false, {}, false},
    {"1.0 x", false, {}, false},
    {"nan", false, {}, false},
    {"1.0 \xb0", false, {}, false},
    {"# 1", false, {}, false},
};

class GcdValueLineTable : public ::testing::TestWithParam<LineCase>
{
};

} // namespace

TEST_P(GcdValueLineTable, ReadsValues_WhenLineIsValueLine)
{
    const LineCase &c = GetParam();
    EXPECT_EQ(isGcdValueLine(c.line), c.valueLine) << c.line;
    if (!c.valueLine)
        return;
    // The stream starts with 42 to check that values are appended after what is already there.
    std::vector<float> stream{42.0f};
    // The line is converted as readers store it, with tabs made blanks, not as it was read.
    const GcdLineValues got = appendGcdValues(gcdStoredValueLine(c.line), stream);
    ASSERT_EQ(got.count, c.values.size()) << c.line;
    ASSERT_EQ(stream.size(), c.values.size() + 1) << c.line;
    for (std::size_t i = 0; i < c.values.size(); ++i)
        EXPECT_EQ(stream[i + 1], c.values[i]) << c.line << " value " << i;
    EXPECT_EQ(got.firstHasPoint, c.firstHasPoint) << c.line;
}

INSTANTIATE_TEST_SUITE_P(Lines, GcdValueLineTable, ::testing::ValuesIn(lineCases));

TEST(GcdValues, TurnsTabsIntoBlanks_WhenStored)
{
    // Each tab becomes exactly one blank, so "2 \t3" keeps two blanks between its values.
    EXPECT_EQ(gcdStoredValueLine("1\t2 \t3"), "1 2  3");
    std::vector<float> stream;
    EXPECT_EQ(appendGcdValues("1\t2", stream).count, 2u);
}

TEST(GcdValues, SaturatesToFloatRange_WhenValueIsTooLarge)
{
    std::vector<float> stream;
    // About 1.2e39 is beyond float's range, and "-1" followed by 400 zeros is beyond a double's.
    // Both clamp to plus or minus FLT_MAX, not infinity.
    appendGcdValues("1234567890123456789012345678901234567890 -1" + std::string(400, '0'), stream);
    ASSERT_EQ(stream.size(), 2u);
    EXPECT_EQ(stream[0], FLT_MAX);
    EXPECT_EQ(stream[1], -FLT_MAX);
    EXPECT_EQ(gcdValueToFloat(std::nan("")), 0.0f);
    // A value below float's smallest magnitude reads as 0, as NaN does.
    EXPECT_EQ(gcdValueToFloat(1e-50), 0.0f);
}

TEST(GcdValues, RoundsToSinglePrecision_AsFloatCastOfDouble)
{
    std::vector<float> stream;
    appendGcdValues("0.1 16777217 3.14159265358979", stream);
    ASSERT_EQ(stream.size(), 3u);
    EXPECT_EQ(stream[0], static_cast<float>(0.1));
    // 16777217 is 2^24+1, which float cannot hold, so it rounds to 16777216, the same as a cast of
    // the double.
    EXPECT_EQ(stream[1], 16777216.0f);
    EXPECT_EQ(stream[2], static_cast<float>(3.14159265358979));
}

TEST(GcdFormat, WritesEachWritersForm_InCLocale)
{
    const std::vector<float> row{1.0f, -2.5f, 0.125f};
    // The expected strings show the two writers' forms: eight decimals with a blank after every
    // value, and three decimals with blanks only between values.
    EXPECT_EQ(formatGcdRow(row, GcdKeyword::editorDecimals, GcdRowStyle::BlankAfterEach),
              "1.00000000 -2.50000000 0.12500000 ");
    EXPECT_EQ(formatGcdRow(row, GcdKeyword::convertDecimals, GcdRowStyle::BlankBetween),
              "1.000 -2.500 0.125");
    // With zero decimals, -2.5 prints as -2 and 0.125 as 0, and no point is written.
    EXPECT_EQ(formatGcdRow(row, 0, GcdRowStyle::BlankAfterEach), "1 -2 0 ");
    EXPECT_EQ(formatGcdRow({}, 3, GcdRowStyle::BlankBetween), "");
    EXPECT_EQ(gcdAverageValueFormat(3), "%.3f ");
    EXPECT_EQ(gcdAverageValueFormat(0), "%.0f ");
}

TEST(GcdFormat, WritesFiniteValues_WhenValueIsNotFinite)
{
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> row{inf, -inf, std::nanf("")};
    // Infinity and NaN are written as finite numbers, so the line stays a value line. They read
    // back as plus or minus FLT_MAX and 0.
    const std::string line = formatGcdRow(row, 3, GcdRowStyle::BlankBetween);
    ASSERT_TRUE(isGcdValueLine(line)) << line;
    std::vector<float> back;
    EXPECT_EQ(appendGcdValues(line, back).count, 3u);
    EXPECT_EQ(back, (std::vector<float>{FLT_MAX, -FLT_MAX, 0.0f}));
}

TEST(GcdFormat, ReadsBackWhatWritersWrite_ForEveryStyle)
{
    const std::vector<float> row{0.0f, -0.001f, 123.456f, 1e6f, -98765.4321f};
    for (const GcdRowStyle style : {GcdRowStyle::BlankAfterEach, GcdRowStyle::BlankBetween}) {
        for (const int decimals : {0, 3, 8}) {
            const std::string line = formatGcdRow(row, decimals, style);
            ASSERT_TRUE(isGcdValueLine(line)) << line;
            std::vector<float> back;
            const GcdLineValues got = appendGcdValues(line, back);
            ASSERT_EQ(back.size(), row.size()) << line;
            // A point appears only when decimals is above zero, because zero decimals prints none.
            EXPECT_EQ(got.firstHasPoint, decimals > 0) << line;
            // The tolerance is half a unit in the last printed decimal, plus 0.01 for float's own
            // spacing near 1e6 and 98765. For three decimals, that is 0.0005 + 0.01.
            const double tolerance = 0.5 * std::pow(10.0, -decimals) + 1e-2;
            for (std::size_t i = 0; i < row.size(); ++i)
                EXPECT_NEAR(back[i], row[i], tolerance) << line;
        }
    }
}

TEST(GcdFormat, IgnoresProcessLocale_WhenLocaleHasDecimalComma)
{
    CommaLocale locale;
    // Formatting and reading must keep '.' whatever the process's numeric locale is, and "1,5" is
    // still refused under a comma locale.
    if (!locale.active())
        GTEST_SKIP() << "no de_DE locale on this system; the comma-decimal case is not run";
    const std::vector<float> row{1.5f, -0.25f};
    const std::string line = formatGcdRow(row, 3, GcdRowStyle::BlankBetween);
    EXPECT_EQ(line, "1.500 -0.250");
    std::vector<float> back;
    appendGcdValues("1.5 -0.25 3", back);
    EXPECT_EQ(back, (std::vector<float>{1.5f, -0.25f, 3.0f}));
    EXPECT_FALSE(isGcdValueLine("1,5"));
}

// The direct conversion of plain decimals gives, bit for bit, the value of the general one (the
// C library's reading as a double, then single precision), for every shape of piece: many
// digits, many decimals, signs, zeros, pieces that stop early, and what only the general one
// reads.
TEST(GcdValues, PieceValue_IsTheGeneralConversion_BitForBit)
{
    std::vector<std::string> pieces = {"0",
                                       "-0",
                                       "+0",
                                       "-0.0",
                                       ".5",
                                       "5.",
                                       "-.",
                                       "+",
                                       "-",
                                       ".",
                                       "1..2",
                                       "1.2.3",
                                       "--1",
                                       "+-1",
                                       "1-2",
                                       "12.50000000",
                                       "-123.45678900",
                                       "179.99999999",
                                       "0.30000000000000004441",
                                       "9007199254740993",
                                       "9007199254740992",
                                       "900719925474099.3",
                                       "1234567890123456789",
                                       "12345678901234567890",
                                       "0.0000000000000000000001",
                                       "0.00000000000000000000001",
                                       "00000000000000000000000000012.5",
                                       "123456789012345678901234567890.5",
                                       "1e5",
                                       "1E-3",
                                       "inf",
                                       "nan",
                                       "16777217",
                                       "16777216.5",
                                       "0.1",
                                       "2.49999999",
                                       "99999999.99999999",
                                       "12345678.12345678",
                                       "1.123456781234567",
                                       std::string(330, '9'),
                                       "0." + std::string(400, '0') + "1"};
    // Random decimals of the shapes the writers make and of odd ones, the same every run.
    unsigned seed = 20240611u;
    // A linear congruential generator that wraps modulo 2^32 through unsigned overflow. The fixed
    // seed makes the pieces the same every run, and the shifts below skip the low bits, which
    // repeat quickly.
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int i = 0; i < 20000; ++i) {
        std::string piece = (next() >> 7) % 2 ? "-" : "";
        // d runs through 0..whole, so a piece gets one to seven whole digits, and zero to 23
        // decimals.
        const unsigned whole = (next() >> 5) % 7;
        const unsigned decimals = (next() >> 5) % 24;
        for (unsigned d = 0; d <= whole; ++d)
            piece += static_cast<char>('0' + (next() >> 11) % 10);
        // With no decimals, a point is still added half the time, which makes shapes like "5.".
        if (decimals > 0 || (next() >> 9) % 2) {
            piece += '.';
            for (unsigned d = 0; d < decimals; ++d)
                piece += static_cast<char>('0' + (next() >> 11) % 10);
        }
        pieces.push_back(piece);
    }
    for (const std::string &piece : pieces) {
        // The expected value comes from the general path. memcmp compares bits, so -0 against +0
        // and differing NaN bits count as mismatches.
        const float expected = gcdValueToFloat(parseGcdNumber(piece));
        const float got = gcdPieceValue(piece);
        EXPECT_EQ(std::memcmp(&expected, &got, sizeof got), 0)
            << piece << ": " << expected << " against " << got;
        std::vector<float> stream;
        GcdLineValues values;
        if (isGcdValueLine(piece)) {
            // A leading blank and tab and a trailing '\r' check that the one-pass reader skips
            // them and still gives the same bits.
            ASSERT_TRUE(appendGcdValueLine(" \t" + piece + "\r", stream, values)) << piece;
            ASSERT_EQ(stream.size(), 1u) << piece;
            EXPECT_EQ(std::memcmp(&expected, &stream[0], sizeof got), 0) << piece;
        }
    }
}

// One pass over a body line tells value lines from others and converts exactly as the two steps
// do.
TEST(GcdValues, ValueLine_InOnePass_IsTheLineTestAndTheConversion)
{
    const std::vector<std::string> lines = {"1 2 3",
                                            "  +7  -8\t\t+.5 -.25 5. -. + -",
                                            "\v9\f \r10\r \t11\v\f",
                                            "12\r\r",
                                            "   ",
                                            "1.0 abc",
                                            "1,5",
                                            "1.5e-3",
                                            "7 8 \xff",
                                            std::string("3 \0 4", 5),
                                            "\r",
                                            "-",
                                            "1\r2 3"};
    for (const std::string &line : lines) {
        SCOPED_TRACE(line);
        std::vector<float> expected;
        // The two-step result is computed for every line but compared only when the line is
        // accepted.
        const GcdLineValues two = appendGcdValues(line, expected);
        std::vector<float> stream{42.0f};
        GcdLineValues one;
        const bool accepted = appendGcdValueLine(line, stream, one);
        EXPECT_EQ(accepted, isGcdValueLine(line));
        if (!accepted) {
            // The stream must still hold only 42, so a refused line must be rolled back even after
            // its leading pieces have been read.
            EXPECT_EQ(stream, std::vector<float>{42.0f}) << "a refused line adds nothing";
            continue;
        }
        expected.insert(expected.begin(), 42.0f);
        EXPECT_EQ(stream, expected);
        EXPECT_EQ(one.count, two.count);
        EXPECT_EQ(one.firstHasPoint, two.firstHasPoint);
        // countGcdValues counts without storing anything and must agree with the conversion.
        EXPECT_EQ(countGcdValues(line).count, two.count);
    }
}
