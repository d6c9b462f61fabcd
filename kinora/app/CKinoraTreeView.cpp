// The viewer's trees.
#include "kinora/app/CKinoraTreeView.h"

namespace kinora {

using namespace platform;

CKinoraTreeView::CKinoraTreeView()
{
    CTreeCtrl &tree = GetTreeCtrl();
    tree.setRootIsDecorated(true);
    tree.setHeaderHidden(true);
    QObject::connect(&tree, &CTreeCtrl::selChanged, this,
                     [this](HTREEITEM item) { OnSelChanged(item); });
    EnableStandardPrinting();
}

void CKinoraTreeView::SetImages(const QImage &strip, int width)
{
    m_imageList.Create(strip, width, QColor(255, 255, 255));
    GetTreeCtrl().SetImageList(&m_imageList);
}

} // namespace kinora
