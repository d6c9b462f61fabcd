// The viewer's trees.
#include "kinora/app/CKinoraTreeView.h"

#include "kinora/app/ViewHints.h"

#include "platform/ui/AfxImages.h"
#include "platform/ui/Text.h"

namespace kinora {

using namespace platform;

CKinoraTreeView::CKinoraTreeView(UINT bitmap, int imageWidth, FirstFill firstFill)
    : m_nBitmap(bitmap), m_nImageWidth(imageWidth), m_firstFill(firstFill)
{
    CTreeCtrl &tree = GetTreeCtrl();
    tree.setRootIsDecorated(true);
    tree.setHeaderHidden(true);
    // The tree control's selection signal is forwarded to the derived class's OnSelChanged.
    QObject::connect(&tree, &CTreeCtrl::selChanged, this,
                     [this](HTREEITEM item) { OnSelChanged(item); });
    EnableStandardPrinting();
}

void CKinoraTreeView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    // White pixels of the bitmap strip are transparent, and each image is m_nImageWidth pixels
    // wide.
    m_imageList.Create(AfxLoadBitmap(m_nBitmap), m_nImageWidth, QColor(255, 255, 255));
    // The items of a tree filled when the file was opened take their images now.
    GetTreeCtrl().SetImageList(&m_imageList);
    m_bImagesSet = true;
    // An AtOpen tree that was already filled at open is not rebuilt; its items only take the
    // images set just above. A WithImages tree, or any tree still empty, fills now.
    if (m_firstFill == FirstFill::WithImages || GetTreeCtrl().topLevelItemCount() == 0)
        RebuildTree();
}

void CKinoraTreeView::OnUpdate(CView *, long lHint, CObject *)
{
    if (!GetDocument() || !HasHint(lHint, RefreshTree))
        return;
    // Before the initial update only AtOpen trees refill; WithImages trees wait, so a large file
    // is filled just once, with its images.
    if (m_bImagesSet || m_firstFill == FirstFill::AtOpen)
        RebuildTree();
}

void CKinoraTreeView::InsertItems(const std::vector<C3dTreeItem> &items)
{
    std::vector<CTreeCtrl::Item> inserted;
    inserted.reserve(items.size());
    for (const C3dTreeItem &item : items)
        inserted.push_back({FromWindows1252(item.text), item.image, item.parent,
                            quintptr(EncodeItemData(item.data))});
    GetTreeCtrl().InsertItems(inserted);
}

} // namespace kinora
