// A PRM window: the tree of groups and parameters on the left, the property table beside it.
// It opens maximised.
#pragma once

#include "platform/ui/CSplitChildFrame.h"

namespace kinora {

class CPrmChildFrame : public platform::CSplitChildFrame
{
public:
    CPrmChildFrame();
};

} // namespace kinora
