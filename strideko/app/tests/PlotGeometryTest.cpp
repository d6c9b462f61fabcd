// The channel plot's geometry: where the curve, the zero line, the marks and labels go, and that
// flat, one-sample and out-of-range channels give whole pixel numbers inside the plot.
#include "strideko/app/PlotGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace strideko;

namespace {

PlotChannel Channel(std::vector<float> values)
{
    PlotChannel channel;
    channel.present.assign(values.size(), true);
    channel.values = std::move(values);
    return channel;
}

TEST(PlotGeometryTest, MarkX_Table)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double frame;
        int n, m, w;
        int x;
    } cases[] = {
        {50, 101, 48, 452, 273},   // half way: 48 + 226 - 1
        {0, 101, 48, 452, 47},     // the first row sits one pixel into the band
        {100, 101, 48, 452, 499},  // the last row
        {1e12, 101, 48, 452, 500}, // beyond the rows: held at the right edge
        {-1e12, 101, 48, 452, 0},  // before the rows: held at the left edge
        {nan, 101, 48, 452, 48},   {inf, 101, 48, 452, 48},
        {5, 1, 48, 452, 48}, // one row: no place can be computed
    };
    for (const Case &c : cases)
        EXPECT_EQ(PlotMarkX(c.frame, c.n, c.m, c.w), c.x) << c.frame << " n=" << c.n;
}

TEST(PlotGeometryTest, Y_Table)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        double value, bottom, top;
        int h, y;
    } cases[] = {
        {10, 0, 10, 100, 0},  {0, 0, 10, 100, 100},  {5, 0, 10, 100, 50},
        {20, 0, 10, 100, 0},  {-5, 0, 10, 100, 100}, // held within the plot
        {3, 3, 3, 100, 0},                           // flat channel: the top edge
        {nan, 0, 10, 100, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PlotY(c.value, c.bottom, c.top, c.h), c.y) << c.value;
}

TEST(PlotGeometryTest, Curve_RunsFromTheBandToTheRightEdge_WithLabels)
{
    std::vector<float> values;
    for (int i = 0; i <= 100; ++i)
        values.push_back(static_cast<float>(i % 50) - 10.0f);
    PlotEvents events;
    events.heelStrikes = {50};
    events.toeOffs = {20};
    const PlotGeometry g = ComputePlotGeometry(Channel(values), events, 500, 120, 96);
    ASSERT_FALSE(g.empty);
    EXPECT_EQ(g.margin, 48);
    ASSERT_EQ(g.curve.size(), 500u - 48u + 2u);
    EXPECT_EQ(g.curve.front().x(), 48);
    EXPECT_EQ(g.curve.back().x(), 500);
    for (const QPoint &p : g.curve) {
        EXPECT_GE(p.y(), 0);
        EXPECT_LE(p.y(), 120);
    }
    EXPECT_TRUE(g.zeroLine);
    EXPECT_EQ(g.zeroY, PlotY(0, -10, 39, 120));
    ASSERT_EQ(g.marks.size(), 2u);
    EXPECT_EQ(g.marks[0].x, 273);
    EXPECT_FALSE(g.marks[0].toeOff);
    EXPECT_TRUE(g.marks[1].toeOff);
    EXPECT_EQ(g.topLabel, "39.00");
    EXPECT_EQ(g.bottomLabel, "-10.00");
}

TEST(PlotGeometryTest, Edges_Table)
{
    PlotEvents events;
    events.heelStrikes = {0, 3};
    struct Case
    {
        const char *name;
        PlotChannel channel;
        bool empty;
        bool marks;
        int firstY;
    } cases[] = {
        {"no samples", Channel({}), true, false, 0},
        {"flat", Channel({2.5f, 2.5f, 2.5f, 2.5f}), false, true, 0},
        {"one sample", Channel({7.0f}), false, false, 0},
    };
    for (const Case &c : cases) {
        const PlotGeometry g = ComputePlotGeometry(c.channel, events, 300, 80, 96);
        EXPECT_EQ(g.empty, c.empty) << c.name;
        EXPECT_EQ(!g.marks.empty(), c.marks) << c.name;
        if (!g.empty) {
            EXPECT_FALSE(g.zeroLine) << c.name;
            for (const QPoint &p : g.curve)
                EXPECT_EQ(p.y(), c.firstY) << c.name;
        }
    }
}

TEST(PlotGeometryTest, AbsentFirstRows_StartAtTheHeightOfZero)
{
    PlotChannel channel = Channel({0, 0, 5, 10, 10});
    channel.present[0] = channel.present[1] = false;
    const PlotGeometry g = ComputePlotGeometry(channel, {}, 200, 100, 96);
    ASSERT_FALSE(g.empty);
    EXPECT_EQ(g.bottomLabel, "5.00");
    // 0 lies below the present values' range: held at the bottom edge.
    EXPECT_EQ(g.curve.front().y(), 100);
}

} // namespace
