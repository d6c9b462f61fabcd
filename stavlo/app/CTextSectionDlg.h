// The Add Text Section dialog, and in edit mode the Edit Text Section dialog: the section's
// name and its lines, which the user adds, deletes, edits or pastes.
#pragma once

#include "stavlo/app/SectionDialogParts.h"

#include <string>
#include <vector>

namespace common {
class CEditableListCtrl;
}

namespace stavlo {

class CTextSectionDlg : public CSectionDlg
{
public:
    CTextSectionDlg();
    platform::BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    void OnAdd();
    void OnDelete();
    void OnPaste();
    // End of an in-place edit of a row (text null when the edit was cancelled).
    void OnEndEdit(int row, int column, const QString *text);
    void UpdateDelete();

    QString m_strName;
    common::CEditableListCtrl *m_listData;
    std::vector<std::string> m_arLines; // the data lines as bytes, in list order
    int m_nCount = 0;
    platform::BOOL m_bEdit = platform::FALSE;
    platform::BOOL m_bChanged = platform::FALSE;
};

} // namespace stavlo
