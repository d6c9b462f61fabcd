// The Vertical Range dialog of a channel or section.
#include "common/CVerticalRangeDlg.h"

#include "common/DialogButtons.h"

#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWinApp.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace common {

using namespace platform;

CVerticalRangeDlg::CVerticalRangeDlg(QWidget *pParent)
    : CDialog(IDD_VERTICAL_RANGE, pParent ? pParent : AfxGetMainWnd()),
      m_wndMinLabel(new QLabel("Min Value")), m_wndMaxLabel(new QLabel("Max Value")),
      m_pUseRange(new QCheckBox("Plot data within values"))
{
    setWindowTitle("Vertical Range");
    SetTemplateSize(186, 66);
    AddControl(m_pUseRange, IDC_USE_RANGE, 7, 9, 112, 10);
    AddControl(m_wndMinLabel, IDC_MIN_LABEL, 14, 28, 40, 8);
    AddControl(new QLineEdit, IDC_MIN_VALUE, 56, 26, 62, 12);
    AddControl(m_wndMaxLabel, IDC_MAX_LABEL, 14, 46, 40, 8);
    AddControl(new QLineEdit, IDC_MAX_VALUE, 56, 44, 62, 12);
    AddOkCancelHelp(*this, 129, IDC_RANGE_HELP);
    QObject::connect(m_pUseRange, &QCheckBox::clicked, this, [this] { OnUseRange(); });
}

bool CVerticalRangeDlg::DoDataExchange(bool bSave)
{
    if (!bSave) {
        SetDlgItemFloat(IDC_MAX_VALUE, m_fMax);
        SetDlgItemFloat(IDC_MIN_VALUE, m_fMin);
        CheckDlgButton(IDC_USE_RANGE, m_bUseRange ? 1 : 0);
        return true;
    }
    if (!GetDlgItemFloat(IDC_MAX_VALUE, m_fMax) || !GetDlgItemFloat(IDC_MIN_VALUE, m_fMin))
        return false;
    m_bUseRange = IsDlgButtonChecked(IDC_USE_RANGE) ? TRUE : FALSE;
    return true;
}

BOOL CVerticalRangeDlg::OnInitDialog()
{
    DoDataExchange(false);
    ShowRangeFields();
    return TRUE;
}

void CVerticalRangeDlg::ShowRangeFields()
{
    const bool show = IsDlgButtonChecked(IDC_USE_RANGE) != 0;
    for (int id : {IDC_MIN_LABEL, IDC_MIN_VALUE, IDC_MAX_LABEL, IDC_MAX_VALUE})
        if (QWidget *item = GetDlgItem(id))
            item->setVisible(show);
}

void CVerticalRangeDlg::OnUseRange()
{
    ShowRangeFields();
}

void CVerticalRangeDlg::OnOK()
{
    if (!DoDataExchange(true))
        return;
    // Whether or not the box is ticked: an empty or upside-down range is never taken.
    if (m_fMax > m_fMin)
        EndDialog(IDOK);
    else
        AfxMessageBox("The Maximum Full Scale value should be greater than the Minimum Full "
                      "Scale value");
}

} // namespace common
