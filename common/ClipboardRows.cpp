// Selected list rows onto the clipboard.
#include "common/ClipboardRows.h"

#include "common/ListHelpers.h"
#include "common/ListRowsText.h"
#include "platform/ui/AfxShell.h"
#include "platform/ui/CListCtrl.h"

namespace common {

void CopyListRows(platform::CListCtrl &list, int nColumns)
{
    std::vector<int> selected;
    // Nothing selected leaves whatever the clipboard holds.
    if (GetSelectedItems(list, selected) == 0)
        return;
    // The texts travel as UTF-8, which holds every character the list shows.
    std::vector<std::vector<std::string>> rows;
    rows.reserve(selected.size());
    for (const int row : selected) {
        std::vector<std::string> texts;
        for (int col = 0; col < nColumns; ++col)
            texts.push_back(list.GetItemText(row, col).toStdString());
        rows.push_back(std::move(texts));
    }
    platform::AfxSetClipboardText(QString::fromStdString(ListRowsText(rows, nColumns)));
}

} // namespace common
