// The right pane of a C3D window that shows a channel or a point as plots.
#pragma once

#include "platform/ui/CView.h"

namespace kinora {

class CC3dDataView : public platform::CView
{
public:
    CC3dDataView() = default;
    // Repaints the plots (after the interpolation switch changed).
    void InvalidatePlots() { update(); }
};

} // namespace kinora
