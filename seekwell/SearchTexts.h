// The texts of the search window: sizes and times in the result list, the window title taken
// from the filter, and the filter's lines as Find reads them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace seekwell {

// The size in bytes, KB, MB or GB (up to three divisions by 1024), rounded to whole units:
// 1536 gives "2 KB".
std::string FormatFileSize(std::int64_t size);

// A time of the result list, in local time: "14-Mar-95 12:41:29".
std::string FormatListTime(std::int64_t t);

// The title of a document whose filter text is filter: a first line (its first 64 characters)
// beginning with ";" names it by the rest of that line, trimmed; otherwise, or when that rest is
// empty, the fallback title.
std::string FilterTitle(std::string_view filter, const std::string &fallback);

// The lines of the filter text (CR LF or LF ends), in order, empty ones included, each cut to
// its first 1024 characters.
void ReadFilterLines(std::string_view filter, std::vector<std::string> &lines);

// The filter text with a wizard's line appended on a line of its own: a text whose last line
// has no line end gets one first, so that the two lines never join.
std::string AppendFilterLine(std::string_view filter, std::string_view line);

} // namespace seekwell
