// The tree of a PRM window.
#include "kinora/app/CPrmLeftView.h"

#include "kinora/app/CPrmDoc.h"
#include "kinora/app/CPrmListView.h"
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
    // The ready flag stays cleared while the tree is emptied and refilled. Any selection change
    // raised by deleting or inserting items is then ignored by OnSelChanged and never reaches
    // Select.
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
    const C3dItemData itemData = DecodeItemData(GetTreeCtrl().GetItemData(item));
    // Items that are neither a group nor a parameter do nothing, so the table keeps showing the
    // previous selection.
    if (itemData.kind != C3dItemKind::Group && itemData.kind != C3dItemKind::Param)
        return;
    doc->Select(itemData.kind == C3dItemKind::Group ? TRUE : FALSE, itemData.index);
}

CListCtrl *CPrmLeftView::PrintedList() const
{
    CPrmDoc *doc = DocumentOf<CPrmDoc>(*this);
    if (!doc)
        return nullptr;
    // What gets printed is the list control of the document's first CPrmListView, not the tree.
    // All three printing steps go through this lookup.
    for (CView *view : doc->GetViews())
        if (auto *table = dynamic_cast<CPrmListView *>(view))
            return &table->GetListCtrl();
    return nullptr;
}

BOOL CPrmLeftView::OnPreparePrinting(CPrintInfo *pInfo)
{
    CListCtrl *list = PrintedList();
    // Without a table, preview and printing do not start.
    return list ? m_print.Prepare(*this, *list, pInfo) : FALSE;
}

void CPrmLeftView::OnBeginPrinting(CDC *pDC, CPrintInfo *pInfo)
{
    if (CListCtrl *list = PrintedList())
        m_print.Begin(*list, pDC, pInfo);
}

void CPrmLeftView::OnPrint(CDC *pDC, CPrintInfo *pInfo)
{
    if (CListCtrl *list = PrintedList())
        m_print.Print(*list, pDC, pInfo);
}

} // namespace kinora
