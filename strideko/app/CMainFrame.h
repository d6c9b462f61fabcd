// Strideko's main window: the multiple-document frame with its toolbar and status bar, kept at
// the placement it had when it was last closed; and the document windows, always maximised.
#pragma once

#include "common/CMDIMainFrame.h"
#include "platform/ui/CMDIChildWnd.h"

namespace strideko {

class CMainFrame : public common::CMDIMainFrame
{
public:
    CMainFrame();

    // Text of the status bar's message pane.
    void SetStatusText(const QString &text);
    // Shows the window at the placement saved in the profile, with the start-up show command
    // unless that is the normal one; at the system's place when no placement was saved.
    void RestoreWindowPlacement(int nCmdShow);
    void SaveWindowPlacement();

protected:
    void OnClose() override;
};

class CChildFrame : public platform::CMDIChildWnd
{
public:
    void ActivateFrame(int nCmdShow = -1) override;
};

} // namespace strideko
