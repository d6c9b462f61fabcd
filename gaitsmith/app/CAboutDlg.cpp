// Gaitsmith's About box.
#include "gaitsmith/app/CAboutDlg.h"

#include "gaitsmith/app/Resource.h"

#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWinApp.h"

namespace gaitsmith {

using namespace platform;

// The three fonts are made in the initializer list, before the body, because each label below is
// given the address of its font member, which lives as long as the dialog; the info font is made
// but no label here takes it.
CAboutDlg::CAboutDlg()
    : CAboutBox(
          IDD_ABOUTBOX, AfxGetMainWnd(),
          {"About Gaitsmith", {217, 62}, IDC_ABOUT_ICON, {11, 12, 20, 20}, {160, 42, 50, 14}}),
      m_pTitleFont(common::MakeAboutFont("Verdana", 18, FW_BOLD)),
      m_pInfoFont(common::MakeAboutFont("Verdana", 12, FW_MEDIUM)),
      m_pVersionFont(common::MakeAboutFont("Verdana", 14, FW_MEDIUM))
{
    AddLabel({IDC_ABOUT_TITLE, {40, 10, 170, 14}, "Varnholt Gaitsmith", &m_pTitleFont});
    // The version text comes from the IDS_VERSION string resource, framed by two leading blanks
    // and a trailing newline.
    AddLabel({IDC_ABOUT_VERSION,
              {40, 26, 170, 14},
              "  Version : " + AfxGetApp()->LoadString(IDS_VERSION) + "\n",
              &m_pVersionFont});
}

} // namespace gaitsmith
