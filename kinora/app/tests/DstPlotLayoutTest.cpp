// The DST plots' layout as tables: the value and sample axes on screen, the copied picture and
// the printed page, with texts 6 pixels a character and 12 high.
#include "kinora/app/DstPlotLayout.h"
#include "kinora/app/tests/PlotLayoutTexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kinora;
using common::AxisText;
using kinora_test::FixedExtent;
using kinora_test::Texts;

namespace {

// Gathers the top edge of each label's rectangle in the order the layout returned them, so that
// each case can state its drawn labels as a list of y values.
std::vector<int> Tops(const std::vector<AxisText> &texts)
{
    std::vector<int> tops;
    for (const AxisText &t : texts)
        tops.push_back(t.rect.top());
    return tops;
}

} // namespace

// The axis runs from 4 down to 0 in quarters. On the tall plot the quarter at y 150 gets its
// 12-high label centred at 144, while the labels at the plot's two ends are held inside it: 200 -
// 12 = 188 at the bottom and 0 at the top.
TEST(DstPlotLayout, ValueAxis_LabelsFromTheBottomUp_OverlapAndPaneLimits)
{
    const struct
    {
        const char *name;
        int top, bottom, paneHeight;
        std::vector<int> tops; // of the drawn labels, from the bottom up
    } cases[] = {
        {"tall plot: all five", 0, 200, 200, {188, 144, 94, 44, 0}},
        {"short plot: every other", 0, 40, 200, {28, 14, 0}},
        {"tiny plot: the lowest only", 0, 12, 200, {0}},
        {"scrolled up: the top ones outside", -100, 100, 100, {88, 44}},
        {"below the pane: the low ones outside", 50, 250, 200, {144, 94, 50}},
    };
    // In the last case the quarters fall at 250, 200, 150, 100 and 50. The two lowest labels would
    // reach past the pane's 200 rows and are dropped, and the top one stays at 50.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const common::AxisMarks marks =
            DstValueAxisMarks(4.0, 0.0, true, c.top, c.bottom, c.paneHeight, 60, FixedExtent);
        EXPECT_EQ(Tops(marks.texts), c.tops);
        // Every quarter gets its tick at the right edge, drawn or not.
        ASSERT_EQ(marks.lines.size(), 5u);
        // The tick at the bottom quarter starts a pixel inside the 60-wide axis, at x 59, and runs
        // 3 pixels to the left.
        EXPECT_EQ(marks.lines[0], QLine(59, c.bottom, 56, c.bottom));
        EXPECT_EQ(marks.lines[4], QLine(59, c.top, 56, c.top));
    }
}

TEST(DstPlotLayout, ValueAxis_TextsByTheSectionsKindAndWidthHeldInTheAxis)
{
    // Each label is centred on its quarter, so 1000 at y 200 gives a top of 194.
    const common::AxisMarks real =
        DstValueAxisMarks(2000.0, 0.0, true, 0, 400, 400, 30, FixedExtent);
    EXPECT_EQ(Texts(real.texts),
              (std::vector<std::string>{"0", "500.000", "1000.000", "1.5e+03", "2e+03"}));
    // "1000.000" is 48 pixels wide: held at the axis's width less 4.
    EXPECT_EQ(real.texts[2].rect, QRect(0, 194, 26, 12));
    // With the third argument false, the quarters print as whole numbers.
    const common::AxisMarks whole =
        DstValueAxisMarks(12.0, 0.0, false, 0, 400, 400, 60, FixedExtent);
    EXPECT_EQ(Texts(whole.texts), (std::vector<std::string>{"0", "3", "6", "9", "12"}));
}

