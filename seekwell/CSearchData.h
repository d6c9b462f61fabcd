// One search: the filter text the user edits (the document's file), the folder to search, the
// results of the last Find and the order they are listed in.
#pragma once

#include "seekwell/CFRecords.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {
class MessageSink;
}

namespace seekwell {

// Columns of the result list, which are also the sort keys.
enum SortColumn {
    kSortName = 0,
    kSortFolder = 1,
    kSortSize = 2,
    kSortCreated = 3,
    kSortModified = 4
};

// The data and operations of the search document, free of any window. The window-side
// document (seekwell/app's CSeekwellDoc, on the framework's document base) holds one, forwards
// the framework's New, Open and Save calls to the members below and keeps the title.
class CSearchData
{
public:
    // The sort column and order come from the profile (Settings\SortColumn, low 8 bits, default
    // 0; Settings\SortOrder, default ascending).
    CSearchData();
    ~CSearchData();

    // A new document: title is the one the framework gave it (Search1, Search2, ...); the
    // folder is the last one used (Settings\LastDir).
    bool OnNewDocument(std::string_view title);
    // Reads the filter file at path, each line followed by CR LF. "Could not open %s" when it
    // cannot be read.
    bool OnOpenDocument(const std::string &path, platform::MessageSink &messages);
    // Saves the filter text with every line end as CR LF, atomically: on any failure the old
    // file stays, the failure is shown and the document stays modified.
    bool OnSaveDocument(const std::string &path, platform::MessageSink &messages);

    void ClearRecords();
    // Appends a result at index m_nRecords.
    void AddRecord(CFRecords record);
    // Orders the records by m_nSortColumn and m_bSortAscending; another column leaves them.
    void SortRecords();

    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }

    std::string m_strDefaultTitle; // empty for a document opened from a file
    std::vector<CFRecords> m_arRecords;
    int m_nRecords = 0;
    bool m_bSortAscending = true;
    int m_nSortColumn = kSortName;
    std::string m_strFilter; // lines separated by CR LF, as the filter edit holds them
    std::string m_strFolder; // the folder Find searches

private:
    // The modified flag that the application framework's document base keeps.
    bool m_bModified = false;
};

// The profile key of the finder's settings.
inline constexpr std::string_view kSettingsKey = "Software\\KVQ\\Seekwell\\Settings";

} // namespace seekwell
