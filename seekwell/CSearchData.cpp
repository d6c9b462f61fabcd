// The search document: its filter file, its results and their order.
#include "seekwell/CSearchData.h"

#include "platform/base/FileIO.h"
#include "platform/base/LineIO.h"
#include "platform/base/Message.h"
#include "platform/base/NumberText.h"
#include "platform/base/Registry.h"

#include <algorithm>
#include <compare>

namespace seekwell {

namespace {

// Every line end of the text ("\r\n" or "\n") as one CR LF; a last line without an end stays so.
std::string withCrLf(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A CR right before LF is dropped here, so the LF branch below writes the pair once:
        // "a\r\nb" and "a\nb" both give "a\r\nb". A lone CR is copied unchanged.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue; // the "\n" writes the pair
        if (text[i] == '\n')
            out.push_back('\r');
        out.push_back(text[i]);
    }
    return out;
}

// An unknown column compares every pair as equivalent, but SortRecords returns before sorting by
// one.
std::weak_ordering compareBy(int column, const CFRecords &a, const CFRecords &b)
{
    switch (column) {
    case kSortName:
        return a.m_strName <=> b.m_strName; // bytes, upper case first
    case kSortFolder:
        return a.m_strFolder <=> b.m_strFolder;
    case kSortSize:
        return a.m_status.m_size <=> b.m_status.m_size;
    case kSortCreated:
        return a.m_status.m_ctime <=> b.m_status.m_ctime;
    case kSortModified:
        return a.m_status.m_mtime <=> b.m_status.m_mtime;
    default:
        return std::weak_ordering::equivalent;
    }
}

} // namespace

CSearchData::CSearchData()
{
    using platform::Hive;
    using platform::Registry;
    // Only the low 8 bits of the stored number are kept, so 260 gives column 4. A value outside 0
    // to 4 makes SortRecords leave the records in found order.
    m_nSortColumn = static_cast<int>(
        Registry::getNumber(Hive::CurrentUser, kSettingsKey, "SortColumn").value_or(0) & 0xFFu);
    // Any non-zero stored order means ascending, and a missing value counts as 1.
    m_bSortAscending =
        Registry::getNumber(Hive::CurrentUser, kSettingsKey, "SortOrder").value_or(1) != 0;
}

CSearchData::~CSearchData()
{
    ClearRecords();
}

bool CSearchData::OnNewDocument(std::string_view title)
{
    m_strDefaultTitle = title;
    m_strFolder =
        platform::Registry::getString(platform::Hive::CurrentUser, kSettingsKey, "LastDir")
            .value_or(std::string());
    ClearRecords();
    return true;
}

bool CSearchData::OnOpenDocument(const std::string &path, platform::MessageSink &messages)
{
    std::string bytes;
    // Not while another program is saving it (the user is told).
    if (platform::recoverBeforeUse(path, messages) == platform::SaveRecovery::Busy)
        return false;
    if (platform::readWholeFile(path, bytes) != platform::FileError::None) {
        messages.show(platform::formatv("Could not open %s", path), platform::MessageIcon::Warning);
        return false;
    }
    // Each line the reader yields is written again through the writer, so the filter text ends its
    // lines as the writer does, whatever the file used.
    platform::LineWriter text;
    platform::LineReader lines(bytes);
    for (std::string_view line; lines.next(line);)
        text.writeLine(line);
    m_strFilter = text.take();
    // Earlier results are dropped and the document is marked unmodified, since the filter now
    // equals the file.
    ClearRecords();
    SetModifiedFlag(false);
    return true;
}

bool CSearchData::OnSaveDocument(const std::string &path, platform::MessageSink &messages)
{
    // The recovery result is not checked here, and the save goes on in any case.
    platform::recoverBeforeUse(path, messages);
    platform::AtomicFile file;
    if (const platform::FileError e = file.open(path); e != platform::FileError::None) {
        messages.show(e == platform::FileError::UntrustedLink
                          ? platform::untrustedLinkMessage(path)
                          : platform::formatv("Could not open %s", path),
                      platform::MessageIcon::Warning);
        return false;
    }
    // Nothing reaches path before commit. A failure there returns early and leaves the modified
    // flag set.
    file.write(withCrLf(m_strFilter));
    const platform::FileError error = file.commit();
    if (error != platform::FileError::None) {
        messages.show(
            platform::formatv("Could not save %s: %s", path, platform::fileErrorText(error)),
            platform::MessageIcon::Warning);
        return false;
    }
    // A notice from a successful commit is shown as a warning but does not fail the save.
    if (!file.notice().empty())
        messages.show(file.notice(), platform::MessageIcon::Warning);
    SetModifiedFlag(false);
    return true;
}

void CSearchData::ClearRecords()
{
    m_arRecords.clear();
    // m_nRecords is kept equal to the vector size, because SortRecords sorts only the first
    // m_nRecords entries.
    m_nRecords = 0;
}

void CSearchData::AddRecord(CFRecords record)
{
    m_arRecords.push_back(std::move(record));
    m_nRecords = static_cast<int>(m_arRecords.size());
}

// A stable sort: records with equal keys keep the order in which they were found.
void CSearchData::SortRecords()
{
    const int column = m_nSortColumn;
    if (column < kSortName || column > kSortModified)
        return;
    const bool ascending = m_bSortAscending;
    // The range is the first m_nRecords records, which AddRecord and ClearRecords keep equal to
    // the whole vector.
    std::stable_sort(m_arRecords.begin(), m_arRecords.begin() + m_nRecords,
                     [&](const CFRecords &a, const CFRecords &b) {
                         const auto order = compareBy(column, a, b);
                         // Descending order swaps the strict test instead of reversing the sorted
                         // result, so records with equal keys still keep their found order.
                         return ascending ? order < 0 : order > 0;
                     });
}

} // namespace seekwell
