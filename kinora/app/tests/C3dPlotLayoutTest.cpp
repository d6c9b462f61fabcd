// The C3D plots' layout on the copied bitmap and the printed page as tables, with texts 6
// pixels a character and 12 high.
#include "kinora/app/C3dPlotLayout.h"
#include "kinora/app/tests/PlotLayoutTexts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kinora;
using common::AxisText;
using kinora_test::FixedExtent;
using kinora_test::Texts;

namespace {

C3dPlotsShown Channel(int first, int last)
{
    C3dPlotsShown shown;
    shown.channel = true;
    shown.first = first;
    shown.last = last;
    shown.F = 1 + first / 10.0;
    shown.L = 1 + last / 10.0;
    shown.firstFrame = 1;
    shown.lastFrame = 100;
    shown.ranges = {{-1.0, 1.0}};
    return shown;
}

C3dPlotsShown Point(int first, int last)
{
    C3dPlotsShown shown;
    shown.channel = false;
    shown.first = first;
    shown.last = last;
    shown.F = first + 1;
    shown.L = last + 1;
    shown.firstFrame = 1;
    shown.lastFrame = 100;
    shown.ranges = {{0, 100}, {0, 100}, {0, 100}, {-0.5, 2.0}, {-1, 7}};
    return shown;
}

} // namespace

