// Column widths and selected rows of report lists.
#include "common/ListHelpers.h"

#include "platform/ui/CListCtrl.h"

#include <algorithm>

namespace common {

// Each column is sized twice, once to its cells and once including its heading, and each width is
// read back in between. The widest of the two and 50 pixels is kept. A nColumns above the list's
// column count is cut to that count.
void AutoSizeColumns(platform::CListCtrl &list, int nColumns, int nExtra)
{
    constexpr int minimumWidth = 50;
    list.SetRedraw(platform::FALSE);
    const int columns = std::min(nColumns, list.GetColumnCount());
    for (int col = 0; col < columns; ++col) {
        list.SetColumnWidth(col, platform::LVSCW_AUTOSIZE);
        const int content = list.GetColumnWidth(col);
        list.SetColumnWidth(col, platform::LVSCW_AUTOSIZE_USEHEADER);
        const int withHeader = list.GetColumnWidth(col);
        list.SetColumnWidth(col, std::max({content, withHeader, minimumWidth}) + nExtra);
    }
    list.SetRedraw(platform::TRUE);
}

int GetSelectedItems(const platform::CListCtrl &list, std::vector<int> &rows)
{
    // Emptying rows first makes the returned count this call's selections only, not ones left over
    // from an earlier call.
    rows.clear();
    for (int row = list.GetNextItem(-1, platform::LVNI_SELECTED); row >= 0;
         row = list.GetNextItem(row, platform::LVNI_SELECTED))
        rows.push_back(row);
    return static_cast<int>(rows.size());
}

} // namespace common
