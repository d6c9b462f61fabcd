// Kinora's About box.
#include "kinora/app/CAboutDlg.h"

#include "kinora/app/Resource.h"

namespace kinora {

CAboutDlg::CAboutDlg()
    : CTitledAboutBox({IDD_ABOUTBOX, IDC_ABOUT_ICON, IDC_ABOUT_TITLE, IDC_ABOUT_INFO,
                       IDC_ABOUT_VERSION, IDS_VERSION},
                      "Kinora")
{}

} // namespace kinora
