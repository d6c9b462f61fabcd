// The update handler of a command that switches something on and off: always enabled, checked
// while the switch is on.
#pragma once

#include "platform/ui/CCmdTarget.h"

namespace platform {

inline void UpdateToggle(CCmdUI *pCmdUI, BOOL on)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(on ? 1 : 0);
}

} // namespace platform
