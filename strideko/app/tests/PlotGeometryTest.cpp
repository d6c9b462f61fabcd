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

TEST(PlotGeometryTest, SamplePosition_Table)
{
    // A band of 48 and a curve area of 452 columns (48 .. 499); 500 is the pen's undrawn end.
    struct Case
    {
        int n, px;
        double position;
    } cases[] = {
        {1, 48, 0},   {1, 300, 0},     {1, 500, 0}, // one sample: a flat line
        {2, 48, 0},   {2, 499, 1},     {2, 500, 1},     {2, 40, 0},
        {5, 48, 0},   {5, 499, 4},     {5, 500, 4},     {5, 161, 1.0022},     // (161-48)*4/451
        {250, 48, 0}, {250, 499, 249}, {250, 500, 249}, {250, 273, 124.2239}, // half way:
                                                                              // (273-48)*249/451
    };
    for (const Case &c : cases)
        EXPECT_NEAR(PlotSamplePosition(c.px, c.n, 48, 452), c.position, 1e-4)
            << "n=" << c.n << " px=" << c.px;
}

TEST(PlotGeometryTest, Curve_LinearChannel_IsStraightToTheLastSample)
{
    // A short channel rising by one a row: the right end of the curve is the last sample's
    // height (the top edge), never beyond it.
    for (int n : {2, 5, 250}) {
        std::vector<float> values;
        for (int i = 0; i < n; ++i)
            values.push_back(static_cast<float>(i));
        const PlotGeometry g = ComputePlotGeometry(Channel(values), {}, 500, 120, 96);
        ASSERT_FALSE(g.empty);
        EXPECT_EQ(g.curve.front().y(), 120) << n;
        EXPECT_EQ(g.curve.back().y(), 0) << n;
        EXPECT_EQ(g.curve[g.curve.size() - 2].y(), 0) << n; // the last drawn column
        for (std::size_t i = 1; i < g.curve.size(); ++i)
            EXPECT_LE(g.curve[i].y(), g.curve[i - 1].y()) << n << " at " << g.curve[i].x();
    }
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
