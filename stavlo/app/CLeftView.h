// The section tree of a Stavlo window: the file as root, its sections below; selecting an item
// decides what the right pane shows.
#pragma once

#include "stavlo/app/CSectionPrintView.h"

#include "platform/ui/CTreeView.h"

namespace stavlo {

class CDstDoc;

// The selected numeric section's plots print from the tree too, whichever view the right pane
// holds.
class CLeftView : public CSectionPrintView<platform::CTreeView>
{
public:
    CLeftView();
    CDstDoc *GetDocument() const;

    void OnInitialUpdate() override;
    void OnUpdate(platform::CView *pSender, long lHint, platform::CObject *pHint) override;
    void FillTree();
    // The user selected the item with this item data (0 the file, k section k - 1).
    void OnSelChanged(quintptr data);

    platform::CImageList m_imageList;
};

} // namespace stavlo
