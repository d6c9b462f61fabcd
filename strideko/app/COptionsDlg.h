// Options: clearing the log before each export, and GCD names for spreadsheets opened from now.
#pragma once

#include "platform/ui/CDialog.h"

namespace strideko {

class COptionsDlg : public platform::CDialog
{
public:
    explicit COptionsDlg(QWidget *pParent = nullptr);
    platform::BOOL OnInitDialog() override;
    void OnOK() override;

    platform::BOOL m_bClearLog = platform::TRUE;
    platform::BOOL m_bShowGcdNames = platform::FALSE;
};

} // namespace strideko
