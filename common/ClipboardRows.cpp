// Selected list rows onto the clipboard.
#include "common/ClipboardRows.h"

#include "common/ListRowsText.h"
#include "platform/ui/AfxShell.h"
#include "platform/ui/CListCtrl.h"

namespace common {

void CopyListRows(platform::CListCtrl &list, int nColumns)
{
    // The texts travel as UTF-8, which holds every character the list shows.
    std::vector<std::vector<std::string>> rows;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        if (!(list.GetItemState(row, platform::LVIS_SELECTED) & platform::LVIS_SELECTED))
            continue;
        std::vector<std::string> texts;
        for (int col = 0; col < nColumns; ++col)
            texts.push_back(list.GetItemText(row, col).toStdString());
        rows.push_back(std::move(texts));
    }
    platform::AfxSetClipboardText(QString::fromStdString(ListRowsText(rows, nColumns)));
}

} // namespace common
