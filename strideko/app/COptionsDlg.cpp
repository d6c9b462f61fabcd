// The Options dialog.
#include "strideko/app/COptionsDlg.h"

#include "strideko/app/Resource.h"

#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWinApp.h"

#include <QCheckBox>

namespace strideko {

using namespace platform;

// When no parent is given, the main window becomes the parent, so the dialog centres and blocks
// over the application.
COptionsDlg::COptionsDlg(QWidget *pParent)
    : CDialog(IDD_OPTIONS, pParent ? pParent : AfxGetMainWnd())
{
    setWindowTitle("Options");
    SetTemplateSize(200, 68);
    AddControl(new QCheckBox("Clear Log File before each export"), IDC_OPTION_CLEAR_LOG, 10, 10,
               180, 10);
    AddControl(new QCheckBox("Show GCD Names for XLS Variables"), IDC_OPTION_GCD_NAMES, 10, 26, 180,
               10);
    AddOkCancelButtons(40, 47, 110, 47);
}

BOOL COptionsDlg::OnInitDialog()
{
    // The boxes start from the public members, which the caller sets before DoModal as
    // CStridekoApp::OnOptions does.
    CheckDlgButton(IDC_OPTION_CLEAR_LOG, m_bClearLog ? 1 : 0);
    CheckDlgButton(IDC_OPTION_GCD_NAMES, m_bShowGcdNames ? 1 : 0);
    return TRUE;
}

void COptionsDlg::OnOK()
{
    // The members change only here, so Cancel leaves the values the caller put in them untouched;
    // the base OnOK runs last to end the dialog.
    m_bClearLog = IsDlgButtonChecked(IDC_OPTION_CLEAR_LOG) ? TRUE : FALSE;
    m_bShowGcdNames = IsDlgButtonChecked(IDC_OPTION_GCD_NAMES) ? TRUE : FALSE;
    CDialog::OnOK();
}

} // namespace strideko
