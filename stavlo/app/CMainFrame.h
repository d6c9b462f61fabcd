// Stavlo's main window: the multiple-document frame with its toolbar and status bar.
#pragma once

#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/CStatusBar.h"
#include "platform/ui/CToolBar.h"

namespace stavlo {

class CMainFrame : public platform::CMDIFrameWnd
{
public:
    CMainFrame();
    int OnCreate() override;

    platform::CStatusBar m_wndStatusBar;
    platform::CToolBar m_wndToolBar;
};

} // namespace stavlo
