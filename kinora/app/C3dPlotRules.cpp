// The rules of the C3D plots.
#include "kinora/app/C3dPlotRules.h"

#include "common/C3dHeader.h"

#include "platform/base/NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace kinora {

namespace {

double Clamp(double v, double lo, double hi)
{
    if (lo > hi)
        std::swap(lo, hi);
    return v < lo ? lo : (v > hi ? hi : v);
}

} // namespace

// The cast to int truncates toward zero, so -2.7 gives -2 and 2.7 gives 2; the bounds keep that
// cast within int's range.
int Trunc(double v)
{
    if (!std::isfinite(v))
        return 0;
    if (v > 1e9)
        return 1000000000;
    if (v < -1e9)
        return -1000000000;
    return int(v);
}

ValueRange ZoomedRange(double minimum, double maximum, double zoom, bool zoomed)
{
    if (minimum > maximum)
        std::swap(minimum, maximum);
    const double mid = (minimum + maximum) * 0.5;
    double r = maximum - minimum;
    if (zoomed && zoom > 0)
        r /= zoom;
    return {mid - r * 0.5, mid + r * 0.5};
}

namespace {

// The offset and the factor of a channel's shown units.
struct ChannelUnits
{
    // Subtracted from a raw value before the factor multiplies it; the defaults convert nothing.
    double offset = 0.0;
    double factor = 1.0;
};

// With scale off both units are the same. Replacing a scale of 0 with 1 keeps the division in
// ChannelRangeToRaw finite.
ChannelUnits UnitsOf(const CAnalog &channel, bool scale)
{
    if (!scale)
        return {};
    return {double(channel.m_fOffset), channel.m_fScale == 0.0f ? 1.0 : double(channel.m_fScale)};
}

// A negative factor reverses the ends, so each conversion reorders them.
UnitRange Ordered(double a, double b)
{
    return a > b ? UnitRange{b, a} : UnitRange{a, b};
}

// The converted ends are stored back into float fields, so NaN, infinities and anything beyond
// float's largest value are refused.
bool FitsFloat(double v)
{
    return std::isfinite(v) && std::fabs(v) <= double(std::numeric_limits<float>::max());
}

} // namespace

UnitRange ChannelRangeToShown(const CAnalog &channel, bool scale, double rawMin, double rawMax)
{
    const ChannelUnits u = UnitsOf(channel, scale);
    // Example: offset 2048, scale 0.5 and raw 0..4096 give shown -1024..1024.
    return Ordered((rawMin - u.offset) * u.factor, (rawMax - u.offset) * u.factor);
}

std::optional<UnitRange> ChannelRangeToRaw(const CAnalog &channel, bool scale, double shownMin,
                                           double shownMax)
{
    const ChannelUnits u = UnitsOf(channel, scale);
    // The inverse of ChannelRangeToShown: shown -1024 becomes -1024 / 0.5 + 2048 = 0 raw with the
    // units above.
    const UnitRange raw = Ordered(shownMin / u.factor + u.offset, shownMax / u.factor + u.offset);
    if (!FitsFloat(raw.minimum) || !FitsFloat(raw.maximum))
        return std::nullopt;
    return raw;
}

ValueRange ChannelRange(const CAnalog &channel, bool scale, float zoom)
{
    // The user's range is kept raw, so it is converted to shown units and drawn without the zoom.
    if (channel.m_bUserRange) {
        const UnitRange shown =
            ChannelRangeToShown(channel, scale, channel.m_fUserMin, channel.m_fUserMax);
        return ZoomedRange(shown.minimum, shown.maximum, zoom, false);
    }
    // The channel keeps its own extremes in both units, so no conversion is needed here and the
    // zoom applies.
    return ZoomedRange(scale ? channel.m_fScaledMin : channel.m_fMin,
                       scale ? channel.m_fScaledMax : channel.m_fMax, zoom, true);
}

