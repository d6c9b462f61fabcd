// The DST/GCD plots' layout.
#include "kinora/app/DstPlotLayout.h"

#include "platform/base/NumberText.h"

#include <algorithm>

namespace kinora {

using common::AxisMarks;
using common::AxisText;
using common::TextExtent;

// The labels are built from the bottom (j = 0) up, and each is checked against the one placed just
// below it.
AxisMarks DstValueAxisMarks(double vt, double vb, bool real, int top, int bottom, int paneHeight,
                            int width, const TextExtent &extent)
{
    AxisMarks marks;
    // Starts far below any pane, so the bottom label always passes the overlap test.
    int lastTop = 1 << 30;
    for (int j = 0; j <= 4; ++j) {
        // Integer steps from the bottom. For top 10 and bottom 110 the quarter lines fall at y
        // 110, 85, 60, 35 and 10.
        const int y = bottom - j * (bottom - top) / 4;
        const std::string text = ValueAxisText(vb + j * (vt - vb) / 4.0, real);
        const QSize size = extent(text);
        int labelTop = y - size.height() / 2;
        // The end labels are pinned flush with the plot's bottom and top rather than centred, so
        // neither sticks out past the plot.
        if (j == 0)
            labelTop = bottom - size.height();
        else if (j == 4)
            labelTop = top;
        // lastTop moves even for a label that is then left out for lying outside the pane, so an
        // off-pane label still blocks the one above it.
        if (labelTop + size.height() <= lastTop) {
            lastTop = labelTop;
            if (labelTop >= 0 && labelTop + size.height() <= paneHeight)
                marks.texts.push_back(
                    {QRect(0, labelTop, std::min(size.width(), width - 4), size.height()), text});
        }
        marks.lines.emplace_back(width - 1, y, width - 4, y);
    }
    return marks;
}

AxisMarks DstSampleAxisMarks(SampleWindow window, int width, const TextExtent &extent)
{
    AxisMarks marks;
    // Far left of any start, so the first label is always drawn.
    int lastEnd = -100;
    for (const SampleLabel &label : SampleLabels(window, 0.0, double(width), 1)) {
        const QSize size = extent(label.text);
        const int x = int(label.x);
        // The label is first kept right of 0 and then pulled back from the right edge. If a label
        // is wider than the axis, the right edge wins. Example: width 400, a 24-pixel label at x
        // 400 gives start 388, then 376.
        int start = std::max(x - size.width() / 2, 0);
        if (start + size.width() > width)
            start = width - size.width();
        marks.lines.emplace_back(x, 0, x, 3);
        // The tick is added for every label, but the text only when it starts past the end of the
        // last drawn one.
        if (start > lastEnd) {
            marks.texts.push_back({QRect(start, 3, size.width(), size.height()), label.text});
            lastEnd = start + size.width();
        }
    }
    return marks;
}

namespace {

// The copied picture's five value labels right-aligned 10 pixels left of the plot, held inside
// it, each left out when it would overlap the one below.
std::vector<AxisText> CopiedValueLabels(const ValueSpan &span, const QRect &plot, int textHeight)
{
    using L = common::CopiedPlotsLayout;
    std::vector<AxisText> labels;
    const int top = plot.top();
    const int bottom = top + plot.height();
    // Below any plot, so the bottom label is always kept.
    int lastTop = 1 << 30;
    for (int j = 0; j <= 4; ++j) {
        const double value = span.bottom + j * (span.top - span.bottom) / 4.0;
        int y = bottom - j * plot.height() / 4 - textHeight / 2;
        // Keeps the centred box inside the plot. Example: plot top 20, height 160, text 14 high:
        // at j = 0 the box top is 173, which is clamped to 166.
        y = std::clamp(y, top, bottom - textHeight);
        // A skipped label leaves lastTop where it was, so the next label is tested against the
        // last one kept.
        if (y + textHeight > lastTop)
            continue;
        labels.push_back({QRect(L::kMargin, y, L::kLabelWidth - 10, textHeight),
                          platform::formatv("%.2f", value)});
        lastTop = y;
    }
    return labels;
}

} // namespace

CopiedSectionLayout LayoutCopiedSection(int plots, int column, SampleWindow window,
                                        bool interpolate, const std::vector<ValueSpan> &spans,
                                        const TextExtent &extent)
{
    using L = common::CopiedPlotsLayout;
    CopiedSectionLayout layout;
    layout.frame = common::LayoutCopiedPlots(plots);
    const int right = L::kMargin + L::kLabelWidth + L::kPlotWidth;
    // The title band spans from the picture's left edge to the plot's right edge, over the frame's
    // full height.
    layout.sampleTitle = QRect(0, 0, right, layout.frame.size.height());
    // An empty window yields the frame and the title only: no plots and no labels.
    if (window.last < window.first)
        return layout;
    const int textHeight = extent("0").height();
    const int samples = window.last - window.first + 1;
    // Pixels per sample step. It is zero for a one-sample window, which turns interpolation off.
    const double dx =
        window.last > window.first ? double(L::kPlotWidth) / (window.last - window.first) : 0;
    // Stops at whichever runs out first, the plot count or the spans.
    for (int k = 0; k < plots && std::size_t(k) < spans.size(); ++k) {
        const QRect &plot = layout.frame.plots[std::size_t(k)];
        CopiedSectionPlot shown;
        // With column -1, plot k shows column k. Otherwise every plot shows the chosen column.
        shown.column = column >= 0 ? column : k;
        shown.curves = {double(plot.left()), double(plot.width()), double(plot.top()),
                        double(plot.top() + plot.height())};
        shown.style.interpolate = interpolate && dx > 1.0;
        // Circles are drawn only when each sample has more than 10 pixels of the plot width to
        // itself.
        shown.style.circles = samples * 10 < L::kPlotWidth;
        shown.valueLabels = CopiedValueLabels(spans[std::size_t(k)], plot, textHeight);
        layout.plots.push_back(shown);
    }
    int lastEnd = -100;
    for (const SampleLabel &label :
         SampleLabels(window, L::kMargin + L::kLabelWidth, L::kPlotWidth, 1)) {
        const QSize size = extent(label.text);
        int start = int(label.x) - size.width() / 2;
        // Only the right edge is enforced; unlike the pane's axis, a label may start left of 0.
        if (start + size.width() > right)
            start = right - size.width();
        if (start <= lastEnd)
            continue;
        layout.sampleLabels.push_back(
            {QRect(start, layout.frame.axisTop + 5, size.width(), size.height()), label.text});
        lastEnd = start + size.width();
    }
    return layout;
}

namespace {

// The printed sample labels under the plot, counted from 0, with grid lines between them.
void PlaceSampleLabels(PrintedSectionPlot &plot, const SectionPageSetup &setup, double top,
                       double bottom, int textHeight, const TextExtent &extent)
{
    const CurveFrame &f = plot.curves;
    // Base 0: the printed labels count samples from 0.
    const std::vector<SampleLabel> labels = SampleLabels(setup.window, f.left, f.width, 0);
    double lastEnd = -1e9;
    for (std::size_t k = 0; k < labels.size(); ++k) {
        const int tw = extent(labels[k].text).width();
        const double start = labels[k].x - tw / 2.0;
        if (start > lastEnd) {
            plot.sampleLabels.push_back(
                {QRect(int(start), int(bottom + 0.2 * setup.lpx), tw, textHeight), labels[k].text});
            lastEnd = start + tw;
        }
        // No grid line at the first and last labels, which lie on the frame's edges. Eleven labels
        // give nine vertical lines.
        if (k > 0 && k + 1 < labels.size())
            plot.grid.emplace_back(int(labels[k].x), int(top), int(labels[k].x), int(bottom));
    }
}

// The five printed value labels up the left side, with grid lines across at the inner three.
void PlaceValueLabels(PrintedSectionPlot &plot, const SectionPageSetup &setup,
                      const ValueSpan &span, double h, int textHeight, const TextExtent &extent)
{
    const CurveFrame &f = plot.curves;
    double lastTop = 1e18;
    for (int j = 0; j <= 4; ++j) {
        const double value = span.bottom + j * (span.top - span.bottom) / 4.0;
        // The quarter lines are spaced by h, the plot height, going up from the frame's bottom.
        const double y = f.bottom - j * h / 4.0;
        const std::string text = platform::formatv("%.2f", value);
        const int tw = extent(text).width();
        const double boxTop = y - textHeight / 2.0;
        if (boxTop + textHeight <= lastTop) {
            plot.valueLabels.push_back(
                {QRect(int(f.left - 0.2 * setup.lpx - tw), int(boxTop), tw, textHeight), text});
            lastTop = boxTop;
        }
        if (j >= 1 && j <= 3)
            plot.grid.emplace_back(int(f.left), int(y), int(f.left + f.width), int(y));
    }
}

} // namespace

PrintedSectionPage LayoutSectionPage(const SectionPageSetup &setup,
                                     const std::vector<ValueSpan> &spans, const TextExtent &extent)
{
    PrintedSectionPage page;
    const int lpx = setup.lpx;
    const int lpy = setup.lpy;
    // The title band is half of lpy tall and starts half of lpy down, indented by lpx on either
    // side.
    page.title = QRect(lpx, lpy / 2, setup.width - 2 * lpx, lpy / 2);
    const SampleWindow window = setup.window;
    // Fewer than two samples, or no spans, gives a page with only its title.
    if (window.last <= window.first || spans.empty())
        return page;
    const int plots = int(spans.size());
    const double gap = 0.75 * lpy;
    // Example: height 3000, lpy 300, 3 plots: gap 225, h = (3000 - 600 - 675) / 3 = 575. When too
    // many plots would make h fall below 1.5 x lpy (here 450), h stays at 450 and the plots run
    // past the printable height.
    const double h = std::max((setup.height - 2.0 * lpy - plots * gap) / plots, 1.5 * lpy);
    const double w = std::max(double(setup.width - 2 * lpx), 3.0 * lpy);
    // Example: width 2400, lpx 300: w 1800 and x0 450, so the plot ends at 2250 and the column
    // name starts at 2310.
    const double x0 = 1.5 * lpx;
    const double dx = w / (window.last - window.first);
    page.style.radius = std::max(int(0.03 * lpy), 1);
    // Interpolation is applied only for the plot view, and only when samples lie more than a pixel
    // apart.
    page.style.interpolate = setup.fromPlotView && setup.interpolate && dx > 1.0;
    page.style.circles = setup.fromPlotView ? dx > 0.1 * lpx : dx > 2.0;
    const int textHeight = extent("0").height();
    double top = lpy;
    for (int i = 0; i < plots; ++i, top += h + gap) {
        const double bottom = top + h;
        PrintedSectionPlot plot;
        plot.column = setup.firstColumn + i;
        // QRect's corners are inclusive, hence the -1 on the bottom-right corner.
        plot.frame = QRect(QPoint(int(x0), int(top)), QPoint(int(x0 + w) - 1, int(bottom) - 1));
        plot.curves = {x0, w, top, bottom};
        plot.sampleTitle = QRect(int(x0), int(bottom), int(w), int(gap));
        PlaceSampleLabels(plot, setup, top, bottom, textHeight, extent);
        PlaceValueLabels(plot, setup, spans[std::size_t(i)], h, textHeight, extent);
        // The column name counts from 1.
        plot.name.text = platform::formatv("Col %d", plot.column + 1);
        plot.name.rect =
            QRect(int(x0 + w + 0.2 * lpx), int(top), extent(plot.name.text).width() + 2, int(h));
        page.plots.push_back(plot);
    }
    return page;
}

} // namespace kinora
