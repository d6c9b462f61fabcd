// A section's counts, values, column ranges and the changes that keep its value block whole.
#include "common/CGcdData.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

using common::CGcdData;

namespace {

// A numeric section from rows of values (D = the row length).
CGcdData numeric(const std::vector<std::vector<float>> &rows, bool average)
{
    // A row holds D values. When averaged, the first half of a row holds the means and the second
    // half the deviations, so the section has D / 2 columns. Without rows, D is 2 when averaged
    // (one mean and one deviation) and 1 otherwise, so there is still one column.
    CGcdData s;
    s.SetAverage(average, 0);
    const int d = rows.empty() ? (average ? 2 : 1) : static_cast<int>(rows[0].size());
    std::vector<float> stream;
    for (const auto &row : rows)
        stream.insert(stream.end(), row.begin(), row.end());
    s.SetValuesFromStream(stream, d);
    return s;
}

} // namespace

// A new section is real-valued, not averaged, has no user range, a user minimum of 0, and holds no
// values, ranges or rows.
TEST(CGcdData, StartsEmpty_WhenNew)
{
    const CGcdData s;
    EXPECT_TRUE(s.IsReal());
    EXPECT_FALSE(s.IsAverage());
    EXPECT_FALSE(s.IsUserRange());
    EXPECT_EQ(s.GetUserMin(), 0.0f);
    EXPECT_EQ(s.GetFilesAveraged(), 0);
    EXPECT_TRUE(s.GetValues().empty());
    EXPECT_TRUE(s.GetRanges().empty());
    EXPECT_EQ(s.GetRows(), 0);
}

// A text section counts its lines as rows and has one column but holds no value rows. An averaged
// row of six values has three columns. GetValue indexes the raw row, so index 3 returns the fourth
// value, 4; anything outside the row or the rows held returns 0.
TEST(CGcdData, CountsRowsAndColumns_ByKind)
{
    CGcdData text;
    text.SetText(true);
    text.SetLines({"a.gcd", "b.gcd"});
    EXPECT_EQ(text.GetRowCount(), 2);
    EXPECT_EQ(text.GetColumnCount(), 1);
    EXPECT_EQ(text.GetRows(), 0);

    const CGcdData plain = numeric({{1, 2, 3}}, false);
    EXPECT_EQ(plain.GetRowCount(), 1);
    EXPECT_EQ(plain.GetColumnCount(), 3);
    const CGcdData averaged = numeric({{1, 2, 3, 4, 5, 6}}, true);
    EXPECT_EQ(averaged.GetColumnCount(), 3);
    EXPECT_EQ(averaged.GetValue(0, 3), 4.0f);
    EXPECT_EQ(averaged.GetValue(0, 6), 0.0f);
    EXPECT_EQ(averaged.GetValue(1, 0), 0.0f);
    EXPECT_EQ(averaged.GetValue(-1, 0), 0.0f);
}

// Rows {1, 10 | 0.5, 2} and {2, 20 | 1, 1} give column 0 the spans 1 ± 0.5 and 2 ± 1, so 0.5 to 3.
// Column 1 gets 10 ± 2 and 20 ± 1, so 8 to 21. The user range was 0 to 0, so it takes column 0's
// range.
TEST(CGcdData, SpansMeanPlusMinusDeviation_WhenAveraged)
{
    CGcdData s = numeric({{1.0f, 10.0f, 0.5f, 2.0f}, {2.0f, 20.0f, 1.0f, 1.0f}}, true);
    s.CalcRanges();
    ASSERT_GE(s.GetRanges().size(), 2u);
    EXPECT_EQ(s.GetRangeCapacity(), 4);
    EXPECT_EQ(s.GetRanges()[0].fMin, 0.5f);
    EXPECT_EQ(s.GetRanges()[0].fMax, 3.0f);
    EXPECT_EQ(s.GetRanges()[1].fMin, 8.0f);
    EXPECT_EQ(s.GetRanges()[1].fMax, 21.0f);
    EXPECT_EQ(s.GetUserMin(), 0.5f);
    EXPECT_EQ(s.GetUserMax(), 3.0f);
}

// Column 0 holds 3, -2 and 5, and column 1 holds -1, 4 and 0.
TEST(CGcdData, TakesColumnRanges_WhenOrdinary)
{
    CGcdData s = numeric({{3, -1}, {-2, 4}, {5, 0}}, false);
    s.SetUserRange(false, -10.0f, 0.0f);
    s.CalcRanges();
    EXPECT_EQ(s.GetRanges()[0].fMin, -2.0f);
    EXPECT_EQ(s.GetRanges()[0].fMax, 5.0f);
    EXPECT_EQ(s.GetRanges()[1].fMin, -1.0f);
    EXPECT_EQ(s.GetRanges()[1].fMax, 4.0f);
    // A user range other than 0 to 0 is kept.
    EXPECT_EQ(s.GetUserMin(), -10.0f);
    EXPECT_EQ(s.GetUserMax(), 0.0f);
}

// With no rows, both kinds still give one range of 0 to 0.
TEST(CGcdData, HasZeroRanges_WhenNoRows)
{
    for (const bool average : {false, true}) {
        CGcdData s = numeric({}, average);
        s.CalcRanges();
        ASSERT_EQ(s.GetRanges().size(), 1u);
        EXPECT_EQ(s.GetRanges()[0].fMin, 0.0f);
        EXPECT_EQ(s.GetRanges()[0].fMax, 0.0f);
    }
}

