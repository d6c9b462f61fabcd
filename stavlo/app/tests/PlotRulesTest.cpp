// The plot view's arithmetic as tables.
#include "stavlo/app/PlotRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace stavlo;

TEST(PlotRules, VerticalZoom_StepsByOneAboveOneAndByTenthBelow_StopsAtTheBounds)
{
    std::vector<int> in;
    // Zoom is kept in tenths. Above 10, a zoom-in step adds 10, so 10 goes to 20, then 30, up to
    // 100, where CanZoomInVert ends the loop. From 10 and below, a zoom-out step takes 1, down to
    // 1, while from 30 and from 20 it takes 10.
    for (int t = 10; CanZoomInVert(t); t = ZoomInVertTenths(t))
        in.push_back(ZoomInVertTenths(t));
    EXPECT_EQ(in, (std::vector<int>{20, 30, 40, 50, 60, 70, 80, 90, 100}));
    std::vector<int> out;
    for (int t = 10; CanZoomOutVert(t); t = ZoomOutVertTenths(t))
        out.push_back(ZoomOutVertTenths(t));
    EXPECT_EQ(out, (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(ZoomOutVertTenths(1), 1);
    EXPECT_EQ(ZoomOutVertTenths(30), 20);
    EXPECT_EQ(ZoomOutVertTenths(20), 10);
    // ZoomTenths turns a factor into tenths and never returns less than 1, so 0.1 and 0 both give
    // 1.
    EXPECT_EQ(ZoomTenths(0.1f), 1);
    EXPECT_EQ(ZoomTenths(0.0f), 1);
}

TEST(PlotRules, HorizontalZoom_Table)
{
    struct Case
    {
        const char *name;
        bool in;
        int first, last, samples, minVisible;
        bool changed;
        int wantFirst, wantLast;
    };
    // Zooming in keeps the middle half, with halves rounded down: 0..100 gives 25..75, and 25..75
    // gives 37..63. With minVisible 30, and for spans of 2 or 1, the window is left as it was and
    // false is returned. Zooming out widens the window step by step, 25..75, 12..87, 6..93, 3..96,
    // then clamps to 0..100 and returns false once the whole section is shown.
    const Case cases[] = {
        {"in whole", true, 0, 100, 101, 1, true, 25, 75},
        {"in again", true, 25, 75, 101, 1, true, 37, 63},
        {"in below minimum", true, 25, 75, 101, 30, false, 25, 75},
        {"in span 2", true, 0, 2, 3, 1, false, 0, 2},
        {"in span 1", true, 0, 1, 2, 1, false, 0, 1},
        {"out 25..75", false, 25, 75, 101, 1, true, 12, 87},
        {"out 12..87", false, 12, 87, 101, 1, true, 6, 93},
        {"out 6..93", false, 6, 93, 101, 1, true, 3, 96},
        {"out 3..96", false, 3, 96, 101, 1, true, 0, 100},
        {"out whole", false, 0, 100, 101, 1, false, 0, 100},
    };
    for (const Case &c : cases) {
        int first = c.first;
        int last = c.last;
        const bool changed =
            c.in ? ZoomInHorz(first, last, c.minVisible) : ZoomOutHorz(first, last, c.samples);
        EXPECT_EQ(changed, c.changed) << c.name;
        EXPECT_EQ(first, c.wantFirst) << c.name;
        EXPECT_EQ(last, c.wantLast) << c.name;
    }
}

TEST(PlotRules, Columns_Table)
{
    struct Case
    {
        int column, columns, valid, next, previous, plots;
    };
    // Column -1 means every column is plotted, and ValidColumn maps any column outside
    // 0..columns-1 to -1. Next and Previous pass through -1 at the ends: after the last column
    // comes -1, and from -1 Next gives 0 and Previous gives the last column. ShownPlots is 1 for a
    // chosen column and all of the columns for -1.
    const Case cases[] = {
        {-1, 3, -1, 0, 2, 3},
        {0, 3, 0, 1, -1, 1},
        {2, 3, 2, -1, 1, 1},
        // A column remembered from a wider section shows them all, one column included.
        {2, 2, -1, 0, 1, 2},
        {2, 1, -1, 0, 0, 1},
        {0, 1, 0, -1, -1, 1},
        {5, 3, -1, 0, 2, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.column) + " of " + std::to_string(c.columns));
        const int valid = ValidColumn(c.column, c.columns);
        EXPECT_EQ(valid, c.valid);
        EXPECT_EQ(NextColumn(c.column, c.columns), c.next);
        EXPECT_EQ(PreviousColumn(c.column, c.columns), c.previous);
        EXPECT_EQ(ShownPlots(valid, c.columns), c.plots);
    }
}

TEST(PlotRules, ValidateWindow_KeepsFirstBelowLast_RefusesFewerThanTwoSamples)
{
    struct Case
    {
        int first, last, samples;
        bool plotted;
        int wantFirst, wantLast;
    };
    // A negative first becomes 0. A window starting beyond the samples, or one whose ends meet,
    // becomes 0..samples-1: 5..5 of 10 gives 0..9. A last past the end or below first becomes
    // samples-1, and if first then reaches last, first becomes 0: 5..9 of 6 gives 0..5. Fewer than
    // two samples return false with 0..0.
    const Case cases[] = {
        {10, 30, 51, true, 10, 30}, {-3, 30, 51, true, 0, 30}, {60, 70, 51, true, 0, 50},
        {10, 5, 51, true, 10, 50},  {5, 9, 6, true, 0, 5},     {4, 9, 6, true, 4, 5},
        {5, 5, 10, true, 0, 9},     {0, 9, 1, false, 0, 0},    {0, 0, 0, false, 0, 0},
    };
    for (const Case &c : cases) {
        int first = c.first;
        int last = c.last;
        EXPECT_EQ(ValidateWindow(first, last, c.samples), c.plotted) << c.first << ".." << c.last;
        EXPECT_EQ(first, c.wantFirst) << c.first << ".." << c.last;
        EXPECT_EQ(last, c.wantLast) << c.first << ".." << c.last;
        if (c.plotted) {
            EXPECT_LT(first, last);
        }
    }
}

TEST(PlotRules, VerticalScale_Table)
{
    struct Case
    {
        const char *name;
        float min, max;
        int samples;
        bool user;
        float userMin, userMax, zoom;
        double top, bottom;
    };
    // Zoom divides the span about its middle: -10..30 has a middle of 10 and a half-span of 20, so
    // zoom 2 gives 0..20 and zoom 0.5 gives -30..50. A user range is used without zoom. A single
    // sample spans from 0 to its value. A flat column gets 1 on either side of its value, even at
    // zoom 3, and a one-value user range does the same.
    const Case cases[] = {
        {"range", -10, 30, 51, false, 0, 0, 1, 30, -10},
        {"zoom 2", -10, 30, 51, false, 0, 0, 2, 20, 0},
        {"zoom 0.5", -10, 30, 51, false, 0, 0, 0.5f, 50, -30},
        {"user range ignores zoom", -10, 30, 51, true, 0, 100, 4, 100, 0},
        {"one positive sample", 5, 5, 1, false, 0, 0, 1, 5, 0},
        {"one negative sample", -4, -4, 1, false, 0, 0, 1, 0, -4},
        {"flat zero column", 0, 0, 51, false, 0, 0, 1, 1, -1},
        {"flat column", 7, 7, 51, false, 0, 0, 3, 8, 6},
        {"user range of one value", 0, 1, 51, true, 2, 2, 1, 3, 1},
    };
    for (const Case &c : cases) {
        const ValueScale s =
            VerticalScale(c.min, c.max, c.samples, c.user, c.userMin, c.userMax, c.zoom);
        EXPECT_NEAR(s.top, c.top, 1e-5) << c.name;
        EXPECT_NEAR(s.bottom, c.bottom, 1e-5) << c.name;
        EXPECT_GT(s.top, s.bottom) << c.name;
    }
    // A flat section's values land inside the plot, in the middle.
    const ValueScale flat = VerticalScale(0, 0, 51, false, 0, 0, 1);
    // The flat zero column scales to -1..1, so with a plot running from y 100 down to y 300 a
    // value of 0 falls at 200. Values beyond the scale are held at the plot's top or bottom, and
    // NaN lands at the bottom.
    EXPECT_EQ(ValueToY(0, flat, 100, 300), 200);
    EXPECT_EQ(ValueToY(1e30, flat, 100, 300), 100);
    EXPECT_EQ(ValueToY(-1e30, flat, 100, 300), 300);
    EXPECT_EQ(ValueToY(std::nan(""), flat, 100, 300), 300);
}

TEST(PlotRules, SampleMapping_Table)
{
    struct Case
    {
        int x, first, last, width, sample;
    };
    // SampleAtX maps x over the width onto first..last, rounding down: x 150 of 300 in 10..30
    // gives 10 + 150 * 20 / 300 = 20, x 299 gives 29, and only x 300 reaches 30. A zero width or a
    // one-sample window gives first.
    const Case cases[] = {
        {150, 10, 30, 300, 20}, {0, 10, 30, 300, 10}, {299, 10, 30, 300, 29},
        {300, 10, 30, 300, 30}, {299, 0, 1, 300, 0},  {300, 0, 1, 300, 1},
        {10, 5, 5, 300, 5},     {10, 0, 9, 0, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SampleAtX(c.x, c.first, c.last, c.width), c.sample)
            << c.x << " in " << c.first << ".." << c.last;
    // SampleToX goes the other way from a left edge: sample 30 of 10..30 with left 105 and width
    // 400 gives 105 + 400 = 505. A one-sample window maps to the left edge.
    EXPECT_EQ(SampleToX(20, 10, 30, 0, 300), 150);
    EXPECT_EQ(SampleToX(30, 10, 30, 105, 400), 505);
    EXPECT_EQ(SampleToX(7, 7, 7, 105, 400), 105);
    // Over 300 pixels, circles are drawn for windows up to 0..148 and not from 0..149 on.
    EXPECT_TRUE(DrawsCircles(0, 39, 300));
    EXPECT_FALSE(DrawsCircles(0, 149, 300));
    EXPECT_FALSE(DrawsCircles(0, 199, 300));
    EXPECT_TRUE(DrawsCircles(0, 148, 300));
}

TEST(PlotRules, Layout_Table)
{
    struct Case
    {
        int paneHeight, plots, dpi;
        float inches;
        int plotHeight, needed;
        bool slider;
        int sliderMax;
    };
    // A plot is inches times dpi high, 2 * 96 = 192, and plots are stacked 3 pixels apart, so
    // three need 3 * 195 - 3 = 582. The slider covers the part beyond the pane, 582 - 300 = 282.
    // Plots that fit are stretched to fill the pane: one plot fills 300, and a pane 800 high gives
    // three plots of 264.
    const Case cases[] = {
        {300, 3, 96, 2.0f, 192, 582, true, 282}, {300, 1, 96, 2.0f, 300, 300, false, 0},
        {600, 1, 96, 8.0f, 768, 768, true, 168}, {800, 3, 96, 2.0f, 264, 798, false, 0},
        {300, 0, 96, 2.0f, 0, 0, false, 0},
    };
    for (const Case &c : cases) {
        const PlotLayout l = LayoutPlots(c.paneHeight, c.plots, c.dpi, c.inches);
        SCOPED_TRACE(std::to_string(c.paneHeight) + "/" + std::to_string(c.plots));
        EXPECT_EQ(l.plotHeight, c.plotHeight);
        EXPECT_EQ(l.neededHeight, c.needed);
        EXPECT_EQ(l.slider, c.slider);
        EXPECT_EQ(l.sliderMax, c.sliderMax);
    }
    // Plot 2's top is two steps of 192 + 3 less the scroll of 100, which gives 290.
    EXPECT_EQ(PlotTop(2, 192, 100), 2 * 195 - 100);
}

TEST(PlotRules, SampleAxis_Table)
{
    struct Case
    {
        const char *name;
        int first, last, samples;
        bool sampleAxis;
        std::vector<std::string> labels;
    };
    // Ticks run from x 0 to x 500. The sample axis numbers samples from 1, so sample 0 is "1", and
    // in 0..5 every sample gets a tick. The cycle axis shows percent of samples - 1: with 51
    // samples, 10..20 runs from 20% to 40%. A one-sample window gives a single tick at 0.
    const Case cases[] = {
        {"sample 0..100",
         0,
         100,
         101,
         true,
         {"1", "11", "21", "31", "41", "51", "61", "71", "81", "91", "101"}},
        {"sample 0..5", 0, 5, 51, true, {"1", "2", "3", "4", "5", "6"}},
        {"cycle 0..50",
         0,
         50,
         51,
         false,
         {"0", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100"}},
        {"cycle 10..20",
         10,
         20,
         51,
         false,
         {"20", "22", "24", "26", "28", "30", "32", "34", "36", "38", "40"}},
        {"one sample window", 3, 3, 10, true, {"4"}},
        {"one sample section", 0, 0, 1, false, {"0"}},
    };
    for (const Case &c : cases) {
        const std::vector<SampleTick> ticks =
            SampleTicks(c.first, c.last, c.samples, c.sampleAxis, 500);
        std::vector<std::string> labels;
        for (const SampleTick &t : ticks)
            labels.push_back(t.label);
        EXPECT_EQ(labels, c.labels) << c.name;
        ASSERT_FALSE(ticks.empty()) << c.name;
        EXPECT_EQ(ticks.front().x, 0) << c.name;
        if (ticks.size() > 1) {
            EXPECT_EQ(ticks.back().x, 500) << c.name;
        }
    }
    EXPECT_STREQ(SampleAxisTitle(true), "Sample");
    EXPECT_STREQ(SampleAxisTitle(false), "% Cycle");
}

TEST(PlotRules, LabelPlacement_Table)
{
    // Sample labels: held inside the pane, left out when they would overlap.
    EXPECT_EQ(PlaceSampleLabels({0, 50, 100}, {20, 20, 20}, 100), (std::vector<int>{0, 40, 80}));
    // Sample labels are centred on their positions and held inside 0..100, so the 20-wide label at
    // 100 moves to 80. A label that would overlap the last one kept gets -1: at width 16, the
    // labels at 10 and 20 are left out, and the one at 30 is placed at 22.
    EXPECT_EQ(PlaceSampleLabels({0, 10, 20, 30}, {16, 16, 16, 16}, 100),
              (std::vector<int>{0, -1, -1, 22}));
    // Value labels: bottom on the plot's bottom, top on its top; crowded ones left out.
    EXPECT_EQ(PlaceValueLabels(0, 200, 10, 300), (std::vector<int>{190, 145, 95, 45, 0}));
    // Five labels 10 high, placed from bottom to top. On a 200-high plot at 0 they sit at 190 and
    // 0 at the ends, and at 145, 95 and 45 centred on the quarters. A 20-high plot keeps only the
    // bottom label, and a plot scrolled to -100 loses the labels above the pane's top.
    EXPECT_EQ(PlaceValueLabels(0, 20, 10, 300), (std::vector<int>{10, -1, -1, -1, -1}));
    EXPECT_EQ(PlaceValueLabels(-100, 200, 10, 300), (std::vector<int>{90, 45, -1, -1, -1}));
    // ValueLabel i is the i-th of five values spread evenly from bottom to top, written with two
    // decimals: -10 + 1 * 40 / 4 gives 0.00.
    ValueScale s;
    s.top = 30;
    s.bottom = -10;
    EXPECT_EQ(ValueLabel(s, 0), "-10.00");
    EXPECT_EQ(ValueLabel(s, 1), "0.00");
    EXPECT_EQ(ValueLabel(s, 4), "30.00");
}

TEST(PlotRules, BitmapSizeAndPagination_Table)
{
    // A copied bitmap is 250 high for one plot and 205 higher for each further plot, so 660 for
    // three; plot tops start at 5 and step by 205, which puts plot 2 at 415.
    EXPECT_EQ(BitmapGeometry::Height(3), 660);
    EXPECT_EQ(BitmapGeometry::Height(1), 250);
    EXPECT_EQ(BitmapGeometry::PlotTop(0), 5);
    EXPECT_EQ(BitmapGeometry::PlotTop(2), 415);
    struct Case
    {
        int vertRes, dpi, columns, perPage, pages;
    };
    const Case cases[] = {
        {1100, 100, 3, 4, 1}, {1100, 100, 9, 4, 3}, {1100, 100, 1, 4, 1}, {6600, 600, 7, 4, 2},
        {300, 100, 5, 1, 5},  {100, 100, 2, 1, 2},  {1100, 100, 8, 4, 2},
    };
    for (const Case &c : cases) {
        // The plots on a page follow the page height in inches: 1100 at 100 dpi and 6600 at 600
        // dpi both give 4, and 3 inches or 1 inch still give 1. PageCount rounds up, so 9 columns
        // at 4 a page need 3 pages.
        const int perPage = PlotsPerPage(c.vertRes, c.dpi);
        EXPECT_EQ(perPage, c.perPage) << c.vertRes << "/" << c.dpi;
        EXPECT_EQ(PageCount(c.columns, perPage), c.pages) << c.vertRes << "/" << c.columns;
    }
    // Page 0 of 3 columns, at 4 a page, holds all 3 plots, each 225 high and 650 wide, starting
    // 150 across and 100 down and placed 300 apart.
    const PageGeometry page = PageLayout(850, 1100, 100, 100, 4, 0, 3);
    EXPECT_EQ(page.count, 3);
    EXPECT_EQ(page.plotHeight, 225);
    EXPECT_EQ(page.plotWidth, 650);
    EXPECT_EQ(page.left, 150);
    EXPECT_EQ(page.top, 100);
    EXPECT_EQ(page.step, 300);
    // With one plot a page, page 4 holds the fifth and last column; page 5 at 4 a page starts past
    // all 5 columns and so holds none.
    const PageGeometry tiny = PageLayout(200, 300, 100, 100, 1, 4, 5);
    EXPECT_EQ(tiny.count, 1);
    EXPECT_EQ(tiny.plotHeight, 150);
    EXPECT_EQ(tiny.plotWidth, 300);
    EXPECT_EQ(PageLayout(850, 1100, 100, 100, 4, 5, 5).count, 0);
}
