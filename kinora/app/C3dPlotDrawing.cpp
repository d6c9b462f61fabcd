// Drawing of the C3D plots.
#include "kinora/app/C3dPlotDrawing.h"

#include "kinora/app/C3dPlotLayout.h"

#include "kinora/app/CKinoraApp.h"

#include "common/MakeLogFont.h"
#include "common/PlotLayout.h"
#include "common/Spline.h"
#include "platform/base/AsciiText.h"
#include "platform/base/NumberText.h"
#include "platform/ui/CDC.h"
#include "platform/ui/Text.h"

#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kinora {

using namespace platform;

namespace {

enum Slot : int {
    WAVEFORM = 0,
    WAVEFORM_BACKGROUND = 1,
    WAVEFORM_GRID = 2,
    TICKS = 3,
    LABELS = 4,
    LABEL_BACKGROUND = 5,
    EVENTS = 7,
};

const char *const kScreenCaptions[kPointPlots] = {"X Cord", "Y Cord", "Z Cord", "Residual", "Mask"};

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
        const CAnalog &a = *c3d.m_arAnalog[std::size_t(s.index)];
        const float o = a.m_fOffset, c = a.m_fScale;
        const bool scale = s.scale;
        DrawSeries(
            dc, [&](int i) { return c3d.GetAnalogValue(s.index, i, o, c, scale); }, s.first, s.last,
            range, box, smooth, circles);
        return;
    }
    const CVideo &p = *c3d.m_arPoints[std::size_t(s.index)];
    if (plot == PLOT_RESIDUAL) {
        DrawResidualBars(dc, c3d, s.index, s.first, s.last, range, box);
        return;
    }
    if (plot == PLOT_MASK) {
        DrawMaskRows(dc, c3d, s.index, s.first, s.last, box, maskAtLeft);
        return;
    }
    const float f = PointFactor(c3d, s.scale);
    const bool integer = c3d.m_bIntegerData;
    DrawSeries(
        dc, [&](int i) { return p.GetCoordinate(i, plot, f, integer); }, s.first, s.last, range,
        box, smooth, circles);
}

std::vector<std::string> LabelsOf(const CC3d &c3d, std::string_view group)
{
    const int index = c3d.GetParameterIndex(group, "LABELS");
    if (index < 0 || index >= int(c3d.m_arParams.size()))
        return {};
    const CParam &param = *c3d.m_arParams[std::size_t(index)];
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

} // namespace

PlotColors PlotColors::FromApp()
{
    PlotColors colors;
    if (CKinoraApp *app = KinoraApp()) {
        std::copy(app->GetColors().begin(), app->GetColors().end(), colors.display.begin());
        std::copy(app->GetEventColors().begin(), app->GetEventColors().end(),
                  colors.events.begin());
        return colors;
    }
    colors.display = {RGB(0, 0, 128), RGB(255, 255, 255), RGB(128, 128, 128), RGB(0, 0, 0),
                      RGB(0, 0, 0),   RGB(212, 208, 200), RGB(212, 208, 200), RGB(0, 0, 0)};
    colors.events = {RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255)};
    return colors;
}

bool PlotState::IsValid() const
{
    if (!c3d || index < 0)
        return false;
    return channel ? std::size_t(index) < c3d->m_arAnalog.size()
                   : std::size_t(index) < c3d->m_arPoints.size();
}

ValueRange PlotState::Range(int plot, bool useUser) const
{
    if (!IsValid())
        return {};
    if (channel)
        return ChannelRange(*c3d->m_arAnalog[std::size_t(index)], scale, zoom);
    return PointRange(*c3d, *c3d->m_arPoints[std::size_t(index)], plot, scale, zoom, useUser);
}

