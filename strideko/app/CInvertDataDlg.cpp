// The Invert Data dialog.
#include "strideko/app/CInvertDataDlg.h"

#include "strideko/app/CXLSDoc.h"
#include "strideko/app/Resource.h"

#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/CWinApp.h"

#include <QLabel>

namespace strideko {

using namespace platform;

// Without a parent, the main window becomes the owner.
CInvertDataDlg::CInvertDataDlg(CXLSDoc &doc, QWidget *pParent)
    : CDialog(IDD_INVERT_DATA, pParent ? pParent : AfxGetMainWnd()), m_pList(new CListCtrl),
      m_doc(doc)
{
    setWindowTitle("Invert Data");
    SetTemplateSize(160, 170);
    AddControl(new QLabel("Select Channels"), IDC_STATIC, 7, 7, 100, 9);
    AddControl(m_pList, IDC_INVERT_LIST, 7, 18, 146, 125);
    AddOkCancelButtons(22, 150, 88, 150);
}

// Adds one row per spreadsheet column in column order, so a row index is the channel index; OnOK
// relies on this.
BOOL CInvertDataDlg::OnInitDialog()
{
    // The column is 10 pixels narrower than the list.
    m_pList->InsertColumn(0, "Channel", LVCFMT_CENTER, m_pList->width() - 10);
    m_pList->SetExtendedStyle(LVS_EX_FLATSB | LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT |
                              LVS_EX_CHECKBOXES);
    for (int i = 0; i < m_doc.GetXls().GetColumns(); ++i)
        m_pList->InsertItem(i, m_doc.GetChannelDisplayName(i));
    return TRUE;
}

// The list is emptied first, so m_arChecked holds only the rows checked at this OK. It is filled
// before the base OnOK closes the dialog.
void CInvertDataDlg::OnOK()
{
    m_arChecked.clear();
    for (int row = 0; row < m_pList->GetItemCount(); ++row)
        if (m_pList->GetCheck(row))
            m_arChecked.push_back(row);
    CDialog::OnOK();
}

} // namespace strideko
