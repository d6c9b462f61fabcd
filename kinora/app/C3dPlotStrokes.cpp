// The strokes the C3D plots are drawn with.
#include "kinora/app/C3dPlotStrokes.h"

#include "common/MakeLogFont.h"
#include "common/Spline.h"
#include "platform/ui/CDC.h"

#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace kinora::c3d_strokes {

using namespace platform;

namespace {

void DrawCircle(CDC &dc, double x, double y, double r)
{
    dc.Ellipse(Trunc(x - r), Trunc(y - r), Trunc(x + r), Trunc(y + r));
}

// The y of a value in a plot's box, limited as the first or a further point of a line.
struct SeriesY
{
    const ValueRange &range;
    const PlotBox &box;
    double operator()(double v, bool firstPoint) const
    {
        return LimitY(MapY(v, range, box.top, box.bottom), box.top, box.bottom, box.clipHeight,
                      firstPoint);
    }
};

// The points of a line and the circles on it: a circle wherever a point's x reaches the next
// circle position, which then advances by d.
struct SeriesLine
{
    QPolygon line;
    std::vector<QPointF> marks;
    CircleRule circles;
    double d = 0;
    double left = 0;
    double nextCircle = 0;
    void Add(double x, double y)
    {
        line.append(QPoint(Trunc(x), Trunc(y)));
        if (circles.on && x - left >= nextCircle) {
            marks.emplace_back(x, y);
            nextCircle += d;
        }
    }
};

// The spline through the samples, evaluated at every pixel column of the box.
template <typename Value>
void AddSplinePoints(SeriesLine &out, const Value &value, int first, int count, const SeriesY &y)
{
    std::vector<float> xs(static_cast<std::size_t>(count)), ys(xs.size()), y2(xs.size());
    for (int k = 0; k < count; ++k) {
        xs[std::size_t(k)] = float(k * out.d);
        ys[std::size_t(k)] = value(first + k);
    }
    common::ComputeSpline(xs, ys, 0.0f, 0.0f, y2);
    const int columns = Trunc(y.box.width);
    for (int j = 0; j <= columns; ++j) {
        float v = ys.back();
        common::InterpolateSpline(xs, ys, y2, float(j), v);
        out.Add(y.box.left + j, y(v, false));
    }
}

// Samples closer than half a pixel reduced to the first, lowest, highest and last point of each
// pixel column, which draws the same pixels as the whole line at a fraction of the work.
template <typename Value>
void AddReducedPoints(QPolygon &line, const Value &value, int first, int count, double d,
                      int firstY, const SeriesY &y)
{
    int column = Trunc(y.box.left);
    int lowY = firstY, highY = firstY, lastY = firstY;
    bool any = false;
    auto flush = [&] {
        if (!any)
            return;
        line << QPoint(column, firstY) << QPoint(column, lowY) << QPoint(column, highY)
             << QPoint(column, lastY);
    };
    for (int k = 0; k < count; ++k) {
        const int x = Trunc(y.box.left + k * d);
        const int py = Trunc(y(value(first + k), false));
        if (x != column || !any) {
            flush();
            column = x;
            firstY = lowY = highY = py;
            any = true;
        } else {
            lowY = std::min(lowY, py);
            highY = std::max(highY, py);
        }
        lastY = py;
    }
    flush();
}

// The line of the samples first..last of value(i) in the box, with its circles.
template <typename Value>
void DrawSeries(CDC &dc, const Value &value, int first, int last, const ValueRange &range,
                const PlotBox &box, bool smooth, const CircleRule &circles)
{
    if (last < first)
        return;
    const int count = last - first + 1;
    const SeriesY y{range, box};
    SeriesLine out{{}, {}, circles, PixelsPerSample(first, last, box.width), box.left, 0};
    const double y0 = y(value(first), true);
    out.line.append(QPoint(Trunc(box.left), Trunc(y0)));
    if (smooth && out.d > 1) {
        AddSplinePoints(out, value, first, count, y);
    } else if (out.d >= 0.5 || count < 3) {
        double x = box.left;
        for (int i = first; i <= last; ++i, x += out.d)
            out.Add(x, y(value(i), false));
    } else {
        AddReducedPoints(out.line, value, first, count, out.d, Trunc(y0), y);
    }
    // The last point of a polyline is left out, as LineTo leaves out its end.
    out.line.append(out.line.back());
    dc.Polyline(out.line);
    for (const QPointF &p : out.marks)
        DrawCircle(dc, p.x(), p.y(), circles.radius);
}

// Residual bars from the zero line to each frame's residual, one bar per pixel column.
void DrawResidualBars(CDC &dc, const CC3d &c3d, int point, int first, int last,
                      const ValueRange &range, const PlotBox &box)
{
    const double d = PixelsPerSample(first, last, box.width);
    auto yOf = [&](double v) {
        return Trunc(LimitY(MapY(v, range, box.top, box.bottom), box.top, box.bottom,
                            box.clipHeight, false));
    };
    const int zero = yOf(0.0);
    int column = 0, low = 0, high = 0;
    bool any = false;
    auto flush = [&] {
        if (!any)
            return;
        if (low < zero)
            dc.MoveTo(column, zero), dc.LineTo(column, low);
        if (high > zero)
            dc.MoveTo(column, zero), dc.LineTo(column, high);
    };
    double x = box.left;
    for (int i = first; i <= last; ++i, x += d) {
        const int y = yOf(ResidualBarValue(c3d.GetPointResidual(point, i)));
        const int col = Trunc(x);
        if (!any || col != column) {
            flush();
            column = col;
            low = high = zero;
            any = true;
        }
        low = std::min(low, y);
        high = std::max(high, y);
    }
    flush();
}

// The camera rows of the mask plot. firstAtLeft: every row's first segment starts at the left.
void DrawMaskRows(CDC &dc, const CC3d &c3d, int point, int first, int last, const PlotBox &box,
                  bool firstAtLeft)
{
    const double d = PixelsPerSample(first, last, box.width);
    std::vector<std::string> masks;
    masks.reserve(std::size_t(std::max(0, last - first + 1)));
    std::string mask;
    for (int i = first; i <= last; ++i) {
        c3d.GetPointMask(point, i, mask);
        masks.push_back(mask);
    }
    for (const MaskRow &row : MaskRows(masks, d, box.left)) {
        const double y = box.bottom - (row.camera + 1) * double(box.bottom - box.top) / 8;
        if (y < 0 || y > box.clipHeight)
            continue;
        const int from = Trunc(firstAtLeft ? box.left : row.fromX);
        dc.MoveTo(from, Trunc(y));
        dc.LineTo(Trunc(row.toX), Trunc(y));
        // The last frame's point itself.
        dc.LineTo(Trunc(row.toX) + (row.toX > from ? 0 : 1), Trunc(y));
    }
}

} // namespace

