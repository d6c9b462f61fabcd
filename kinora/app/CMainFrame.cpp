// Kinora's main window.
#include "kinora/app/CMainFrame.h"

namespace kinora {

CMainFrame::CMainFrame() : CMDIMainFrame(QSize(960, 680)) {}

} // namespace kinora