float PointFactor(const CC3d &c3d, bool scale)
{
    return scale && c3d.IsIntegerData() ? c3d.GetScale() : 1.0f;
}

namespace {

// What a point's real units are divided by to give the units the plots show it in: the file's
// scale while Scale Data is off on an integer file (1 for a scale of 0), else 1.
double PointDivisor(const CC3d &c3d, bool scale)
{
    if (scale || !c3d.IsIntegerData() || c3d.GetScale() == 0.0f)
        return 1.0;
    return double(c3d.GetScale());
}

} // namespace

// Example: an integer file with scale 0.1 and Scale Data off turns real 0..50 into shown 0..500.
UnitRange PointRangeToShown(const CC3d &c3d, bool scale, double realMin, double realMax)
{
    const double divisor = PointDivisor(c3d, scale);
    return {realMin / divisor, realMax / divisor};
}

std::optional<UnitRange> PointRangeToRaw(const CC3d &c3d, bool scale, double shownMin,
                                         double shownMax)
{
    const double divisor = PointDivisor(c3d, scale);
    const UnitRange real{shownMin * divisor, shownMax * divisor};
    if (!FitsFloat(real.minimum) || !FitsFloat(real.maximum))
        return std::nullopt;
    return real;
}

ValueRange PointRange(const CC3d &c3d, const CVideo &point, int plot, bool scale, float zoom,
                      bool useUser)
{
    // The residual plot starts at -0.5, the value ResidualBarValue gives an invalid frame, so such
    // bars reach the bottom edge.
    if (plot == PLOT_RESIDUAL)
        return ZoomedRange(-0.5, point.m_fMax[3], zoom, false);
    // A span of -1..7 leaves room for the seven camera rows that DrawMaskRows places at eighths of
    // the plot's height.
    if (plot == PLOT_MASK)
        return ZoomedRange(-1, 7, zoom, false);
    // Limits the plot number to the X, Y and Z slots of the per-axis arrays.
    const int j = std::clamp(plot, 0, 2);
    const bool user = useUser && point.m_bUserRange;
    if (user) {
        const UnitRange shown =
            PointRangeToShown(c3d, scale, point.m_fUserRange[j][0], point.m_fUserRange[j][1]);
        return ZoomedRange(shown.minimum, shown.maximum, zoom, false);
    }
    const double f = PointFactor(c3d, scale);
    return ZoomedRange(point.m_fMin[j] * f, point.m_fMax[j] * f, zoom, true);
}

// Linear mapping. Example: a range of 0..10 over pixels 100..200 puts 5 at 200 - 5 * 100 / 10 =
// 150.
double MapY(double v, const ValueRange &range, double top, double bottom)
{
    if (std::isnan(v))
        return bottom;
    double y;
    if (range.top == range.bottom)
        y = v >= range.bottom ? top : bottom;
    else
        y = bottom - (v - range.bottom) * (bottom - top) / (range.top - range.bottom);
    // An overflow to minus infinity lies above the plot and goes to the top; plus infinity and NaN
    // go to the bottom.
    if (!std::isfinite(y))
        y = std::isinf(y) ? (y < 0 ? top : bottom) : bottom;
    return Clamp(y, top, bottom);
}

// Each inner clamp is overridden by the outer one, so the order decides which edge wins when the
// plot lies off the pane. Example: plot 400..500 on a pane of height 300, with y 450: a first
// point ends at 400, a further point at 300.
double LimitY(double y, double top, double bottom, double paneHeight, bool firstPoint)
{
    if (std::isnan(y))
        y = bottom;
    if (firstPoint)
        return Clamp(Clamp(y, 0, paneHeight), top, bottom);
    return Clamp(Clamp(y, top, bottom), 0, paneHeight);
}

bool CanZoomIn(float zoom)
{
    return zoom < 10;
}

bool CanZoomOut(float zoom)
{
    return double(zoom) > 0.1;
}

