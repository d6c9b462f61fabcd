// Result records and the file status they carry.
#include "seekwell/CFRecords.h"

#include "common/PathParts.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <utility>

namespace seekwell {

bool GetFileStatus(const std::string &path, CFileStatus &status)
{
    status = CFileStatus();
    struct statx st
    {
    };
    const unsigned mask = STATX_BASIC_STATS | STATX_BTIME;
    if (statx(AT_FDCWD, path.c_str(), 0, mask, &st) != 0)
        return false;
    status.m_mtime = st.stx_mtime.tv_sec;
    status.m_atime = st.stx_atime.tv_sec;
    status.m_ctime = (st.stx_mask & STATX_BTIME) ? st.stx_btime.tv_sec : st.stx_mtime.tv_sec;
    status.m_size = static_cast<std::int64_t>(st.stx_size);
    status.m_attribute = (st.stx_mode & S_IWUSR) ? 0x00 : 0x01;
    status.m_szFullName = path;
    return true;
}

CFRecords CFRecords::FromPath(const std::string &path)
{
    CFRecords record;
    record.m_strPath = path;
    record.m_strName = common::SplitPathName(path) + common::SplitPathExt(path);
    record.m_strFolder = common::SplitPathDrive(path) + common::SplitPathDir(path);
    if (!record.m_strFolder.empty())
        record.m_strFolder.pop_back(); // the trailing separator
    record.m_bStatusValid = GetFileStatus(path, record.m_status);
    return record;
}

void CFRecords::Swap(CFRecords &other) noexcept
{
    std::swap(*this, other);
}

} // namespace seekwell