QStringList PaintPlotPane(CDC &dc, const PlotState &s, int width, int height, int scroll, double h)
{
    QStringList labels;
    const PlotColors &colors = s.colors;
    dc.FillSolidRect(QRect(0, 0, width, height), colors.display[WAVEFORM_BACKGROUND]);
    if (!s.IsValid())
        return labels;
    const int plots = s.PlotCount();
    for (int i = 0; i < plots; ++i)
        DrawGrid(dc, PlotTop(i, h, scroll), PlotBottom(i, h, scroll), 0, width, height,
                 colors.display[WAVEFORM_GRID]);
    if (s.last < s.first)
        return labels;
    const double d = PixelsPerSample(s.first, s.last, width);
    const int count = s.last - s.first + 1;
    CPen pen(PS_SOLID, 1, colors.display[WAVEFORM]);
    CPen *old = dc.SelectObject(&pen);
    for (int i = 0; i < plots; ++i) {
        const ValueRange range = s.Range(i);
        labels << QString::fromStdString(LabelNumber(range.top))
               << QString::fromStdString(LabelNumber(range.bottom));
        const PlotBox box{0, double(width), PlotTop(i, h, scroll), PlotBottom(i, h, scroll),
                          double(height)};
        if (box.bottom < 0 || box.top > height)
            continue;
        const CircleRule circles{s.channel ? count * 10.0 < width : d > 10, 2};
        DrawPlotData(dc, s, i, range, box, d > 1 && s.smooth, circles, false);
    }
    dc.SelectObject(old);
    if (s.showEvents) {
        CPen pens[3] = {CPen(PS_DOT, 1, colors.events[0]), CPen(PS_DOT, 1, colors.events[1]),
                        CPen(PS_DOT, 1, colors.display[EVENTS])};
        old = dc.SelectObject(&pens[2]);
        const int top = s.channel ? PlotTop(0, h, scroll) : 0;
        const int bottom = s.channel ? PlotBottom(0, h, scroll) : height;
        for (const auto &event : s.c3d->m_arEvents) {
            if (!event->m_bDisplay)
                continue;
            const auto x = EventX(EventPosition(*s.c3d, *event, s.channel), s.first, s.last, d);
            if (!x)
                continue;
            dc.SelectObject(&pens[EventPen(event->m_strLabel)]);
            dc.MoveTo(*x, top);
            dc.LineTo(*x, bottom);
        }
        dc.SelectObject(old);
    }
    return labels;
}

void PaintXAxis(CDC &dc, const PlotState &s, int width, int height)
{
    const PlotColors &colors = s.colors;
    dc.FillSolidRect(QRect(0, 0, width, height), colors.display[LABEL_BACKGROUND]);
    if (!s.IsValid() || s.last < s.first)
        return;
    double F = 0, L = 0;
    VisibleFrames(*s.c3d, s.channel, s.first, s.last, F, L);
    const common::AxisDrawing axis(dc, colors.display[LABELS], colors.display[LABEL_BACKGROUND],
                                   colors.display[WAVEFORM]);
    const int cy = dc.GetTextExtent("0").height();
    common::AxisMarks marks;
    for (const PlacedLabel &label : FrameLabels(F, L, s.c3d->m_nFirstFrame, s.c3d->m_nLastFrame, 0,
                                                width, 3, 3 + cy, WidthOn(dc))) {
        marks.lines.emplace_back(label.x, 0, label.x, 3);
        if (label.drawn)
            marks.texts.push_back(TextOf(label));
    }
    common::PaintAxisLines(dc, marks.lines);
    common::PaintAxisTexts(dc, marks.texts, DT_SINGLELINE | DT_CENTER | DT_NOCLIP);
    dc.DrawText("Frame", QRect(0, height - cy, width, cy), DT_SINGLELINE | DT_CENTER | DT_BOTTOM);
}