// Labels number the samples from 1, so the window 0..100 reads 1..101. Over 500 pixels every tenth
// sample is labelled. The last text, "101", is 18 wide and is held at 500 - 18 = 482 rather than
// centred on x 500.
TEST(DstPlotLayout, SampleAxis_TicksLabelsHeldInsideAndOverlapsLeftOut)
{
    const struct
    {
        const char *name;
        SampleWindow window;
        int width;
        std::vector<std::string> texts;
        int ticks;
        QRect lastRect;
    } cases[] = {
        {"0..100 over 500",
         {0, 100},
         500,
         {"1", "11", "21", "31", "41", "51", "61", "71", "81", "91", "101"},
         11,
         {482, 3, 18, 12}},
        {"0..5 over 300", {0, 5}, 300, {"1", "2", "3", "4", "5", "6"}, 6, {294, 3, 6, 12}},
        {"narrow: every other", {0, 100}, 100, {"1", "21", "41", "61", "81"}, 11, {74, 3, 12, 12}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // In the narrow case, sample 80 sits at x 80, so "81" is centred at 74. The label at the
        // right edge would overlap it and is left out, but all 11 ticks stay.
        const common::AxisMarks marks = DstSampleAxisMarks(c.window, c.width, FixedExtent);
        EXPECT_EQ(Texts(marks.texts), c.texts);
        EXPECT_EQ(int(marks.lines.size()), c.ticks);
        EXPECT_EQ(marks.texts.front().rect.left(), 0);
        EXPECT_EQ(marks.texts.back().rect, c.lastRect);
        // Ticks hang 3 pixels down from the top edge, which is why every label's top is 3.
        EXPECT_EQ(marks.lines.front(), QLine(0, 0, 0, 3));
    }
}

TEST(DstPlotLayout, CopiedSection_PlotsLabelsAndSampleAxisAtTheFixedLayout)
{
    const std::vector<ValueSpan> spans{{4.0, 0.0}, {8.0, -8.0}, {1.0, 0.0}};
    // Column -1 asks for every column, and three plots match the copied picture size of 510 x 660.
    const CopiedSectionLayout all = LayoutCopiedSection(3, -1, {0, 99}, true, spans, FixedExtent);
    EXPECT_EQ(all.frame.size, QSize(510, 660));
    ASSERT_EQ(all.plots.size(), 3u);
    EXPECT_EQ(all.plots[2].column, 2);
    EXPECT_EQ(all.plots[2].curves, (CurveFrame{105, 400, 415, 615}));
    // 100 samples over 400 pixels: interpolated, but too dense for circles.
    EXPECT_EQ(all.plots[0].style, (CurveStyle{true, false, 2}));
    EXPECT_EQ(Texts(all.plots[1].valueLabels),
              (std::vector<std::string>{"-8.00", "-4.00", "0.00", "4.00", "8.00"}));
    EXPECT_EQ(all.plots[1].valueLabels.front().rect, QRect(5, 398, 90, 12));
    EXPECT_EQ(all.plots[1].valueLabels.back().rect, QRect(5, 210, 90, 12));
    ASSERT_FALSE(all.sampleLabels.empty());
    // The copied picture counts sample labels from 1 and centres them on the curve area's left
    // edge at 105 (105 - 3 = 102). The last label, "100", is 18 wide and ends at 505.
    EXPECT_EQ(all.sampleLabels.front(), (AxisText{QRect(102, 625, 6, 12), "1"}));
    EXPECT_EQ(all.sampleLabels.back(), (AxisText{QRect(487, 625, 18, 12), "100"}));
    EXPECT_EQ(all.sampleTitle, QRect(0, 0, 505, 660));

    // One column over the window 10..20 gives eleven samples, with no interpolation asked, so the
    // samples get circles. The plot keeps column number 2.
    const CopiedSectionLayout one =
        LayoutCopiedSection(1, 2, {10, 20}, false, {spans[2]}, FixedExtent);
    EXPECT_EQ(one.frame.size, QSize(510, 250));
    ASSERT_EQ(one.plots.size(), 1u);
    EXPECT_EQ(one.plots[0].column, 2);
    EXPECT_EQ(one.plots[0].style, (CurveStyle{false, true, 2}));

    // A window whose first sample lies past its last gives no plots and no sample labels.
    const CopiedSectionLayout none =
        LayoutCopiedSection(1, -1, {5, 4}, true, {spans[0]}, FixedExtent);
    EXPECT_TRUE(none.plots.empty());
    EXPECT_TRUE(none.sampleLabels.empty());
}

TEST(DstPlotLayout, PrintedPage_GeometryAndStyleForThePlotViewAndTheTree)
{
    SectionPageSetup setup;
    setup.lpx = setup.lpy = 100;
    setup.width = 800;
    setup.height = 1000;
    // At 100 pixels an inch, the page is 8 by 10 inches.
    setup.firstColumn = 4;
    setup.window = {0, 50};
    setup.interpolate = true;
    const std::vector<ValueSpan> spans{{1.0, -1.0}, {2.0, 0.0}};
    for (const bool fromPlotView : {true, false}) {
        SCOPED_TRACE(fromPlotView ? "plot view" : "tree");
        setup.fromPlotView = fromPlotView;
        const PrintedSectionPage page = LayoutSectionPage(setup, spans, FixedExtent);
        EXPECT_EQ(page.title, QRect(100, 50, 600, 50));
        // 600 pixels over 50 samples: 12 a sample, more than 2 and than a tenth of an inch.
        EXPECT_EQ(page.style, (CurveStyle{fromPlotView, true, 3}));
        ASSERT_EQ(page.plots.size(), 2u);
        const PrintedSectionPlot &second = page.plots[1];
        // Columns count on from firstColumn, so 4 + 1 = 5, and the name further down reads "Col
        // 6", counting from one.
        EXPECT_EQ(second.column, 5);
        // (1000 - 200 - 150) / 2 = 325 high, 75 apart, from an inch down, 1.5 inches in.
        EXPECT_EQ(second.frame, QRect(QPoint(150, 500), QPoint(749, 824)));
        EXPECT_EQ(second.curves, (CurveFrame{150, 600, 500, 825}));
        EXPECT_EQ(second.sampleTitle, QRect(150, 825, 600, 75));
        // On paper the sample labels count from 0, unlike the copied picture's. "0" is centred on
        // the curve area's left edge at 150.
        EXPECT_EQ(second.sampleLabels.front(), (AxisText{QRect(147, 845, 6, 12), "0"}));
        EXPECT_EQ(second.sampleLabels.back(), (AxisText{QRect(744, 845, 12, 12), "50"}));
        EXPECT_EQ(Texts(second.valueLabels),
                  (std::vector<std::string>{"0.00", "0.50", "1.00", "1.50", "2.00"}));
        EXPECT_EQ(second.valueLabels.front().rect, QRect(106, 819, 24, 12));
        // Nine vertical lines between the eleven sample labels, three across.
        ASSERT_EQ(second.grid.size(), 12u);
        EXPECT_EQ(second.grid.back(), QLine(150, 581, 750, 581));
        EXPECT_EQ(second.name, (AxisText{QRect(770, 500, 32, 325), "Col 6"}));
    }
    // A window of a single sample leaves the page with no plots.
    setup.window = {3, 3};
    EXPECT_TRUE(LayoutSectionPage(setup, spans, FixedExtent).plots.empty());
}
