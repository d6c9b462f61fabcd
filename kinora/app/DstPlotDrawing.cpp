// The DST/GCD plots' drawing.
#include "kinora/app/DstPlotDrawing.h"

#include "kinora/app/CDstDoc.h"
#include "kinora/app/CKinoraApp.h"
#include "kinora/app/PlotPrinting.h"

#include "common/PlotProfile.h"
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

// DrawCopiedPlots uses slot 0 for mean curves, 1 for the plot background, 2 for the grid, 4 and 5
// for label text and its background, and 6 for deviation curves. With the application present, its
// colours fill the array from the start.
std::array<COLORREF, 8> DisplayColors()
{
    std::array<COLORREF, 8> colors{};
    if (CKinoraApp *app = KinoraApp()) {
        std::copy(app->GetColors().begin(), app->GetColors().end(), colors.begin());
        return colors;
    }
    // Without the application: the plots' default colours, then the two of the DST plots.
    common::GetDefaultPlotColors(colors.data());
    // These two are written after GetDefaultPlotColors, so they hold the button face and black.
    colors[6] = GetSysColor(COLOR_BTNFACE);
    colors[7] = RGB(0, 0, 0);
    return colors;
}

namespace {

void DrawCurve(CDC &dc, const std::vector<float> &values, const ValueSpan &span,
               const CurveFrame &frame, const CurveStyle &style, bool circles)
{
    const int n = int(values.size());
    // A single value has no segment to draw, and n - 1 would be zero in the division below.
    if (n < 2)
        return;
    // The values are spread evenly over the frame, the first at frame.left and the last at its
    // right edge: 5 values on a 200-pixel frame give dx = 50.
    const double dx = frame.width / (n - 1);
    auto y = [&](double v) { return ValueToY(v, span, frame.top, frame.bottom); };
    QPolygon points;
    std::vector<QPoint> marks;
    // A spline is fitted through the points (k*dx, value) and evaluated at each whole pixel from 0
    // to floor(width), giving one polyline point per pixel instead of one per sample.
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
            // A mark is taken at the first pixel at or past each multiple of dx, so with dx = 50
            // the circles fall at pixels 0, 50, 100 and so on. The 1e-9 lets an exact multiple
            // match despite rounding.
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
    // Each circle fills a square box of side 2*radius around its point, using the brush the caller
    // selected.
    const int r = style.radius;
    for (const QPoint &point : marks)
        dc.Ellipse(point.x() - r, point.y() - r, point.x() + r, point.y() + r);
}

} // namespace

