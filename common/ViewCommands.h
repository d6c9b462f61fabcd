// A view's commands as a table, one row a command: its id, what it does and when it is offered.
// The plot views list their zoom, range, column and copy commands this way, so that each command
// reads with its handler and its state on one line.
#pragma once

#include "platform/ui/AfxIds.h"

namespace platform {
class CCmdUI;
}

namespace common {

template <class View> struct ViewCommand
{
    platform::UINT id;
    void (View::*run)();
    // When the command is offered; none: as the framework offers a handled command.
    void (View::*update)(platform::CCmdUI *) = nullptr;
};

} // namespace common
