// Kinora's main window.
#include "kinora/app/CMainFrame.h"

#include "platform/ui/AfxMainFrame.h"

namespace kinora {

CMainFrame::CMainFrame()
{
    resize(960, 680);
}

int CMainFrame::OnCreate()
{
    return platform::SetUpMainFrame(*this, m_wndToolBar, m_wndStatusBar);
}

} // namespace kinora
