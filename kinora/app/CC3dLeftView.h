// The left pane of a C3D window: a tree of everything the file holds, from which the user picks
// what the right pane shows.
#pragma once

#include "kinora/app/CKinoraTreeView.h"

namespace kinora {

class CC3dDoc;

class CC3dLeftView : public CKinoraTreeView
{
public:
    void OnInitialUpdate() override;
    void OnUpdate(platform::CView *pSender, long lHint, platform::CObject *pHint) override;
    platform::BOOL OnPreparePrinting(platform::CPrintInfo *pInfo) override;
    // The shown channel's page, or the shown point's plots at as many a page as fit.
    void OnBeginPrinting(platform::CDC *pDC, platform::CPrintInfo *pInfo) override;
    void OnPrint(platform::CDC *pDC, platform::CPrintInfo *pInfo) override;

    void FillTree();
    void OnSelChanged(platform::HTREEITEM item) override;
    CC3dDoc *GetC3dDoc() const;

private:
    int m_nPlotsPerPage = 1;
};

} // namespace kinora
