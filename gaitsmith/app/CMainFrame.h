// Gaitsmith's main window: the single-document frame with its toolbar and status bar.
#pragma once

#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CStatusBar.h"
#include "platform/ui/CToolBar.h"

namespace gaitsmith {

class CMainFrame : public platform::CFrameWnd
{
public:
    CMainFrame();
    int OnCreate() override;
    // Sets the text of a status-bar pane and shows it at once.
    void SetStatusText(int pane, const QString &text);

    platform::CStatusBar m_wndStatusBar;
    platform::CToolBar m_wndToolBar;
};

} // namespace gaitsmith
