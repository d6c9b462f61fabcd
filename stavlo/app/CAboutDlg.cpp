// Stavlo's About box.
#include "stavlo/app/CAboutDlg.h"

#include "stavlo/app/Resource.h"

namespace stavlo {

CAboutDlg::CAboutDlg()
    : CTitledAboutBox({IDD_ABOUTBOX, IDC_ABOUT_ICON, IDC_ABOUT_TITLE, IDC_ABOUT_INFO,
                       IDC_ABOUT_VERSION, IDS_VERSION},
                      "Stavlo")
{}

} // namespace stavlo
