// The frame of a PRM window.
#include "kinora/app/CPrmChildFrame.h"

#include "kinora/app/CPrmLeftView.h"
#include "kinora/app/CPrmListView.h"

namespace kinora {

CPrmChildFrame::CPrmChildFrame()
    : CSplitChildFrame(RUNTIME_CLASS(CPrmLeftView), RUNTIME_CLASS(CPrmListView), true)
{}

} // namespace kinora
