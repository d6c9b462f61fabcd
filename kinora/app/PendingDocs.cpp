// The stand-in document, window and views.
#include "kinora/app/PendingDocs.h"

#include "kinora/app/CKinoraApp.h"
#include "kinora/app/Resource.h"

#include <QFileInfo>

namespace kinora {

using namespace platform;

// Both Options commands, from the main menu and from a document's menu, reach the same handler.
CPendingDoc::CPendingDoc()
{
    OnCommand(ID_VIEW_OPTIONS, &CPendingDoc::OnOptions);
    OnCommand(ID_VIEW_OPTIONS_DOC, &CPendingDoc::OnOptions);
}

BOOL CPendingDoc::OnOpenDocument(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isReadable() ? TRUE : FALSE;
}

BOOL CPendingDoc::OnSaveDocument(const QString &)
{
    // Every save shows the message and then fails.
    AfxMessageBox("This feature has not been implemented", MB_OK);
    return FALSE;
}

void CPendingDoc::OnOptions()
{
    if (CKinoraApp *app = KinoraApp())
        app->OnOptions();
}

BOOL CPendingChildFrame::OnCreateClient(CCreateContext *pContext)
{
    // One row of two panes: the tree on the left with a width of 250, the list on the right. Any
    // failure stops the window's creation.
    if (!m_wndSplitter.CreateStatic(this, 1, 2) ||
        !m_wndSplitter.CreateView(0, 0, RUNTIME_CLASS(CPendingLeftView), QSize(250, 100),
                                  pContext) ||
        !m_wndSplitter.CreateView(0, 1, RUNTIME_CLASS(CPendingRightView), QSize(100, 100),
                                  pContext))
        return FALSE;
    return TRUE;
}

void CPendingLeftView::OnUpdate(CView *, long, CObject *)
{
    CTreeCtrl &tree = GetTreeCtrl();
    // Cleared on each update, so the tree holds at most one item, the document's title.
    tree.DeleteAllItems();
    if (GetDocument())
        tree.InsertItem(GetDocument()->GetTitle());
}

} // namespace kinora
