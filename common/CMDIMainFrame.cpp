// The multiple-document main window with its bars.
#include "common/CMDIMainFrame.h"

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

} // namespace common