void DrawGrid(CDC &dc, int top, int bottom, int left, int right, int clientHeight, COLORREF color)
{
    CPen pen(PS_DOT, 1, color);
    CPen *old = dc.SelectObject(&pen);
    for (int i = 0; i <= 4; ++i) {
        const int y = Trunc(bottom - i * double(bottom - top) / 4);
        if (y < 0 || y > clientHeight)
            continue;
        dc.MoveTo(left, y);
        dc.LineTo(right, y);
    }
    const int from = std::clamp(top, 0, clientHeight);
    const int to = std::clamp(bottom, 0, clientHeight);
    for (int i = 0; i <= 10; ++i) {
        const int x = Trunc(i * double(right - left) * 0.1 + left);
        dc.MoveTo(x, from);
        dc.LineTo(x, to);
    }
    dc.SelectObject(old);
}

// The data of plot i in the box, with the circles and interpolation rules given.
void DrawPlotData(CDC &dc, const PlotState &s, int plot, const ValueRange &range,
                  const PlotBox &box, bool smooth, const CircleRule &circles, bool maskAtLeft)
{
    const CC3d &c3d = *s.c3d;
    if (s.channel) {
        const CAnalog &a = c3d.GetAnalog()[std::size_t(s.index)];
        const float o = a.m_fOffset, c = a.m_fScale;
        const bool scale = s.scale;
        DrawSeries(
            dc, [&](int i) { return c3d.GetAnalogValue(s.index, i, o, c, scale); }, s.first, s.last,
            range, box, smooth, circles);
        return;
    }
    const CVideo &p = c3d.GetPoints3d()[std::size_t(s.index)];
    if (plot == PLOT_RESIDUAL) {
        DrawResidualBars(dc, c3d, s.index, s.first, s.last, range, box);
        return;
    }
    if (plot == PLOT_MASK) {
        DrawMaskRows(dc, c3d, s.index, s.first, s.last, box, maskAtLeft);
        return;
    }
    const float f = PointFactor(c3d, s.scale);
    const bool integer = c3d.IsIntegerData();
    DrawSeries(
        dc, [&](int i) { return p.GetCoordinate(i, plot, f, integer); }, s.first, s.last, range,
        box, smooth, circles);
}

std::vector<std::string> LabelsOf(const CC3d &c3d, std::string_view group)
{
    const int index = c3d.GetParameterIndex(group, "LABELS");
    if (index < 0 || index >= int(c3d.GetParams().size()))
        return {};
    const CParam &param = c3d.GetParams()[std::size_t(index)];
    return param.m_nType == PARAM_CHAR ? param.m_arStrings : std::vector<std::string>{};
}

// The captions' font: Arial 8 point, rotated to read upward.
void CreateCaptionFont(CDC &dc, CFont &caption)
{
    LOGFONT lf;
    common::MakeLogFont(&dc, &lf, "Arial", 8, false, false);
    lf.lfEscapement = 900;
    caption.CreateFontIndirect(lf);
}

TextWidth WidthOn(const CDC &dc)
{
    return [&dc](const std::string &text) {
        return dc.GetTextExtent(QString::fromStdString(text)).width();
    };
}

} // namespace kinora::c3d_strokes
