// Seekwell's main window: the multiple-document frame with its toolbar and status bar.
#pragma once

#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/CStatusBar.h"
#include "platform/ui/CToolBar.h"

namespace seekwell {

class CMainFrame : public platform::CMDIFrameWnd
{
public:
    CMainFrame();
    int OnCreate() override;

    platform::CStatusBar m_wndStatusBar;
    platform::CToolBar m_wndToolBar;

protected:
    // While a search runs the window stays: closing it would free the document under the
    // running search.
    void OnClose() override;
};

} // namespace seekwell
