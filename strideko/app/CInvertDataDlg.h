// Invert Data: the channels of a spreadsheet, each with a check box; OK negates the checked ones.
#pragma once

#include "platform/ui/CDialog.h"

#include <vector>

namespace platform {
class CListCtrl;
}

namespace strideko {

class CXLSDoc;

class CInvertDataDlg : public platform::CDialog
{
public:
    explicit CInvertDataDlg(CXLSDoc &doc, QWidget *pParent = nullptr);
    platform::BOOL OnInitDialog() override;
    void OnOK() override;

    platform::CListCtrl *m_pList;
    std::vector<int> m_arChecked; // the channels checked when OK was pressed

private:
    CXLSDoc &m_doc;
};

} // namespace strideko
