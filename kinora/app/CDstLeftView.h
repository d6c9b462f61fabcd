// The left pane of a DST/GCD window: the file with its sections, from which the user picks
// what the right pane shows. It prints the selected section's plots.
#pragma once

#include "kinora/app/CKinoraTreeView.h"
#include "kinora/app/PlotPrinting.h"

namespace kinora {

class CDstDoc;

class CDstLeftView : public CPrintsPlots<CKinoraTreeView, CDstDoc, true>
{
public:
    CDstLeftView();

    void RebuildTree() override;
    void OnSelChanged(platform::HTREEITEM item) override;
};

} // namespace kinora
