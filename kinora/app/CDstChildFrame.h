// A DST/GCD window: the section tree on the left, the right pane (table or plots) beside it.
// It opens maximised.
#pragma once

#include "platform/ui/CSplitChildFrame.h"

namespace kinora {

class CDstChildFrame : public platform::CSplitChildFrame
{
public:
    CDstChildFrame();
};

} // namespace kinora
