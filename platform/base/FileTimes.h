// File status (times, size, attribute bits) and date and time texts that read the same whatever
// the process locale is: English month and day names, as the lists and dialogs show them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Attribute bits of a file status, in the numbers the dialogs test.
constexpr std::uint32_t FILE_ATTRIBUTE_READONLY = 0x01;
constexpr std::uint32_t FILE_ATTRIBUTE_HIDDEN = 0x02;
constexpr std::uint32_t FILE_ATTRIBUTE_SYSTEM = 0x04;
constexpr std::uint32_t FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr std::uint32_t FILE_ATTRIBUTE_ARCHIVE = 0x20;

// Times are seconds since 1970-01-01 UTC, 64-bit, so times after 2038 stay right.
struct FileStatus
{
    std::int64_t m_ctime = 0; // creation: the birth time where the file system keeps one, else
                              // the last modification
    std::int64_t m_atime = 0; // last access
    std::int64_t m_mtime = 0; // last modification
    std::uint64_t m_size = 0; // bytes
    // Read-only when the owner may not write; hidden when the name starts with a dot;
    // directory for a folder. Linux keeps no system or archive flag, so those stay clear.
    std::uint32_t m_attribute = 0;
};

// The status of the file or folder at path (symbolic links followed); false, with status
// zeroed, when there is none.
bool GetFileStatus(const std::string &path, FileStatus &status);

// Formats time t (seconds since 1970 UTC) converted to local time with a strftime-style format
// in the C locale: %a %A %b %B %c %d %e %H %I %j %m %M %p %S %y %Y %%, and the # flag, which drops
// leading zeros of a number (%#d gives "5") and makes %#c the long form
// "Tuesday, March 14, 1995, 12:41:29". Unknown conversions are copied as they stand. A time the
// calendar cannot hold gives "".
std::string FormatFileTime(std::int64_t t, std::string_view format);

} // namespace platform
