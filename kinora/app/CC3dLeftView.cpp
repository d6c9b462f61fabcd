// The tree of a C3D window.
#include "kinora/app/CC3dLeftView.h"

#include "kinora/app/C3dViewRules.h"
#include "kinora/app/CC3dDoc.h"
#include "kinora/app/CC3dPlotControls.h"
#include "kinora/app/Resource.h"
#include "kinora/app/ViewHints.h"

#include "platform/ui/AfxImages.h"
#include "platform/ui/CDC.h"
#include "platform/ui/Text.h"

namespace kinora {

using namespace platform;

CC3dDoc *CC3dLeftView::GetC3dDoc() const
{
    return dynamic_cast<CC3dDoc *>(GetDocument());
}

void CC3dLeftView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    // Bitmap 133: seven 16 x 16 images, white transparent. The tree was filled when the file
    // was opened; its items take their images now.
    SetImages(AfxLoadBitmap(IDB_C3DTREE), 16);
    FillTree();
}

void CC3dLeftView::OnUpdate(CView *, long lHint, CObject *)
{
    if (GetC3dDoc() && HasHint(lHint, RefreshTree))
        FillTree();
}

void CC3dLeftView::FillTree()
{
    CTreeCtrl &tree = GetTreeCtrl();
    const QSignalBlocker quiet(&tree);
    tree.DeleteAllItems();
    CC3dDoc *doc = GetC3dDoc();
    if (!doc)
        return;
    std::vector<HTREEITEM> handles;
    for (const C3dTreeItem &item : BuildC3dTree(doc->GetC3d())) {
        HTREEITEM parent = item.parent >= 0 ? handles[std::size_t(item.parent)] : TVI_ROOT;
        HTREEITEM handle =
            tree.InsertItem(FromWindows1252(item.text), item.image, item.image, parent);
        tree.SetItemData(handle, quintptr(EncodeItemData(item.data)));
        handles.push_back(handle);
    }
}

void CC3dLeftView::OnSelChanged(HTREEITEM item)
{
    CC3dDoc *doc = GetC3dDoc();
    if (!item || !doc)
        return;
    const C3dItemData data = DecodeItemData(GetTreeCtrl().GetItemData(item));
    if (const auto selection = SelectionOf(data, doc->GetC3d(), doc->GetPlots() != FALSE))
        doc->Select(*selection);
}

BOOL CC3dLeftView::OnPreparePrinting(CPrintInfo *pInfo)
{
    // The tree prints the plots of a shown channel or point, and nothing else.
    CC3dDoc *doc = GetC3dDoc();
    if (!doc || !doc->IsRecordShown())
        return FALSE;
    return DoPreparePrinting(pInfo);
}

void CC3dLeftView::OnBeginPrinting(CDC *pDC, CPrintInfo *pInfo)
{
    if (const int perPage = BeginC3dPrinting(GetC3dDoc(), pDC, pInfo))
        m_nPlotsPerPage = perPage;
}

void CC3dLeftView::OnPrint(CDC *pDC, CPrintInfo *pInfo)
{
    PrintC3dPage(GetC3dDoc(), pDC, pInfo, m_nPlotsPerPage, true);
}

} // namespace kinora
