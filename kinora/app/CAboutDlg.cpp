// Kinora's About box.
#include "kinora/app/CAboutDlg.h"

#include "kinora/app/Resource.h"

#include <QApplication>
#include <QStyle>

namespace kinora {

CAboutDlg::CAboutDlg()
    : CTitledAboutBox({IDD_ABOUTBOX, IDC_ABOUT_ICON, IDC_ABOUT_TITLE, IDC_ABOUT_INFO,
                       IDC_ABOUT_VERSION, IDS_VERSION},
                      "Kinora")
{
    SetIcon(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon));
}

} // namespace kinora
