// File status through statx, and locale-free date and time texts.
#include "platform/base/FileTimes.h"

#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>

namespace platform {

namespace {

// Indexed by tm_wday with Sunday as 0; %a and %A take the first three letters or the whole name.
constexpr const char *kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};
constexpr const char *kMonths[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};

// Pads with zeros to width unless trimZeros, putting the sign before the padding: 5 at width 2
// gives "05" (or "5" trimmed), -7 at width 3 gives "-007".
void appendNumber(std::string &out, long long value, int width, bool trimZeros)
{
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (!trimZeros)
        while (static_cast<int>(digits.size()) < width)
            digits.insert(digits.begin(), '0');
    if (value < 0)
        out += '-';
    out += digits;
}

// Declared ahead because the two functions call each other: %c expands into a format of its own.
void appendConversion(std::string &out, const std::tm &tm, char conversion, bool alternate);

void appendFormat(std::string &out, const std::tm &tm, std::string_view format)
{
    for (std::size_t i = 0; i < format.size(); ++i) {
        // A lone '%' at the end of the format is copied as it stands.
        if (format[i] != '%' || i + 1 >= format.size()) {
            out += format[i];
            continue;
        }
        std::size_t j = i + 1;
        const bool alternate = format[j] == '#';
        // A format ending in "%#" has that tail copied unchanged.
        if (alternate && ++j >= format.size()) {
            out.append(format.substr(i));
            break;
        }
        appendConversion(out, tm, format[j], alternate);
        // Skips past the conversion letter, and past the '#' when there was one.
        i = j;
    }
}

void appendConversion(std::string &out, const std::tm &tm, char conversion, bool alternate)
{
    // Out-of-range weekday or month fields fall back to index 0 so the name tables are never read
    // past their ends.
    const int wday = tm.tm_wday >= 0 && tm.tm_wday < 7 ? tm.tm_wday : 0;
    const int mon = tm.tm_mon >= 0 && tm.tm_mon < 12 ? tm.tm_mon : 0;
    const long long year = 1900LL + tm.tm_year;
    switch (conversion) {
    case 'a':
        out.append(kDays[wday], 3);
        break;
    case 'A':
        out += kDays[wday];
        break;
    case 'b':
        out.append(kMonths[mon], 3);
        break;
    case 'B':
        out += kMonths[mon];
        break;
    case 'c':
        appendFormat(out, tm, alternate ? "%A, %B %#d, %Y, %H:%M:%S" : "%a %b %e %H:%M:%S %Y");
        break;
    case 'd':
        appendNumber(out, tm.tm_mday, 2, alternate);
        break;
    case 'e':
        // %e pads a one-digit day with a space to width 2 ("%e" of 5 gives " 5"); with '#' neither
        // space nor zero is added.
        if (tm.tm_mday < 10 && !alternate)
            out += ' ';
        appendNumber(out, tm.tm_mday, 1, alternate);
        break;
    case 'H':
        appendNumber(out, tm.tm_hour, 2, alternate);
        break;
    case 'I':
        // Maps hours to 1..12: hour 0 gives 12 and hour 13 gives 1.
        appendNumber(out, tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12, 2, alternate);
        break;
    case 'j':
        appendNumber(out, tm.tm_yday + 1, 3, alternate);
        break;
    case 'm':
        appendNumber(out, tm.tm_mon + 1, 2, alternate);
        break;
    case 'M':
        appendNumber(out, tm.tm_min, 2, alternate);
        break;
    case 'p':
        out += tm.tm_hour < 12 ? "AM" : "PM";
        break;
    case 'S':
        appendNumber(out, tm.tm_sec, 2, alternate);
        break;
    case 'y':
        // The double modulo keeps negative years in 0..99: year -1 gives -1 % 100 = -1, then (-1 +
        // 100) % 100 = 99.
        appendNumber(out, ((year % 100) + 100) % 100, 2, alternate);
        break;
    case 'Y':
        appendNumber(out, year, 4, alternate);
        break;
    case '%':
        out += '%';
        break;
    default:
        out += '%';
        if (alternate)
            out += '#';
        out += conversion;
        break;
    }
}

} // namespace

bool GetFileStatus(const std::string &path, FileStatus &status)
{
    // Cleared first so a failed statx leaves the status zeroed, as the header promises.
    status = FileStatus();
    struct statx st
    {
    };
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &st) != 0)
        return false;
    status.m_mtime = st.stx_mtime.tv_sec;
    status.m_atime = st.stx_atime.tv_sec;
    // The birth time is used only when statx reports it in stx_mask.
    status.m_ctime = (st.stx_mask & STATX_BTIME) ? st.stx_btime.tv_sec : st.stx_mtime.tv_sec;
    status.m_size = st.stx_size;
    if (!(st.stx_mode & S_IWUSR))
        status.m_attribute |= FILE_ATTRIBUTE_READONLY;
    if (S_ISDIR(st.stx_mode))
        status.m_attribute |= FILE_ATTRIBUTE_DIRECTORY;
    std::string_view name(path);
    // Trailing slashes are dropped but a lone "/" is kept; "/home/u/.cfg/" leaves ".cfg", marked
    // hidden, while "." and ".." are not.
    while (name.size() > 1 && name.back() == '/')
        name.remove_suffix(1);
    if (const std::size_t slash = name.rfind('/'); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    if (name.size() > 1 && name.front() == '.' && name != "..")
        status.m_attribute |= FILE_ATTRIBUTE_HIDDEN;
    return true;
}

std::string FormatFileTime(std::int64_t t, std::string_view format)
{
    const std::time_t when = t;
    // A time_t narrower than 64 bits that cannot hold t gives "".
    if (when != t)
        return {};
    std::tm tm{};
    // localtime_r fails when the year does not fit in tm, giving "".
    if (!localtime_r(&when, &tm))
        return {};
    std::string out;
    appendFormat(out, tm, format);
    return out;
}

} // namespace platform
