// The left pane of a C3D window: a tree of everything the file holds, from which the user picks
// what the right pane shows. It prints the shown channel's page, or the shown point's plots at as
// many a page as fit.
#pragma once

#include "kinora/app/CKinoraTreeView.h"
#include "kinora/app/PlotPrinting.h"

namespace kinora {

class CC3dDoc;

class CC3dLeftView : public CPrintsPlots<CKinoraTreeView, CC3dDoc, true>
{
public:
    CC3dLeftView();

    void RebuildTree() override;
    void OnSelChanged(platform::HTREEITEM item) override;
};

} // namespace kinora
