// The main window of the programs that open several documents at once: the multiple-document
// frame with its toolbar and status bar, set up the one way the programs have them from the
// frame's resource. Each program's main frame derives from it with its size and bar resources.
#pragma once

#include "platform/ui/AfxMainFrame.h"
#include "platform/ui/CMDIFrameWnd.h"
#include "platform/ui/CStatusBar.h"
#include "platform/ui/CToolBar.h"

#include <QSize>

namespace common {

class CMDIMainFrame : public platform::CMDIFrameWnd
{
public:
    explicit CMDIMainFrame(QSize size, platform::MainFrameResources resources = {});
    int OnCreate() override;

    platform::CStatusBar m_wndStatusBar;
    platform::CToolBar m_wndToolBar;

private:
    platform::MainFrameResources m_resources;
};

} // namespace common
