// The multiple-document main window with its bars.
#include "common/CMDIMainFrame.h"

#include "platform/ui/CWinApp.h"

#include <utility>

namespace common {

CMDIMainFrame::CMDIMainFrame(QSize size, platform::MainFrameResources resources)
    : m_resources(std::move(resources))
{
    resize(size);
}

int CMDIMainFrame::OnCreate()
{
    return platform::SetUpMainFrame(*this, m_wndToolBar, m_wndStatusBar, m_resources);
}

platform::BOOL StartFromCommandLine(platform::CWinApp &app, bool bNewDocument)
{
    using platform::CCommandLineInfo;
    CCommandLineInfo cmdInfo;
    app.ParseCommandLine(cmdInfo);
    if ((bNewDocument || cmdInfo.m_nShellCommand != CCommandLineInfo::FileNew) &&
        !app.ProcessShellCommand(cmdInfo))
        return platform::FALSE;
    app.m_pMainWnd->ShowWindow(platform::SW_SHOWNORMAL);
    app.m_pMainWnd->UpdateWindow();
    return platform::TRUE;
}

} // namespace common
