// The Section Name dialog.
#include "stavlo/app/CSectionNameDlg.h"

#include "stavlo/app/Resource.h"
#include "stavlo/app/SectionDialogParts.h"
#include "stavlo/app/SectionRules.h"

#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Text.h"

#include <QLineEdit>

namespace stavlo {

using namespace platform;

CSectionNameDlg::CSectionNameDlg() : CSectionDlg(IDD_SECTION_NAME, "Section Name", 226, 68)
{
    // The old name is shown read-only; only the new name can be typed.
    AddLabelledEdit(*this, "Old Name", IDC_OLD_NAME, 7, 40, 50, 110, 7)->setReadOnly(true);
    AddLabelledEdit(*this, "New Name", IDC_NEW_NAME, 7, 40, 50, 110, 27);
    AddOkCancelButtons(169, 7, 169, 25);
    AddHelpButton(*this, IDC_NAME_HELP, 169, 43);
}

// Both names must be set by the caller before DoModal.
BOOL CSectionNameDlg::OnInitDialog()
{
    SetDlgItemText(IDC_OLD_NAME, m_strOldName);
    SetDlgItemText(IDC_NEW_NAME, m_strNewName);
    return TRUE;
}

void CSectionNameDlg::OnOK()
{
    std::string newName = ToWindows1252(GetDlgItemText(IDC_NEW_NAME));
    std::string message;
    // Without a file (m_pGcd null) the result is NoChange, so OK closes as Cancel.
    // CheckSectionName can rewrite newName and fill message; m_strNewName takes the possibly
    // rewritten name before the outcome is acted on.
    const RenameCheck check =
        m_pGcd ? CheckSectionName(*m_pGcd, ToWindows1252(m_strOldName), newName, message)
               : RenameCheck::NoChange;
    m_strNewName = FromWindows1252(newName);
    switch (check) {
    case RenameCheck::NoChange:
        EndDialog(IDCANCEL);
        return;
    // A refused name shows the message and keeps the dialog open for another try.
    case RenameCheck::Refuse:
        AfxMessageBox(FromWindows1252(message), MB_OK);
        return;
    case RenameCheck::Accept:
        EndDialog(IDOK);
        return;
    }
}

} // namespace stavlo
