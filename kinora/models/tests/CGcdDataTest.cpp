// A section's counts, values and column ranges.
#include "kinora/models/CGcdData.h"

#include <gtest/gtest.h>

using kinora::CGcdData;

namespace {

// A numeric section from rows of values (D = the row length).
CGcdData numeric(const std::vector<std::vector<float>> &rows, bool average)
{
    CGcdData s;
    s.m_nRows = static_cast<int>(rows.size());
    // With no rows the width falls back to one column's worth: 2 values when averaged, since an
    // averaged section counts half its values as columns, and 1 otherwise.
    s.m_nValuesPerRow = rows.empty() ? (average ? 2 : 1) : static_cast<int>(rows[0].size());
    s.m_bAverage = average;
    s.m_pValues.resize(rows.size() * s.m_nValuesPerRow);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            s.m_pValues[r + c * rows.size()] = rows[r][c];
    return s;
}

} // namespace

TEST(CGcdData, StartsEmpty_WhenNew)
{
    const CGcdData s;
    EXPECT_TRUE(s.m_bReal);
    EXPECT_FALSE(s.m_bAverage);
    EXPECT_FALSE(s.m_bUserRange);
    EXPECT_EQ(s.m_fUserMin, 0.0f);
    EXPECT_EQ(s.m_nFilesAveraged, 0);
    EXPECT_TRUE(s.m_pValues.empty());
    EXPECT_TRUE(s.m_pRanges.empty());
}

TEST(CGcdData, CountsRowsAndColumns_ByKind)
{
    CGcdData text;
    // A text section counts its lines as rows and has one column here.
    text.m_bText = 1;
    text.m_arLines = {"a.gcd", "b.gcd"};
    EXPECT_EQ(text.GetRowCount(), 2);
    EXPECT_EQ(text.GetColumnCount(), 1);

    const CGcdData plain = numeric({{1, 2, 3}}, false);
    EXPECT_EQ(plain.GetRowCount(), 1);
    EXPECT_EQ(plain.GetColumnCount(), 3);
    const CGcdData averaged = numeric({{1, 2, 3, 4, 5, 6}}, true);
    // Six values per averaged row make three columns, but GetValue still indexes the raw values,
    // so value 3 is the first deviation, 4. Any row or value index outside the section reads 0.
    EXPECT_EQ(averaged.GetColumnCount(), 3);
    EXPECT_EQ(averaged.GetValue(0, 3), 4.0f);
    EXPECT_EQ(averaged.GetValue(0, 6), 0.0f);
    EXPECT_EQ(averaged.GetValue(1, 0), 0.0f);
    EXPECT_EQ(averaged.GetValue(-1, 0), 0.0f);
}

TEST(CGcdData, SpansMeanPlusMinusDeviation_WhenAveraged)
{
    CGcdData s = numeric({{1.0f, 10.0f, 0.5f, 2.0f}, {2.0f, 20.0f, 1.0f, 1.0f}}, true);
    // Each column spans mean minus deviation to mean plus deviation over its rows. Column 0 gives
    // 1 ± 0.5 and 2 ± 1, so 0.5 to 3; column 1 gives 10 ± 2 and 20 ± 1, so 8 to 21. The user
    // range, 0 to 0 before, takes column 0's span.
    s.CalcRanges();
    ASSERT_GE(s.m_pRanges.size(), 2u);
    EXPECT_EQ(s.m_nRangeCapacity, 4);
    EXPECT_EQ(s.m_pRanges[0].fMin, 0.5f);
    EXPECT_EQ(s.m_pRanges[0].fMax, 3.0f);
    EXPECT_EQ(s.m_pRanges[1].fMin, 8.0f);
    EXPECT_EQ(s.m_pRanges[1].fMax, 21.0f);
    EXPECT_EQ(s.m_fUserMin, 0.5f);
    EXPECT_EQ(s.m_fUserMax, 3.0f);
}

TEST(CGcdData, TakesColumnRanges_WhenOrdinary)
{
    CGcdData s = numeric({{3, -1}, {-2, 4}, {5, 0}}, false);
    s.m_fUserMin = -10.0f;
    s.m_fUserMax = 0.0f;
    s.CalcRanges();
    EXPECT_EQ(s.m_pRanges[0].fMin, -2.0f);
    EXPECT_EQ(s.m_pRanges[0].fMax, 5.0f);
    EXPECT_EQ(s.m_pRanges[1].fMin, -1.0f);
    EXPECT_EQ(s.m_pRanges[1].fMax, 4.0f);
    // A user range other than 0 to 0 is kept.
    EXPECT_EQ(s.m_fUserMin, -10.0f);
    EXPECT_EQ(s.m_fUserMax, 0.0f);
}

TEST(CGcdData, HasZeroRanges_WhenNoRows)
{
    for (const bool average : {false, true}) {
        CGcdData s = numeric({}, average);
        s.CalcRanges();
        ASSERT_EQ(s.m_pRanges.size(), 1u);
        EXPECT_EQ(s.m_pRanges[0].fMin, 0.0f);
        EXPECT_EQ(s.m_pRanges[0].fMax, 0.0f);
    }
}

TEST(CGcdData, KeepsLargerRangeArray_WhenRecalculated)
{
    CGcdData s = numeric({{1, 2, 3}}, false);
    s.CalcRanges();
    s.m_nValuesPerRow = 1;
    s.m_pValues.resize(1);
    s.CalcRanges();
    // Shrinking to one value and recalculating keeps the larger range array (capacity 6) from the
    // three-column pass; FreeData is what drops it to 0.
    EXPECT_EQ(s.m_nRangeCapacity, 6);
    EXPECT_EQ(s.m_pRanges[0].fMax, 1.0f);
    s.FreeData();
    EXPECT_TRUE(s.m_pValues.empty());
    EXPECT_TRUE(s.m_pRanges.empty());
    EXPECT_EQ(s.m_nRangeCapacity, 0);
}

TEST(CGcdData, MakesKey_FromUpperCaseLetters)
{
    CGcdData s;
    s.m_strName = "LeftKneeAngle";
    s.MakeKey();
    EXPECT_EQ(s.m_strKey, "LKA");
    s.m_strName = "pelvis";
    s.MakeKey();
    EXPECT_EQ(s.m_strKey, "");
}
