// A PRM window's document.
#include "kinora/app/CPrmDoc.h"

#include "kinora/app/CKinoraApp.h"
#include "kinora/app/Resource.h"
#include "kinora/app/ViewHints.h"

#include "platform/ui/CWinApp.h"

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
    UpdateAllViews(nullptr, RefreshTree);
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

void CPrmDoc::Select(BOOL group, int index)
{
    m_bGroupSelected = group;
    m_nSelIndex = index;
    UpdateAllViews(nullptr, RefreshPane);
}

void CPrmDoc::OnOptions()
{
    if (CKinoraApp *app = KinoraApp())
        app->OnOptions();
}

} // namespace kinora
