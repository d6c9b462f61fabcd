// The command table of one object.
#include "platform/ui/CCmdTarget.h"

namespace platform {

bool CCmdTarget::OnCmdMsg(UINT id, CCmdUI *pUI)
{
    return DispatchOwn(id, pUI);
}

bool CCmdTarget::DispatchOwn(UINT id, CCmdUI *pUI)
{
    auto it = m_commands.find(id);
    if (it == m_commands.end())
        return false;
    // A state query: an entry without an update handler is enabled, and the query stops here
    // either way.
    if (pUI) {
        if (it->second.update)
            it->second.update(pUI);
        else
            pUI->Enable(TRUE);
        return true;
    }
    // An update handler alone runs nothing, so the command counts as unhandled.
    if (!it->second.run)
        return false;
    it->second.run();
    return true;
}

} // namespace platform
