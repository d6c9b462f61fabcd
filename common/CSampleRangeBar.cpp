// The sample range bar of the DST plots.
#include "common/CSampleRangeBar.h"
#include "common/StandardMenus.h"

#include "platform/ui/AfxImages.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/Resources.h"

namespace common {

using namespace platform;

// One top-level Zoom menu whose five commands fall into three groups split by separators: the two
// vertical zooms, the two horizontal zooms, then Set Vertical Range.
MenuDef RangeBarMenu()
{
    return {{"Zoom",
             0,
             {{"Zoom In Vertically", 32778},
              {"Zoom Out Vertically", 32779},
              MenuSeparator(),
              {"Zoom In Horizontally", 32780},
              {"Zoom Out Horizontally", 32781},
              MenuSeparator(),
              {"Set &Vertical Range...", 32782}}}};
}

QPoint RangeBarMenuPoint(const QPoint &screenPoint, const QPoint &clientTopLeftOnScreen)
{
    // Only the exact point (-1, -1) counts as a keyboard request; any other point, even one
    // outside the client, is returned unchanged.
    if (screenPoint == QPoint(-1, -1))
        return clientTopLeftOnScreen + QPoint(5, 5);
    return screenPoint;
}

CSampleRangeBar::CSampleRangeBar(QWidget *parent) : CRangeBarCtrl(parent)
{
    setObjectName(QString::number(IDC_SAMPLE_RANGE_BAR));
}

void CSampleRangeBar::SetRange(int nLower, int nUpper)
{
    m_model.SetRange(nLower, nUpper);
    // Only a repaint is queued: the pixel edges that the next press tests are worked out again by
    // that paint's LayoutWindow.
    Invalidate();
}

int CSampleRangeBar::SampleCount() const
{
    // Callers treat any negative count as nothing to paint, press or drag.
    return m_pDoc ? m_pDoc->GetSelectedRowCount() : -1;
}

void CSampleRangeBar::OnPaint(CDC &dc)
{
    // Without a document or a view, not even the background is filled.
    if (!m_pDoc || !m_pView)
        return;
    const QRect client = GetClientRect();
    const COLORREF background = m_pView->GetDisplayColor(1);
    // With no section selected there is no record to show: only the background.
    if (SampleCount() < 0) {
        dc.FillSolidRect(client, background);
        return;
    }
    const auto layout =
        m_model.LayoutWindow(client.width(), m_pDoc->GetFirstSample(), m_pDoc->GetLastSample());
    // An empty range or a bar with no width leaves nothing filled and the model's edges as they
    // were.
    if (!layout)
        return;
    // The minimum span is sent to the document on every paint, so it follows the bar's current
    // width: 0..1000 on 250 pixels gives s = 0.25, 1 / s = 4, and a span of 4 samples.
    m_pDoc->SetMinVisible(layout->minSpan);
    dc.FillSolidRect(client, background);
    dc.FillSolidRect(QRect(layout->left, 0, layout->right - layout->left, client.height()),
                     m_pView->GetDisplayColor(0));
}

void CSampleRangeBar::OnLButtonDown(UINT, QPoint point)
{
    const int count = SampleCount();
    if (count < 0)
        return;
    const QRect client = GetClientRect();
    if (!m_model.Press(point.x(), point.y(), client.width(), client.height(),
                       m_pDoc->GetFirstSample(), m_pDoc->GetLastSample(), count))
        return;
    // Capture keeps move events coming after the mouse leaves the bar, so MoveTo can see a
    // sideways exit; the cursor it replaces is kept for EndDrag.
    SetCapture();
    m_hOldCursor = SetCursor(AfxLoadCursor(IDC_MOVEWINDOW));
    m_pDoc->SetDragging(TRUE);
}

void CSampleRangeBar::OnMouseMove(UINT, QPoint point)
{
    if (!m_model.IsDragging())
        return;
    const int count = SampleCount();
    // The section went away during the drag: the drag stops rather than move against no count.
    if (count < 0) {
        EndDrag();
        return;
    }
    const CRangeBarModel::Step step =
        m_model.MoveTo(point.x(), GetClientRect().width(), m_pDoc->GetFirstSample(),
                       m_pDoc->GetLastSample(), count);
    if (step.kind == CRangeBarModel::Step::Ended) {
        EndDrag();
        return;
    }
    if (step.kind != CRangeBarModel::Step::Moved)
        return;
    m_pDoc->SetFirstSample(step.first);
    m_pDoc->SetLastSample(step.last);
    // A full paint, so the window's edges for the next press are those now on the screen.
    RedrawWindow();
    // The view hears of the move only after the document holds the new first and last samples.
    if (m_pView)
        m_pView->OnSampleWindowMoved();
}

void CSampleRangeBar::OnLButtonUp(UINT, QPoint)
{
    m_model.Release();
    // EndDrag calls Release again, which then only reports that no drag was under way.
    EndDrag();
}

void CSampleRangeBar::EndDrag()
{
    m_model.Release();
    // Capture marks a drag this bar started; without it, the cursor and the document's dragging
    // flag are left alone.
    if (!HasCapture())
        return;
    SetCursor(m_hOldCursor);
    ReleaseCapture();
    if (m_pDoc)
        m_pDoc->SetDragging(FALSE);
}

void CRangeBarCtrl::OnContextMenu(QPoint screenPoint)
{
    // Without a top-level frame, no menu opens.
    if (CFrameWnd *frame = GetTopLevelFrame())
        frame->TrackPopupMenu(IDR_RANGE_BAR_MENU, 0,
                              RangeBarMenuPoint(screenPoint, ClientToScreen(QPoint(0, 0))));
}

} // namespace common
