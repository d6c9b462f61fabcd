// The Select Cycles dialog.
#include "strideko/app/CSelectCyclesDlg.h"

#include "strideko/app/Resource.h"

#include "strideko/CSKXls.h"

#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/CWinApp.h"

#include <QLabel>

namespace strideko {

using namespace platform;

// List 0 is the left side and list 1 the right. The spreadsheet is held by reference, so it must
// outlive the dialog, and OnOK writes into it.
CSelectCyclesDlg::CSelectCyclesDlg(CSKXls &xls, QWidget *pParent)
    : CDialog(IDD_SELECT_CYCLES, pParent ? pParent : AfxGetMainWnd()), m_pLists{new CListCtrl,
                                                                                new CListCtrl},
      m_xls(xls)
{
    setWindowTitle("Select Cycles");
    SetTemplateSize(250, 150);
    AddControl(new QLabel("Left Side"), IDC_STATIC, 7, 7, 100, 9);
    AddControl(m_pLists[0], IDC_LEFT_CYCLES, 7, 18, 115, 105);
    AddControl(new QLabel("Right Side"), IDC_STATIC, 128, 7, 100, 9);
    AddControl(m_pLists[1], IDC_RIGHT_CYCLES, 128, 18, 115, 105);
    AddOkCancelButtons(67, 130, 133, 130);
}

BOOL CSelectCyclesDlg::OnInitDialog()
{
    // Each column gets 40% of the list's width, so both take 80%: a list 230 pixels wide gives two
    // columns of 92.
    const int width = m_pLists[0]->width();
    const int column = width * 4 / 10;
    for (int side = 0; side < 2; ++side) {
        CListCtrl &list = *m_pLists[side];
        list.InsertColumn(0, "Start Cycle", LVCFMT_CENTER, column);
        list.InsertColumn(1, "End Cycle", LVCFMT_CENTER, column);
        list.SetExtendedStyle(LVS_EX_FLATSB | LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT |
                              LVS_EX_CHECKBOXES);
        // The side number picks the cycles: 0 for the left list, 1 for the right.
        const std::vector<CSKCycles> &cycles = m_xls.GetCycles(side);
        for (std::size_t j = 0; j < cycles.size(); ++j) {
            const int row =
                list.InsertItem(static_cast<int>(j), QString::number(cycles[j].m_nStart));
            list.SetItemText(row, 1, QString::number(cycles[j].m_nEnd));
            // The row keeps the cycle's index, so OnOK finds the cycle through the item data and
            // not through the row's position.
            list.SetItemData(row, j);
            // Each check box starts from the cycle's stored selection.
            list.SetCheck(row, cycles[j].m_bSelected ? TRUE : FALSE);
        }
    }
    return TRUE;
}

void CSelectCyclesDlg::OnOK()
{
    for (int side = 0; side < 2; ++side) {
        // The selections are written back only on OK, so Cancel leaves every cycle's m_bSelected
        // as it was.
        std::vector<CSKCycles> &cycles = m_xls.GetCycles(side);
        const CListCtrl &list = *m_pLists[side];
        for (int row = 0; row < list.GetItemCount(); ++row) {
            const auto j = static_cast<std::size_t>(list.GetItemData(row));
            // A row whose stored index lies outside the side's cycles is skipped rather than read
            // past the vector's end.
            if (j < cycles.size())
                cycles[j].m_bSelected = list.GetCheck(row) != FALSE;
        }
    }
    CDialog::OnOK();
}

} // namespace strideko
