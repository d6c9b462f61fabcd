// Stavlo's About box.
#include "stavlo/app/CAboutDlg.h"

#include "stavlo/app/Resource.h"

namespace stavlo {

CAboutDlg::CAboutDlg() : CTitledAboutBox(IDD_ABOUTBOX, IDS_VERSION, "Stavlo") {}

} // namespace stavlo
