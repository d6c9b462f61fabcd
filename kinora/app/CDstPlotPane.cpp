// The plot pane and the two axes of the DST plot view.
#include "kinora/app/CDstPlotPane.h"

#include "kinora/app/CDstDoc.h"
#include "kinora/app/DstPlotDrawing.h"

#include "platform/ui/AfxShell.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CSliderCtrl.h"

#include "platform/base/NumberText.h"

#include <algorithm>
#include <cmath>

namespace kinora {

using namespace platform;

namespace {

// The plot's top and bottom with the stack scrolled up by the slider's position.
struct PlotEdges
{
    int top;
    int bottom;
};
// Plots stack with a 3-pixel gap and move up by the slider's position. With plotHeight 100, plot 2
// and scrolled 50, top is int(2×103)−50 = 156 and bottom is 256.
PlotEdges EdgesOf(int i, float plotHeight, int scrolled)
{
    const int top = int(double(i) * (double(plotHeight) + 3.0)) - scrolled;
    return {top, int(top + double(plotHeight))};
}

} // namespace

// Lays out for the DC's vertical pixels per inch, while OnLayout uses the widget's logical DPI.
void CDstPlotPane::UpdateLayout(CDC &dc)
{
    LayoutFor(dc.GetDeviceCaps(LOGPIXELSY));
}

// With no section, nothing is stored and the previous stack values stay. Otherwise the pane height
// and StackPlots' plot and needed heights go into the document, where the value axis reads them.
// The slider gets 0 to scrollRange.
void CDstPlotPane::LayoutFor(int pixelsPerInch)
{
    CDstDoc *doc = m_pDoc;
    const CGcdData *section = doc ? doc->GetSelectedSection() : nullptr;
    if (!section)
        return;
    doc->SetPaneHeight(float(height()));
    const PlotStack stack =
        StackPlots(doc->GetPaneHeight(), ShownPlotCount(*section, doc->GetColumn()),
                   doc->GetMinPlotSize(), pixelsPerInch);
    doc->SetPlotStack(stack.plotHeight, stack.neededHeight);
    if (m_pSlider) {
        m_pSlider->SetRange(0, stack.scrollRange);
        m_pSlider->setVisible(stack.scrollRange > 0);
    }
}

void CDstPlotPane::OnLayout()
{
    LayoutFor(logicalDpiY());
}

void CDstPlotPane::DrawGrid(CDC &dc, int top, int bottom, int left, int right)
{
    // Dotted grid lines in display colour 2; DrawPlotGrid also gets the pane height.
    CPen grid(PS_DOT, 1, DisplayColors()[2]);
    DrawPlotGrid(dc, top, bottom, left, right, height(), grid);
}

void CDstPlotPane::OnPaint(CDC &dc)
{
    const std::array<COLORREF, 8> colors = DisplayColors();
    // The background always fills first, so a pane with no numeric section shows only colour 1.
    dc.FillSolidRect(rect(), colors[1]);
    CDstDoc *doc = m_pDoc;
    const CGcdData *section = doc ? doc->GetSelectedSection() : nullptr;
    if (!section || section->IsText())
        return;
    CWaitCursor wait;
    // The layout step ran before this paint; a pane painted before any layout lays out now.
    if (!(doc->GetPlotHeight() > 0.0f))
        UpdateLayout(dc);
    const int scrolled = m_pSlider ? m_pSlider->GetPos() : 0;
    const int plots = ShownPlotCount(*section, doc->GetColumn());
    const int wc = width();
    // Every visible grid is drawn before any curve, so curves lie on top of the grids.
    for (int i = 0; i < plots; ++i) {
        const PlotEdges edges = EdgesOf(i, doc->GetPlotHeight(), scrolled);
        if (edges.bottom < 0 || edges.top > height())
            continue;
        DrawGrid(dc, edges.top, edges.bottom, 0, wc);
    }
    // Kept to tell whether this paint changed the axis labels.
    const QStringList before = doc->GetAxisValues();
    QStringList axisValues;
    CPen meanPen(PS_SOLID, 1, colors[0]);
    CPen deviationPen(PS_DOT, 1, colors[6]);
    const SampleWindow window{doc->GetFirstSample(), doc->GetLastSample()};
    for (int i = 0; i < plots; ++i) {
        // With "All" (-1), plot i shows column i; otherwise each plot uses the chosen column.
        const int c = doc->GetColumn() >= 0 ? doc->GetColumn() : i;
        const PlotEdges edges = EdgesOf(i, doc->GetPlotHeight(), scrolled);
        const ValueSpan span = PlotValueSpan(*section, c, doc->GetZoom());
        // Labels are added before the scrolled-out test, so entry 2i and 2i+1 always belong to
        // plot i. A window of fewer than two samples stops after the first plot's pair.
        axisValues << QString::fromStdString(platform::formatFixed(span.top, 6))
                   << QString::fromStdString(platform::formatFixed(span.bottom, 6));
        if (window.last <= window.first)
            break;
        // Plots scrolled out of the pane are not drawn.
        if (edges.bottom < 0 || edges.top > height())
            continue;
        const int samples = window.last - window.first + 1;
        // dx is pixels per sample step. With width 300 and window 0 to 99, dx is about 3.03, so
        // interpolation is allowed, but 100×10 is not below 300, so no circles. A window of 0 to
        // 19 gives circles.
        const double dx = double(wc) / (window.last - window.first);
        CurveStyle style;
        style.interpolate = doc->GetInterpolate() && dx > 1.0;
        style.circles = samples * 10 < wc;
        style.radius = 2;
        DrawColumnCurves(dc, *section, c, window, span,
                         {0.0, double(wc), double(edges.top), double(edges.bottom)}, style, meanPen,
                         deviationPen);
    }
    doc->SetAxisValues(axisValues);
    // The value axis paints from these strings, so it is asked to repaint only when they changed.
    if (m_pValueAxis && before != doc->GetAxisValues())
        m_pValueAxis->update();
}

void CDstValueAxis::OnPaint(CDC &dc)
{
    const std::array<COLORREF, 8> colors = DisplayColors();
    dc.FillSolidRect(rect(), colors[5]);
    // Nothing more until the view has given the axis its document and slider.
    if (!m_pDoc || !m_pSlider)
        return;
    const CGcdData *section = m_pDoc->GetSelectedSection();
    if (!section)
        return;
    const int scrolled = m_pSlider->GetPos();
    const common::AxisDrawing axis(dc, colors[4], colors[5], colors[3]);
    const int plots = ShownPlotCount(*section, m_pDoc->GetColumn());
    const QStringList &values = m_pDoc->GetAxisValues();
    const int paneHeight = int(m_pDoc->GetPaneHeight());
    // Reads the pairs written by the pane's last paint. It stops at the plot count or the last
    // complete pair, whichever comes first.
    for (int i = 0; i < plots && 2 * i + 1 < values.size(); ++i) {
        const PlotEdges edges = EdgesOf(i, m_pDoc->GetPlotHeight(), scrolled);
        if (edges.bottom < 0 || edges.top > height())
            continue;
        // The labels were stored as fixed text with six decimals and are parsed back to numbers
        // here.
        const double vt = platform::atof(values[2 * i].toStdString());
        const double vb = platform::atof(values[2 * i + 1].toStdString());
        const common::AxisMarks marks =
            DstValueAxisMarks(vt, vb, section->IsReal(), edges.top, edges.bottom, paneHeight,
                              width(), common::ExtentOn(dc));
        common::PaintAxisTexts(dc, marks.texts, DT_RIGHT | DT_SINGLELINE);
        common::PaintAxisLines(dc, marks.lines);
    }
}

void CDstSampleAxis::OnPaint(CDC &dc)
{
    const std::array<COLORREF, 8> colors = DisplayColors();
    dc.FillSolidRect(rect(), colors[5]);
    const CGcdData *section = m_pDoc ? m_pDoc->GetSelectedSection() : nullptr;
    if (!section)
        return;
    const SampleWindow window{m_pDoc->GetFirstSample(), m_pDoc->GetLastSample()};
    // A window whose last sample comes before its first gets no marks, only the background.
    if (window.last < window.first)
        return;
    const common::AxisDrawing axis(dc, colors[4], colors[5], colors[3]);
    const common::AxisMarks marks = DstSampleAxisMarks(window, width(), common::ExtentOn(dc));
    common::PaintAxisLines(dc, marks.lines);
    common::PaintAxisTexts(dc, marks.texts, DT_LEFT | DT_SINGLELINE);
    // The title is centred along the bottom edge, under the tick texts.
    dc.DrawText("Sample", rect(), DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
}

} // namespace kinora
