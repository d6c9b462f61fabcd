// Copying the selected rows of a report list onto the clipboard as text.
#pragma once

namespace platform {
class CListCtrl;
}

namespace common {

// Every selected row, in list order, as the texts of columns 0 to nColumns - 1 joined by two
// blanks and ended by "\r\n", offered as text on the clipboard. With no row selected the
// clipboard keeps what it holds.
void CopyListRows(platform::CListCtrl &list, int nColumns);

} // namespace common
