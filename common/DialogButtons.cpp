// The button column of the small dialogs.
#include "common/DialogButtons.h"

#include <QPushButton>

namespace common {

namespace {

QPushButton *AddButton(platform::CDialog &dlg, const QString &text, int id, int x, int y)
{
    auto *button = dlg.AddControl(new QPushButton(text), id, x, y, 50, 14);
    button->setAutoDefault(false);
    return button;
}

} // namespace

void AddOkCancelHelp(platform::CDialog &dlg, int x, int helpId)
{
    QPushButton *ok = AddButton(dlg, "OK", platform::IDOK, x, 7);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dlg, [&dlg] { dlg.OnOK(); });
    QObject::connect(AddButton(dlg, "Cancel", platform::IDCANCEL, x, 24), &QPushButton::clicked,
                     &dlg, [&dlg] { dlg.OnCancel(); });
    AddButton(dlg, "Help", helpId, x, 41);
    dlg.SetHelpButton(helpId);
}

} // namespace common
