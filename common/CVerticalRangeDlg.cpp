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

CVerticalRangeBase::CVerticalRangeBase(UINT nIDTemplate, int cx, int cy, int useRangeId,
                                       int boxWidth, QWidget *pParent)
    : CDialog(nIDTemplate, pParent ? pParent : AfxGetMainWnd()), m_nUseRangeId(useRangeId)
{
    setWindowTitle("Vertical Range");
    SetTemplateSize(cx, cy);
    // The box sits 7 by 9 dialog units from the corner and is 10 units high; each derived dialog
    // chooses its width.
    auto *box =
        AddControl(new QCheckBox("Plot data within values"), useRangeId, 7, 9, boxWidth, 10);
    // The clicked signal comes from the user's clicks, not from CheckDlgButton, so OnInitDialog
    // must call OnUseRange itself after loading the box.
    QObject::connect(box, &QCheckBox::clicked, this, [this] { OnUseRange(); });
}

void CVerticalRangeBase::OnUseRange()
{
    // The box's current tick is read, not m_bUseRange, so the fields follow the tick before OK
    // stores it.
    ShowRange(IsDlgButtonChecked(m_nUseRangeId) != 0);
}

void CVerticalRangeBase::ExchangeUseRange(bool bSave)
{
    if (bSave)
        m_bUseRange = IsDlgButtonChecked(m_nUseRangeId) ? TRUE : FALSE;
    else
        CheckDlgButton(m_nUseRangeId, m_bUseRange ? 1 : 0);
}

CVerticalRangeDlg::CVerticalRangeDlg(QWidget *pParent)
    : CVerticalRangeBase(IDD_VERTICAL_RANGE, 186, 66, IDC_USE_RANGE, 112, pParent),
      m_wndMinLabel(new QLabel("Min Value")), m_wndMaxLabel(new QLabel("Max Value"))
{
    AddControl(m_wndMinLabel, IDC_MIN_LABEL, 14, 28, 40, 8);
    AddControl(new QLineEdit, IDC_MIN_VALUE, 56, 26, 62, 12);
    AddControl(m_wndMaxLabel, IDC_MAX_LABEL, 14, 46, 40, 8);
    AddControl(new QLineEdit, IDC_MAX_VALUE, 56, 44, 62, 12);
    AddOkCancelHelp(*this, 129, IDC_RANGE_HELP);
}

bool CVerticalRangeDlg::DoDataExchange(bool bSave)
{
    if (!bSave) {
        SetDlgItemFloat(IDC_MAX_VALUE, m_fMax);
        SetDlgItemFloat(IDC_MIN_VALUE, m_fMin);
        ExchangeUseRange(false);
        return true;
    }
    // A maximum that does not parse stops here, before the minimum is read and before the box's
    // state is taken.
    if (!GetDlgItemFloat(IDC_MAX_VALUE, m_fMax) || !GetDlgItemFloat(IDC_MIN_VALUE, m_fMin))
        return false;
    // The box's state is stored only once both numbers have been read.
    ExchangeUseRange(true);
    return true;
}

BOOL CVerticalRangeDlg::OnInitDialog()
{
    DoDataExchange(false);
    // This sets whether the fields show for the loaded tick, which no click signal reports.
    OnUseRange();
    return TRUE;
}

void CVerticalRangeDlg::ShowRange(bool show)
{
    // Each label is hidden or shown together with its field.
    for (int id : {IDC_MIN_LABEL, IDC_MIN_VALUE, IDC_MAX_LABEL, IDC_MAX_VALUE})
        if (QWidget *item = GetDlgItem(id))
            item->setVisible(show);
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
