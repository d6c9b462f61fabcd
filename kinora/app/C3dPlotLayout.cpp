// The C3D plots' layout on the copied bitmap and the printed page.
#include "kinora/app/C3dPlotLayout.h"

#include "platform/ui/CDC.h"

#include <algorithm>
#include <cmath>

namespace kinora {

using common::AxisText;
using common::TextExtent;

namespace {

// Computes, without a device, where every part of the copied bitmap and the printed page goes.
// LayoutCopiedC3d stacks equal plot bands on the frame of common::LayoutCopiedPlots, each with a
// fixed grid and value labels, and adds the frame labels beneath. LayoutPrintedC3d takes the bands
// of LayoutPrintedPlots for the selected plots and fills each one through PlaceCaptions,
// PlaceFrameLabels and PlaceValueLabels, which use the page's dots per inch for their offsets and
// drop labels that would overlap the one before. Text is measured only through the TextExtent
// passed in; WidthOf wraps it by reference, so that function must outlive the returned TextWidth.
TextWidth WidthOf(const TextExtent &extent)
{
    return [&extent](const std::string &text) { return extent(text).width(); };
}

// There is one print caption per point plot, in plot order.
const char *const kPrintCaptions[kPointPlots] = {"X Cord", "Y Cord", "Z Cord", "Residual",
                                                 "Camera Mask"};

} // namespace

AxisText TextOf(const PlacedLabel &label)
{
    // Both corners are inclusive QRect corners.
    return {QRect(QPoint(label.left, label.top), QPoint(label.right, label.bottom)), label.text};
}

CopiedC3dLayout LayoutCopiedC3d(const C3dPlotsShown &shown, const TextExtent &extent,
                                int captionHeight)
{
    using L = common::CopiedPlotsLayout;
    CopiedC3dLayout layout;
    // The plot count comes from the number of ranges.
    const int plots = int(shown.ranges.size());
    layout.frame = common::LayoutCopiedPlots(plots);
    const QSize size = layout.frame.size;
    const int count = shown.last - shown.first + 1;
    layout.pixelsPerSample = PixelsPerSample(shown.first, shown.last, L::kPlotWidth);
    // Circles are drawn when each sample gets more than 10 pixels of the plot width; with 40
    // samples, the width must be above 400.
    layout.circles = {count * 10.0 < L::kPlotWidth, 2};
    const int cy = extent("0").height();
    const int left = L::kLabelWidth + L::kMargin;
    for (int k = 0; k < plots; ++k) {
        CopiedC3dPlot plot;
        // Bands are stacked with a margin above each one: plot 1 starts at margin + plotHeight +
        // margin.
        const int top = L::kMargin + (L::kPlotHeight + L::kMargin) * k;
        const int bottom = top + L::kPlotHeight;
        plot.box = {double(left), double(L::kPlotWidth), top, bottom, double(size.height())};
        // Five horizontal lines go at the quarters, counted up from the bottom. Integer division
        // can shift the inner ones by a pixel.
        for (int i = 0; i <= 4; ++i) {
            const int y = bottom - i * L::kPlotHeight / 4;
            plot.grid.emplace_back(left, y, left + L::kPlotWidth, y);
        }
        // Eleven vertical lines go at the tenths of the plot width.
        for (int i = 0; i <= 10; ++i) {
            const int x = left + i * L::kPlotWidth / 10;
            plot.grid.emplace_back(x, top, x, bottom);
        }
        const bool mask = !shown.channel && k == PLOT_MASK;
        for (PlacedLabel label : ValueLabels(shown.ranges[std::size_t(k)], k, !shown.channel, top,
                                             bottom, 1e9, cy, WidthOf(extent), 95)) {
            // The mask plot's labels start at x 0 and the others at 5.
            label.left = mask ? 0 : 5;
            if (label.drawn)
                plot.valueLabels.push_back(TextOf(label));
        }
        // The caption origin is half a caption height below the band's middle.
        plot.caption = QPoint(10, top + L::kPlotHeight / 2 + captionHeight / 2);
        layout.plots.push_back(plot);
    }
    // Frame labels are laid out only when samples are visible. They run from 5 pixels below the
    // axis top to the bottom of the bitmap.
    if (count > 0)
        for (const PlacedLabel &label :
             FrameLabels(shown.F, shown.L, shown.firstFrame, shown.lastFrame, left, L::kPlotWidth,
                         layout.frame.axisTop + 5, size.height(), WidthOf(extent)))
            if (label.drawn)
                layout.frameLabels.push_back({QRect(QPoint(label.left, layout.frame.axisTop + 5),
                                                    QPoint(label.right, size.height())),
                                              label.text});
    // The "Frame" title takes the bottom text line, leaving out the right margin.
    layout.frameTitle = QRect(0, size.height() - cy, size.width() - L::kMargin, cy);
    return layout;
}

namespace {

// The frame labels below a printed plot with the grid lines of the inner ones. The tree's
// printout names 1-based indexes of the visible samples, the plot view's the file's frames.
void PlaceFrameLabels(PrintedC3dPlot &plot, const PrintLayout &page, const C3dPageSetup &setup,
                      const C3dPlotsShown &shown, int cy, const TextExtent &extent)
{
    // Labels start a fifth of an inch below the plot.
    const double e = 0.2 * setup.X;
    const std::vector<FrameTick> ticks =
        setup.tree ? FrameTicks(shown.first + 1.0, shown.last + 1.0, page.left, page.width)
                   : FrameTicks(shown.F, shown.L, page.left, page.width);
    // high is the larger of the two frames, so the lower bound passed to clamp never exceeds the
    // upper one.
    const int high = std::max(shown.firstFrame, shown.lastFrame);
    // Starting at -100 keeps the first label.
    int lastRight = -100;
    for (std::size_t k = 0; k < ticks.size(); ++k) {
        const double x = ticks[k].x;
        const int value =
            setup.tree ? ticks[k].frame : std::clamp(ticks[k].frame, shown.firstFrame, high);
        const std::string label = std::to_string(value);
        const int w = extent(label).width();
        const QRect rect(QPoint(Trunc(x) - w / 2, Trunc(plot.box.bottom + e)),
                         QPoint(Trunc(x) + w / 2, Trunc(plot.box.bottom + e + cy)));
        // A label is kept only when its left edge lies past the right edge of the last kept label.
        if (rect.left() > lastRight) {
            plot.frameLabels.push_back({rect, label});
            lastRight = rect.left() + w;
        }
        // Only inner ticks get grid lines, because the first and last fall on the frame.
        if (k > 0 && k + 1 < ticks.size())
            plot.grid.emplace_back(Trunc(x), plot.box.top, Trunc(x), plot.box.bottom);
    }
}

// The value labels left of a printed plot with the grid lines of the inner quarters.
void PlaceValueLabels(PrintedC3dPlot &plot, const PrintLayout &page, const C3dPageSetup &setup,
                      const C3dPlotsShown &shown, int cy, const TextExtent &extent)
{
    const int top = plot.box.top, bottom = plot.box.bottom;
    const int left = Trunc(page.left);
    const int right = Trunc(page.left + page.width);
    const double e = 0.2 * setup.X;
    const bool mask = !shown.channel && plot.plot == PLOT_MASK;
    // Starting below the bottom keeps the first label. Each later label must end above the top of
    // the last kept one.
    int lastTop = bottom + 500;
    for (const PlacedLabel &label :
         ValueLabels(shown.ranges[std::size_t(plot.plot)], plot.plot, !shown.channel, top, bottom,
                     1e9, cy, WidthOf(extent), 0)) {
        const int w = extent(label.text).width();
        const int y = Trunc(label.y);
        // The label is right-aligned to end a fifth of an inch left of the plot.
        const QRect rect(QPoint(Trunc(left - e) - w, y - cy / 2),
                         QPoint(Trunc(left - e), y + cy / 2));
        if (rect.bottom() + 1 <= lastTop) {
            plot.valueLabels.push_back({rect, label.text});
            lastTop = rect.top();
        }
        // N is the quarter line nearest the label. With top 100, bottom 500 and y 300,
        // (200·4/400)+0.5 = 2.5 truncates to 2. The max guards against a band of zero height.
        const int N = mask ? 0 : Trunc((bottom - label.y) * 4 / std::max(1, bottom - top) + 0.5);
        // Only the inner quarters 1 to 3 get grid lines; the mask plot gets none.
        if (!mask && N >= 1 && N <= 3)
            plot.grid.emplace_back(left, y, right, y);
    }
}

// The captions of a printed plot: "Frame" below a channel's; a point's caption above and
// "Sample" below. Centred an inch below the plot's bottom, "Sample" would sit on the frame of a
// plot that follows 0.75 inch below; there it is centred half an inch below, in the gap between
// the frame labels and the next plot's caption.
void PlaceCaptions(PrintedC3dPlot &plot, const C3dPageSetup &setup, bool channel, bool followed,
                   int left, int right)
{
    using platform::DT_BOTTOM, platform::DT_CENTER, platform::DT_LEFT, platform::DT_SINGLELINE,
        platform::DT_VCENTER;
    const int Y = setup.Y, top = plot.box.top, bottom = plot.box.bottom;
    if (channel) {
        // For a channel, "Frame" is bottom-aligned within the three quarters of an inch below the
        // plot.
        plot.captions.push_back(
            {QRect(QPoint(left, bottom), QPoint(right, Trunc(bottom + Y * 3 / 4))), "Frame"});
        plot.captionFormats.push_back(DT_SINGLELINE | DT_CENTER | DT_BOTTOM);
        return;
    }
    // A point's caption is centred in the band from three quarters of an inch above the plot's top
    // to half an inch below it.
    plot.captions.push_back(
        {QRect(QPoint(left, Trunc(top - Y * 3 / 4)), QPoint(right, top + Y / 2)),
         kPrintCaptions[plot.plot]});
    plot.captionFormats.push_back(DT_SINGLELINE | DT_LEFT | DT_VCENTER);
    const QRect sample =
        followed ? QRect(QPoint(left, bottom + Y / 4), QPoint(right, bottom + Y * 3 / 4))
                 : QRect(QPoint(left, bottom + Y / 2), QPoint(right, bottom + Y));
    plot.captions.push_back({sample, "Sample"});
    plot.captionFormats.push_back(DT_SINGLELINE | DT_CENTER | DT_VCENTER);
}

} // namespace

PrintedC3dPage LayoutPrintedC3d(const C3dPageSetup &setup, const C3dPlotsShown &shown,
                                const TextExtent &extent)
{
    PrintedC3dPage page;
    // The title is inset an inch from each side, between half an inch and an inch from the top.
    page.title = QRect(QPoint(setup.X, setup.Y / 2), QPoint(setup.W - setup.X, setup.Y));
    const int plots = int(shown.ranges.size());
    // The first plot is clamped into 0..plots, and the count is limited to the plots left. With 5
    // plots, firstPlot 3 and count 4, two plots are printed; a negative count prints none.
    const int a = std::clamp(setup.firstPlot, 0, plots);
    const int g = std::min(plots - a, std::max(setup.count, 0));
    // A page past the plots gets only its title.
    if (g <= 0)
        return page;
    const PrintLayout layout = LayoutPrintedPlots(setup.W, setup.V, setup.X, setup.Y, g);
    const int C = shown.last - shown.first + 1;
    // Samples span C-1 gaps, so the last one lands on the right edge. A width of 1000 with 101
    // samples gives 10; a single sample gives 1.
    page.pixelsPerSample = C > 1 ? layout.width / (C - 1) : 1.0;
    // The circle radius is 0.03 inch.
    page.circles = {PrintedSampleCircles(page.pixelsPerSample, setup.X), 0.03 * setup.Y};
    const int left = Trunc(layout.left);
    const int right = Trunc(layout.left + layout.width);
    const int cy = extent("0").height();
    for (int n = 0; n < g; ++n) {
        PrintedC3dPlot plot;
        plot.plot = a + n;
        const double topF = layout.tops[std::size_t(n)];
        plot.box = {layout.left, layout.width, Trunc(topF), Trunc(topF + layout.height),
                    double(setup.V)};
        // The frame ends at the last sample's x (left + 100·10 in the example above), not at the
        // layout's full width.
        const int frameRight = C > 0 ? Trunc(layout.left + (C - 1) * page.pixelsPerSample) : right;
        // One is taken off the right and bottom because QRect corners are inclusive and
        // Rectangle's right and bottom edges are excluded.
        plot.frame = QRect(QPoint(left, plot.box.top), QPoint(frameRight - 1, plot.box.bottom - 1));
        // followed is true when another plot comes below this one on the page, which moves
        // "Sample" up.
        PlaceCaptions(plot, setup, shown.channel, n + 1 < g, left, right);
        if (C > 0)
            PlaceFrameLabels(plot, layout, setup, shown, cy, extent);
        PlaceValueLabels(plot, layout, setup, shown, cy, extent);
        page.plots.push_back(plot);
    }
    return page;
}

} // namespace kinora
