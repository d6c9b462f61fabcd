// Stavlo's main window.
#include "stavlo/app/CMainFrame.h"

namespace stavlo {

CMainFrame::CMainFrame() : CMDIMainFrame(QSize(960, 680)) {}

} // namespace stavlo
