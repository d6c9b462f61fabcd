// Seekwell's main window.
#include "seekwell/app/CMainFrame.h"

#include "seekwell/app/CSeekwellApp.h"
#include "seekwell/app/Resource.h"

#include "platform/ui/AfxImages.h"
#include "platform/ui/AfxMainFrame.h"

namespace seekwell {

using namespace platform;

CMainFrame::CMainFrame()
{
    resize(1000, 720);
    setWindowIcon(AfxLoadIcon());
}

int CMainFrame::OnCreate()
{
    MainFrameResources resources;
    resources.buttonImage = QSize(16, 15);
    return SetUpMainFrame(*this, m_wndToolBar, m_wndStatusBar, resources);
}

void CMainFrame::OnClose()
{
    if (CSeekwellApp *app = SeekwellApp(); app && app->m_bProgressShown)
        return;
    CMDIFrameWnd::OnClose();
}

} // namespace seekwell
