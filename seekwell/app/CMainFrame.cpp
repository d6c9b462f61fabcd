// Seekwell's main window.
#include "seekwell/app/CMainFrame.h"

#include "seekwell/app/CSeekwellApp.h"
#include "seekwell/app/Resource.h"

#include "platform/ui/AfxImages.h"

namespace seekwell {

using namespace platform;

// The toolbar's images are 16 x 15.
CMainFrame::CMainFrame() : CMDIMainFrame(QSize(1000, 720), {.buttonImage = QSize(16, 15)})
{
    setWindowIcon(AfxLoadIcon());
}

void CMainFrame::OnClose()
{
    if (CSeekwellApp *app = SeekwellApp(); app && app->m_bProgressShown)
        return;
    CMDIFrameWnd::OnClose();
}

} // namespace seekwell
