// The tree of a C3D window.
#include "kinora/app/CC3dLeftView.h"

#include "kinora/app/C3dViewRules.h"
#include "kinora/app/CC3dDataView.h"
#include "kinora/app/CC3dDoc.h"
#include "kinora/app/CC3dListView.h"
#include "kinora/app/CC3dPanels.h"
#include "kinora/app/CC3dPlotControls.h"
#include "kinora/app/Resource.h"

#include "platform/ui/AfxImages.h"
#include "platform/ui/CDC.h"
#include "platform/ui/Text.h"

namespace kinora {

using namespace platform;

CC3dLeftView::CC3dLeftView()
{
    CTreeCtrl &tree = GetTreeCtrl();
    tree.setRootIsDecorated(true);
    tree.setHeaderHidden(true);
    QObject::connect(&tree, &CTreeCtrl::selChanged, this,
                     [this](HTREEITEM item) { OnSelChanged(item); });
    EnableStandardPrinting();
}

CC3dDoc *CC3dLeftView::GetC3dDoc() const
{
    return dynamic_cast<CC3dDoc *>(GetDocument());
}

void CC3dLeftView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    // Bitmap 133: seven 16 x 16 images, white transparent. The tree was filled when the file
    // was opened; its items take their images now.
    m_imageList.Create(AfxLoadBitmap(IDB_C3DTREE), 16, QColor(255, 255, 255));
    GetTreeCtrl().SetImageList(&m_imageList);
    FillTree();
}

void CC3dLeftView::OnUpdate(CView *, long, CObject *)
{
    CC3dDoc *doc = GetC3dDoc();
    if (!doc || !doc->GetUpdateFlag(0))
        return;
    FillTree();
    doc->SetUpdateFlag(0, FALSE);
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
    for (const C3dTreeItem &item : BuildC3dTree(doc->m_c3d)) {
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
    const CC3d &c3d = doc->m_c3d;
    const CRuntimeClass *record =
        doc->GetPlots() ? RUNTIME_CLASS(CC3dDataView) : RUNTIME_CLASS(CC3dListView);
    BOOL switched = FALSE;
    switch (data.kind) {
    case C3dItemKind::Header:
    case C3dItemKind::Events:
        switched = doc->SwitchRightPane(RUNTIME_CLASS(CC3dListView));
        doc->SetSelKind(data.kind == C3dItemKind::Header ? SEL_HEADER : SEL_EVENTS);
        break;
    case C3dItemKind::AnalogFolder:
    case C3dItemKind::PointFolder:
        switched = doc->SwitchRightPane(RUNTIME_CLASS(CC3dListView));
        doc->SetSelKind(data.kind == C3dItemKind::AnalogFolder ? SEL_ANALOG : SEL_POINT);
        doc->SetSelIndex(-1);
        break;
    case C3dItemKind::Group:
        if (data.index < 0 || std::size_t(data.index) >= c3d.m_arGroups.size())
            return;
        switched = doc->SwitchRightPane(RUNTIME_CLASS(CC3dGroupView));
        doc->SetSelKind(SEL_GROUP);
        doc->SetSelIndex(data.index);
        break;
    case C3dItemKind::Param:
        if (data.index < 0 || std::size_t(data.index) >= c3d.m_arParams.size())
            return;
        switched = doc->SwitchRightPane(RUNTIME_CLASS(CC3dPrmView));
        doc->SetSelKind(SEL_PARAM);
        doc->SetSelIndex(data.index);
        break;
    case C3dItemKind::Channel:
    case C3dItemKind::Point: {
        const bool channel = data.kind == C3dItemKind::Channel;
        const int count = channel ? c3d.m_nAnalogChannels : c3d.m_nPoints;
        if (data.index < 0 || data.index >= count)
            return;
        switched = doc->SwitchRightPane(record);
        doc->SetSelKind(channel ? SEL_ANALOG : SEL_POINT);
        doc->SetSelIndex(data.index);
        doc->SetFirst(0);
        doc->SetLast(doc->GetRecordLength() - 1);
        break;
    }
    case C3dItemKind::None:
        return;
    }
    if (switched) {
        doc->SetUpdateFlag(1, TRUE);
        doc->UpdateAllViews(nullptr);
    }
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
    CC3dDoc *doc = GetC3dDoc();
    if (!doc || !doc->IsRecordShown() || !pDC)
        return;
    const int vertRes = pDC->GetDeviceCaps(VERTRES);
    const int dpiY = pDC->GetDeviceCaps(LOGPIXELSY);
    m_nPlotsPerPage = PlotsPerPage(vertRes, dpiY);
    const int pages = PrintPageCount(doc->GetSelKind() == SEL_ANALOG, vertRes, dpiY);
    pInfo->SetMinPage(1);
    pInfo->SetMaxPage(pages);
    pInfo->m_nToPage = pages;
}

void CC3dLeftView::OnPrint(CDC *pDC, CPrintInfo *pInfo)
{
    CC3dDoc *doc = GetC3dDoc();
    if (!doc || !doc->IsRecordShown() || !pDC)
        return;
    const PlotState state = PlotStateOf(*doc);
    if (state.channel)
        PrintPlots(*pDC, state, 0, 1);
    else
        PrintPlots(*pDC, state, (pInfo->m_nCurPage - 1) * m_nPlotsPerPage, m_nPlotsPerPage, true);
}

} // namespace kinora
