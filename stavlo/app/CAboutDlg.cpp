// Stavlo's About box.
#include "stavlo/app/CAboutDlg.h"

#include "stavlo/app/Resource.h"

#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWinApp.h"

namespace stavlo {

using namespace platform;

namespace {
// Arial, ANSI, swiss family; the heights are cell heights in logical units.
std::unique_ptr<CFont> MakeFont(int height, int weight)
{
    return common::MakeAboutFont("Arial", height, weight, ANSI_CHARSET, DEFAULT_PITCH | FF_SWISS);
}
} // namespace

CAboutDlg::CAboutDlg()
    : CAboutBox(IDD_ABOUTBOX, AfxGetMainWnd(),
                {"About Stavlo", {217, 80}, IDC_ABOUT_ICON, {11, 17, 20, 20}, {160, 60, 50, 14}}),
      m_pTitleFont(MakeFont(18, FW_BOLD)), m_pInfoFont(MakeFont(12, FW_MEDIUM)),
      m_pVersionFont(MakeFont(14, FW_MEDIUM))
{
    AddLabel({IDC_ABOUT_TITLE, {40, 10, 170, 14}, "Varnholt Stavlo", &m_pTitleFont});
    AddLabel({IDC_ABOUT_INFO, {40, 30, 170, 10}, "Additional Information:", &m_pInfoFont});
    AddLabel({IDC_ABOUT_VERSION,
              {40, 42, 170, 12},
              "  Version : " + AfxGetApp()->LoadString(IDS_VERSION),
              &m_pVersionFont});
}

} // namespace stavlo
