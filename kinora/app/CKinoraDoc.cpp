// The viewer's documents.
#include "kinora/app/CKinoraDoc.h"

#include "kinora/app/CKinoraApp.h"
#include "kinora/app/ViewHints.h"

#include "platform/ui/CSplitterWnd.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"

#include "platform/base/FileIO.h"
#include "platform/base/Message.h"

namespace kinora {

using namespace platform;

// The document kind's own Options command id is routed to OnOptions, so each kind's menu opens the
// one shared sheet.
CKinoraDoc::CKinoraDoc(UINT optionsCommand, const CRuntimeClass *treeClass)
    : m_pTreeClass(treeClass)
{
    OnCommand(optionsCommand, &CKinoraDoc::OnOptions);
}

// The steps run in order: the file is read, the application's options are taken, then the views
// are asked to refill their trees, so the tree is built with the window's options already set.
BOOL CKinoraDoc::OnOpenDocument(const QString &path)
{
    // Not while another program is saving it (the user is told).
    if (platform::recoverBeforeUse(path.toStdString(), Messages()) == platform::SaveRecovery::Busy)
        return FALSE;
    if (!ReadFile(path.toStdString()))
        return FALSE;
    if (CKinoraApp *app = KinoraApp())
        TakeOptions(*app);
    UpdateAllViews(nullptr, RefreshTree);
    return TRUE;
}

void CKinoraDoc::OnCloseDocument()
{
    CloseFile();
    CDocument::OnCloseDocument();
}

BOOL CKinoraDoc::OnSaveDocument(const QString &)
{
    // The viewer never writes a file: the chosen file stays as it was.
    AfxMessageBox("This feature has not been implemented", MB_OK);
    return FALSE;
}

// Falls back to a silent sink when there is no application object, so readers always have
// somewhere to report.
MessageSink &CKinoraDoc::Messages()
{
    if (CWinApp *app = AfxGetApp())
        return app->GetMessageSink();
    return silentMessages();
}

CView *CKinoraDoc::GetRightView() const
{
    if (!m_pTreeClass)
        return nullptr;
    for (CView *view : GetViews())
        if (!IsKindOf(view, m_pTreeClass))
            return view;
    return nullptr;
}

// Returns FALSE when there is no right view or its parent is not a CSplitterWnd. Row 0, column 1
// is the right pane of the tree-and-pane splitter.
BOOL CKinoraDoc::SwitchRightPane(const CRuntimeClass *pViewClass)
{
    CView *pane = GetRightView();
    auto *splitter = pane ? dynamic_cast<CSplitterWnd *>(pane->parentWidget()) : nullptr;
    return splitter && splitter->SwitchView(0, 1, pViewClass, this) ? TRUE : FALSE;
}

void CKinoraDoc::OnOptions()
{
    if (CKinoraApp *app = KinoraApp())
        app->OnOptions();
}

} // namespace kinora
