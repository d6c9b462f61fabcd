// The search document: the filter text (its file), the folder to search, the results of the
// last Find and their order, on the framework's document base.
#pragma once

#include "seekwell/CSearchData.h"

#include "platform/ui/CDocument.h"

namespace seekwell {

using platform::BOOL;

class CSeekwellDoc : public platform::CDocument
{
    Q_OBJECT
public:
    CSeekwellDoc();

    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(const QString &path) override;
    BOOL OnSaveDocument(const QString &path) override;
    void DeleteContents() override { m_data.ClearRecords(); }

    // The title the document has when its filter names none: the name of its file, or for a
    // document never saved the one it was given when made (Search1, Search2, ...).
    QString GetFallbackTitle() const;

    // The folder as the file system names it.
    QString GetFolder() const;
    void SetFolder(const QString &folder);

    // A click on the column's header: the same column turns the order round, another one sorts
    // by it ascending; the records are sorted again.
    void SortBy(int column);
    // The filter lines, as the filter edit holds them.
    void SetFilter(const std::string &text) { m_data.m_strFilter = text; }

    CSearchData m_data;
};

} // namespace seekwell
