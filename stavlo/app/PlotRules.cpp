// The plot view's arithmetic.
#include "stavlo/app/PlotRules.h"

#include "platform/base/NumberText.h"

#include <algorithm>
#include <cmath>

namespace stavlo {

// Repairs first and last in place through the common window check, each end separately, and
// reports whether the section has the two samples a plot needs; the window is repaired even when
// this returns false.
bool ValidateWindow(int &first, int &last, int samples)
{
    const common::SampleWindow window =
        common::ValidateWindow({first, last}, samples, common::WindowRepair::EachEnd);
    first = window.first;
    last = window.last;
    return samples >= 2;
}

// A negative column means every column, one plot each; any other column gives a single plot.
int ShownPlots(int column, int columns)
{
    return column >= 0 ? 1 : columns;
}

int PlottedColumn(int plot, int column)
{
    return column >= 0 ? column : plot;
}

// With one sample the range is stretched to zero, so min = max = 5 gives 0 .. 5. A user range
// replaces the data range and is not zoomed. A flat range gets a half-height of 1, so min = max =
// 3 with two samples and no zoom gives 2 .. 4. A non-finite centre or half returns the default
// scale.
ValueScale VerticalScale(float min, float max, int samples, bool userRange, float userMin,
                         float userMax, float zoom)
{
    double lo = min;
    double hi = max;
    if (samples == 1) {
        if (hi > 0)
            lo = 0;
        else
            hi = 0;
    }
    if (userRange) {
        lo = userMin;
        hi = userMax;
    }
    const double centre = (hi + lo) / 2;
    double half = (hi - lo) / 2;
    if (!userRange)
        half /= ZoomTenths(zoom) / 10.0;
    ValueScale scale;
    if (!std::isfinite(centre) || !std::isfinite(half))
        return scale;
    if (half == 0)
        half = 1;
    scale.top = centre + half;
    scale.bottom = centre - half;
    return scale;
}

// Maps scale.bottom to the bottom pixel and scale.top to the top pixel, so 5 on a 0 .. 10 scale
// over 0 .. 100 lands at 50. A zero span or non-finite value falls to the bottom, and the result
// is clamped into the pixel range.
int ValueToY(double value, const ValueScale &scale, int top, int bottom)
{
    const double span = scale.top - scale.bottom;
    double y = bottom;
    if (span != 0 && std::isfinite(value))
        y = bottom - (value - scale.bottom) * (bottom - top) / span;
    if (!std::isfinite(y))
        y = bottom;
    return static_cast<int>(std::clamp<double>(y, std::min(top, bottom), std::max(top, bottom)));
}

// The product is taken in long long so long windows on wide plots cannot overflow int. For
// example, sample 5 of 0 .. 10 over width 200 lands 100 right of left.
int SampleToX(int sample, int first, int last, int left, int width)
{
    if (last <= first)
        return left;
    return left + static_cast<int>(static_cast<long long>(sample - first) * width / (last - first));
}

// The inverse of SampleToX, truncating; x is measured from the plot's left edge.
int SampleAtX(int x, int first, int last, int width)
{
    if (width <= 0 || last < first)
        return first;
    return first + static_cast<int>(static_cast<long long>(x) * (last - first) / width);
}

// Circles are drawn only when each sample has more than two pixels: eleven samples need a width
// above 22.
bool DrawsCircles(int first, int last, int width)
{
    return 2LL * (last - first + 1) < width;
}

// Plots share the pane height after the gaps, but never shrink below minPlotInches; when they then
// overflow the pane, the slider's range is exactly the overflow.
PlotLayout LayoutPlots(int paneHeight, int plots, int logPixelsY, float minPlotInches)
{
    PlotLayout layout;
    if (plots < 1)
        return layout;
    const int minimum = static_cast<int>(static_cast<float>(logPixelsY) * minPlotInches);
    layout.plotHeight = std::max((paneHeight - kPlotGap * (plots - 1)) / plots, minimum);
    layout.neededHeight = plots * layout.plotHeight + kPlotGap * (plots - 1);
    if (layout.neededHeight > paneHeight) {
        layout.slider = true;
        layout.sliderMax = layout.neededHeight - paneHeight;
    }
    return layout;
}

// Plot tops step by plot height plus gap, shifted up by the slider's scroll.
int PlotTop(int plot, int plotHeight, int scroll)
{
    return plot * (plotHeight + kPlotGap) - scroll;
}

std::vector<SampleTick> SampleTicks(int first, int last, int samples, bool sampleAxis, int width)
{
    std::vector<SampleTick> ticks;
    if (last < first)
        return ticks;
    // At most eleven ticks. With first 0, last 99 and 100 samples, the last tick reads 100 either
    // way: 99 + 1 as a sample, or 99 * 100 / 99 as % Cycle.
    const int count = last - first + 1 <= 11 ? last - first + 1 : 11;
    const double intervals = count > 1 ? count - 1 : 1;
    const double cycle = samples > 1 ? samples - 1 : 1;
    for (int j = 0; j < count; ++j) {
        SampleTick tick;
        tick.x =
            static_cast<int>(j * static_cast<long long>(width) / static_cast<long long>(intervals));
        double value = first + j * (last - first) / intervals;
        value = sampleAxis ? value + 1 : value * 100 / cycle;
        tick.label = platform::formatFixed(value, 0);
        ticks.push_back(tick);
    }
    return ticks;
}

// Each label is centred on its tick, then pushed inside 0 .. width. It is kept only if it starts
// past the end of the last kept label; dropped labels get -1.
std::vector<int> PlaceSampleLabels(const std::vector<int> &tickX, const std::vector<int> &widths,
                                   int width)
{
    std::vector<int> lefts(tickX.size(), -1);
    int lastEnd = -1;
    for (std::size_t j = 0; j < tickX.size() && j < widths.size(); ++j) {
        int left = tickX[j] - widths[j] / 2;
        if (left + widths[j] > width)
            left = width - widths[j];
        if (left < 0)
            left = 0;
        if (left > lastEnd) {
            lefts[j] = left;
            lastEnd = left + widths[j];
        }
    }
    return lefts;
}

const char *SampleAxisTitle(bool sampleAxis)
{
    return sampleAxis ? "Sample" : "% Cycle";
}

// Labels are placed from the bottom up. The lowest sits on the plot bottom and the highest on the
// plot top, and each is kept only if it ends above the last kept one and lies inside the pane.
std::vector<int> PlaceValueLabels(int plotTop, int plotHeight, int textHeight, int paneHeight)
{
    std::vector<int> tops(5, -1);
    const int bottom = plotTop + plotHeight;
    int lastTop = paneHeight + textHeight + 1; // nothing drawn yet
    for (int i = 0; i < 5; ++i) {
        const int y = bottom - i * plotHeight / 4;
        int top = y - textHeight / 2;
        if (i == 0)
            top = bottom - textHeight;
        else if (i == 4)
            top = plotTop;
        const int labelBottom = top + textHeight;
        if (labelBottom < lastTop && top >= 0 && labelBottom <= paneHeight) {
            tops[static_cast<std::size_t>(i)] = top;
            lastTop = top;
        }
    }
    return tops;
}

std::string ValueLabel(const ValueScale &scale, int i)
{
    // Label i, from 0 to 4, is the value i quarters of the way up the scale.
    return platform::formatFixed(scale.bottom + i * (scale.top - scale.bottom) / 4, 2);
}

// Allows two inches of margin and 2.25 inches per plot: 6600 dots at 600 per inch gives (6600 -
// 1200) / 1350 = 4.
int PlotsPerPage(int vertRes, int logPixelsY)
{
    if (logPixelsY <= 0)
        return 1;
    const int plots = static_cast<int>((vertRes - 2.0 * logPixelsY) / (2.25 * logPixelsY));
    return std::max(1, plots);
}

int PageCount(int columns, int plotsPerPage)
{
    if (columns <= 1 || plotsPerPage < 1)
        return 1;
    return (columns + plotsPerPage - 1) / plotsPerPage;
}

PageGeometry PageLayout(int horzRes, int vertRes, int logPixelsX, int logPixelsY, int count,
                        int firstColumn, int columns)
{
    PageGeometry page;
    // The count is cut to the columns left from firstColumn. Each plot gets an equal share of the
    // page after two inches and a 0.75-inch gap per plot, but never less than 1.5 inches.
    page.count = std::max(0, std::min(count, columns - firstColumn));
    if (page.count == 0)
        return page;
    const double gap = 0.75 * logPixelsY;
    page.plotHeight = static_cast<int>(
        std::max((vertRes - 2.0 * logPixelsY - page.count * gap) / page.count, 1.5 * logPixelsY));
    page.plotWidth = static_cast<int>(std::max(horzRes - 2.0 * logPixelsX, 3.0 * logPixelsX));
    page.left = static_cast<int>(1.5 * logPixelsX);
    page.top = logPixelsY;
    page.step = page.plotHeight + static_cast<int>(gap);
    return page;
}

} // namespace stavlo
