// Kinora's About box.
#include "kinora/app/CAboutDlg.h"

#include "kinora/app/Resource.h"

namespace kinora {

CAboutDlg::CAboutDlg() : CTitledAboutBox(IDD_ABOUTBOX, IDS_VERSION, "Kinora") {}

} // namespace kinora
