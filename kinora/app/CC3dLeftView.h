// The left pane of a C3D window: a tree of everything the file holds, from which the user picks
// what the right pane shows.
#pragma once

#include "platform/ui/CTreeCtrl.h"
#include "platform/ui/CTreeView.h"

namespace kinora {

class CC3dDoc;

class CC3dLeftView : public platform::CTreeView
{
public:
    CC3dLeftView();

    void OnInitialUpdate() override;
    void OnUpdate(platform::CView *pSender, long lHint, platform::CObject *pHint) override;
    platform::BOOL OnPreparePrinting(platform::CPrintInfo *pInfo) override;
    // The shown channel's page, or the shown point's plots at as many a page as fit.
    void OnBeginPrinting(platform::CDC *pDC, platform::CPrintInfo *pInfo) override;
    void OnPrint(platform::CDC *pDC, platform::CPrintInfo *pInfo) override;

    void FillTree();
    void OnSelChanged(platform::HTREEITEM item);
    CC3dDoc *GetC3dDoc() const;

    platform::CImageList m_imageList;

private:
    int m_nPlotsPerPage = 1;
};

} // namespace kinora
