// The tree of a PRM window.
#include "kinora/app/CPrmLeftView.h"

#include "kinora/app/CPrmDoc.h"
#include "kinora/app/DstViewRules.h"
#include "kinora/app/Resource.h"
#include "kinora/app/ViewHints.h"

#include "platform/ui/AfxImages.h"
#include "platform/ui/Text.h"

namespace kinora {

using namespace platform;

CPrmDoc *CPrmLeftView::GetPrmDoc() const
{
    return dynamic_cast<CPrmDoc *>(GetDocument());
}

void CPrmLeftView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    // Bitmap 133, 16 pixels wide, white transparent: image 2 a group, 3 a parameter.
    SetImages(AfxLoadBitmap(IDB_C3DTREE), 16);
    RebuildTree();
}

void CPrmLeftView::OnUpdate(CView *, long lHint, CObject *)
{
    if (HasHint(lHint, RefreshTree))
        RebuildTree();
}

void CPrmLeftView::RebuildTree()
{
    CPrmDoc *doc = GetPrmDoc();
    if (!doc)
        return;
    CTreeCtrl &tree = GetTreeCtrl();
    doc->SetTreeReady(FALSE);
    tree.DeleteAllItems();
    std::vector<HTREEITEM> handles;
    for (const C3dTreeItem &item : BuildPrmTree(doc->GetParFile())) {
        HTREEITEM parent = item.parent >= 0 ? handles[std::size_t(item.parent)] : TVI_ROOT;
        HTREEITEM handle =
            tree.InsertItem(FromWindows1252(item.text), item.image, item.image, parent);
        tree.SetItemData(handle, quintptr(EncodeItemData(item.data)));
        handles.push_back(handle);
    }
    doc->SetTreeReady(TRUE);
}

void CPrmLeftView::OnSelChanged(HTREEITEM item)
{
    CPrmDoc *doc = GetPrmDoc();
    if (!doc || !item || !doc->IsTreeReady())
        return;
    const C3dItemData data = DecodeItemData(GetTreeCtrl().GetItemData(item));
    if (data.kind != C3dItemKind::Group && data.kind != C3dItemKind::Param)
        return;
    doc->Select(data.kind == C3dItemKind::Group ? TRUE : FALSE, data.index);
}

} // namespace kinora
