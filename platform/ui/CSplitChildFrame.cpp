// The two-pane document window.
#include "platform/ui/CSplitChildFrame.h"

#include "platform/ui/CView.h"
#include "platform/ui/WindowPlacement.h"

namespace platform {

CSplitChildFrame::CSplitChildFrame(const CRuntimeClass *pLeftClass,
                                   const CRuntimeClass *pRightClass, bool maximizeFirst)
    : m_pLeftClass(pLeftClass), m_pRightClass(pRightClass), m_bMaximizeFirst(maximizeFirst)
{}

BOOL CSplitChildFrame::OnCreateClient(CCreateContext *pContext)
{
    // One row, two columns; the right pane's 100 is only a starting value, since the last pane
    // takes the rest of the width.
    if (!m_wndSplitter.CreateStatic(this, 1, 2) ||
        !m_wndSplitter.CreateView(0, 0, m_pLeftClass, QSize(kLeftWidth, 100), pContext) ||
        !m_wndSplitter.CreateView(0, 1, m_pRightClass, QSize(100, 100), pContext))
        return FALSE;
    return TRUE;
}

void CSplitChildFrame::ActivateFrame(int nCmdShow)
{
    // Only the first activation may be turned into a maximised one.
    if (m_bFirstActivation) {
        m_bFirstActivation = FALSE;
        if (m_bMaximizeFirst)
            nCmdShow = SW_SHOWMAXIMIZED;
    }
    CMDIChildWnd::ActivateFrame(nCmdShow);
}

CView *CSplitChildFrame::GetCommandView(UINT id)
{
    const int cols = m_wndSplitter.GetColumnCount();
    // The rightmost pane, the one showing the tree's choice.
    auto *shown = cols > 0 ? dynamic_cast<CView *>(m_wndSplitter.GetPane(0, cols - 1)) : nullptr;
    CView *active = GetActiveView();
    if (!shown || active == shown)
        return active ? active : shown;
    if (active) {
        // The active view keeps a command only when it both handles it and enables it; otherwise a
        // handling right pane takes it, and failing that the active view.
        CCmdUI ui(id);
        if (active->OnCmdMsg(id, &ui) && ui.m_bEnabled)
            return active;
    }
    CCmdUI ui(id);
    if (shown->OnCmdMsg(id, &ui))
        return shown;
    return active;
}

bool CSplitChildFrame::OnCmdMsg(UINT id, CCmdUI *pUI)
{
    // The view's answer (and its document's), then this frame's own; the main window asks the
    // application.
    if (CView *view = GetCommandView(id); view && view->OnCmdMsg(id, pUI))
        return true;
    return DispatchOwn(id, pUI);
}

} // namespace platform
