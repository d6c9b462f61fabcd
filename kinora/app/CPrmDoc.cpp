// A PRM window's document.
#include "kinora/app/CPrmDoc.h"

#include "kinora/app/Resource.h"
#include "kinora/app/ViewHints.h"

namespace kinora {

using namespace platform;

CPrmDoc::CPrmDoc() : CKinoraDoc(ID_VIEW_OPTIONS_DOC), m_parFile(Messages()) {}

BOOL CPrmDoc::OnOpenDocument(const QString &path)
{
    m_parFile.m_strFileName = path.toStdString();
    if (!m_parFile.Open())
        return FALSE;
    UpdateAllViews(nullptr, RefreshTree);
    return TRUE;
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

} // namespace kinora
