// The texts of the search window.
#include "seekwell/SearchTexts.h"

#include "platform/base/AsciiText.h"
#include "platform/base/FileTimes.h"
#include "platform/base/NumberText.h"

namespace seekwell {

namespace {
// Titles come only from the first 64 characters of the filter's first line, and that cut is made
// before the ";" test and the trim.
constexpr std::size_t kTitleChars = 64;
constexpr std::size_t kLineChars = 1024;
} // namespace

// Divides by 1024 while the value is at least 1024, at most three times, then rounds to whole
// units: 512 gives "512" with no unit, 1536 gives 1.5 and so "2 KB", and 3 * 1024^4 stops after
// three divisions as "3072 GB".
std::string FormatFileSize(std::int64_t size)
{
    static const char *const kUnits[] = {"", " KB", " MB", " GB"};
    double value = static_cast<double>(size);
    int divisions = 0;
    while (value >= 1024.0 && divisions < 3) {
        value /= 1024.0;
        ++divisions;
    }
    return platform::formatv("%.0f%s", value, kUnits[divisions]);
}

std::string FormatListTime(std::int64_t t)
{
    return platform::FormatFileTime(t, "%d-%b-%y %H:%M:%S");
}

std::string FilterTitle(std::string_view filter, const std::string &fallback)
{
    // Only the text up to the first LF counts, or the whole text when there is none, so an empty
    // filter gives the fallback; ";  Gait  \r\nX" gives the title "Gait".
    std::string_view first = filter.substr(0, filter.find('\n'));
    if (!first.empty() && first.back() == '\r')
        first.remove_suffix(1);
    // The cut comes before the trim, so at most 63 characters after the ";" can reach the title.
    first = first.substr(0, kTitleChars);
    if (first.empty() || first.front() != ';')
        return fallback;
    const std::string_view title = platform::trimSpace(first.substr(1));
    return title.empty() ? fallback : std::string(title);
}

void ReadFilterLines(std::string_view filter, std::vector<std::string> &lines)
{
    std::size_t start = 0;
    // The test uses <= so that a text ending in LF yields one more, empty, line: "A\r\nB\n" gives
    // "A", "B" and "". An empty filter gives one empty line, and lines are appended to what the
    // vector already holds.
    while (start <= filter.size()) {
        std::size_t end = filter.find('\n', start);
        const bool last = end == std::string_view::npos;
        if (last)
            end = filter.size();
        std::string_view line = filter.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line.substr(0, kLineChars));
        if (last)
            break;
        start = end + 1;
    }
}

std::string AppendFilterLine(std::string_view filter, std::string_view line)
{
    std::string text(filter);
    // An empty text, or one already ending in LF, gets no extra line end: "X" and "Y" give
    // "X\r\nY\r\n".
    if (!text.empty() && text.back() != '\n')
        text += "\r\n";
    text += line;
    text += "\r\n";
    return text;
}

} // namespace seekwell