// Example: 0.5 becomes 0.6, 1 becomes 2 and 9 becomes 10. From 10 up the zoom is returned
// unchanged.
float ZoomInStep(float zoom)
{
    if (zoom >= 10)
        return zoom;
    return zoom >= 1 ? zoom + 1.0f : float(double(zoom) + 0.1);
}

float ZoomOutStep(float zoom)
{
    if (!CanZoomOut(zoom))
        return zoom;
    // Example: 2 becomes 1 and 1.5 becomes 1.4.
    return zoom >= 2 ? zoom - 1.0f : float(double(zoom) - 0.1);
}

double PixelsPerSample(int first, int last, double width)
{
    // The count is computed in double so last - first cannot overflow int. Example: samples 0..100
    // on 500 pixels give 5 pixels per sample.
    const double count = double(last) - double(first) + 1;
    return count > 1 ? width / (count - 1) : 0.0;
}

// Example: a pane of 600 with 5 plots leaves 12 pixels of gaps and 117.6 per plot. If plotSize x
// dpiY is 144, each plot is raised to 144 and the total becomes 732, so the trackbar shows with a
// maximum of 132.
PlotLayout LayoutPlots(double paneHeight, int plots, float plotSize, int dpiY)
{
    PlotLayout layout;
    layout.paneHeight = paneHeight;
    // A plot count of 0 or below lays out one plot, so the division never divides by zero.
    const int n = std::max(plots, 1);
    const double gaps = kPlotGap * (n - 1);
    double h = (paneHeight - gaps) / n;
    const double minimum = double(plotSize) * dpiY;
    if (h < minimum)
        h = minimum;
    layout.plotHeight = h;
    layout.totalHeight = n * h + gaps;
    if (layout.totalHeight > paneHeight) {
        layout.showScroll = true;
        layout.scrollMax = Trunc(layout.totalHeight - paneHeight);
    }
    return layout;
}

int ScrollPosAfterLayout(const PlotLayout &layout, int pos)
{
    if (!layout.showScroll)
        return 0;
    return pos > layout.scrollMax || pos < 0 ? 0 : pos;
}

int PlotTop(int plot, double plotHeight, int scroll)
{
    // Example: plot 2 with height 117.6 starts at Trunc(2 * 120.6) = 241, less the scroll.
    return Trunc(plot * (plotHeight + kPlotGap)) - scroll;
}

int PlotBottom(int plot, double plotHeight, int scroll)
{
    // The bottom is measured from the truncated top, so every plot keeps the same height in
    // pixels.
    return Trunc(PlotTop(plot, plotHeight, scroll) + plotHeight);
}

void VisibleFrames(const CC3d &c3d, bool channel, int first, int last, double &F, double &L)
{
    if (channel) {
        // An analog ratio of 0 would divide by zero, so the sample indexes serve as frames
        // unchanged.
        if (c3d.GetAVRatio() == 0) {
            F = first;
            L = last;
            return;
        }
        // Example: first frame 1, ratio 10 and samples 0..99 give F = 1 and L = 10.9.
        F = c3d.GetFirstFrame() + double(first) / c3d.GetAVRatio();
        L = c3d.GetFirstFrame() + double(last) / c3d.GetAVRatio();
        return;
    }
    F = double(first) + c3d.GetFirstFrame();
    L = double(last) + c3d.GetFirstFrame();
}

