// The C3D plots' layout on the copied bitmap and the printed page as tables, with texts 6
// pixels a character and 12 high.
#include "kinora/app/C3dPlotLayout.h"
#include "kinora/app/tests/PlotLayoutTexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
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

// Every frame label, on the screen's axis, the copied picture and the printed page (from the
// plot view and from the tree), names the frame whose sample is drawn at its x: a point's frame
// sample, a channel's first sample of the frame (10 samples a frame). The labels run from the
// first whole frame shown to the last, one a frame up to 11 frames, else 11.
TEST(C3dPlotLayout, FrameLabels_NameTheFrameDrawnAtTheirX)
{
    constexpr int kRatio = 10, kFrames = 120;
    struct Case
    {
        bool channel;
        int firstFrame;
        int from, to; // the frames shown, counted from 0
    };
    std::vector<Case> cases;
    for (const bool channel : {false, true})
        for (const int firstFrame : {1, 705})
            for (const auto &[from, to] :
                 std::vector<std::pair<int, int>>{{0, kFrames - 1}, {50, 51}, {50, 53}, {30, 69}})
                cases.push_back({channel, firstFrame, from, to});
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.channel ? "channel" : "point") << " from frame "
                                        << c.firstFrame << ", frames " << c.from << ".." << c.to);
        C3dPlotsShown shown = c.channel ? Channel(0, 0) : Point(0, 0);
        shown.first = c.channel ? c.from * kRatio : c.from;
        shown.last = c.channel ? (c.to + 1) * kRatio - 1 : c.to;
        shown.F = c.firstFrame + (c.channel ? double(shown.first) / kRatio : shown.first);
        shown.L = c.firstFrame + (c.channel ? double(shown.last) / kRatio : shown.last);
        shown.firstFrame = c.firstFrame;
        shown.lastFrame = c.firstFrame + kFrames - 1;
        const int frames = c.to - c.from + 1;
        std::vector<int> expected;
        for (int k = 0, n = std::min(frames, 11); k < n; ++k)
            expected.push_back(c.firstFrame + c.from +
                               (n > 1 ? int(std::lround(double(k) * (frames - 1) / (n - 1))) : 0));
        // The x at which the plot over width pixels from left draws the frame's sample.
        const auto sampleX = [&](int frame, double left, double width) {
            const int sample = c.channel ? (frame - c.firstFrame) * kRatio : frame - c.firstFrame;
            return left + (sample - shown.first) * PixelsPerSample(shown.first, shown.last, width);
        };
        const auto frameOf = [](const std::string &text) { return std::stoi(text); };

        // The screen's axis, 737 pixels wide.
        std::vector<int> screen;
        for (const PlacedLabel &label :
             FrameLabels(shown.F, shown.L, shown.firstFrame, shown.lastFrame, 0, 737, 3, 15,
                         [](const std::string &t) { return 6 * int(t.size()); })) {
            screen.push_back(frameOf(label.text));
            EXPECT_NEAR(label.x, sampleX(screen.back(), 0, 737), 1.0) << label.text;
        }
        EXPECT_EQ(screen, expected);

        // A label's text is centred on its x unless held inside the picture at the plot's end.
        const auto expectOn = [&](const AxisText &label, double x, int edge) {
            const double centre = (label.rect.left() + label.rect.right()) / 2.0;
            if (label.rect.right() == edge)
                EXPECT_GE(x, label.rect.left()) << label.text;
            else
                EXPECT_NEAR(centre, x, 1.0) << label.text;
        };
        const CopiedC3dLayout copied = LayoutCopiedC3d(shown, FixedExtent, 14);
        std::vector<int> copiedFrames;
        for (const AxisText &label : copied.frameLabels) {
            copiedFrames.push_back(frameOf(label.text));
            expectOn(label, sampleX(copiedFrames.back(), 105, 400), 505);
        }
        // The copy's 400 pixels hold fewer labels when they would overlap, never others.
        EXPECT_TRUE(std::includes(expected.begin(), expected.end(), copiedFrames.begin(),
                                  copiedFrames.end()));
        EXPECT_EQ(copiedFrames.front(), expected.front());

        C3dPageSetup setup;
        setup.X = setup.Y = 100;
        setup.W = 850;
        setup.V = 1100;
        setup.count = 1;
        for (const bool tree : {false, true}) {
            if (tree && c.channel)
                continue; // a channel prints as in its plot view from either pane
            setup.tree = tree;
            const PrintedC3dPage page = LayoutPrintedC3d(setup, shown, FixedExtent);
            ASSERT_EQ(page.plots.size(), 1u);
            std::vector<int> printed;
            for (const AxisText &label : page.plots[0].frameLabels) {
                // The tree numbers the samples from 1 where the plot view names the frames.
                const int frame = frameOf(label.text) + (tree ? c.firstFrame - 1 : 0);
                printed.push_back(frame);
                expectOn(label, sampleX(frame, 150, 650), -1);
            }
            EXPECT_EQ(printed, expected) << (tree ? "tree" : "plot view");
        }
    }
}
