// The search document.
#include "seekwell/app/CSeekwellDoc.h"

#include "seekwell/app/CSeekwellApp.h"
#include "seekwell/app/Resource.h"

#include "platform/ui/AfxStrings.h"
#include "platform/ui/CWinApp.h"

#include <QFile>
#include <QFileInfo>

namespace seekwell {

using namespace platform;

CSeekwellDoc::CSeekwellDoc() = default;

BOOL CSeekwellDoc::OnNewDocument()
{
    // The document type's name followed by a number: Search1, Search2, ...
    if (GetTitle().isEmpty()) {
        QString name = AfxExtractSubString(AfxGetApp()->LoadString(IDR_SEARCHTYPE), 1);
        if (name.isEmpty())
            name = "Search";
        CSeekwellApp *app = SeekwellApp();
        SetTitle(name + QString::number(app ? app->NextUntitledNumber() : 1));
    }
    if (!CDocument::OnNewDocument())
        return FALSE;
    // The search data starts with this title as its default title, which GetFallbackTitle gives
    // for as long as the document has no path.
    return m_data.OnNewDocument(GetTitle().toStdString()) ? TRUE : FALSE;
}

BOOL CSeekwellDoc::OnOpenDocument(const QString &path)
{
    if (!m_data.OnOpenDocument(QFile::encodeName(path).toStdString(),
                               AfxGetApp()->GetMessageSink()))
        return FALSE;
    // An opened document has a file, so its fallback title is the file name and the made-up name
    // is dropped.
    m_data.m_strDefaultTitle.clear();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CSeekwellDoc::OnSaveDocument(const QString &path)
{
    if (!m_data.OnSaveDocument(QFile::encodeName(path).toStdString(),
                               AfxGetApp()->GetMessageSink()))
        return FALSE;
    // The modified flag is cleared only when the data was written.
    SetModifiedFlag(FALSE);
    return TRUE;
}

QString CSeekwellDoc::GetFallbackTitle() const
{
    // A path "/data/walk" gives "walk".
    if (!GetPathName().isEmpty())
        return QFileInfo(GetPathName()).fileName();
    return QString::fromStdString(m_data.m_strDefaultTitle);
}

QString CSeekwellDoc::GetFolder() const
{
    return QFile::decodeName(QByteArray::fromStdString(m_data.m_strFolder));
}

void CSeekwellDoc::SetFolder(const QString &folder)
{
    m_data.m_strFolder = QFile::encodeName(folder).toStdString();
}

void CSeekwellDoc::SortBy(int column)
{
    // With another column sorted, two clicks on column 2 give ascending and then descending; a
    // click on column 3 after that sorts it ascending.
    if (column == m_data.m_nSortColumn) {
        m_data.m_bSortAscending = !m_data.m_bSortAscending;
    } else {
        m_data.m_nSortColumn = column;
        m_data.m_bSortAscending = true;
    }
    m_data.SortRecords();
}

} // namespace seekwell
