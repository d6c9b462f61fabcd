// Strideko's main window: the multiple-document frame with its toolbar and status bar, kept at
// the placement it had when it was last closed; and the document windows, always maximised.
#pragma once

#include "platform/ui/CMDIChildWnd.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/CStatusBar.h"
#include "platform/ui/CToolBar.h"

namespace strideko {

class CMainFrame : public platform::CMDIFrameWnd
{
public:
    CMainFrame();
    int OnCreate() override;

    // Text of the status bar's message pane.
    void SetStatusText(const QString &text);
    // Shows the window at the placement saved in the profile, with the start-up show command
    // unless that is the normal one; at the system's place when no placement was saved.
    void RestoreWindowPlacement(int nCmdShow);
    void SaveWindowPlacement();

    platform::CStatusBar m_wndStatusBar;
    platform::CToolBar m_wndToolBar;

protected:
    void OnClose() override;
};

class CChildFrame : public platform::CMDIChildWnd
{
public:
    void ActivateFrame(int nCmdShow = -1) override;
};

} // namespace strideko
