// The filter line language of the finder: fields, header items, and whether an open C3D model
// passes one line or a whole filter.
#pragma once

#include "seekwell/CC3d.h"

#include <string>
#include <string_view>
#include <vector>

namespace seekwell {

// Empties fields, then splits text at every separator into fields trimmed of white space. An
// empty field between two separators is kept; a last field that is empty after trimming is not.
void SplitFields(std::string_view text, std::vector<std::string> &fields, char separator);

// The header item of that name (without regard to case) of the open model; 0 for other names.
float GetHeaderItemValue(std::string_view item, const CC3d &c3d);

// Whether the model passes one filter line. Comment-only and empty lines, unknown keywords and
// lines with too few fields pass.
bool PassesFilterLine(const CC3d &c3d, std::string_view line);

// Whether the model passes every line, taken in order up to the first that fails.
bool PassesFilter(const CC3d &c3d, const std::vector<std::string> &lines);

// The lines of one search split and read once, for all its files, and what the reader has to
// keep of each file for them. Lines that pass whatever the file (comments, blank lines, unknown
// keywords, too few fields) are left out.
class SearchFilter
{
public:
    explicit SearchFilter(const std::vector<std::string> &lines);
    ~SearchFilter();
    SearchFilter(const SearchFilter &) = delete;
    SearchFilter &operator=(const SearchFilter &) = delete;

    // As PassesFilter with the lines, for a model read whole or with Scope().
    bool Passes(const CC3d &c3d) const;
    // The events, groups and parameters that the lines ask about.
    const ReadScope &Scope() const { return m_scope; }

    struct Line;

private:
    std::vector<Line> m_lines;
    ReadScope m_scope;
};

} // namespace seekwell
