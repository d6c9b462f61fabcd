// The painted controls of the C3D plot view.
#include "kinora/app/CC3dPlotControls.h"

#include "kinora/app/C3dPlotRules.h"

#include "kinora/app/CC3dDataView.h"
#include "kinora/app/CC3dDoc.h"
#include "kinora/app/PlotPrinting.h"
#include "kinora/app/PrintRules.h"
#include "kinora/app/Resource.h"

#include "platform/ui/AfxImages.h"
#include "platform/ui/AfxShell.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CSliderCtrl.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"

namespace kinora {

using namespace platform;

namespace {
// The cursor shown while the frame window is dragged.
constexpr UINT IDC_DRAG_CURSOR = 136;
}

PlotState PlotStateOf(const CC3dDoc &doc)
{
    PlotState s;
    s.c3d = &doc.GetC3d();
    // Only a channel plots as a channel; a point gives false.
    s.channel = doc.GetSelKind() == SEL_ANALOG;
    // Any selection that is not a channel or point gives index -1, so the plots find no record.
    s.index =
        (doc.GetSelKind() == SEL_ANALOG || doc.GetSelKind() == SEL_POINT) ? doc.GetSelIndex() : -1;
    s.first = doc.GetFirst();
    s.last = doc.GetLast();
    s.zoom = doc.GetZoom();
    s.scale = doc.GetScale() != FALSE;
    s.smooth = doc.GetSmooth() != FALSE;
    s.showEvents = doc.GetShowEvents() != FALSE;
    // Colors are read from the application at each call, so a changed color shows at the next
    // paint.
    s.colors = PlotColors::FromApp();
    return s;
}

// --- The frame-range strip ----------------------------------------------------------------

void CFrameRangeBar::OnPaint(CDC &dc)
{
    // A strip with no document paints nothing, not even its background.
    if (!m_pDoc)
        return;
    const QRect client = GetClientRect();
    // An empty layout, for a width or range the model cannot place, leaves the strip unpainted.
    const auto layout = m_model.LayoutWindow(client.width(), m_pDoc->GetFirst(), m_pDoc->GetLast());
    if (!layout)
        return;
    // The minimum span is stored on every paint, so it follows the strip's current width.
    m_pDoc->SetMinSpan(layout->minSpan);
    const PlotColors colors = PlotColors::FromApp();
    // The whole strip takes one color, then the shown window from left to right is painted over it
    // in the other.
    dc.FillSolidRect(client, colors.display[1]);
    dc.FillSolidRect(QRect(QPoint(layout->left, 0), QPoint(layout->right, client.height())),
                     colors.display[0]);
}

void CFrameRangeBar::OnLButtonDown(UINT, QPoint point)
{
    if (!m_pDoc)
        return;
    const QRect client = GetClientRect();
    // The window's edges as they are on the screen now.
    if (!m_model.LayoutWindow(client.width(), m_pDoc->GetFirst(), m_pDoc->GetLast()))
        return;
    // Capture is taken only when the press starts a drag, so moves outside the strip still reach
    // it until the button is released.
    if (m_model.Press(point.x(), point.y(), client.width(), client.height(), m_pDoc->GetFirst(),
                      m_pDoc->GetLast(), m_pDoc->GetRecordLength())) {
        m_hOldCursor = SetCursor(AfxLoadCursor(IDC_DRAG_CURSOR));
        SetCapture();
    }
}

void CFrameRangeBar::EndDrag()
{
    // Releasing the model first means later mouse moves are ignored; the cursor saved at the press
    // is restored before capture is let go.
    m_model.Release();
    SetCursor(m_hOldCursor);
    ReleaseCapture();
}

void CFrameRangeBar::OnMouseMove(UINT, QPoint point)
{
    if (!m_pDoc || !m_model.IsDragging())
        return;
    const QRect client = GetClientRect();
    const auto step = m_model.MoveTo(point.x(), client.width(), m_pDoc->GetFirst(),
                                     m_pDoc->GetLast(), m_pDoc->GetRecordLength());
    // The model can end the drag itself, and that takes the same path as a button release.
    if (step.kind == common::CRangeBarModel::Step::Ended) {
        EndDrag();
        return;
    }
    // Any other step changes nothing, so nothing is repainted.
    if (step.kind != common::CRangeBarModel::Step::Moved)
        return;
    m_pDoc->SetPlotRange(step.first, step.last);
    // The strip repaints at once while the plot and x axis are only invalidated; both draw from
    // the first and last frame just set.
    RedrawWindow();
    if (m_pView) {
        m_pView->m_wndPlot.Invalidate();
        m_pView->m_wndXAxis.Invalidate();
    }
}

void CFrameRangeBar::OnLButtonUp(UINT, QPoint)
{
    // A release with no drag running, as after a press the model refused, does nothing.
    if (m_model.IsDragging())
        EndDrag();
}

// --- The plot pane ------------------------------------------------------------------------

void CC3dPlotPane::LayoutPlots()
{
    if (!m_pDoc || !m_pScroll)
        return;
    // A channel is one plot and a point is kPointPlots, each sized by the Plot Size option at the
    // pane's vertical DPI.
    const int plots = m_pDoc->GetSelKind() == SEL_ANALOG ? 1 : kPointPlots;
    const PlotLayout layout =
        kinora::LayoutPlots(height(), plots, m_pDoc->GetPlotSize(), logicalDpiY());
    // The layout goes into the document so the y axis can place its labels by the same sizes.
    m_pDoc->SetPlotLayout(float(layout.paneHeight), float(layout.plotHeight),
                          float(layout.totalHeight));
    // The new position is taken from the old one before the range changes, so SetRange cannot
    // clamp it first; then the range is set, then the position.
    const int pos = ScrollPosAfterLayout(layout, m_pScroll->GetPos());
    m_pScroll->SetRange(0, layout.scrollMax);
    m_pScroll->SetPos(pos);
    m_pScroll->setVisible(layout.showScroll);
}

void CC3dPlotPane::OnPaint(CDC &dc)
{
    if (!m_pDoc || !m_pScroll)
        return;
    CWaitCursor wait;
    // The state is taken fresh at each paint, so it shows the document as it is now.
    const PlotState state = PlotStateOf(*m_pDoc);
    // The painted plots' top and bottom value texts are kept in the document, two per plot.
    m_pDoc->SetYLabels(
        PaintPlotPane(dc, state, width(), height(), m_pScroll->GetPos(), m_pDoc->GetPlotHeight()));
}

// --- The axes -----------------------------------------------------------------------------

void CC3dXAxis::OnPaint(CDC &dc)
{
    if (!m_pDoc)
        return;
    // The x axis draws from the same snapshot as the plots, so its frames match their range.
    PaintXAxis(dc, PlotStateOf(*m_pDoc), width(), height());
}

void CC3dYAxis::OnPaint(CDC &dc)
{
    if (!m_pDoc || !m_pScroll)
        return;
    // The live pane height is used when the pane is linked; otherwise the height from the
    // document's last layout.
    const double pane = m_pPane ? double(m_pPane->height()) : m_pDoc->GetPaneHeight();
    PaintYAxis(dc, PlotStateOf(*m_pDoc), width(), height(), m_pScroll->GetPos(),
               m_pDoc->GetPlotHeight(), pane);
}

bool HasPlotsToPrint(const CC3dDoc *doc)
{
    // The plots of a shown channel or point print, and nothing else.
    return doc && doc->IsRecordShown();
}

BOOL PreparePlotPrinting(CView &view, const CC3dDoc *doc, CPrintInfo *pInfo)
{
    // FALSE cancels printing before the print dialog when no channel or point is shown.
    if (!HasPlotsToPrint(doc))
        return FALSE;
    return view.DoPreparePrinting(pInfo);
}

int BeginPlotPrinting(const CC3dDoc *doc, CDC *pDC, CPrintInfo *pInfo)
{
    if (!doc || !doc->IsRecordShown() || !pDC)
        return 0;
    // The page count comes from the printable height and vertical DPI, and differs for a channel
    // and a point.
    const int vertRes = pDC->GetDeviceCaps(VERTRES);
    const int dpiY = pDC->GetDeviceCaps(LOGPIXELSY);
    const int pages = PrintPageCount(doc->GetSelKind() == SEL_ANALOG, vertRes, dpiY);
    pInfo->SetMinPage(1);
    // The last page and the To page are both set to the count, so by default every page prints.
    pInfo->SetMaxPage(pages);
    pInfo->m_nToPage = pages;
    // The plots per page goes back to the caller, which passes it to PrintPlotPage; 0 is returned
    // when nothing can print.
    return PlotsPerPage(vertRes, dpiY);
}

void PrintPlotPage(const CC3dDoc *doc, CDC *pDC, const CPrintInfo *pInfo, int plotsPerPage,
                   bool fromTree)
{
    if (!doc || !doc->IsRecordShown() || !pDC)
        return;
    const PlotState state = PlotStateOf(*doc);
    // A channel prints its one plot on any page; a point's page n starts at plot (n - 1) times
    // plots per page, so with 2 a page, page 3 starts at plot 4.
    if (state.channel)
        PrintPlots(*pDC, state, 0, 1); // a channel prints as in the plot pane from either view
    else
        PrintPlots(*pDC, state, (pInfo->m_nCurPage - 1) * plotsPerPage, plotsPerPage, fromTree);
}

} // namespace kinora