TEST(C3dPlotLayout, CopiedBitmap_ChannelAndPoint)
{
    const CopiedC3dLayout channel = LayoutCopiedC3d(Channel(0, 999), FixedExtent, 14);
    EXPECT_EQ(channel.frame.size, QSize(510, 250));
    ASSERT_EQ(channel.plots.size(), 1u);
    EXPECT_EQ(channel.plots[0].box, (PlotBox{105, 400, 5, 205, 250}));
    // Five lines across and eleven down.
    EXPECT_EQ(channel.plots[0].grid.size(), 16u);
    EXPECT_EQ(channel.plots[0].grid[4], QLine(105, 5, 505, 5));
    EXPECT_EQ(channel.plots[0].grid.back(), QLine(505, 5, 505, 205));
    // From the bottom up, the lowest on the plot's bottom, the highest on its top.
    EXPECT_EQ(Texts(channel.plots[0].valueLabels),
              (std::vector<std::string>{"-1.00", "-0.50", "0.00", "0.50", "1.00"}));
    EXPECT_EQ(channel.plots[0].valueLabels.front().rect, QRect(QPoint(5, 193), QPoint(95, 205)));
    EXPECT_EQ(channel.plots[0].valueLabels.back().rect, QRect(QPoint(5, 5), QPoint(95, 17)));
    // 1000 samples over 400 pixels: no circles.
    EXPECT_FALSE(channel.circles.on);
    EXPECT_NEAR(channel.pixelsPerSample, 400.0 / 999, 1e-12);
    ASSERT_FALSE(channel.frameLabels.empty());
    EXPECT_EQ(channel.frameLabels.front().text, "1");
    EXPECT_EQ(channel.frameLabels.front().rect.top(), 215);
    // Held at the file's last frame.
    EXPECT_EQ(channel.frameLabels.back().text, "100");
    EXPECT_EQ(channel.frameTitle, QRect(0, 238, 505, 12));

    const CopiedC3dLayout point = LayoutCopiedC3d(Point(0, 20), FixedExtent, 14);
    EXPECT_EQ(point.frame.size, QSize(510, 1070));
    ASSERT_EQ(point.plots.size(), 5u);
    EXPECT_TRUE(point.circles.on); // 21 frames over 400 pixels
    EXPECT_EQ(point.plots[4].box, (PlotBox{105, 400, 825, 1025, 1070}));
    EXPECT_EQ(point.plots[4].caption, QPoint(10, 932));
    // The mask's rows 1 .. 7 from x 0; the residual's bottom label -1.
    EXPECT_EQ(Texts(point.plots[4].valueLabels),
              (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(point.plots[4].valueLabels.front().rect.left(), 0);
    EXPECT_EQ(point.plots[3].valueLabels.front().text, "-1.00");
    EXPECT_EQ(point.plots[3].valueLabels.front().rect.left(), 5);
    EXPECT_EQ(point.frameLabels.size(), 11u);
}

TEST(C3dPlotLayout, PrintedPage_ChannelPointAndTree)
{
    C3dPageSetup setup;
    setup.X = setup.Y = 100;
    setup.W = 850;
    setup.V = 1100;
    setup.firstPlot = 0;
    setup.count = 1;
    const PrintedC3dPage channel = LayoutPrintedC3d(setup, Channel(0, 99), FixedExtent);
    EXPECT_EQ(channel.title, QRect(QPoint(100, 50), QPoint(750, 100)));
    ASSERT_EQ(channel.plots.size(), 1u);
    const PrintedC3dPlot &plot = channel.plots[0];
    // 650 wide from 1.5 inches, (1100 - 200 - 75) high from an inch down.
    EXPECT_EQ(plot.box, (PlotBox{150, 650, 100, 925, 1100}));
    EXPECT_EQ(plot.frame, QRect(QPoint(150, 100), QPoint(799, 924)));
    EXPECT_EQ(Texts(plot.captions), (std::vector<std::string>{"Frame"}));
    EXPECT_EQ(plot.captions[0].rect, QRect(QPoint(150, 925), QPoint(800, 1000)));
    EXPECT_EQ(Texts(plot.frameLabels).front(), "1");
    EXPECT_EQ(plot.frameLabels.front().rect, QRect(QPoint(147, 945), QPoint(153, 957)));
    EXPECT_EQ(Texts(plot.valueLabels),
              (std::vector<std::string>{"-1.00", "-0.50", "0.00", "0.50", "1.00"}));
    EXPECT_EQ(plot.valueLabels.front().rect, QRect(QPoint(100, 919), QPoint(130, 931)));
    // Ten frames: eight lines at the inner frame labels, three across.
    EXPECT_EQ(plot.grid.size(), 11u);
    EXPECT_EQ(plot.grid.back(), QLine(150, 306, 800, 306));

    // A point's last page: the mask alone, with its caption above and "Sample" below.
    setup.firstPlot = 4;
    setup.count = 4;
    const PrintedC3dPage last = LayoutPrintedC3d(setup, Point(10, 30), FixedExtent);
    ASSERT_EQ(last.plots.size(), 1u);
    EXPECT_EQ(last.plots[0].plot, PLOT_MASK);
    EXPECT_EQ(Texts(last.plots[0].captions), (std::vector<std::string>{"Camera Mask", "Sample"}));
    EXPECT_EQ(Texts(last.plots[0].frameLabels).front(), "11");
    // 650 pixels over 20 frames: circles at 0.03 inch.
    EXPECT_EQ(last.circles, (CircleRule{true, 3}));
    // No grid lines across the mask's rows.
    EXPECT_EQ(last.plots[0].grid.size(), 9u);

    // The tree's printout numbers the frames from the first index + 1.
    setup.tree = true;
    const PrintedC3dPage tree = LayoutPrintedC3d(setup, Point(10, 30), FixedExtent);
    EXPECT_EQ(Texts(tree.plots[0].frameLabels).front(), "11");
    EXPECT_EQ(Texts(tree.plots[0].frameLabels).back(), "31");

    setup.firstPlot = 5;
    EXPECT_TRUE(LayoutPrintedC3d(setup, Point(10, 30), FixedExtent).plots.empty());
}

// "Sample" under a printed point plot stays clear of the plot that follows it on the page: the
// next plot's frame starts 0.75 inch below, so the caption ends above it; under the page's last
// plot it is centred 0.75 inch below, with nothing under it.
TEST(C3dPlotLayout, PrintedPage_SampleCaptionClearsTheNextPlot)
{
    C3dPageSetup setup;
    setup.X = setup.Y = 100;
    setup.W = 850;
    setup.V = 1100;
    setup.firstPlot = 0;
    setup.count = 3;
    const PrintedC3dPage page = LayoutPrintedC3d(setup, Point(10, 30), FixedExtent);
    ASSERT_EQ(page.plots.size(), 3u);
    for (std::size_t n = 0; n < page.plots.size(); ++n) {
        const PrintedC3dPlot &plot = page.plots[n];
        ASSERT_EQ(Texts(plot.captions).back(), "Sample");
        const QRect sample = plot.captions.back().rect;
        const int textTop = sample.center().y() - 6, textBottom = sample.center().y() + 6;
        EXPECT_GT(textTop, plot.frameLabels.front().rect.bottom()) << n;
        if (n + 1 < page.plots.size()) {
            EXPECT_LT(textBottom, page.plots[n + 1].box.top) << n;
            EXPECT_EQ(sample,
                      QRect(QPoint(150, plot.box.bottom + 25), QPoint(800, plot.box.bottom + 75)))
                << n;
        } else {
            EXPECT_EQ(sample,
                      QRect(QPoint(150, plot.box.bottom + 50), QPoint(800, plot.box.bottom + 100)));
        }
    }
}
