// Stavlo's main window.
#include "stavlo/app/CMainFrame.h"

#include "stavlo/app/Resource.h"

#include "platform/ui/AfxStrings.h"
#include "platform/ui/CWinApp.h"

namespace stavlo {

using namespace platform;

namespace {
const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
}

CMainFrame::CMainFrame()
{
    resize(960, 680);
}

int CMainFrame::OnCreate()
{
    if (!m_wndToolBar.CreateEx(this, AFX_IDW_TOOLBAR) || !m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
        return -1;
    if (!m_wndStatusBar.Create(this, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators))))
        return -1;
    // Each button is labelled with its command's tooltip text (after the first "\n").
    for (int i = 0; i < m_wndToolBar.GetCount(); ++i) {
        const UINT id = m_wndToolBar.GetItemID(i);
        if (id == 0)
            continue;
        const QString text = AfxGetApp()->LoadString(id);
        if (text.contains('\n'))
            m_wndToolBar.SetButtonText(i, AfxExtractSubString(text, 1));
    }
    m_wndToolBar.SetSizes(QSize(16, 16));
    return 0;
}

} // namespace stavlo
