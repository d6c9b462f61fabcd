// The viewer's report lists.
#include "kinora/app/KinoraLists.h"

#include "platform/ui/CListCtrl.h"
#include "platform/ui/Text.h"

namespace kinora {

using namespace platform;

void SetListColumns(CListCtrl &list, const std::vector<std::string> &headings)
{
    // Rows are deleted before the columns.
    list.DeleteAllItems();
    // Deletes from the last column down so the remaining indexes stay valid.
    for (int col = list.GetColumnCount() - 1; col >= 0; --col)
        list.DeleteColumn(col);
    for (std::size_t col = 0; col < headings.size(); ++col)
        list.InsertColumn(int(col), FromWindows1252(headings[col]), LVCFMT_LEFT, 200);
}

void FillListRows(CListCtrl &list, const std::vector<std::vector<std::string>> &rows)
{
    // Redrawing is turned off while rows are added and turned back on after.
    list.SetRedraw(FALSE);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto &cells = rows[r];
        // The index InsertItem returns is the one used for the subitems. A row with no cells
        // inserts an empty item.
        const int row =
            list.InsertItem(int(r), cells.empty() ? QString() : FromWindows1252(cells[0]));
        for (std::size_t c = 1; c < cells.size(); ++c)
            list.SetItemText(row, int(c), FromWindows1252(cells[c]));
    }
    list.SetRedraw(TRUE);
}

} // namespace kinora
