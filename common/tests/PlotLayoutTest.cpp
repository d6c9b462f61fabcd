// The copied plots' fixed layout for a few plot counts.
#include "common/PlotLayout.h"

#include <gtest/gtest.h>

using common::CopiedPlotsLayout;
using common::LayoutCopiedPlots;

// The width is always 510: a 100 label strip, a 5 gap, a 400 plot and a 5 right margin. Each plot
// after the first adds 205 (200 plot plus 5 gap) to the height of 250. Three plots give 250 + 2 ×
// 205 = 660. The axis band takes the last 40, so axisTop is 620, and the last plot's top is 5 + 2
// × 205 = 415.
TEST(PlotLayout, CopiedPlots_SizeBandsAndPlotsForOneThreeAndFivePlots)
{
    const struct
    {
        int plots;
        QSize size;
        int axisTop;
        QRect lastPlot;
    } cases[] = {
        {1, {510, 250}, 210, {105, 5, 400, 200}},
        {3, {510, 660}, 620, {105, 415, 400, 200}},
        {5, {510, 1070}, 1030, {105, 825, 400, 200}},
        {0, {510, 250}, 210, {105, 5, 400, 200}}, // none is laid out as one
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.plots);
        const CopiedPlotsLayout layout = LayoutCopiedPlots(c.plots);
        EXPECT_EQ(layout.size, c.size);
        EXPECT_EQ(layout.axisTop, c.axisTop);
        EXPECT_EQ(layout.whole, QRect(QPoint(0, 0), c.size));
        // The label strip spans the full height, including the axis band.
        EXPECT_EQ(layout.labelStrip, QRect(0, 0, 100, c.size.height()));
        EXPECT_EQ(layout.axisBand, QRect(0, c.axisTop, 510, 40));
        EXPECT_EQ(layout.topMargin, QRect(0, 0, 510, 5));
        // The side margins stop at the axis band rather than running the full height.
        EXPECT_EQ(layout.leftMargin, QRect(0, 0, 5, c.axisTop));
        EXPECT_EQ(layout.rightMargin, QRect(505, 0, 5, c.axisTop));
        ASSERT_FALSE(layout.plots.empty());
        EXPECT_EQ(layout.plots.back(), c.lastPlot);
        // The gap follows the last plot directly: for one plot, 5 + 200 = 205, running to 209,
        // with the axis band at 210.
        EXPECT_EQ(layout.gaps.back(), QRect(0, c.lastPlot.bottom() + 1, 510, 5));
        // The last gap ends where the axis band starts.
        EXPECT_EQ(layout.gaps.back().bottom() + 1, c.axisTop);
    }
}

// A start of 100 moves each gap's left edge to x 100 and narrows it to 410, so it still ends at
// 510. Plots keep their own place.
TEST(PlotLayout, CopiedPlots_GapsStartWhereTheCallerSays)
{
    const CopiedPlotsLayout layout = LayoutCopiedPlots(2, 100);
    ASSERT_EQ(layout.gaps.size(), 2u);
    EXPECT_EQ(layout.gaps[0], QRect(100, 205, 410, 5));
    EXPECT_EQ(layout.gaps[1], QRect(100, 410, 410, 5));
    // The second plot's top is 5 + 200 + 5 = 210.
    EXPECT_EQ(layout.plots[1], QRect(105, 210, 400, 200));
}
