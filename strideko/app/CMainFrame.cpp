// Strideko's main window and document windows.
#include "strideko/app/CMainFrame.h"

#include "strideko/app/Resource.h"

#include "platform/ui/CWinApp.h"

#include <QMdiSubWindow>

namespace strideko {

using namespace platform;

// The toolbar's images are 16 x 15. Files dropped on the window open in it.
CMainFrame::CMainFrame() : CMDIMainFrame(QSize(900, 640), {.buttonImage = QSize(16, 15)})
{
    DragAcceptFiles();
}

void CMainFrame::SetStatusText(const QString &text)
{
    m_wndStatusBar.SetPaneText(0, text);
}

// When a saved placement can be read, a start-up command other than SW_SHOWNORMAL replaces its
// show command. The combined placement is written back at once, and the toolbar state is restored.
// With nothing saved, only nCmdShow is used.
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
    // The flags keep only whether the window is maximised, so it reopens maximised when restored.
    placement.flags = isMaximized() ? WPF_RESTORETOMAXIMIZED : 0;
    app->WriteProfileString(kSectionSettings, kEntryWindowPos, WindowPlacementText(placement));
    SaveBarState(kSectionBars);
}

void CMainFrame::OnClose()
{
    // The placement is saved before the base close, while the window still exists.
    SaveWindowPlacement();
    CMDIFrameWnd::OnClose();
}

// Whatever command is passed, the document window is shown maximised.
void CChildFrame::ActivateFrame(int)
{
    CMDIChildWnd::ActivateFrame(SW_SHOWMAXIMIZED);
}

} // namespace strideko
