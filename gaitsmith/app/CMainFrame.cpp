// Gaitsmith's main window.
#include "gaitsmith/app/CMainFrame.h"

#include "gaitsmith/app/Resource.h"

#include "platform/ui/AfxMainFrame.h"

namespace gaitsmith {

using namespace platform;

CMainFrame::CMainFrame()
{
    resize(900, 560);
}

int CMainFrame::OnCreate()
{
    // The images of bitmap 133 (16 x 16, white transparent) are the buttons' images.
    const MainFrameResources resources{
        {ID_SEPARATOR, IDS_FILES_PANE, ID_INDICATOR_NUM}, QSize(16, 16), IDB_TOOLBARHOT};
    if (SetUpMainFrame(*this, m_wndToolBar, m_wndStatusBar, resources) == -1)
        return -1;
    SetStatusText(1, "0 Files");
    return 0;
}

void CMainFrame::SetStatusText(int pane, const QString &text)
{
    m_wndStatusBar.SetPaneText(pane, text);
    m_wndStatusBar.repaint();
}

} // namespace gaitsmith
