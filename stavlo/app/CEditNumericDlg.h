// The Edit Numeric Section dialog: a grid of the section's values that writes every change
// straight into the section; once something changed only OK closes it.
#pragma once

#include "platform/ui/CDialog.h"

namespace common {
class CEditableListCtrl;
}

namespace stavlo {

class CDstDoc;
class CGcdData;

class CEditNumericDlg : public platform::CDialog
{
public:
    CEditNumericDlg();
    platform::BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    void FillGrid();
    void SizeColumns();
    void OnAdd();
    void OnDelete();
    void OnPaste();
    // End of an in-place edit of a cell (text null when the edit was cancelled).
    void OnEndEdit(int row, int column, const QString *text);

    QString m_strTitle;
    common::CEditableListCtrl *m_listData;
    CGcdData *m_pSection = nullptr;
    CDstDoc *m_pDoc = nullptr;
    int m_nSelectRow = -1;
    int m_nColumns = 0;
    platform::BOOL m_bChanged = platform::FALSE;

private:
    void AfterChange();
    void ShowValue(int row, int column);
};

} // namespace stavlo
