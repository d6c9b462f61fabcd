// The PRM window.
#include "kinora/app/CPrmDoc.h"

#include "kinora/app/CKinoraApp.h"
#include "kinora/app/DstViewRules.h"
#include "kinora/app/Resource.h"

#include "platform/ui/AfxImages.h"
#include "platform/ui/AfxShell.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Text.h"

#include "platform/base/Message.h"

namespace kinora {

using namespace platform;

namespace {

platform::MessageSink &DocMessages()
{
    if (CWinApp *app = AfxGetApp())
        return app->GetMessageSink();
    return platform::silentMessages();
}

} // namespace

CPrmDoc::CPrmDoc() : m_parFile(DocMessages())
{
    OnCommand(ID_VIEW_OPTIONS_DOC, &CPrmDoc::OnOptions);
}

BOOL CPrmDoc::OnOpenDocument(const QString &path)
{
    m_parFile.m_strFileName = path.toStdString();
    if (!m_parFile.Open())
        return FALSE;
    m_bRefreshTree = TRUE;
    UpdateAllViews(nullptr);
    return TRUE;
}

BOOL CPrmDoc::OnSaveDocument(const QString &)
{
    // The viewer never writes a parameter file: the chosen file stays as it was.
    AfxMessageBox("This feature has not been implemented", MB_OK);
    return FALSE;
}

void CPrmDoc::OnCloseDocument()
{
    m_parFile.Close();
    CDocument::OnCloseDocument();
}

BOOL CPrmDoc::GetRefresh(int kind) const
{
    if (kind == 0)
        return m_bRefreshTree;
    if (kind == 1)
        return m_bRefreshData;
    return FALSE;
}

void CPrmDoc::SetRefresh(int kind, BOOL value)
{
    if (kind == 0)
        m_bRefreshTree = value;
    else if (kind == 1)
        m_bRefreshData = value;
}

void CPrmDoc::OnOptions()
{
    if (CKinoraApp *app = KinoraApp())
        app->OnOptions();
}

BOOL CPrmChildFrame::OnCreateClient(CCreateContext *pContext)
{
    if (!m_wndSplitter.CreateStatic(this, 1, 2) ||
        !m_wndSplitter.CreateView(0, 0, RUNTIME_CLASS(CPrmLeftView), QSize(250, 100), pContext) ||
        !m_wndSplitter.CreateView(0, 1, RUNTIME_CLASS(CPrmListView), QSize(100, 100), pContext))
        return FALSE;
    return TRUE;
}

void CPrmChildFrame::ActivateFrame(int nCmdShow)
{
    // A new window opens maximised; later activations keep the size the user gave it.
    if (m_bFirstActivation) {
        m_bFirstActivation = FALSE;
        nCmdShow = SW_SHOWMAXIMIZED;
    }
    CMDIChildWnd::ActivateFrame(nCmdShow);
}

CPrmLeftView::CPrmLeftView()
{
    CTreeCtrl &tree = GetTreeCtrl();
    tree.setRootIsDecorated(true);
    tree.setHeaderHidden(true);
    QObject::connect(&tree, &CTreeCtrl::selChanged, this,
                     [this](HTREEITEM item) { OnSelChanged(item); });
    EnableStandardPrinting();
}

CPrmDoc *CPrmLeftView::GetPrmDoc() const
{
    return dynamic_cast<CPrmDoc *>(GetDocument());
}

void CPrmLeftView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    // Bitmap 133, 16 pixels wide, white transparent: image 2 a group, 3 a parameter.
    m_imageList.Create(AfxLoadBitmap(IDB_C3DTREE), 16, QColor(255, 255, 255));
    GetTreeCtrl().SetImageList(&m_imageList);
    RebuildTree();
}

void CPrmLeftView::OnUpdate(CView *, long, CObject *)
{
    CPrmDoc *doc = GetPrmDoc();
    if (!doc || !doc->GetRefresh(0))
        return;
    RebuildTree();
    doc->SetRefresh(0, FALSE);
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
    for (const C3dTreeItem &item : BuildPrmTree(doc->m_parFile)) {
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
    doc->SetGroupSelected(data.kind == C3dItemKind::Group ? TRUE : FALSE);
    doc->SetSelIndex(data.index);
    doc->SetRefresh(1, TRUE);
    doc->UpdateAllViews(nullptr);
}

CPrmListView::CPrmListView()
{
    CListCtrl &list = GetListCtrl();
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    EnableStandardPrinting();
}

CPrmDoc *CPrmListView::GetPrmDoc() const
{
    return dynamic_cast<CPrmDoc *>(GetDocument());
}

void CPrmListView::ShowRows(const char *heading, const std::vector<std::vector<std::string>> &rows)
{
    CListCtrl &list = GetListCtrl();
    list.InsertColumn(0, heading, LVCFMT_LEFT, 200);
    list.InsertColumn(1, "Value", LVCFMT_LEFT, 200);
    m_nColumns = 2;
    list.SetRedraw(FALSE);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const int row = list.InsertItem(int(r), FromWindows1252(rows[r][0]));
        list.SetItemText(row, 1, FromWindows1252(rows[r][1]));
    }
    list.SetRedraw(TRUE);
}

void CPrmListView::OnUpdate(CView *, long, CObject *)
{
    CPrmDoc *doc = GetPrmDoc();
    if (!doc || !doc->GetRefresh(1))
        return;
    doc->SetRefresh(1, FALSE);
    CWaitCursor wait;
    CListCtrl &list = GetListCtrl();
    list.DeleteAllItems();
    for (int col = list.GetColumnCount() - 1; col >= 0; --col)
        list.DeleteColumn(col);
    m_nColumns = 0;
    const CParFile &file = doc->m_parFile;
    const int index = doc->GetSelIndex();
    if (doc->IsGroupSelected()) {
        if (index < 0 || std::size_t(index) >= file.m_arGroups.size()) {
            AfxMessageBox("Could not find the selected group", MB_OK);
            return;
        }
        ShowRows("Group Property", GroupPropertyRows(*file.m_arGroups[std::size_t(index)]));
        return;
    }
    if (index < 0 || std::size_t(index) >= file.m_arParams.size()) {
        AfxMessageBox("Could not find the selected parameter", MB_OK);
        return;
    }
    ShowRows("Parameter Property", ParamPropertyRows(*file.m_arParams[std::size_t(index)]));
}

} // namespace kinora