std::vector<FrameTick> FrameTicks(double F, double L, double left, double width)
{
    std::vector<FrameTick> ticks;
    // The comparisons are negated so that NaN also returns no ticks.
    if (!(width > 0) || !(L >= F) || !std::isfinite(F) || !std::isfinite(L))
        return ticks;
    // A channel's ends lie between frames; the frames a little off by rounding still count.
    constexpr double kSlack = 1e-9;
    const double lo = std::ceil(F - kSlack), hi = std::floor(L + kSlack);
    const auto xOf = [&](double frame) {
        // A frame outside F..L is held to the nearest end. When F equals L, every tick sits at the
        // left.
        return L > F ? left + std::clamp(frame - F, 0.0, L - F) * width / (L - F) : left;
    };
    // Example: F 3.2 and L 3.8 hold no whole frame, so frame 3 is placed at the left.
    if (hi < lo) {
        ticks.push_back({left, int(std::floor(F))});
        return ticks;
    }
    const auto first = static_cast<long long>(lo), span = static_cast<long long>(hi) - first;
    const long long n = std::min(span + 1, 11LL);
    for (long long k = 0; k < n; ++k) {
        // The k-th of n frames spread from first to first + span, rounded to the nearer frame.
        const long long frame = n > 1 ? first + (k * span * 2 + (n - 1)) / ((n - 1) * 2) : first;
        ticks.push_back({xOf(double(frame)), int(frame)});
    }
    return ticks;
}

std::vector<PlacedLabel> FrameLabels(double F, double L, int firstFrame, int lastFrame, int left,
                                     int width, int top, int cy, const TextWidth &cx)
{
    std::vector<PlacedLabel> labels;
    const int right = left + width;
    // Starts far to the left so that the first label always passes the overlap test.
    int lastRight = -100;
    for (const FrameTick &tick : FrameTicks(F, L, left, width)) {
        const int x = Trunc(tick.x);
        // std::max keeps clamp's upper bound from falling below its lower bound.
        const int value = std::clamp(tick.frame, firstFrame, std::max(firstFrame, lastFrame));
        PlacedLabel label;
        label.text = std::to_string(value);
        label.x = x;
        const int textWidth = cx(label.text);
        label.left = x - textWidth / 2;
        label.right = x + textWidth / 2;
        // A label that would cross the pane's left edge or the plot's right end is shifted inside
        // at its full width.
        if (label.left < 0) {
            label.left = 0;
            label.right = textWidth;
        } else if (label.right > right) {
            label.right = right;
            label.left = right - textWidth;
        }
        label.top = top;
        label.bottom = cy;
        // A label is drawn only if it starts right of the last drawn label. Labels that are not
        // drawn are still returned, with drawn false.
        if (label.left > lastRight) {
            label.drawn = true;
            lastRight = label.right;
        }
        labels.push_back(label);
    }
    return labels;
}

std::vector<PlacedLabel> ValueLabels(const ValueRange &range, int plot, bool point, int top,
                                     int bottom, double paneHeight, int cy, const TextWidth &cx,
                                     int width)
{
    std::vector<PlacedLabel> labels;
    const double b = range.bottom;
    const double t = range.top;
    const bool mask = point && plot == PLOT_MASK;
    const bool residual = point && plot == PLOT_RESIDUAL;
    // Starts below the plot so that the first label is always considered.
    double lastTop = bottom + 500.0;
    const int from = mask ? 1 : 0;
    const int to = mask ? 7 : 4;
    for (int N = from; N <= to; ++N) {
        PlacedLabel label;
        double y;
        if (mask) {
            label.text = platform::formatFixed(N, 0);
            // Mask label N sits N eighths up the plot, level with camera N - 1's row in
            // DrawMaskRows.
            y = bottom - N * double(bottom - top) / 8;
        } else {
            // Example: range 0..10 gives the labels 0.00, 2.50, 5.00, 7.50 and 10.00.
            const double value = (residual && N == 0) ? -1.0 : b + N * (t - b) / 4;
            label.text = platform::formatFixed(value, 2);
            y = bottom - N * double(bottom - top) / 4;
        }
        label.y = y;
        label.left = 0;
        label.right = width;
        label.top = Trunc(y - cy / 2);
        label.bottom = Trunc(y + cy / 2);
        // The two end labels are moved inside the plot, the bottom one resting on the bottom edge
        // and the top one hanging from the top edge.
        if (!mask && N == 0) {
            label.bottom = bottom;
            label.top = bottom - cy;
        } else if (!mask && N == 4) {
            label.top = top;
            label.bottom = top + cy;
        }
        (void)cx;
        // Labels run upward, and each one considered sets the limit for the next whether or not it
        // lies in the pane and is drawn.
        if (label.bottom <= lastTop) {
            label.drawn = label.top >= 0 && label.bottom <= paneHeight;
            lastTop = label.top;
        }
        labels.push_back(label);
    }
    return labels;
}

