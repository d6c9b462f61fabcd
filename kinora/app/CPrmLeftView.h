// The left pane of a PRM window: the groups with their parameters, from which the user picks
// what the table shows.
#pragma once

#include "kinora/app/CKinoraTreeView.h"

namespace kinora {

class CPrmDoc;

class CPrmLeftView : public CKinoraTreeView
{
public:
    CPrmLeftView();

    void RebuildTree() override;
    void OnSelChanged(platform::HTREEITEM item) override;
};

} // namespace kinora
