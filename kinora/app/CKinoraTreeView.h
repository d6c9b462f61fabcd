// What the viewer's trees share: buttons and lines from the root, no header, a selection handed
// to OnSelChanged, the framework's printing, the images of one bitmap strip, and when the tree
// fills (on its first update and whenever a file was opened).
#pragma once

#include "kinora/app/C3dViewRules.h"

#include "platform/ui/CTreeCtrl.h"
#include "platform/ui/CTreeView.h"

#include <vector>

namespace kinora {

class CKinoraTreeView : public platform::CTreeView
{
public:
    // The tree takes its images, then fills.
    void OnInitialUpdate() override;
    // A file was opened: the tree refills (see FirstFill).
    void OnUpdate(platform::CView *pSender, long lHint, platform::CObject *pHint) override;

    virtual void OnSelChanged(platform::HTREEITEM item) = 0;
    // Fills the tree anew from the document.
    virtual void RebuildTree() = 0;

    platform::CImageList m_imageList;

protected:
    // When the tree fills for the first time: already when the file is opened (its items take
    // their images at the initial update), or only once the images are there, so that a file of
    // tens of thousands of items fills once.
    enum class FirstFill { AtOpen, WithImages };
    // The images: bitmap strip, imageWidth pixels wide each, white transparent.
    CKinoraTreeView(platform::UINT bitmap, int imageWidth, FirstFill firstFill);

    // Inserts the items in their order; each item's parent comes before it.
    void InsertItems(const std::vector<C3dTreeItem> &items);

private:
    platform::UINT m_nBitmap;
    int m_nImageWidth;
    FirstFill m_firstFill;
    bool m_bImagesSet = false;
};

} // namespace kinora
