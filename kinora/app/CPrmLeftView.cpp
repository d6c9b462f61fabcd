// The tree of a PRM window.
#include "kinora/app/CPrmLeftView.h"

#include "kinora/app/CPrmDoc.h"
#include "kinora/app/DstViewRules.h"
#include "kinora/app/Resource.h"

namespace kinora {

using namespace platform;

// Bitmap 133, 16 pixels wide: image 2 a group, 3 a parameter.
CPrmLeftView::CPrmLeftView() : CKinoraTreeView(IDB_C3DTREE, 16, FirstFill::AtOpen) {}

void CPrmLeftView::RebuildTree()
{
    CPrmDoc *doc = DocumentOf<CPrmDoc>(*this);
    if (!doc)
        return;
    doc->SetTreeReady(FALSE);
    GetTreeCtrl().DeleteAllItems();
    InsertItems(BuildPrmTree(doc->GetParFile()));
    doc->SetTreeReady(TRUE);
}

void CPrmLeftView::OnSelChanged(HTREEITEM item)
{
    CPrmDoc *doc = DocumentOf<CPrmDoc>(*this);
    if (!doc || !item || !doc->IsTreeReady())
        return;
    const C3dItemData data = DecodeItemData(GetTreeCtrl().GetItemData(item));
    if (data.kind != C3dItemKind::Group && data.kind != C3dItemKind::Param)
        return;
    doc->Select(data.kind == C3dItemKind::Group ? TRUE : FALSE, data.index);
}

} // namespace kinora
