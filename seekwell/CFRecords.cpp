// Result records and the file status they carry.
#include "seekwell/CFRecords.h"

#include "common/PathParts.h"
#include "platform/base/FileTimes.h"

#include <utility>

namespace seekwell {

bool GetFileStatus(const std::string &path, CFileStatus &status)
{
    // Reset first, so a failed read leaves every field zero, as the header promises.
    status = CFileStatus();
    platform::FileStatus file;
    if (!platform::GetFileStatus(path, file))
        return false;
    status.m_ctime = file.m_ctime;
    status.m_mtime = file.m_mtime;
    status.m_atime = file.m_atime;
    status.m_size = static_cast<std::int64_t>(file.m_size);
    // Only the read-only bit of the platform attributes is kept, so other attributes never show in
    // the list.
    status.m_attribute =
        static_cast<std::uint8_t>(file.m_attribute & platform::FILE_ATTRIBUTE_READONLY);
    status.m_szFullName = path;
    return true;
}

CFRecords CFRecords::FromPath(const std::string &path)
{
    CFRecords record;
    record.m_strPath = path;
    record.m_strName = common::SplitPathName(path) + common::SplitPathExt(path);
    record.m_strFolder = common::SplitPathDrive(path) + common::SplitPathDir(path);
    // Drive plus directory ends in a separator: "/data/a.c3d" gives "/data/", trimmed to "/data".
    if (!record.m_strFolder.empty())
        record.m_strFolder.pop_back(); // the trailing separator
    // A file whose status cannot be read still yields a record, flagged invalid with zero status.
    record.m_bStatusValid = GetFileStatus(path, record.m_status);
    return record;
}

void CFRecords::Swap(CFRecords &other) noexcept
{
    std::swap(*this, other);
}

} // namespace seekwell
