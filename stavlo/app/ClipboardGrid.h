// Text grids taken from the clipboard (cells split at tabs and blanks, rows padded or cut to the
// first row's width) and the numeric-entry test of the cells the user types.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace stavlo {

struct ClipboardGrid
{
    int rows = 0;
    int columns = 0;
    std::vector<std::string> cells; // row by row: (r, c) is cells[r x columns + c]

    const std::string &cell(int row, int column) const
    {
        return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                     static_cast<std::size_t>(column)];
    }
    // The grid as the application holds it: the row count and the column count as decimal
    // text, then the cells row by row.
    std::vector<std::string> AsTexts() const;
};

// The grid of a clipboard text (its bytes). Lines end at LF, at a Ctrl-Z (dropped) or after 255
// characters; a CR before the LF is dropped; a NUL ends its line's text and a line whose text
// is empty is no row.
ClipboardGrid ReadClipboardGrid(std::string_view text);

// Trimmed text that is an optional sign followed by digits with at most one '.', and at least
// one character after the sign; an empty text only when allowEmpty.
bool IsNumericEntry(std::string_view text, bool allowEmpty);

} // namespace stavlo
