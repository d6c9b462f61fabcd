// The Section Name dialog: the section's old name and the new one, checked against the file's
// other sections.
#pragma once

#include "stavlo/app/SectionDialogParts.h"

namespace stavlo {

class CSectionNameDlg : public CSectionDlg
{
public:
    CSectionNameDlg();
    platform::BOOL OnInitDialog() override;
    void OnOK() override;

    QString m_strOldName;
    QString m_strNewName;
};

} // namespace stavlo
