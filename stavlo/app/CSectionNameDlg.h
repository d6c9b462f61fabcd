// The Section Name dialog: the section's old name and the new one, checked against the file's
// other sections.
#pragma once

#include "platform/ui/CDialog.h"

namespace stavlo {

class CGcd;

class CSectionNameDlg : public platform::CDialog
{
public:
    CSectionNameDlg();
    platform::BOOL OnInitDialog() override;
    void OnOK() override;

    QString m_strOldName;
    QString m_strNewName;
    const CGcd *m_pGcd = nullptr;
};

} // namespace stavlo
