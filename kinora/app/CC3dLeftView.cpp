// The tree of a C3D window.
#include "kinora/app/CC3dLeftView.h"

#include "kinora/app/C3dViewRules.h"
#include "kinora/app/CC3dDoc.h"
#include "kinora/app/Resource.h"

namespace kinora {

using namespace platform;

// Bitmap 133: seven 16 x 16 images. The tree is filled when the file is opened; its items take
// their images at the first update.
CC3dLeftView::CC3dLeftView() : CPrintsPlots(IDB_C3DTREE, 16, FirstFill::AtOpen) {}

void CC3dLeftView::RebuildTree()
{
    CTreeCtrl &tree = GetTreeCtrl();
    const QSignalBlocker quiet(&tree);
    tree.DeleteAllItems();
    if (CC3dDoc *doc = DocumentOf<CC3dDoc>(*this))
        InsertItems(BuildC3dTree(doc->GetC3d()));
}

void CC3dLeftView::OnSelChanged(HTREEITEM item)
{
    CC3dDoc *doc = DocumentOf<CC3dDoc>(*this);
    if (!item || !doc)
        return;
    const C3dItemData itemData = DecodeItemData(GetTreeCtrl().GetItemData(item));
    if (const auto selection = SelectionOf(itemData, doc->GetC3d(), doc->GetPlots() != FALSE))
        doc->Select(*selection);
}

} // namespace kinora
