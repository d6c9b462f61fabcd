// What the viewer's trees share: buttons and lines from the root, no header, a selection handed
// to OnSelChanged, the framework's printing, and the images of one bitmap strip.
#pragma once

#include "platform/ui/CTreeCtrl.h"
#include "platform/ui/CTreeView.h"

namespace kinora {

class CKinoraTreeView : public platform::CTreeView
{
public:
    virtual void OnSelChanged(platform::HTREEITEM item) = 0;

    platform::CImageList m_imageList;

protected:
    CKinoraTreeView();
    // The strip's images, width pixels wide each and white transparent, become the tree's.
    void SetImages(const QImage &strip, int width);
};

} // namespace kinora
