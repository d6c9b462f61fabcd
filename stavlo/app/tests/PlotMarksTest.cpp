// The plot axes' marks as tables: the value labels as the pane, the copied bitmap and the
// printed page place them, and the sample axis, with texts 6 pixels a character and 10 high.
#include "stavlo/app/PlotPanes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace stavlo;

namespace {

QSize FixedExtent(const std::string &text)
{
    return QSize(6 * int(text.size()), 10);
}

std::vector<QPoint> Corners(const std::vector<common::AxisText> &texts)
{
    std::vector<QPoint> corners;
    for (const common::AxisText &t : texts)
        corners.push_back(t.rect.topLeft());
    return corners;
}

} // namespace

TEST(StavloPlotMarks, ValueLabels_ScreenCopyAndPrint)
{
    ValueScale scale;
    scale.top = 4;
    scale.bottom = 0;
    const struct
    {
        const char *name;
        int plotTop, plotHeight, rightEdge, paneHeight;
        bool ticks;
        std::vector<QPoint> corners;
        int lines;
    } cases[] = {
        // The pane: right-aligned 3 pixels in from its right edge, with ticks.
        {"screen", 0, 200, 67, 300, true, {{43, 190}, {43, 145}, {43, 95}, {43, 45}, {43, 0}}, 5},
        {"screen scrolled", -100, 200, 67, 300, true, {{43, 90}, {43, 45}}, 3},
        {"screen short", 0, 20, 67, 300, true, {{43, 10}}, 5},
        // The copied bitmap: 10 pixels left of the plot, no ticks.
        {"copy",
         210,
         200,
         90,
         660,
         false,
         {{66, 400}, {66, 355}, {66, 305}, {66, 255}, {66, 210}},
         0},
        // A printed page: a tenth of an inch left of the plot, no ticks.
        {"print",
         600,
         1500,
         840,
         6600,
         false,
         {{816, 2090}, {816, 1720}, {816, 1345}, {816, 970}, {816, 600}},
         0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const common::AxisMarks marks = ValueLabelMarks(scale, c.plotTop, c.plotHeight, c.rightEdge,
                                                        c.paneHeight, c.ticks, FixedExtent);
        EXPECT_EQ(Corners(marks.texts), c.corners);
        EXPECT_EQ(int(marks.lines.size()), c.lines);
    }
    const common::AxisMarks screen = ValueLabelMarks(scale, 0, 200, 67, 300, true, FixedExtent);
    EXPECT_EQ(screen.texts.front().text, "0.00");
    EXPECT_EQ(screen.texts.back().text, "4.00");
    EXPECT_EQ(screen.lines.front(), QLine(70, 200, 67, 200));
}

TEST(StavloPlotMarks, SampleAxis_TicksAndLabelsInsideTheArea)
{
    const struct
    {
        const char *name;
        QRect area;
        int first, last, samples;
        bool sampleAxis;
        std::vector<std::string> texts;
        QLine lastTick;
        QPoint lastCorner;
    } cases[] = {
        {"screen 0..5",
         {0, 0, 301, 40},
         0,
         5,
         6,
         true,
         {"1", "2", "3", "4", "5", "6"},
         {300, 0, 300, 3},
         {295, 4}},
        {"copy 0..50 % cycle",
         {105, 210, 400, 40},
         0,
         50,
         51,
         false,
         {"0", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100"},
         {504, 210, 504, 213},
         {487, 214}},
        {"narrow: overlaps left out",
         {0, 0, 61, 40},
         0,
         100,
         101,
         true,
         {"1", "31", "61", "91"},
         {60, 0, 60, 3},
         {48, 4}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const common::AxisMarks marks =
            SampleAxisMarks(c.area, c.first, c.last, c.samples, c.sampleAxis, FixedExtent);
        std::vector<std::string> texts;
        for (const common::AxisText &t : marks.texts)
            texts.push_back(t.text);
        EXPECT_EQ(texts, c.texts);
        ASSERT_FALSE(marks.lines.empty());
        EXPECT_EQ(marks.lines.back(), c.lastTick);
        EXPECT_EQ(marks.texts.back().rect.topLeft(), c.lastCorner);
    }
}

TEST(StavloPlotMarks, PrintedPage_PlotsAxesAndColumnLabels)
{
    // 850 x 1100 at 100 dots an inch, four plots a page, the second page of six columns.
    const PrintedPage page = LayoutPrintedPage(850, 1100, 100, 100, 4, 4, 6, 0, 50, 12);
    EXPECT_EQ(page.title, QRect(100, 50, 650, 50));
    EXPECT_EQ(page.valueRight, 140);
    EXPECT_EQ(page.labelLimit, 1100);
    ASSERT_EQ(page.plots.size(), 2u);
    // (1100 - 200 - 150) / 2 = 375 high, 75 apart.
    EXPECT_EQ(page.plots[1].column, 5);
    EXPECT_EQ(page.plots[1].plot, QRect(150, 550, 650, 375));
    EXPECT_EQ(page.plots[1].sampleAxis, QRect(150, 925, 650, 50));
    EXPECT_EQ(page.plots[1].name.text, "Col 6");
    EXPECT_EQ(page.plots[1].name.rect.topLeft(), QPoint(150, 536));
    // 51 samples over 650 pixels: circles 6 across.
    EXPECT_EQ(page.circleDiameter, 6);
    // 400 samples over 650: none.
    EXPECT_EQ(LayoutPrintedPage(850, 1100, 100, 100, 0, 4, 6, 0, 400, 12).circleDiameter, 0);
    EXPECT_TRUE(LayoutPrintedPage(850, 1100, 100, 100, 6, 4, 6, 0, 50, 12).plots.empty());
}
