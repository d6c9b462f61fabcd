// Operations the list views share: fitting the column widths to their texts and collecting the
// selected rows.
#pragma once

#include <vector>

namespace platform {
class CListCtrl;
}

namespace common {

// With redrawing off, each of the first nColumns columns becomes as wide as the wider of its
// texts and its texts with the heading, at least 50 pixels, plus nExtra pixels (15 in most
// views); then the list is redrawn.
void AutoSizeColumns(platform::CListCtrl &list, int nColumns, int nExtra = 15);

// Empties rows, then appends the index of every selected row in row order; returns their number.
int GetSelectedItems(const platform::CListCtrl &list, std::vector<int> &rows);

} // namespace common
