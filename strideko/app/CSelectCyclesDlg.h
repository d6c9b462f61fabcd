// Select Cycles: the gait cycles of both sides of a spreadsheet, each with a check box for
// whether Export converts it.
#pragma once

#include "platform/ui/CDialog.h"

namespace platform {
class CListCtrl;
}

namespace strideko {
class CSKXls;
}

namespace strideko {

class CSelectCyclesDlg : public platform::CDialog
{
public:
    explicit CSelectCyclesDlg(CSKXls &xls, QWidget *pParent = nullptr);
    platform::BOOL OnInitDialog() override;
    void OnOK() override;

    platform::CListCtrl *m_pLists[2];

private:
    CSKXls &m_xls;
};

} // namespace strideko