int EventPen(const std::string &label)
{
    if (label.empty())
        return 2;
    if (label[0] == 'L' || label[0] == 'l')
        return 0;
    if (label[0] == 'R' || label[0] == 'r')
        return 1;
    return 2;
}

double EventPosition(const CC3d &c3d, const CEvent &event, bool channel)
{
    const double rate = c3d.GetFrameRate();
    // Subtracting first frame - 1 makes the result relative to the file's first frame. For a
    // channel, that offset is scaled by the analog ratio into samples.
    const double offset = double(c3d.GetFirstFrame()) - 1;
    if (channel)
        return common::c3dTimeTimesRate(event.m_fTime, c3d.GetAVRatio() * rate) -
               c3d.GetAVRatio() * offset;
    return common::c3dTimeTimesRate(event.m_fTime, rate) - offset;
}

std::optional<int> EventX(double u, int first, int last, double d, double left)
{
    // Negated so that a NaN position is refused.
    if (!(u >= first && u <= last))
        return std::nullopt;
    // Example: u 12, first 10, d 5 and left 30 give x 40.
    return Trunc((u - first) * d + left);
}

std::vector<MaskRow> MaskRows(const std::vector<std::string> &masks, double d, double left)
{
    std::vector<MaskRow> rows;
    // Camera c reads character c of each frame's mask text. A '0' or a text too short for that
    // camera means the camera does not see the frame.
    for (int camera = 0; camera < 7; ++camera) {
        bool seen = false;
        MaskRow row;
        row.camera = camera;
        for (std::size_t k = 0; k < masks.size(); ++k) {
            const std::string &mask = masks[k];
            if (std::size_t(camera) >= mask.size() || mask[std::size_t(camera)] == '0')
                continue;
            // A row spans from the first to the last frame the camera sees; frames it misses in
            // between do not split the row.
            const double x = left + double(k) * d;
            if (!seen)
                row.fromX = x;
            row.toX = x;
            seen = true;
        }
        if (seen)
            rows.push_back(row);
    }
    return rows;
}

double ResidualBarValue(float residual)
{
    // -0.5 is the bottom of the residual plot's range in PointRange.
    return residual < 0 ? -0.5 : double(residual);
}

int PrintPageCount(bool channel, int vertRes, int dpiY)
{
    if (channel)
        return 1;
    const int p = PlotsPerPage(vertRes, dpiY);
    // Rounds up. Example: 2 plots per page give (5 + 1) / 2 = 3 pages for a point's five plots.
    return (kPointPlots + p - 1) / p;
}

bool PrintedSampleCircles(double d, int X)
{
    return d > 0.1 * X;
}

// Example: W 4800, V 6600, X = Y = 600 and g 3 give left 900, width 3600, height 1350 and tops
// 600, 2400 and 4200.
PrintLayout LayoutPrintedPlots(int W, int V, int X, int Y, int g)
{
    PrintLayout layout;
    // At least one plot is laid out, so the division by g never divides by zero.
    g = std::max(g, 1);
    layout.left = 1.5 * X;
    layout.width = std::max(double(W) - 2.0 * X, 3.0 * Y);
    layout.height = std::max((V - 2.0 * Y - g * 0.75 * Y) / g, 1.5 * Y);
    double top = Y;
    for (int i = 0; i < g; ++i) {
        layout.tops.push_back(top);
        top = Trunc(top + layout.height) + 0.75 * Y;
    }
    return layout;
}

std::string LabelNumber(double v)
{
    return platform::formatFixed(v, 6);
}

} // namespace kinora
