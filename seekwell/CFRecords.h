// One result of a search: a C3D file that passed the filter, with its status.
#pragma once

#include <cstdint>
#include <string>

namespace seekwell {

// A file's status as the result list shows and sorts it. Sizes and times are 64-bit, so files
// of 2 GB or more and times after 2038 sort and show right.
struct CFileStatus
{
    std::int64_t m_ctime = 0;     // creation time, seconds since 1970-01-01 UTC
    std::int64_t m_mtime = 0;     // last modification
    std::int64_t m_atime = 0;     // last access
    std::int64_t m_size = 0;      // bytes
    std::uint8_t m_attribute = 0; // 0x01 read-only
    std::string m_szFullName;
};

// Fills status for the file at path; false (status left zero) when it cannot be read. The
// creation time is the file's birth time where the file system keeps one, else its
// modification time.
bool GetFileStatus(const std::string &path, CFileStatus &status);

class CFRecords
{
public:
    // A record for the file at path: its name and folder from the path, its status read now.
    static CFRecords FromPath(const std::string &path);

    void Swap(CFRecords &other) noexcept;

    std::string m_strPath;   // full path
    std::string m_strName;   // file name with extension
    std::string m_strFolder; // folder without a trailing separator ("" for a file in "/")
    CFileStatus m_status;    // all zero unless m_bStatusValid
    bool m_bStatusValid = false;
};

} // namespace seekwell
