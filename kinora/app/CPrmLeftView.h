// The left pane of a PRM window: the groups with their parameters, from which the user picks
// what the table shows.
#pragma once

#include "platform/ui/CTreeCtrl.h"
#include "platform/ui/CTreeView.h"

namespace kinora {

class CPrmDoc;

class CPrmLeftView : public platform::CTreeView
{
public:
    CPrmLeftView();
    void OnInitialUpdate() override;
    void OnUpdate(platform::CView *pSender, long lHint, platform::CObject *pHint) override;
    void RebuildTree();
    void OnSelChanged(platform::HTREEITEM item);
    CPrmDoc *GetPrmDoc() const;

    platform::CImageList m_imageList;
};

} // namespace kinora
