// Name rules, look-ups, events and gait cycles of the spreadsheet model.
#include "strideko/CSKXls.h"

#include "strideko/SKNames.h"
#include "strideko/tests/StridekoFixture.h"

#include "platform/base/NumberText.h"

#include <gtest/gtest.h>

namespace strideko {
namespace {

// Each run of spaces and each run of underscores becomes one underscore. Runs at the ends are
// shrunk, not trimmed.
TEST(SKNames, NormalizeName_ShrinksRunsOfOneSeparator)
{
    EXPECT_EQ(NormalizeName("L  Knee__Angle"), "L_Knee_Angle");
    EXPECT_EQ(NormalizeName("L_Knee_Angle"), "L_Knee_Angle");
    // A space followed by an underscore is two runs of one kind each. Each becomes an underscore,
    // so "A _B" keeps two.
    EXPECT_EQ(NormalizeName("A _B"), "A__B");
    EXPECT_EQ(NormalizeName("__x  "), "_x_");
}

// A channel takes its side only from an L or R prefix followed by a separator ("L_Knee", "r
// Knee"). A header row takes its side from a leading L or R alone, so "Length" reads as left with
// base "ength", and "L" reads as left with an empty base.
TEST(CSKXls, SidesAndBaseNames_FollowTheChannelAndHeaderRules)
{
    // Side 0 is no side, 1 is left and 2 is right, as the L and R rows of the table show.
    struct Case
    {
        const char *name;
        int channelSide;
        const char *channelBase;
        int headerSide;
        const char *headerBase;
    };
    const Case cases[] = {
        {"L_Knee", 1, "Knee", 1, "Knee"},
        {"r Knee", 2, "Knee", 2, "Knee"},
        {"LHS", 0, "LHS", 1, "HS"},
        {"Length", 0, "Length", 1, "ength"},
        {"Reference", 0, "Reference", 2, "eference"},
        {"HS", 0, "HS", 0, "HS"},
        {"L", 0, "L", 1, ""},
    };
    for (const Case &c : cases) {
        CSKData data(c.name);
        CSKHeader header;
        header.m_strName = c.name;
        EXPECT_EQ(data.GetSide(), c.channelSide) << c.name;
        EXPECT_EQ(data.GetBaseName(), c.channelBase) << c.name;
        EXPECT_EQ(header.GetSide(), c.headerSide) << c.name;
        EXPECT_EQ(header.GetBaseName(), c.headerBase) << c.name;
    }
}

// The query is normalised and compared to each column's base name without regard to case. A column
// of the asked side or of no side matches, so "Pelvis Tilt" answers for side 2. A part of a name,
// such as "Knee", matches nothing.
TEST(CSKXls, FindColumn_MatchesNormalisedBaseNamesOfTheSideOrNoSide)
{
    CSKXls xls;
    ASSERT_TRUE(xls.Read("Version\t2\r\nL_Knee_Angle\tR knee__angle\tPelvis Tilt\r\n1\t2\t3\r\n"));
    EXPECT_EQ(xls.FindColumn("knee angle", 1), 0);
    EXPECT_EQ(xls.FindColumn("Knee_Angle", 2), 1);
    EXPECT_EQ(xls.FindColumn("PELVIS_TILT", 2), 2);
    EXPECT_EQ(xls.FindColumn("Knee", 1), -1);
}

// Here the version row is header row 0, L_CADENCE is row 1 and R Speed is row 2. FindHeaderRow
// compares whole normalised names, side letter included, so "CADENCE" misses "L_CADENCE".
// FindHeaderRowBySide compares base names, and an unsided row such as the version row answers for
// either side.
TEST(CSKXls, FindHeaderRows_UseFullNormalisedNamesOrBaseNamesBySide)
{
    CSKXls xls;
    ASSERT_TRUE(xls.Read("Version\t2\r\nL_CADENCE\t1\r\nR Speed\t2\r\nFrame\r\n0\r\n"));
    EXPECT_EQ(xls.FindHeaderRow("l cadence"), 1);
    EXPECT_EQ(xls.FindHeaderRow("CADENCE"), -1);
    EXPECT_EQ(xls.FindHeaderRowBySide("cadence", 1), 1);
    EXPECT_EQ(xls.FindHeaderRowBySide("cadence", 2), -1);
    EXPECT_EQ(xls.FindHeaderRowBySide("Speed", 2), 2);
    EXPECT_EQ(xls.FindHeaderRowBySide("version", 2), 0);
}

// The unsided HS row gives a heel strike (type 1) on both sides for each of its frames. RTO gives
// right toe-offs (type 2), and its two trailing empty fields yield one event at frame 0. Events
// come back ordered by frame; where both sides share a frame, the right event comes first.
TEST(CSKXls, BuildEvents_TakesBothSidesFromAnUnsidedRowAndSortsByFrame)
{
    CSKXls xls;
    ASSERT_TRUE(xls.Read("Version\t2\r\nHS\t30\t5\r\nRTO\t20\t\t\r\nFrame\r\n0\r\n"));
    struct Expected
    {
        int frame, side, type;
    };
    const Expected expected[] = {{0, 2, 2},  {5, 2, 1},  {5, 1, 1},
                                 {20, 2, 2}, {30, 2, 1}, {30, 1, 1}};
    ASSERT_EQ(xls.GetEvents().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(xls.GetEvents()[i].m_nFrame, expected[i].frame) << i;
        EXPECT_EQ(xls.GetEvents()[i].m_nSide, expected[i].side) << i;
        EXPECT_EQ(xls.GetEvents()[i].m_nType, expected[i].type) << i;
    }
    // FindEvent returns a frame, not an index. Left heel strikes at 5 and 30 leave 5 for frames 1
    // to 29 and nothing for 6 to 29. For right toe-offs in 0 to 30, the earlier frame, 0, wins
    // over 20.
    EXPECT_EQ(xls.FindEvent(1, 29, 1, 1), 5);
    EXPECT_EQ(xls.FindEvent(6, 29, 1, 1), -1);
    EXPECT_EQ(xls.FindEvent(0, 30, 2, 2), 0);
}

// Left heel strikes at 10, 110 and 210 form two candidate cycles, with toe-offs 70 and 170 inside
// them. Every row carries its own frame number and the same vertical force text.
std::string cycleFile(const std::string &grf, int rows)
{
    std::string text = "Version\t2\r\nLHS\t10\t110\t210\r\nLTO\t70\t170\r\nFrame\tL_GRF_VRT\r\n";
    for (int r = 0; r < rows; ++r)
        text += platform::formatInt(r) + "\t" + grf + "\r\n";
    return text;
}

// With 221 rows (frames 0 to 220) both pairs fit. With 150 rows, the strike at 210 lies past the
// last row, so only 10 to 110 remains, with toe-off 70. A force of 0, empty or negative keeps the
// cycles but marks them neither in contact nor selected. The right side, GetCycles(1), has no
// events here.
TEST(CSKXls, BuildCycles_KeepsPairsInsideTheRowsAndSelectsThoseInContact)
{
    CSKXls many;
    ASSERT_TRUE(many.Read(cycleFile("3", 221)));
    ASSERT_EQ(many.GetCycles(0).size(), 2u);
    EXPECT_EQ(many.GetCycles(0)[1].m_nStart, 110);
    EXPECT_EQ(many.GetCycles(0)[1].m_nEnd, 210);
    EXPECT_EQ(many.GetCycles(0)[1].m_nToeOff, 170);
    EXPECT_TRUE(many.GetCycles(0)[1].m_bSelected);
    EXPECT_TRUE(many.GetCycles(1).empty());

    CSKXls few;
    ASSERT_TRUE(few.Read(cycleFile("3", 150)));
    ASSERT_EQ(few.GetCycles(0).size(), 1u);
    EXPECT_EQ(few.GetCycles(0)[0].m_nToeOff, 70);

    for (const char *grf : {"0", "", "-2"}) {
        CSKXls none;
        ASSERT_TRUE(none.Read(cycleFile(grf, 221)));
        ASSERT_EQ(none.GetCycles(0).size(), 2u);
        EXPECT_FALSE(none.GetCycles(0)[0].m_bContact) << grf;
        EXPECT_FALSE(none.GetCycles(0)[0].m_bSelected) << grf;
    }
}

// The pair starting at the empty field is dropped, so the first kept cycle is pair 1, from 10 to
// 50. Its toe-off is -1 because the toe-off at frame 1 lies outside it. The Frame column is 0 on
// every row, yet 50 still counts as inside the 60 rows, and the unsided GRF_VRT column serves the
// left side. The pair 50 to 20 runs backwards, so it is kept but left unselected.
TEST(CSKXls, BuildCycles_SkipsPairsWithAnEmptyValueAndKeepsBackwardCyclesUnselected)
{
    CSKXls xls;
    std::string text = "Version\t2\r\nLHS\t\t10\t50\t20\r\nLTO\t1\r\nFrame\tGRF_VRT\r\n";
    for (int r = 0; r < 60; ++r)
        text += "0\t1\r\n";
    ASSERT_TRUE(xls.Read(text));
    const auto &cycles = xls.GetCycles(0);
    ASSERT_EQ(cycles.size(), 2u);
    EXPECT_EQ(cycles[0].m_nStart, 10);
    EXPECT_EQ(cycles[0].m_nPair, 1);
    EXPECT_EQ(cycles[0].m_nToeOff, -1);
    EXPECT_TRUE(cycles[0].m_bSelected);
    EXPECT_EQ(cycles[1].m_nStart, 50);
    EXPECT_EQ(cycles[1].m_nEnd, 20);
    EXPECT_FALSE(cycles[1].m_bSelected);
    EXPECT_EQ(cycles[1].Get(1), 50);
    EXPECT_EQ(cycles[1].Get(2), 20);
    EXPECT_EQ(cycles[1].Get(4), -1);
}

// Walk(2) gives two cycles per side. The right toe-off found between frames 10 and 110 is at frame
// 22.
TEST(CSKXls, Fixture_GivesTheCyclesAndEventsOfTheWalk)
{
    CSKXls xls;
    ASSERT_TRUE(xls.Read(fixture::Walk(2)));
    EXPECT_EQ(xls.GetRows(), fixture::kRows);
    EXPECT_EQ(xls.GetColumns(), 7);
    EXPECT_EQ(xls.GetVersion(), 2.0f);
    const auto &left = xls.GetCycles(0);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].m_nStart, 10);
    EXPECT_EQ(left[0].m_nPair, 1);
    EXPECT_EQ(left[0].m_nToeOff, 72);
    EXPECT_TRUE(left[0].m_bSelected);
    EXPECT_EQ(left[1].m_nEnd, 205);
    EXPECT_TRUE(left[1].m_bSelected);
    const auto &right = xls.GetCycles(1);
    ASSERT_EQ(right.size(), 2u);
    EXPECT_TRUE(right[0].m_bSelected);
    EXPECT_FALSE(right[1].m_bSelected); // R_GRF_VRT is 0 over [160, 250]
    // The empty first left heel strike is an event at frame 0.
    EXPECT_EQ(xls.FindEvent(0, 0, 1, 1), 0);
    EXPECT_EQ(xls.FindEvent(10, 110, 2, 2), 22);
}

} // namespace
} // namespace strideko
