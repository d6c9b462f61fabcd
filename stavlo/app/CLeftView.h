// The section tree of a Stavlo window: the file as root, its sections below; selecting an item
// decides what the right pane shows.
#pragma once

#include "platform/ui/CTreeView.h"

namespace stavlo {

class CDstDoc;

class CLeftView : public platform::CTreeView
{
public:
    CLeftView();
    CDstDoc *GetDocument() const;

    void OnInitialUpdate() override;
    void OnUpdate(platform::CView *pSender, long lHint, platform::CObject *pHint) override;
    // The selected numeric section's plots print from the tree too, whichever view the right
    // pane holds.
    platform::BOOL OnPreparePrinting(platform::CPrintInfo *pInfo) override;
    void OnBeginPrinting(platform::CDC *pDC, platform::CPrintInfo *pInfo) override;
    void OnPrint(platform::CDC *pDC, platform::CPrintInfo *pInfo) override;
    void FillTree();
    // The user selected the item with this item data (0 the file, k section k - 1).
    void OnSelChanged(quintptr data);

    platform::CImageList m_imageList;
    int m_nPlotsPerPage = 1;

private:
    const class CGcdData *PrintedSection() const;
};

} // namespace stavlo
