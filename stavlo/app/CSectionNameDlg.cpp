// The Section Name dialog.
#include "stavlo/app/CSectionNameDlg.h"

#include "stavlo/app/Resource.h"
#include "stavlo/app/SectionRules.h"

#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Text.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace stavlo {

using namespace platform;

CSectionNameDlg::CSectionNameDlg() : CDialog(IDD_SECTION_NAME, AfxGetMainWnd())
{
    setWindowTitle("Section Name");
    SetTemplateSize(226, 68);
    AddControl(new QLabel("Old Name"), IDC_STATIC, 7, 9, 40, 8);
    auto *old = AddControl(new QLineEdit, IDC_OLD_NAME, 50, 7, 110, 13);
    old->setReadOnly(true);
    AddControl(new QLabel("New Name"), IDC_STATIC, 7, 29, 40, 8);
    AddControl(new QLineEdit, IDC_NEW_NAME, 50, 27, 110, 13);
    auto *ok = AddControl(new QPushButton("OK"), IDOK, 169, 7, 50, 14);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    auto *cancel = AddControl(new QPushButton("Cancel"), IDCANCEL, 169, 25, 50, 14);
    QObject::connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    AddControl(new QPushButton("Help"), IDC_NAME_HELP, 169, 43, 50, 14);
    SetHelpButton(IDC_NAME_HELP);
}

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
    const RenameCheck check =
        m_pGcd ? CheckSectionName(*m_pGcd, ToWindows1252(m_strOldName), newName, message)
               : RenameCheck::NoChange;
    m_strNewName = FromWindows1252(newName);
    switch (check) {
    case RenameCheck::NoChange:
        EndDialog(IDCANCEL);
        return;
    case RenameCheck::Refuse:
        AfxMessageBox(FromWindows1252(message), MB_OK);
        return;
    case RenameCheck::Accept:
        EndDialog(IDOK);
        return;
    }
}

} // namespace stavlo
