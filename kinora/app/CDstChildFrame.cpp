// The frame of a DST/GCD window.
#include "kinora/app/CDstChildFrame.h"

#include "kinora/app/KinoraPanes.h"

namespace kinora {

CDstChildFrame::CDstChildFrame()
    : CSplitChildFrame(PaneClass(DstPane::Tree), PaneClass(DstPane::Table), true)
{}

} // namespace kinora
