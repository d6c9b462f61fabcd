// A search window.
#include "seekwell/app/CChildFrame.h"

namespace seekwell {

void CChildFrame::ActivateFrame(int nCmdShow)
{
    // Only the first activation is forced maximised; later ones keep the show mode they are given.
    if (m_bFirstActivation) {
        m_bFirstActivation = platform::FALSE;
        nCmdShow = platform::SW_SHOWMAXIMIZED;
    }
    CMDIChildWnd::ActivateFrame(nCmdShow);
}

} // namespace seekwell
