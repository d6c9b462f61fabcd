// The text that copying the selected rows of a report list puts on the clipboard.
#pragma once

#include <string>
#include <vector>

namespace common {

// One line per row, in the order given: the texts of columns 0 to nColumns - 1 joined by two
// blanks, then "\r\n". A row with fewer texts has empty ones for the missing columns; texts past
// nColumns are left out. (The result's c_str() is the NUL-terminated clipboard text.)
std::string ListRowsText(const std::vector<std::vector<std::string>> &rows, int nColumns);

} // namespace common
