// The view classes of the panes.
#include "kinora/app/KinoraPanes.h"

#include "kinora/app/CC3dDataView.h"
#include "kinora/app/CC3dLeftView.h"
#include "kinora/app/CC3dListView.h"
#include "kinora/app/CC3dPanels.h"
#include "kinora/app/CDstDataView.h"
#include "kinora/app/CDstLeftView.h"
#include "kinora/app/CDstListView.h"

namespace kinora {

// Maps each pane of the C3D window to the runtime class from which its view is created.
const platform::CRuntimeClass *PaneClass(C3dPane pane)
{
    switch (pane) {
    case C3dPane::Tree:
        return RUNTIME_CLASS(CC3dLeftView);
    case C3dPane::Table:
        return RUNTIME_CLASS(CC3dListView);
    case C3dPane::Plots:
        return RUNTIME_CLASS(CC3dDataView);
    case C3dPane::Group:
        return RUNTIME_CLASS(CC3dGroupView);
    case C3dPane::Param:
        return RUNTIME_CLASS(CC3dPrmView);
    }
    // Reached only for a value outside the enumerators; the caller gets nullptr.
    return nullptr;
}

// Same mapping for the three DST panes.
const platform::CRuntimeClass *PaneClass(DstPane pane)
{
    switch (pane) {
    case DstPane::Tree:
        return RUNTIME_CLASS(CDstLeftView);
    case DstPane::Table:
        return RUNTIME_CLASS(CDstListView);
    case DstPane::Plots:
        return RUNTIME_CLASS(CDstDataView);
    }
    return nullptr;
}

} // namespace kinora
