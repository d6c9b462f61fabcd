// Stavlo's main window.
#include "stavlo/app/CMainFrame.h"

#include "platform/ui/AfxMainFrame.h"

namespace stavlo {

CMainFrame::CMainFrame()
{
    resize(960, 680);
}

int CMainFrame::OnCreate()
{
    return platform::SetUpMainFrame(*this, m_wndToolBar, m_wndStatusBar);
}

} // namespace stavlo
