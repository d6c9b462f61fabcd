// The two-pane document window.
#include "platform/ui/CSplitChildFrame.h"

#include "platform/ui/WindowPlacement.h"

namespace platform {

CSplitChildFrame::CSplitChildFrame(const CRuntimeClass *pLeftClass,
                                   const CRuntimeClass *pRightClass, bool maximizeFirst)
    : m_pLeftClass(pLeftClass), m_pRightClass(pRightClass), m_bMaximizeFirst(maximizeFirst)
{}

BOOL CSplitChildFrame::OnCreateClient(CCreateContext *pContext)
{
    if (!m_wndSplitter.CreateStatic(this, 1, 2) ||
        !m_wndSplitter.CreateView(0, 0, m_pLeftClass, QSize(kLeftWidth, 100), pContext) ||
        !m_wndSplitter.CreateView(0, 1, m_pRightClass, QSize(100, 100), pContext))
        return FALSE;
    return TRUE;
}

void CSplitChildFrame::ActivateFrame(int nCmdShow)
{
    if (m_bFirstActivation) {
        m_bFirstActivation = FALSE;
        if (m_bMaximizeFirst)
            nCmdShow = SW_SHOWMAXIMIZED;
    }
    CMDIChildWnd::ActivateFrame(nCmdShow);
}

} // namespace platform
