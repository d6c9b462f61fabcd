// Strideko's main window and document windows.
#include "strideko/app/CMainFrame.h"

#include "strideko/app/Resource.h"

#include "platform/ui/AfxStrings.h"
#include "platform/ui/CWinApp.h"

#include <QMdiSubWindow>

namespace strideko {

using namespace platform;

namespace {
const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
}

CMainFrame::CMainFrame()
{
    resize(900, 640);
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

void CMainFrame::SetStatusText(const QString &text)
{
    m_wndStatusBar.SetPaneText(0, text);
}

void CMainFrame::RestoreWindowPlacement(int nCmdShow)
{
    CWinApp *app = AfxGetApp();
    WINDOWPLACEMENT placement;
    int show = nCmdShow;
    if (app &&
        ReadWindowPlacement(app->GetProfileString(kSectionSettings, kEntryWindowPos), placement)) {
        if (nCmdShow != SW_SHOWNORMAL)
            placement.showCmd = static_cast<UINT>(nCmdShow);
        app->WriteProfileString(kSectionSettings, kEntryWindowPos, WindowPlacementText(placement));
        LoadBarState(kSectionBars);
        SetWindowPlacement(&placement);
        show = static_cast<int>(placement.showCmd);
    }
    ShowWindow(show);
}

void CMainFrame::SaveWindowPlacement()
{
    CWinApp *app = AfxGetApp();
    WINDOWPLACEMENT placement;
    if (!app || !GetWindowPlacement(&placement))
        return;
    placement.flags = isMaximized() ? WPF_RESTORETOMAXIMIZED : 0;
    app->WriteProfileString(kSectionSettings, kEntryWindowPos, WindowPlacementText(placement));
    SaveBarState(kSectionBars);
}

void CMainFrame::OnClose()
{
    SaveWindowPlacement();
    CMDIFrameWnd::OnClose();
}

void CChildFrame::ActivateFrame(int)
{
    CMDIChildWnd::ActivateFrame(SW_SHOWMAXIMIZED);
}

} // namespace strideko
