// A search window.
#include "seekwell/app/CChildFrame.h"

#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/CWinApp.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

namespace seekwell {

void CChildFrame::ActivateFrame(int nCmdShow)
{
    if (m_bFirstActivation) {
        m_bFirstActivation = platform::FALSE;
        nCmdShow = platform::SW_SHOWMAXIMIZED;
    }
    CMDIChildWnd::ActivateFrame(nCmdShow);
}

void CChildFrame::DestroyWindow()
{
    // The document windows of a main window are maximised together: closing the maximised one
    // must not leave the next one restored to a small window (Qt's MDI area restores it when
    // the maximised one was activated over it).
    const bool maximized = GetSubWindow() && GetSubWindow()->isMaximized();
    QPointer<platform::CMDIFrameWnd> frame =
        dynamic_cast<platform::CMDIFrameWnd *>(platform::AfxGetMainWnd());
    CMDIChildWnd::DestroyWindow(); // this object is gone from here on
    if (!maximized || !frame)
        return;
    QTimer::singleShot(0, frame, [frame] {
        if (platform::CMDIChildWnd *next = frame->MDIGetActive())
            if (QMdiSubWindow *sub = next->GetSubWindow(); sub && !sub->isMaximized())
                sub->showMaximized();
    });
}

} // namespace seekwell