// A short last column: the last row of the values read lacks some of its values. Only whole
// rows are kept, so every column holds every row, its range spans all of them, and the values
// of the short row are in no column and no range.
TEST(CGcdData, KeepsWholeRowsOnly_WhenTheLastColumnIsShort)
{
    struct Case
    {
        const char *name;
        std::vector<float> stream; // rows one after the other
        int valuesPerRow;
        bool average;
        int rows;
        std::vector<std::pair<float, float>> ranges; // minimum and maximum, column by column
    };
    // Eight values at three per row give two whole rows; the 7 and 8 are dropped. For the averaged
    // case {1, 0.5, 2, 0.25, 9}, two rows remain, so the range is 1 - 0.5 to 2 + 0.25. A lone
    // value at two per row leaves no rows, yet two zero ranges, one per column.
    const std::vector<Case> cases = {
        {"last row one value short",
         {1, 2, 3, 4, 5, 6, 7, 8},
         3,
         false,
         2,
         {{1, 4}, {2, 5}, {3, 6}}},
        {"last row its first value only",
         {1, 2, 3, -4, 5, 6, 9},
         3,
         false,
         2,
         {{-4, 1}, {2, 5}, {3, 6}}},
        {"averaged, last deviation missing", {1, 0.5f, 2, 0.25f, 9}, 2, true, 2, {{0.5f, 2.25f}}},
        {"averaged, last deviations missing",
         {1, 2, 0.5f, 1, 3, 4, 0.5f, 1, 10, 20},
         4,
         true,
         2,
         {{0.5f, 3.5f}, {1, 5}}},
        {"a short row only", {1}, 2, false, 0, {{0, 0}, {0, 0}}},
        {"whole rows", {1, 2, 3}, 1, false, 3, {{1, 3}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CGcdData s;
        s.SetAverage(c.average, c.average ? 2 : 0);
        s.SetValuesFromStream(c.stream, c.valuesPerRow);
        s.CalcRanges();
        EXPECT_EQ(s.GetRows(), c.rows);
        EXPECT_EQ(s.GetRowCount(), c.rows);
        EXPECT_EQ(s.GetValues().size(), static_cast<std::size_t>(c.valuesPerRow * c.rows));
        ASSERT_EQ(s.GetRanges().size(), c.ranges.size());
        for (std::size_t k = 0; k < c.ranges.size(); ++k) {
            EXPECT_EQ(s.GetRanges()[k].fMin, c.ranges[k].first) << k;
            EXPECT_EQ(s.GetRanges()[k].fMax, c.ranges[k].second) << k;
        }
        // Nothing is read past the rows held.
        EXPECT_EQ(s.GetValue(c.rows, 0), 0.0f);
    }
}

// Allocation zero-fills valuesPerRow × rows. A negative count, rows without values per row, or a
// product that overflows an int is refused and leaves the old values {1, 2} as they were.
TEST(CGcdData, AllocatesZeroRows_OrChangesNothing)
{
    struct Case
    {
        int valuesPerRow;
        int rows;
        bool made;
    };
    const std::vector<Case> cases = {
        {2, 3, true},
        {1, 0, true},
        {0, 0, true},
        {-1, 3, false},
        {2, -1, false},
        {0, 3, false},
        {INT_MAX, INT_MAX, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.valuesPerRow) + " x " + std::to_string(c.rows));
        CGcdData s = numeric({{1, 2}}, false);
        EXPECT_EQ(s.AllocateValues(c.valuesPerRow, c.rows), c.made);
        if (c.made) {
            EXPECT_EQ(s.GetValuesPerRow(), c.valuesPerRow);
            EXPECT_EQ(s.GetRows(), c.rows);
            EXPECT_EQ(s.GetValues(), std::vector<float>(std::size_t(c.valuesPerRow * c.rows)));
        } else {
            EXPECT_EQ(s.GetValues(), (std::vector<float>{1, 2}));
            EXPECT_EQ(s.GetValuesPerRow(), 2);
        }
    }
}

// The range array holds 6 after three columns and keeps that size after recalculating for one
// column. Only FreeData empties it.
TEST(CGcdData, KeepsLargerRangeArray_WhenRecalculated)
{
    CGcdData s = numeric({{1, 2, 3}}, false);
    s.CalcRanges();
    s.SetValuesFromStream(std::vector<float>{1}, 1);
    s.CalcRanges();
    EXPECT_EQ(s.GetRangeCapacity(), 6);
    EXPECT_EQ(s.GetRanges()[0].fMax, 1.0f);
    s.FreeData();
    EXPECT_TRUE(s.GetValues().empty());
    EXPECT_TRUE(s.GetRanges().empty());
    EXPECT_EQ(s.GetRangeCapacity(), 0);
}

// The key joins the name's upper-case letters, so LeftKneeAngle becomes LKA. A name without any
// gives an empty key.
TEST(CGcdData, MakesKey_FromUpperCaseLetters)
{
    CGcdData s;
    s.SetName("LeftKneeAngle");
    s.MakeKey();
    EXPECT_EQ(s.GetKey(), "LKA");
    s.SetName("pelvis");
    s.MakeKey();
    EXPECT_EQ(s.GetKey(), "");
}
