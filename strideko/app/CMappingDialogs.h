// The mapping editor: the Configuration dialog lists the mappings of the mapping file and
// adds, edits and deletes them; the Data Variable dialog edits one mapping; the XLS Variable
// dialog one spreadsheet variable of it.
#pragma once

#include "strideko/CVariableMapping.h"

#include "platform/ui/CDialog.h"
#include "platform/ui/CTreeCtrl.h"

#include <vector>

namespace platform {
class CComboBox;
class CListCtrl;
class CMenuButton;
} // namespace platform

namespace strideko {
class CMappingSet;
}

namespace strideko {

class CXlsVariableDlg : public platform::CDialog
{
public:
    explicit CXlsVariableDlg(QWidget *pParent = nullptr);
    platform::BOOL OnInitDialog() override;
    void OnOK() override;

    platform::CComboBox *m_pCombo;
    std::vector<std::string> m_arKnownNames; // offered in the list
    std::string m_strName;
    float m_fFactor = 1.0f;
};

class CDataVariableDlg : public platform::CDialog
{
public:
    // index: the mapping edited in the set, -1 for a new one.
    CDataVariableDlg(const CMappingSet &set, int index, QWidget *pParent = nullptr);
    platform::BOOL OnInitDialog() override;
    void OnOK() override;
    void Refresh();
    void OnChange();
    void OnVariableDblClk();

    CVariableMapping m_mapping; // the working copy
    platform::CListCtrl *m_pList;

private:
    const CMappingSet &m_set;
    int m_nIndex;
};

class CConfigurationDlg : public platform::CDialog
{
public:
    explicit CConfigurationDlg(QWidget *pParent = nullptr);
    platform::BOOL OnInitDialog() override;

    // Refills the list, selecting the row of the mapping index (row 0 when none).
    void Fill(int index);
    // A click on a column's title: the same column again turns the direction, another column
    // sorts ascending by it; the choice is kept in the profile.
    void OnHeaderClick(int column);
    void OnBrowse();
    void OnEditButton();
    void OnAdd();
    void OnDelete();
    // Edits the mapping of the index (-1: a new one) in the Data Variable dialog.
    void Edit(int index);

    platform::CMenuButton *m_pEdit;
    platform::CListCtrl *m_pList;
    int m_nSortColumn = 0;
    bool m_bAscending = true;
    platform::CImageList m_sortImages;

private:
    void ShowSortMarks();
};

} // namespace strideko