void DrawColumnCurves(CDC &dc, const CGcdData &section, int column, SampleWindow window,
                      const ValueSpan &span, const CurveFrame &frame, const CurveStyle &style,
                      CPen &meanPen, CPen &deviationPen)
{
    // The window is inclusive at both ends: first 10 and last 14 give n = 5 samples. A window of
    // one sample or none, or a frame without positive width, draws nothing. The negated test also
    // rejects a NaN width.
    if (window.last <= window.first || !(frame.width > 0.0))
        return;
    const int n = window.last - window.first + 1;
    std::vector<float> mean(std::size_t(n), 0.0f);
    for (int k = 0; k < n; ++k)
        mean[std::size_t(k)] = section.GetValue(window.first + k, column);
    // The white brush fills the sample circles. Brush and pen are put back at the end, so the
    // caller's selections survive.
    CBrush white(RGB(255, 255, 255));
    CBrush *oldBrush = dc.SelectObject(&white);
    CPen *oldPen = dc.SelectObject(&meanPen);
    DrawCurve(dc, mean, span, frame, style, style.circles);
    if (section.IsAverage()) {
        // Deviations are read from the column GetColumnCount() further on: with 6 columns, column
        // 2's deviation is column 8. The dotted curves at mean plus and minus the deviation are
        // drawn without circles.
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
        // Five horizontal lines cut top to bottom into quarters by integer division: top 0 and
        // bottom 100 give y = 100, 75, 50, 25, 0. Lines outside 0 to clientHeight are skipped.
        const int y = bottom - j * (bottom - top) / 4;
        if (y < 0 || y > clientHeight)
            continue;
        dc.MoveTo(left, y);
        dc.LineTo(right, y);
    }
    // The eleven vertical lines, tenths of the width, are clipped to the client height. A plot
    // lying wholly outside it gets none.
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

SectionPrintLayout LayoutPrintedSection(const CGcdData &section, int printableHeight,
                                        int pixelsPerInchY)
{
    SectionPrintLayout layout;
    // perPage follows from the printable height and the vertical resolution. The page count is
    // what the section's columns need at that many plots a page.
    layout.perPage = PlotsPerPage(printableHeight, pixelsPerInchY);
    layout.pages = PrintedPageCount(section.GetColumnCount(), layout.perPage);
    return layout;
}

namespace {

void PaintPrintedPlot(CDC &dc, const CGcdData &section, const PrintedSectionPlot &plot,
                      const PrintedSectionPage &page, const SampleWindow &window,
                      const ValueSpan &span, CPen &meanPen, CPen &deviationPen, CPen &gridPen)
{
    const QRect &f = plot.frame;
    // One is added to right and bottom because QRect's right() and bottom() are inclusive. The
    // frame is drawn before the curves, and the grid after them, so the grid lies on top.
    dc.Rectangle(f.left(), f.top(), f.right() + 1, f.bottom() + 1);
    DrawColumnCurves(dc, section, plot.column, window, span, plot.curves, page.style, meanPen,
                     deviationPen);
    dc.DrawText("Sample", plot.sampleTitle, DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
    CPen *oldPen = dc.SelectObject(&gridPen);
    common::PaintAxisTexts(dc, plot.sampleLabels, DT_LEFT | DT_SINGLELINE | DT_NOCLIP);
    common::PaintAxisTexts(dc, plot.valueLabels, DT_RIGHT | DT_SINGLELINE | DT_NOCLIP);
    common::PaintAxisLines(dc, plot.grid);
    dc.SelectObject(oldPen);
    common::PaintAxisTexts(dc, {plot.name}, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP);
}

} // namespace

void PrintSectionPage(CDC &dc, const CDstDoc &doc, int page, const QRect &printable,
                      bool fromPlotView)
{
    const CGcdData *section = doc.GetSelectedSection();
    if (!section || section->IsText())
        return;
    SectionPageSetup setup;
    // Both resolutions are clamped to at least 1, so the layout never sees a zero resolution.
    setup.lpx = std::max(dc.GetDeviceCaps(LOGPIXELSX), 1);
    setup.lpy = std::max(dc.GetDeviceCaps(LOGPIXELSY), 1);
    setup.width = printable.width();
    setup.height = printable.height();
    const SectionPrintLayout pages = LayoutPrintedSection(*section, setup.height, setup.lpy);
    // Pages are 1-based: with 3 plots a page, page 2 starts at column 3 and shows columns 3 to 5,
    // and the last page may show fewer. A page past the last column draws nothing.
    setup.firstColumn = (page - 1) * pages.perPage;
    const int plots = std::min(pages.perPage, section->GetColumnCount() - setup.firstColumn);
    if (plots <= 0)
        return;
    // Printing always shows a window that is valid for the section.
    setup.window =
        ValidatePlotWindow({doc.GetFirstSample(), doc.GetLastSample()}, section->GetRowCount());
    setup.fromPlotView = fromPlotView;
    setup.interpolate = doc.GetInterpolate();
    std::vector<ValueSpan> spans;
    for (int i = 0; i < plots; ++i)
        spans.push_back(PlotValueSpan(*section, setup.firstColumn + i, doc.GetZoom()));

    CFont title;
    title.CreatePointFont(120, "Arial", &dc);
    CFont *oldFont = dc.SelectObject(&title);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    CFont labels;
    labels.CreatePointFont(100, "Arial", &dc);
    dc.SelectObject(&labels);
    const PrintedSectionPage layout = LayoutSectionPage(setup, spans, common::ExtentOn(dc));
    dc.SelectObject(&title);
    dc.DrawText(FromWindows1252(section->GetName()), layout.title,
                DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    dc.SelectObject(&labels);
    // A print started from the plot view uses black and grey curves; one started from the tree
    // uses blue ones.
    CPen meanPen(PS_SOLID, 1, fromPlotView ? RGB(0, 0, 0) : RGB(0, 0, 255));
    CPen deviationPen(PS_DOT, 1, fromPlotView ? RGB(128, 128, 128) : RGB(0, 0, 196));
    CPen gridPen(PS_DOT, 1, RGB(196, 196, 196));
    for (std::size_t i = 0; i < layout.plots.size(); ++i)
        PaintPrintedPlot(dc, *section, layout.plots[i], layout, setup.window, spans[i], meanPen,
                         deviationPen, gridPen);
    dc.SelectObject(oldFont);
}

void DrawCopiedPlots(CDC &dc, const CDstDoc &doc, int plots)
{
    const CGcdData *section = doc.GetSelectedSection();
    // Nothing is drawn without a section or when CopiedPictureSize rejects this plot count.
    if (!section || !CopiedPictureSize(plots))
        return;
    const std::array<COLORREF, 8> colors = DisplayColors();
    const SampleWindow window{doc.GetFirstSample(), doc.GetLastSample()};
    const int column = doc.GetColumn();
    const float zoom = doc.GetZoom();
    std::vector<ValueSpan> spans;
    for (int k = 0; k < plots; ++k)
        spans.push_back(PlotValueSpan(*section, column >= 0 ? column : k, zoom));
    CFont font;
    font.CreatePointFont(80, "Arial", &dc);
    CFont *oldFont = dc.SelectObject(&font);
    const CopiedSectionLayout layout = LayoutCopiedSection(
        plots, column, window, doc.GetInterpolate(), spans, common::ExtentOn(dc));
    const common::CopiedPlotsLayout &frame = layout.frame;
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // Background, grids, label strips and margins are painted before the window is checked, so an
    // empty window still gives a framed picture without curves.
    dc.FillSolidRect(frame.whole, colors[1]);
    CPen gridPen(PS_DOT, 1, colors[2]);
    for (const QRect &plot : frame.plots)
        DrawPlotGrid(dc, plot.top(), plot.top() + plot.height(), plot.left(),
                     plot.left() + plot.width(), frame.size.height(), gridPen);
    dc.FillSolidRect(frame.labelStrip, colors[5]);
    dc.FillSolidRect(frame.axisBand, colors[5]);
    dc.FillSolidRect(frame.topMargin, face);
    dc.FillSolidRect(frame.leftMargin, face);
    dc.FillSolidRect(frame.rightMargin, face);
    if (window.last < window.first) {
        dc.SelectObject(oldFont);
        return;
    }
    CPen meanPen(PS_SOLID, 1, colors[0]);
    CPen deviationPen(PS_DOT, 1, colors[6]);
    dc.SetTextColor(colors[4]);
    dc.SetBkColor(colors[5]);
    dc.SetBkMode(OPAQUE);
    for (std::size_t k = 0; k < layout.plots.size(); ++k) {
        const CopiedSectionPlot &plot = layout.plots[k];
        DrawColumnCurves(dc, *section, plot.column, window, spans[k], plot.curves, plot.style,
                         meanPen, deviationPen);
        common::PaintAxisTexts(dc, plot.valueLabels, DT_RIGHT | DT_SINGLELINE);
        // Plot k's gap is refilled with the button face after its curves and value labels,
        // covering whatever they drew into it.
        dc.FillSolidRect(frame.gaps[k], face);
    }
    common::PaintAxisTexts(dc, layout.sampleLabels, DT_LEFT | DT_SINGLELINE | DT_NOCLIP);
    dc.DrawText("Sample", layout.sampleTitle, DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
    dc.SelectObject(oldFont);
}

bool HasPlotsToPrint(const CDstDoc *doc)
{
    const CGcdData *section = doc ? doc->GetSelectedSection() : nullptr;
    // Two rows are the fewest that DrawCurve will join into a line.
    return section && !section->IsText() && section->GetRowCount() >= 2;
}

BOOL PreparePlotPrinting(CView &view, const CDstDoc *doc, CPrintInfo *pInfo)
{
    if (!HasPlotsToPrint(doc))
        return FALSE;
    return view.DoPreparePrinting(pInfo);
}

int BeginPlotPrinting(const CDstDoc *doc, CDC *pDC, CPrintInfo *pInfo)
{
    const CGcdData *section = doc ? doc->GetSelectedSection() : nullptr;
    if (!section || !pDC)
        return 0;
    // The page range here comes from the device's VERTRES height, while PrintSectionPage lays out
    // from the drawing rectangle's height. The return value is the plots per page.
    const SectionPrintLayout layout =
        LayoutPrintedSection(*section, pDC->GetDeviceCaps(VERTRES), pDC->GetDeviceCaps(LOGPIXELSY));
    pInfo->SetMinPage(1);
    pInfo->SetMaxPage(layout.pages);
    return layout.perPage;
}

// fromTree is inverted into fromPlotView, which picks the pen colours. The unnamed int is not
// used.
void PrintPlotPage(const CDstDoc *doc, CDC *pDC, const CPrintInfo *pInfo, int, bool fromTree)
{
    // The page lays its plots out again from the section.
    if (doc)
        PrintSectionPage(*pDC, *doc, pInfo->m_nCurPage, pInfo->m_rectDraw, !fromTree);
}

} // namespace kinora
