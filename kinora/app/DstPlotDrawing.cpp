// The DST/GCD plots' drawing.
#include "kinora/app/DstPlotDrawing.h"

#include "kinora/app/CDstDoc.h"
#include "kinora/app/CKinoraApp.h"

#include "common/Spline.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Text.h"

#include "platform/base/NumberText.h"

#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kinora {

using namespace platform;

std::array<COLORREF, 8> DisplayColors()
{
    std::array<COLORREF, 8> colors{};
    if (CKinoraApp *app = KinoraApp()) {
        std::copy(app->GetColors().begin(), app->GetColors().end(), colors.begin());
        return colors;
    }
    colors = {GetSysColor(COLOR_ACTIVECAPTION),   GetSysColor(COLOR_WINDOW),
              GetSysColor(COLOR_INACTIVECAPTION), GetSysColor(COLOR_SCROLLBAR),
              GetSysColor(COLOR_WINDOWTEXT),      GetSysColor(COLOR_BTNFACE),
              GetSysColor(COLOR_BTNFACE),         RGB(0, 0, 0)};
    return colors;
}

namespace {

void DrawCurve(CDC &dc, const std::vector<float> &values, const ValueSpan &span,
               const CurveFrame &frame, const CurveStyle &style, bool circles)
{
    const int n = int(values.size());
    if (n < 2)
        return;
    const double dx = frame.width / (n - 1);
    auto y = [&](double v) { return ValueToY(v, span, frame.top, frame.bottom); };
    QPolygon points;
    std::vector<QPoint> marks;
    if (style.interpolate) {
        std::vector<float> x(std::size_t(n), 0.0f);
        std::vector<float> y2(std::size_t(n), 0.0f);
        for (int k = 0; k < n; ++k)
            x[std::size_t(k)] = float(k * dx);
        common::ComputeSpline(x, values, 0.0f, 0.0f, y2);
        const int pixels = int(std::floor(frame.width));
        points.reserve(pixels + 1);
        double nextMark = 0.0;
        for (int px = 0; px <= pixels; ++px) {
            float value = 0.0f;
            common::InterpolateSpline(x, values, y2, float(px), value);
            const QPoint point(int(frame.left) + px, y(value));
            points << point;
            if (circles && px + 1e-9 >= nextMark) {
                marks.push_back(point);
                nextMark += dx;
            }
        }
    } else {
        points.reserve(n);
        for (int k = 0; k < n; ++k) {
            const QPoint point(int(frame.left + k * dx), y(values[std::size_t(k)]));
            points << point;
            if (circles)
                marks.push_back(point);
        }
    }
    dc.Polyline(points);
    const int r = style.radius;
    for (const QPoint &point : marks)
        dc.Ellipse(point.x() - r, point.y() - r, point.x() + r, point.y() + r);
}

} // namespace

