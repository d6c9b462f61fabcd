// The button column of the small dialogs.
#include "common/DialogButtons.h"

#include <QPushButton>

namespace common {

void AddOkCancelHelp(platform::CDialog &dlg, int x, int helpId)
{
    dlg.AddOkCancelButtons(x, 7, x, 24);
    // Enter goes to OK alone: no button becomes the default by taking the focus.
    for (const int id : {platform::IDOK, platform::IDCANCEL})
        if (auto *button = qobject_cast<QPushButton *>(dlg.GetDlgItem(id)))
            button->setAutoDefault(false);
    auto *help = dlg.AddControl(new QPushButton("Help"), helpId, x, 41, 50, 14);
    help->setAutoDefault(false);
    dlg.SetHelpButton(helpId);
}

} // namespace common