void PaintYAxis(CDC &dc, const PlotState &s, int width, int height, int scroll, double h,
                double paneHeight)
{
    const PlotColors &colors = s.colors;
    dc.FillSolidRect(QRect(0, 0, width, height), colors.display[LABEL_BACKGROUND]);
    if (!s.IsValid())
        return;
    CFont caption;
    CreateCaptionFont(dc, caption);
    common::AxisDrawing axis(dc, colors.display[LABELS], colors.display[LABEL_BACKGROUND],
                             colors.display[TICKS]);
    const int cy = dc.GetTextExtent("0").height();
    for (int i = 0; i < s.PlotCount(); ++i) {
        const int top = PlotTop(i, h, scroll);
        const int bottom = PlotBottom(i, h, scroll);
        // The labels the pane keeps: its range written with six decimals and read back.
        const ValueRange shown = s.Range(i);
        const ValueRange range{platform::atof(LabelNumber(shown.bottom)),
                               platform::atof(LabelNumber(shown.top))};
        common::AxisMarks marks;
        for (const PlacedLabel &label : ValueLabels(range, i, !s.channel, top, bottom, paneHeight,
                                                    cy, WidthOn(dc), width - 4)) {
            if (label.drawn)
                marks.texts.push_back(TextOf(label));
            marks.lines.emplace_back(width, Trunc(label.y), width - 3, Trunc(label.y));
        }
        common::PaintAxisTexts(dc, marks.texts, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
        common::PaintAxisLines(dc, marks.lines);
        if (!s.channel) {
            dc.SelectObject(&caption);
            const QString text = kScreenCaptions[i];
            const int textHeight = dc.GetTextExtent(text).height();
            const int middle = top + (bottom - top) / 2;
            if (middle - textHeight / 2 - 5 > 0 && middle + textHeight / 2 + 5 < paneHeight)
                dc.TextOut(0, middle + textHeight / 2, text);
            dc.SelectObject(&axis.Font());
        }
    }
}

QSize CopyBitmapSize(bool channel)
{
    return common::LayoutCopiedPlots(channel ? 1 : kPointPlots).size;
}

namespace {

// What the state shows, as the layouts take it; useUser false: the points' own ranges.
C3dPlotsShown ShownOf(const PlotState &s, bool useUser)
{
    C3dPlotsShown shown;
    shown.channel = s.channel;
    shown.first = s.first;
    shown.last = s.last;
    VisibleFrames(*s.c3d, s.channel, s.first, s.last, shown.F, shown.L);
    shown.firstFrame = s.c3d->m_nFirstFrame;
    shown.lastFrame = s.c3d->m_nLastFrame;
    for (int i = 0; i < s.PlotCount(); ++i)
        shown.ranges.push_back(s.Range(i, useUser));
    return shown;
}

// Every header event of the file, whatever its display flag, as a line across the plot.
void DrawAllEvents(CDC &dc, const PlotState &s, const PlotBox &box, double d, CPen &pen)
{
    CPen *old = dc.SelectObject(&pen);
    for (const auto &event : s.c3d->m_arEvents) {
        const auto x =
            EventX(EventPosition(*s.c3d, *event, s.channel), s.first, s.last, d, box.left);
        if (!x)
            continue;
        dc.MoveTo(*x, box.top);
        dc.LineTo(*x, box.bottom);
    }
    dc.SelectObject(old);
}

void FillCopiedFrame(CDC &dc, const common::CopiedPlotsLayout &frame, const PlotColors &colors)
{
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    dc.FillSolidRect(frame.whole, colors.display[WAVEFORM_BACKGROUND]);
    dc.FillSolidRect(frame.labelStrip, colors.display[LABEL_BACKGROUND]);
    dc.FillSolidRect(frame.axisBand, colors.display[LABEL_BACKGROUND]);
    dc.FillSolidRect(frame.topMargin, face);
    dc.FillSolidRect(frame.leftMargin, face);
    dc.FillSolidRect(frame.rightMargin, face);
}

// One plot of the copied bitmap: its gap, grid, data, events, value labels and caption.
void PaintCopiedPlot(CDC &dc, const PlotState &s, int k, const CopiedC3dLayout &layout,
                     const ValueRange &range, CFont &font, CFont &caption)
{
    const PlotColors &colors = s.colors;
    const CopiedC3dPlot &plot = layout.plots[std::size_t(k)];
    dc.FillSolidRect(layout.frame.gaps[std::size_t(k)], GetSysColor(COLOR_BTNFACE));
    CPen grid(PS_DOT, 1, colors.display[WAVEFORM_GRID]);
    CPen *old = dc.SelectObject(&grid);
    common::PaintAxisLines(dc, plot.grid);
    dc.SelectObject(old);
    if (s.last >= s.first) {
        CPen pen(PS_SOLID, 1, colors.display[WAVEFORM]);
        old = dc.SelectObject(&pen);
        DrawPlotData(dc, s, k, range, plot.box, layout.pixelsPerSample > 1 && s.smooth,
                     layout.circles, true);
        dc.SelectObject(old);
        CPen events(PS_DOT, 1, colors.display[EVENTS]);
        DrawAllEvents(dc, s, plot.box, layout.pixelsPerSample, events);
    }
    dc.SelectObject(&font);
    dc.SetBkMode(OPAQUE);
    dc.SetTextColor(colors.display[LABELS]);
    dc.SetBkColor(colors.display[LABEL_BACKGROUND]);
    common::PaintAxisTexts(dc, plot.valueLabels, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    if (!s.channel) {
        dc.SelectObject(&caption);
        dc.TextOut(plot.caption.x(), plot.caption.y(), kScreenCaptions[k]);
    }
}

} // namespace

void DrawPlotBitmap(CDC &dc, const PlotState &s)
{
    if (!s.IsValid()) {
        FillCopiedFrame(dc, common::LayoutCopiedPlots(s.PlotCount()), s.colors);
        return;
    }
    CFont font;
    font.CreatePointFont(80, "Arial", &dc);
    CFont caption;
    CreateCaptionFont(dc, caption);
    CFont *oldFont = dc.SelectObject(&caption);
    const int captionHeight = dc.GetTextExtent(kScreenCaptions[0]).height();
    dc.SelectObject(&font);
    const C3dPlotsShown shown = ShownOf(s, true);
    const CopiedC3dLayout layout = LayoutCopiedC3d(shown, common::ExtentOn(dc), captionHeight);
    dc.SelectObject(oldFont);
    FillCopiedFrame(dc, layout.frame, s.colors);
    for (int k = 0; k < s.PlotCount(); ++k)
        PaintCopiedPlot(dc, s, k, layout, shown.ranges[std::size_t(k)], font, caption);
    dc.SelectObject(&font);
    common::PaintAxisTexts(dc, layout.frameLabels, DT_SINGLELINE | DT_CENTER);
    dc.DrawText("Frame", layout.frameTitle, DT_SINGLELINE | DT_CENTER | DT_BOTTOM);
}

std::string PrintTitle(const CC3d &c3d, bool channel, int index)
{
    const std::vector<std::string> labels = LabelsOf(c3d, channel ? "ANALOG" : "Point");
    if (index >= 0 && std::size_t(index) < labels.size()) {
        std::string text(platform::trimSpace(labels[std::size_t(index)]));
        if (!text.empty())
            return text;
    }
    return platform::format(channel ? "Chan %d" : "Marker %d", {index + 1});
}

namespace {

// One printed plot: its frame, data, events, captions, and its labels with the grid lines.
void PaintPrintedPlot(CDC &dc, const PlotState &s, const PrintedC3dPlot &plot,
                      const PrintedC3dPage &page, const ValueRange &range, bool tree)
{
    CPen data(PS_SOLID, 0, RGB(0, 0, 255));
    CPen grid(PS_DOT, 0, RGB(196, 196, 196));
    CPen events(PS_DOT, 1, s.colors.display[EVENTS]);
    const QRect &f = plot.frame;
    dc.Rectangle(f.left(), f.top(), f.right() + 1, f.bottom() + 1);
    const double d = page.pixelsPerSample;
    if (s.last >= s.first) {
        CPen *old = dc.SelectObject(&data);
        DrawPlotData(dc, s, plot.plot, range, plot.box, !tree && d > 1 && s.smooth, page.circles,
                     true);
        dc.SelectObject(old);
        if (!tree)
            DrawAllEvents(dc, s, plot.box, d, events);
    }
    for (std::size_t i = 0; i < plot.captions.size(); ++i)
        common::PaintAxisTexts(dc, {plot.captions[i]}, plot.captionFormats[i]);
    CPen *old = dc.SelectObject(&grid);
    common::PaintAxisTexts(dc, plot.frameLabels, DT_SINGLELINE | DT_CENTER | DT_NOCLIP);
    common::PaintAxisTexts(dc, plot.valueLabels, DT_SINGLELINE | DT_RIGHT | DT_VCENTER | DT_NOCLIP);
    common::PaintAxisLines(dc, plot.grid);
    dc.SelectObject(old);
}

} // namespace

void PrintPlots(CDC &dc, const PlotState &s, int firstPlot, int count, bool tree)
{
    if (!s.IsValid())
        return;
    C3dPageSetup setup;
    setup.X = dc.GetDeviceCaps(LOGPIXELSX);
    setup.Y = dc.GetDeviceCaps(LOGPIXELSY);
    setup.W = dc.GetDeviceCaps(HORZRES);
    setup.V = dc.GetDeviceCaps(VERTRES);
    // A device without a resolution or a page has nothing to lay plots out on.
    if (setup.X <= 0 || setup.Y <= 0 || setup.W <= 0 || setup.V <= 0)
        return;
    setup.firstPlot = firstPlot;
    setup.count = count;
    setup.tree = tree;
    CFont title;
    title.CreatePointFont(120, "Arial", &dc);
    CFont text;
    text.CreatePointFont(100, "Arial", &dc);
    CFont *oldFont = dc.SelectObject(&text);
    const C3dPlotsShown shown = ShownOf(s, !tree);
    const PrintedC3dPage page = LayoutPrintedC3d(setup, shown, common::ExtentOn(dc));
    dc.SelectObject(&title);
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(FromWindows1252(PrintTitle(*s.c3d, s.channel, s.index)), page.title,
                DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    for (const PrintedC3dPlot &plot : page.plots) {
        dc.SelectObject(&text);
        PaintPrintedPlot(dc, s, plot, page, shown.ranges[std::size_t(plot.plot)], tree);
    }
    dc.SelectObject(oldFont);
}

} // namespace kinora
