// Drawing of the C3D plots.
#include "kinora/app/C3dPlotDrawing.h"

#include "kinora/app/CKinoraApp.h"

#include "common/MakeLogFont.h"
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
const char *const kPrintCaptions[kPointPlots] = {"X Cord", "Y Cord", "Z Cord", "Residual",
                                                 "Camera Mask"};

int Trunc(double v)
{
    if (!std::isfinite(v))
        return 0;
    return int(std::clamp(v, -1e9, 1e9));
}

// Where a plot is drawn: its band top..bottom, its x from left over width pixels, and the
// device's height that limits the lines.
struct PlotBox
{
    double left = 0;
    double width = 0;
    int top = 0;
    int bottom = 0;
    double clipHeight = 0;
};

// How the samples are marked: circles of the radius when on.
struct CircleRule
{
    bool on = false;
    double radius = 2;
};

void DrawCircle(CDC &dc, double x, double y, double r)
{
    dc.Ellipse(Trunc(x - r), Trunc(y - r), Trunc(x + r), Trunc(y + r));
}

// The line of the samples first..last of value(i) in the box. Samples closer than half a pixel
// are reduced to the first, lowest, highest and last point of each pixel column, which draws
// the same pixels as the whole line at a fraction of the work.
template <typename Value>
void DrawSeries(CDC &dc, const Value &value, int first, int last, const ValueRange &range,
                const PlotBox &box, bool smooth, const CircleRule &circles)
{
    if (last < first)
        return;
    const int count = last - first + 1;
    const double d = PixelsPerSample(first, last, box.width);
    auto yOf = [&](double v, bool firstPoint) {
        return LimitY(MapY(v, range, box.top, box.bottom), box.top, box.bottom, box.clipHeight,
                      firstPoint);
    };
    QPolygon line;
    std::vector<QPointF> marks;
    double nextCircle = 0;
    auto circleTest = [&](double x, double y) {
        if (circles.on && x - box.left >= nextCircle) {
            marks.emplace_back(x, y);
            nextCircle += d;
        }
    };
    const double y0 = yOf(value(first), true);
    line.append(QPoint(Trunc(box.left), Trunc(y0)));
    if (smooth && d > 1) {
        std::vector<float> xs(static_cast<std::size_t>(count)), ys(xs.size()), y2(xs.size());
        for (int k = 0; k < count; ++k) {
            xs[std::size_t(k)] = float(k * d);
            ys[std::size_t(k)] = value(first + k);
        }
        common::ComputeSpline(xs, ys, 0.0f, 0.0f, y2);
        const int columns = Trunc(box.width);
        for (int j = 0; j <= columns; ++j) {
            float v = ys.back();
            common::InterpolateSpline(xs, ys, y2, float(j), v);
            const double y = yOf(v, false);
            line.append(QPoint(Trunc(box.left + j), Trunc(y)));
            circleTest(box.left + j, y);
        }
    } else if (d >= 0.5 || count < 3) {
        double x = box.left;
        for (int i = first; i <= last; ++i, x += d) {
            const double y = yOf(value(i), false);
            line.append(QPoint(Trunc(x), Trunc(y)));
            circleTest(x, y);
        }
    } else {
        int column = Trunc(box.left);
        int firstY = Trunc(y0), lowY = firstY, highY = firstY, lastY = firstY;
        bool any = false;
        auto flush = [&] {
            if (!any)
                return;
            line.append(QPoint(column, firstY));
            line.append(QPoint(column, lowY));
            line.append(QPoint(column, highY));
            line.append(QPoint(column, lastY));
        };
        for (int k = 0; k < count; ++k) {
            const int x = Trunc(box.left + k * d);
            const int y = Trunc(yOf(value(first + k), false));
            if (x != column || !any) {
                flush();
                column = x;
                firstY = lowY = highY = y;
                any = true;
            } else {
                lowY = std::min(lowY, y);
                highY = std::max(highY, y);
            }
            lastY = y;
        }
        flush();
    }
    // The last point of a polyline is left out, as LineTo leaves out its end.
    line.append(line.back());
    dc.Polyline(line);
    for (const QPointF &p : marks)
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
    CFont font;
    font.CreatePointFont(80, "Arial", &dc);
    CFont *oldFont = dc.SelectObject(&font);
    dc.SetBkMode(OPAQUE);
    dc.SetTextColor(colors.display[LABELS]);
    dc.SetBkColor(colors.display[LABEL_BACKGROUND]);
    CPen pen(PS_SOLID, 1, colors.display[WAVEFORM]);
    CPen *oldPen = dc.SelectObject(&pen);
    const int cy = dc.GetTextExtent("0").height();
    for (const PlacedLabel &label : FrameLabels(F, L, s.c3d->m_nFirstFrame, s.c3d->m_nLastFrame, 0,
                                                width, 3, 3 + cy, WidthOn(dc))) {
        dc.MoveTo(label.x, 0);
        dc.LineTo(label.x, 3);
        if (label.drawn)
            dc.DrawText(QString::fromStdString(label.text),
                        QRect(QPoint(label.left, label.top), QPoint(label.right, label.bottom)),
                        DT_SINGLELINE | DT_CENTER | DT_NOCLIP);
    }
    dc.DrawText("Frame", QRect(0, height - cy, width, cy), DT_SINGLELINE | DT_CENTER | DT_BOTTOM);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldFont);
}