void DrawColumnCurves(CDC &dc, const CGcdData &section, int column, SampleWindow window,
                      const ValueSpan &span, const CurveFrame &frame, const CurveStyle &style,
                      CPen &meanPen, CPen &deviationPen)
{
    if (window.last <= window.first || !(frame.width > 0.0))
        return;
    const int n = window.last - window.first + 1;
    std::vector<float> mean(std::size_t(n), 0.0f);
    for (int k = 0; k < n; ++k)
        mean[std::size_t(k)] = section.GetValue(window.first + k, column);
    CBrush white(RGB(255, 255, 255));
    CBrush *oldBrush = dc.SelectObject(&white);
    CPen *oldPen = dc.SelectObject(&meanPen);
    DrawCurve(dc, mean, span, frame, style, style.circles);
    if (section.m_bAverage) {
        const int deviationColumn = column + section.GetColumnCount();
        std::vector<float> upper(mean.size()), lower(mean.size());
        for (int k = 0; k < n; ++k) {
            const float deviation = section.GetValue(window.first + k, deviationColumn);
            upper[std::size_t(k)] = mean[std::size_t(k)] + deviation;
            lower[std::size_t(k)] = mean[std::size_t(k)] - deviation;
        }
        dc.SelectObject(&deviationPen);
        DrawCurve(dc, upper, span, frame, style, false);
        DrawCurve(dc, lower, span, frame, style, false);
    }
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

void DrawPlotGrid(CDC &dc, int top, int bottom, int left, int right, int clientHeight,
                  CPen &gridPen)
{
    CPen *old = dc.SelectObject(&gridPen);
    for (int j = 0; j <= 4; ++j) {
        const int y = bottom - j * (bottom - top) / 4;
        if (y < 0 || y > clientHeight)
            continue;
        dc.MoveTo(left, y);
        dc.LineTo(right, y);
    }
    const int from = std::max(top, 0);
    const int to = std::min(bottom, clientHeight);
    if (from < to)
        for (int i = 0; i <= 10; ++i) {
            const int x = left + i * (right - left) / 10;
            dc.MoveTo(x, from);
            dc.LineTo(x, to);
        }
    dc.SelectObject(old);
}

PrintLayout LayoutPrintedSection(const CGcdData &section, int printableHeight, int pixelsPerInchY)
{
    PrintLayout layout;
    layout.perPage = PlotsPerPage(printableHeight, pixelsPerInchY);
    layout.pages = PrintedPageCount(section.GetColumnCount(), layout.perPage);
    return layout;
}

void PrintSectionPage(CDC &dc, const CDstDoc &doc, int page, const QRect &printable,
                      bool fromPlotView)
{
    const CGcdData *section = doc.GetSelectedSection();
    if (!section || section->m_bText)
        return;
    const int lpx = std::max(dc.GetDeviceCaps(LOGPIXELSX), 1);
    const int lpy = std::max(dc.GetDeviceCaps(LOGPIXELSY), 1);
    const int width = printable.width();
    const int height = printable.height();
    const int columns = section->GetColumnCount();
    const PrintLayout layout = LayoutPrintedSection(*section, height, lpy);
    const int firstColumn = (page - 1) * layout.perPage;
    const int plots = std::min(layout.perPage, columns - firstColumn);
    if (plots <= 0)
        return;

    CFont title;
    title.CreatePointFont(120, "Arial", &dc);
    CFont *oldFont = dc.SelectObject(&title);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.DrawText(FromWindows1252(section->m_strName), QRect(lpx, lpy / 2, width - 2 * lpx, lpy / 2),
                DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    CFont labels;
    labels.CreatePointFont(100, "Arial", &dc);
    dc.SelectObject(&labels);

    const double gap = 0.75 * lpy;
    const double h = std::max((height - 2.0 * lpy - plots * gap) / plots, 1.5 * lpy);
    const double w = std::max(double(width - 2 * lpx), 3.0 * lpy);
    const double x0 = 1.5 * lpx;
    // Printing always shows a window that is valid for the section.
    const SampleWindow window =
        ValidatePlotWindow({doc.GetFirstSample(), doc.GetLastSample()}, section->GetRowCount());
    CPen meanPen(PS_SOLID, 1, fromPlotView ? RGB(0, 0, 0) : RGB(0, 0, 255));
    CPen deviationPen(PS_DOT, 1, fromPlotView ? RGB(128, 128, 128) : RGB(0, 0, 196));
    CPen gridPen(PS_DOT, 1, RGB(196, 196, 196));
    double top = lpy;
    for (int i = 0; i < plots; ++i, top += h + gap) {
        const int c = firstColumn + i;
        const double bottom = top + h;
        const ValueSpan span = PlotValueSpan(*section, c, doc.GetZoom());
        if (window.last <= window.first)
            break;
        const double dx = w / (window.last - window.first);
        dc.Rectangle(int(x0), int(top), int(x0 + w), int(bottom));
        CurveStyle style;
        style.radius = std::max(int(0.03 * lpy), 1);
        if (fromPlotView) {
            style.interpolate = doc.GetInterpolate() && dx > 1.0;
            style.circles = dx > 0.1 * lpx;
        } else {
            style.circles = dx > 2.0;
        }
        DrawColumnCurves(dc, *section, c, window, span, {x0, w, top, bottom}, style, meanPen,
                         deviationPen);

        // The sample labels, counted from 0 on paper, with grid lines between.
        const int textHeight = dc.GetTextExtent("0").height();
        dc.DrawText("Sample", QRect(int(x0), int(bottom), int(w), int(gap)),
                    DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
        const std::vector<SampleLabel> sampleLabels = SampleLabels(window, x0, w, 0);
        double lastEnd = -1e9;
        CPen *oldPen = dc.SelectObject(&gridPen);
        for (std::size_t k = 0; k < sampleLabels.size(); ++k) {
            const QString text = QString::fromStdString(sampleLabels[k].text);
            const int tw = dc.GetTextExtent(text).width();
            const double start = sampleLabels[k].x - tw / 2.0;
            if (start > lastEnd) {
                dc.DrawText(text, QRect(int(start), int(bottom + 0.2 * lpx), tw, textHeight),
                            DT_LEFT | DT_SINGLELINE | DT_NOCLIP);
                lastEnd = start + tw;
            }
            if (k > 0 && k + 1 < sampleLabels.size()) {
                dc.MoveTo(int(sampleLabels[k].x), int(top));
                dc.LineTo(int(sampleLabels[k].x), int(bottom));
            }
        }
        // Five value labels up the left side, with grid lines across at the inner three.
        double lastTop = 1e18;
        for (int j = 0; j <= 4; ++j) {
            const double value = span.bottom + j * (span.top - span.bottom) / 4.0;
            const double y = bottom - j * h / 4.0;
            const QString text = QString::fromStdString(platform::formatv("%.2f", value));
            const int tw = dc.GetTextExtent(text).width();
            const double boxTop = y - textHeight / 2.0;
            if (boxTop + textHeight <= lastTop) {
                dc.DrawText(text, QRect(int(x0 - 0.2 * lpx - tw), int(boxTop), tw, textHeight),
                            DT_RIGHT | DT_SINGLELINE | DT_NOCLIP);
                lastTop = boxTop;
            }
            if (j >= 1 && j <= 3) {
                dc.MoveTo(int(x0), int(y));
                dc.LineTo(int(x0 + w), int(y));
            }
        }
        dc.SelectObject(oldPen);
        const QString name = QString::fromStdString(platform::formatv("Col %d", c + 1));
        dc.DrawText(
            name,
            QRect(int(x0 + w + 0.2 * lpx), int(top), dc.GetTextExtent(name).width() + 2, int(h)),
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
    }
    dc.SelectObject(oldFont);
}

void DrawCopiedPlots(CDC &dc, const CDstDoc &doc, int plots)
{
    const CGcdData *section = doc.GetSelectedSection();
    const std::optional<PictureSize> size = CopiedPictureSize(plots);
    if (!section || !size)
        return;
    const std::array<COLORREF, 8> colors = DisplayColors();
    constexpr int m = 5, a = 100, p = 400, h = 200;
    const int width = size->width;
    const int height = size->height;
    const int ys = m * (plots + 1) + plots * h;
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    dc.FillSolidRect(QRect(0, 0, width, height), colors[1]);
    CPen gridPen(PS_DOT, 1, colors[2]);
    for (int k = 0; k < plots; ++k) {
        const int top = m + k * (h + m);
        DrawPlotGrid(dc, top, top + h, m + a, m + a + p, height, gridPen);
    }
    dc.FillSolidRect(QRect(0, 0, a, height), colors[5]);
    dc.FillSolidRect(QRect(0, ys, width, height - ys), colors[5]);
    dc.FillSolidRect(QRect(0, 0, width, m), face);
    dc.FillSolidRect(QRect(0, 0, m, ys), face);
    dc.FillSolidRect(QRect(m + a + p, 0, width - (m + a + p), ys), face);

    const SampleWindow window{doc.GetFirstSample(), doc.GetLastSample()};
    if (window.last < window.first)
        return;
    CPen meanPen(PS_SOLID, 1, colors[0]);
    CPen deviationPen(PS_DOT, 1, colors[6]);
    CFont font;
    font.CreatePointFont(80, "Arial", &dc);
    CFont *oldFont = dc.SelectObject(&font);
    dc.SetTextColor(colors[4]);
    dc.SetBkColor(colors[5]);
    dc.SetBkMode(OPAQUE);
    const int samples = window.last - window.first + 1;
    for (int k = 0; k < plots; ++k) {
        const int c = doc.GetColumn() >= 0 ? doc.GetColumn() : k;
        const int top = m + k * (h + m);
        const int bottom = top + h;
        const ValueSpan span = PlotValueSpan(*section, c, doc.GetZoom());
        CurveStyle style;
        const double dx = window.last > window.first ? double(p) / (window.last - window.first) : 0;
        style.interpolate = doc.GetInterpolate() && dx > 1.0;
        style.circles = samples * 10 < p;
        DrawColumnCurves(dc, *section, c, window, span,
                         {double(m + a), double(p), double(top), double(bottom)}, style, meanPen,
                         deviationPen);
        const int textHeight = dc.GetTextExtent("0").height();
        int lastTop = 1 << 30;
        for (int j = 0; j <= 4; ++j) {
            const double value = span.bottom + j * (span.top - span.bottom) / 4.0;
            int y = bottom - j * h / 4 - textHeight / 2;
            y = std::clamp(y, top, bottom - textHeight);
            if (y + textHeight > lastTop)
                continue;
            dc.DrawText(QString::fromStdString(platform::formatv("%.2f", value)),
                        QRect(m, y, a - 10, textHeight), DT_RIGHT | DT_SINGLELINE);
            lastTop = y;
        }
        dc.FillSolidRect(QRect(0, bottom, width, m), face);
    }
    const std::vector<SampleLabel> labels = SampleLabels(window, m + a, p, 1);
    int lastEnd = -100;
    for (const SampleLabel &label : labels) {
        const QString text = QString::fromStdString(label.text);
        const QSize extent = dc.GetTextExtent(text);
        int start = int(label.x) - extent.width() / 2;
        if (start + extent.width() > m + a + p)
            start = m + a + p - extent.width();
        if (start <= lastEnd)
            continue;
        dc.DrawText(text, QRect(start, ys + 5, extent.width(), extent.height()),
                    DT_LEFT | DT_SINGLELINE | DT_NOCLIP);
        lastEnd = start + extent.width();
    }
    dc.DrawText("Sample", QRect(0, 0, m + a + p, height), DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
    dc.SelectObject(oldFont);
}

} // namespace kinora
