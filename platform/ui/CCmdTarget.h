// Command routing: every object that answers commands holds a table from command ids to its
// handlers and update handlers. A command travels from the active view through its document
// and frames to the application; a command that nobody handles is disabled.
#pragma once

#include "platform/ui/AfxIds.h"
#include "platform/ui/CObject.h"

#include <QString>

#include <functional>
#include <map>
#include <optional>

namespace platform {

// The state an update handler sets for one command: enabled, checked, text.
class CCmdUI
{
public:
    explicit CCmdUI(UINT id) : m_nID(id) {}
    void Enable(BOOL on = TRUE) { m_bEnabled = on != FALSE; }
    void SetCheck(int check = 1) { m_nCheck = check; }
    void SetText(const QString &text) { m_strText = text; }

    UINT m_nID;
    bool m_bEnabled = true;
    std::optional<int> m_nCheck;
    std::optional<QString> m_strText;
};

class CCmdTarget : public CObject
{
public:
    // Runs the command (pUI null) or asks its state (pUI given); false when not handled here or
    // further down this object's route.
    virtual bool OnCmdMsg(UINT id, CCmdUI *pUI);

protected:
    // The table: built in the constructor of each class that handles commands.
    template <typename T> void OnCommand(UINT id, void (T::*handler)())
    {
        T *self = static_cast<T *>(this);
        m_commands[id].run = [self, handler] { (self->*handler)(); };
    }
    template <typename T> void OnCommandRange(UINT first, UINT last, void (T::*handler)(UINT))
    {
        T *self = static_cast<T *>(this);
        for (UINT id = first; id <= last; ++id)
            m_commands[id].run = [self, handler, id] { (self->*handler)(id); };
    }
    template <typename T> void OnUpdateCommandUI(UINT id, void (T::*handler)(CCmdUI *))
    {
        T *self = static_cast<T *>(this);
        m_commands[id].update = [self, handler](CCmdUI *ui) { (self->*handler)(ui); };
    }
    template <typename T>
    void OnUpdateCommandUIRange(UINT first, UINT last, void (T::*handler)(CCmdUI *))
    {
        for (UINT id = first; id <= last; ++id)
            OnUpdateCommandUI(id, handler);
    }
    // Handles the command here only (no route).
    bool DispatchOwn(UINT id, CCmdUI *pUI);

private:
    struct Entry
    {
        std::function<void()> run;
        std::function<void(CCmdUI *)> update;
    };
    std::map<UINT, Entry> m_commands;
};

} // namespace platform
