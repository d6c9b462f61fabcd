// Seekwell's main window.
#include "seekwell/app/CMainFrame.h"

#include "seekwell/app/CSeekwellApp.h"
#include "seekwell/app/Resource.h"

#include "platform/ui/AfxImages.h"
#include "platform/ui/AfxStrings.h"

namespace seekwell {

using namespace platform;

namespace {
const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
}

CMainFrame::CMainFrame()
{
    resize(1000, 720);
    setWindowIcon(AfxLoadIcon(AfxProgram::Seekwell));
}

int CMainFrame::OnCreate()
{
    if (!m_wndToolBar.CreateEx(this, AFX_IDW_TOOLBAR) || !m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
        return -1;
    if (!m_wndStatusBar.Create(this, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators))))
        return -1;
    for (int i = 0; i < m_wndToolBar.GetCount(); ++i) {
        const UINT id = m_wndToolBar.GetItemID(i);
        if (id == 0)
            continue;
        const QString text = AfxGetApp()->LoadString(id);
        if (text.contains('\n'))
            m_wndToolBar.SetButtonText(i, AfxExtractSubString(text, 1));
    }
    m_wndToolBar.SetSizes(QSize(16, 15));
    return 0;
}

void CMainFrame::OnClose()
{
    if (CSeekwellApp *app = SeekwellApp(); app && app->m_bProgressShown)
        return;
    CMDIFrameWnd::OnClose();
}

} // namespace seekwell
