// The About box.
#include "strideko/app/CAboutDlg.h"

#include "strideko/app/CStyledLabel.h"
#include "strideko/app/Resource.h"

#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWinApp.h"

namespace strideko {

using namespace platform;

// The labels are created with new and handed to AddControl. Without a parent, the main window
// becomes the owner.
CAboutDlg::CAboutDlg(QWidget *pParent)
    : CAboutBox(IDD_ABOUTBOX, pParent ? pParent : AfxGetMainWnd(),
                {"About Strideko", {200, 78}, IDC_ABOUT_ICON, {10, 10, 21, 20}, {140, 58, 50, 14}}),
      m_pLabels{new CStyledLabel, new CStyledLabel, new CStyledLabel}
{
    AddControl(m_pLabels[0], IDC_ABOUT_MAKER, 40, 8, 150, 14);
    AddControl(m_pLabels[1], IDC_ABOUT_TITLE, 40, 24, 150, 12);
    AddControl(m_pLabels[2], IDC_ABOUT_VERSION, 40, 38, 150, 12);
}

// All three labels use bold, antialiased Arial in the button-text colour. The version text comes
// from the IDS_VERSION string resource and is left empty when there is no application object.
BOOL CAboutDlg::OnInitDialog()
{
    const COLORREF text = GetSysColor(COLOR_BTNTEXT);
    const unsigned flags = STYLE_BOLD | STYLE_ANTIALIASED;
    m_pLabels[0]->SetWindowText("Varnholt");
    m_pLabels[0]->SetStyle("Arial", 16, text, flags);
    m_pLabels[1]->SetWindowText("Strideko");
    m_pLabels[1]->SetStyle("Arial", 14, text, flags);
    const CWinApp *app = AfxGetApp();
    m_pLabels[2]->SetWindowText("Version " + (app ? app->LoadString(IDS_VERSION) : QString()));
    m_pLabels[2]->SetStyle("Arial", 14, text, flags);
    return TRUE;
}

} // namespace strideko
