// Stavlo's main window.
#include "stavlo/app/CMainFrame.h"

namespace stavlo {

// Files dropped on the window open in it.
CMainFrame::CMainFrame() : CMDIMainFrame(QSize(960, 680))
{
    DragAcceptFiles();
}

} // namespace stavlo
