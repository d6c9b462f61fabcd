// The left pane of a PRM window: the groups with their parameters, from which the user picks
// what the table shows.
#pragma once

#include "kinora/app/CKinoraTreeView.h"

namespace kinora {

class CPrmDoc;

class CPrmLeftView : public CKinoraTreeView
{
public:
    void OnInitialUpdate() override;
    void OnUpdate(platform::CView *pSender, long lHint, platform::CObject *pHint) override;
    void RebuildTree();
    void OnSelChanged(platform::HTREEITEM item) override;
    CPrmDoc *GetPrmDoc() const;
};

} // namespace kinora