void PaintYAxis(CDC &dc, const PlotState &s, int width, int height, int scroll, double h,
                double paneHeight)
{
    const PlotColors &colors = s.colors;
    dc.FillSolidRect(QRect(0, 0, width, height), colors.display[LABEL_BACKGROUND]);
    if (!s.IsValid())
        return;
    CFont font;
    font.CreatePointFont(80, "Arial", &dc);
    LOGFONT lf;
    common::MakeLogFont(&dc, &lf, "Arial", 8, false, false);
    lf.lfEscapement = 900;
    CFont caption;
    caption.CreateFontIndirect(lf);
    CFont *oldFont = dc.SelectObject(&font);
    dc.SetBkMode(OPAQUE);
    dc.SetTextColor(colors.display[LABELS]);
    dc.SetBkColor(colors.display[LABEL_BACKGROUND]);
    CPen pen(PS_SOLID, 1, colors.display[TICKS]);
    CPen *oldPen = dc.SelectObject(&pen);
    const int cy = dc.GetTextExtent("0").height();
    for (int i = 0; i < s.PlotCount(); ++i) {
        const int top = PlotTop(i, h, scroll);
        const int bottom = PlotBottom(i, h, scroll);
        // The labels the pane keeps: its range written with six decimals and read back.
        const ValueRange shown = s.Range(i);
        const ValueRange range{platform::atof(LabelNumber(shown.bottom)),
                               platform::atof(LabelNumber(shown.top))};
        for (const PlacedLabel &label : ValueLabels(range, i, !s.channel, top, bottom, paneHeight,
                                                    cy, WidthOn(dc), width - 4)) {
            if (label.drawn)
                dc.DrawText(QString::fromStdString(label.text),
                            QRect(QPoint(label.left, label.top), QPoint(label.right, label.bottom)),
                            DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
            dc.MoveTo(width, Trunc(label.y));
            dc.LineTo(width - 3, Trunc(label.y));
        }
        if (!s.channel) {
            dc.SelectObject(&caption);
            const QString text = kScreenCaptions[i];
            const int textHeight = dc.GetTextExtent(text).height();
            const int middle = top + (bottom - top) / 2;
            if (middle - textHeight / 2 - 5 > 0 && middle + textHeight / 2 + 5 < paneHeight)
                dc.TextOut(0, middle + textHeight / 2, text);
            dc.SelectObject(&font);
        }
    }
    dc.SelectObject(oldPen);
    dc.SelectObject(oldFont);
}

QSize CopyBitmapSize(bool channel)
{
    return channel ? QSize(510, 250) : QSize(510, 1070);
}

void DrawPlotBitmap(CDC &dc, const PlotState &s)
{
    constexpr int kHeight = 200, kMargin = 5, kWidth = 400, kLabel = 100, kAxis = 40;
    const QSize size = CopyBitmapSize(s.channel);
    const PlotColors &colors = s.colors;
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const int W = size.width(), H = size.height();
    const int axisTop = H - kAxis;
    dc.FillSolidRect(QRect(0, 0, W, H), colors.display[WAVEFORM_BACKGROUND]);
    dc.FillSolidRect(QRect(0, 0, kLabel, H), colors.display[LABEL_BACKGROUND]);
    dc.FillSolidRect(QRect(0, axisTop, W, kAxis), colors.display[LABEL_BACKGROUND]);
    dc.FillSolidRect(QRect(0, 0, W, kMargin), face);
    dc.FillSolidRect(QRect(0, 0, kMargin, axisTop), face);
    dc.FillSolidRect(QRect(W - kMargin, 0, kMargin, axisTop), face);
    if (!s.IsValid())
        return;
    const int plots = s.PlotCount();
    const int count = s.last - s.first + 1;
    const double d = PixelsPerSample(s.first, s.last, kWidth);
    CFont font;
    font.CreatePointFont(80, "Arial", &dc);
    LOGFONT lf;
    common::MakeLogFont(&dc, &lf, "Arial", 8, false, false);
    lf.lfEscapement = 900;
    CFont caption;
    caption.CreateFontIndirect(lf);
    for (int k = 0; k < plots; ++k) {
        const int top = kMargin + (kHeight + kMargin) * k;
        const int bottom = top + kHeight;
        dc.FillSolidRect(QRect(0, bottom, W, kMargin), face);
        // Grid.
        {
            CPen grid(PS_DOT, 1, colors.display[WAVEFORM_GRID]);
            CPen *old = dc.SelectObject(&grid);
            for (int i = 0; i <= 4; ++i) {
                const int y = bottom - i * kHeight / 4;
                dc.MoveTo(kLabel + kMargin, y);
                dc.LineTo(kLabel + kMargin + kWidth, y);
            }
            for (int i = 0; i <= 10; ++i) {
                const int x = kLabel + kMargin + i * kWidth / 10;
                dc.MoveTo(x, top);
                dc.LineTo(x, bottom);
            }
            dc.SelectObject(old);
        }
        const ValueRange range = s.Range(k);
        if (count > 0) {
            CPen pen(PS_SOLID, 1, colors.display[WAVEFORM]);
            CPen *old = dc.SelectObject(&pen);
            const PlotBox box{double(kLabel + kMargin), double(kWidth), top, bottom, double(H)};
            const CircleRule circles{count * 10.0 < kWidth, 2};
            DrawPlotData(dc, s, k, range, box, d > 1 && s.smooth, circles, true);
            dc.SelectObject(old);
            CPen events(PS_DOT, 1, colors.display[EVENTS]);
            old = dc.SelectObject(&events);
            for (const auto &event : s.c3d->m_arEvents) {
                const auto x = EventX(EventPosition(*s.c3d, *event, s.channel), s.first, s.last, d,
                                      kLabel + kMargin);
                if (!x)
                    continue;
                dc.MoveTo(*x, top);
                dc.LineTo(*x, bottom);
            }
            dc.SelectObject(old);
        }
        // Value labels.
        dc.SelectObject(&font);
        dc.SetBkMode(OPAQUE);
        dc.SetTextColor(colors.display[LABELS]);
        dc.SetBkColor(colors.display[LABEL_BACKGROUND]);
        const int cy = dc.GetTextExtent("0").height();
        const bool mask = !s.channel && k == PLOT_MASK;
        for (PlacedLabel label :
             ValueLabels(range, k, !s.channel, top, bottom, 1e9, cy, WidthOn(dc), 95)) {
            label.left = mask ? 0 : 5;
            if (label.drawn)
                dc.DrawText(QString::fromStdString(label.text),
                            QRect(QPoint(label.left, label.top), QPoint(label.right, label.bottom)),
                            DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
        }
        if (!s.channel) {
            dc.SelectObject(&caption);
            const QString text = kScreenCaptions[k];
            const int textHeight = dc.GetTextExtent(text).height();
            dc.TextOut(10, top + kHeight / 2 + textHeight / 2, text);
        }
    }
    // Frame labels.
    dc.SelectObject(&font);
    const int cy = dc.GetTextExtent("0").height();
    if (count > 0) {
        double F = 0, L = 0;
        VisibleFrames(*s.c3d, s.channel, s.first, s.last, F, L);
        for (const PlacedLabel &label :
             FrameLabels(F, L, s.c3d->m_nFirstFrame, s.c3d->m_nLastFrame, kLabel + kMargin, kWidth,
                         axisTop + 5, H, WidthOn(dc)))
            if (label.drawn)
                dc.DrawText(QString::fromStdString(label.text),
                            QRect(QPoint(label.left, axisTop + 5), QPoint(label.right, H)),
                            DT_SINGLELINE | DT_CENTER);
    }
    dc.DrawText("Frame", QRect(0, H - cy, W - kMargin, cy), DT_SINGLELINE | DT_CENTER | DT_BOTTOM);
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

void PrintPlots(CDC &dc, const PlotState &s, int firstPlot, int count, bool tree)
{
    if (!s.IsValid())
        return;
    const int X = dc.GetDeviceCaps(LOGPIXELSX);
    const int Y = dc.GetDeviceCaps(LOGPIXELSY);
    const int W = dc.GetDeviceCaps(HORZRES);
    const int V = dc.GetDeviceCaps(VERTRES);
    // A device without a resolution or a page has nothing to lay plots out on.
    if (X <= 0 || Y <= 0 || W <= 0 || V <= 0)
        return;
    CFont title;
    title.CreatePointFont(120, "Arial", &dc);
    CFont *oldFont = dc.SelectObject(&title);
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(FromWindows1252(PrintTitle(*s.c3d, s.channel, s.index)),
                QRect(QPoint(X, Y / 2), QPoint(W - X, Y)), DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    const int plots = s.PlotCount();
    const int a = std::clamp(firstPlot, 0, plots);
    const int g = std::min(plots - a, std::max(count, 0));
    if (g <= 0) {
        dc.SelectObject(oldFont);
        return;
    }
    const PrintLayout layout = LayoutPrintedPlots(W, V, X, Y, g);
    const int C = s.last - s.first + 1;
    const double d = C > 1 ? layout.width / (C - 1) : 1.0;
    CPen data(PS_SOLID, 0, RGB(0, 0, 255));
    CPen grid(PS_DOT, 0, RGB(196, 196, 196));
    CPen events(PS_DOT, 1, s.colors.display[EVENTS]);
    CFont text;
    text.CreatePointFont(100, "Arial", &dc);
    const double e = 0.2 * X;
    const int left = Trunc(layout.left);
    const int right = Trunc(layout.left + layout.width);
    for (int n = 0; n < g; ++n) {
        const int plot = a + n;
        const double topF = layout.tops[std::size_t(n)];
        const int top = Trunc(topF);
        const int bottom = Trunc(topF + layout.height);
        const ValueRange range = s.Range(plot, !tree);
        dc.Rectangle(left, top, C > 0 ? Trunc(layout.left + (C - 1) * d) : right, bottom);
        if (C > 0) {
            CPen *old = dc.SelectObject(&data);
            const PlotBox box{layout.left, layout.width, top, bottom, double(V)};
            const CircleRule circles{PrintedSampleCircles(d, X), 0.03 * Y};
            DrawPlotData(dc, s, plot, range, box, !tree && d > 1 && s.smooth, circles, true);
            dc.SelectObject(old);
        }
        if (!tree && C > 0) {
            CPen *old = dc.SelectObject(&events);
            for (const auto &event : s.c3d->m_arEvents) {
                const auto x = EventX(EventPosition(*s.c3d, *event, s.channel), s.first, s.last, d,
                                      layout.left);
                if (!x)
                    continue;
                dc.MoveTo(*x, top);
                dc.LineTo(*x, bottom);
            }
            dc.SelectObject(old);
        }
        dc.SelectObject(&text);
        const int cy = dc.GetTextExtent("0").height();
        if (s.channel) {
            dc.DrawText("Frame",
                        QRect(QPoint(left, bottom), QPoint(right, Trunc(bottom + Y * 3 / 4))),
                        DT_SINGLELINE | DT_CENTER | DT_BOTTOM);
        } else {
            dc.DrawText(kPrintCaptions[plot],
                        QRect(QPoint(left, Trunc(top - Y * 3 / 4)), QPoint(right, top + Y / 2)),
                        DT_SINGLELINE | DT_LEFT | DT_VCENTER);
            dc.DrawText("Sample", QRect(QPoint(left, bottom + Y / 2), QPoint(right, bottom + Y)),
                        DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        }
        // Frame labels with their grid lines.
        CPen *old = dc.SelectObject(&grid);
        if (C > 0) {
            double F = 0, L = 0;
            VisibleFrames(*s.c3d, s.channel, s.first, s.last, F, L);
            const int m = Trunc(L - F + 1);
            const int labels = m < 2 ? 1 : std::min(m, 11);
            const double spacing = labels > 1 ? layout.width / (labels - 1) : 0.0;
            int lastRight = -100;
            for (int k = 0; k < labels; ++k) {
                const double x = layout.left + k * spacing;
                double value;
                if (tree)
                    value = labels > 1 ? s.first + 1 + k * double(s.last - s.first) / (labels - 1)
                                       : s.first + 1;
                else
                    value = std::clamp(F + (x - layout.left) * m / layout.width,
                                       double(s.c3d->m_nFirstFrame),
                                       double(std::max(s.c3d->m_nFirstFrame, s.c3d->m_nLastFrame)));
                const QString label = QString::fromStdString(platform::formatFixed(value, 0));
                const int w = dc.GetTextExtent(label).width();
                const QRect rect(QPoint(Trunc(x) - w / 2, Trunc(bottom + e)),
                                 QPoint(Trunc(x) + w / 2, Trunc(bottom + e + cy)));
                if (rect.left() > lastRight) {
                    dc.DrawText(label, rect, DT_SINGLELINE | DT_CENTER | DT_NOCLIP);
                    lastRight = rect.left() + w;
                }
                if (k > 0 && k < labels - 1) {
                    dc.MoveTo(Trunc(x), top);
                    dc.LineTo(Trunc(x), bottom);
                }
            }
        }
        // Value labels with their grid lines.
        const bool mask = !s.channel && plot == PLOT_MASK;
        int lastTop = bottom + 500;
        for (const PlacedLabel &label :
             ValueLabels(range, plot, !s.channel, top, bottom, 1e9, cy, WidthOn(dc), 0)) {
            const QString str = QString::fromStdString(label.text);
            const int w = dc.GetTextExtent(str).width();
            const int y = Trunc(label.y);
            const QRect rect(QPoint(Trunc(left - e) - w, y - cy / 2),
                             QPoint(Trunc(left - e), y + cy / 2));
            if (rect.bottom() + 1 <= lastTop) {
                dc.DrawText(str, rect, DT_SINGLELINE | DT_RIGHT | DT_VCENTER | DT_NOCLIP);
                lastTop = rect.top();
            }
            const int N =
                mask ? 0 : Trunc((bottom - label.y) * 4 / std::max(1, bottom - top) + 0.5);
            if (!mask && N >= 1 && N <= 3) {
                dc.MoveTo(left, y);
                dc.LineTo(right, y);
            }
        }
        dc.SelectObject(old);
    }
    dc.SelectObject(oldFont);
}

} // namespace kinora
