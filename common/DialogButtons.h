// The button column of the small dialogs that share it: OK, Cancel and Help down the right side.
#pragma once

#include "platform/ui/CDialog.h"

namespace common {

// Adds OK (the default button), Cancel and Help, 50 by 14 dialog units each, at x from the top
// of the dialog; OK and Cancel run the dialog's OnOK and OnCancel, Help is its help button. None
// of them becomes the default button by taking the focus.
void AddOkCancelHelp(platform::CDialog &dlg, int x, int helpId);

} // namespace common
