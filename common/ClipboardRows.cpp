// Selected list rows onto the clipboard.
#include "common/ClipboardRows.h"

#include "platform/ui/AfxShell.h"
#include "platform/ui/CListCtrl.h"

namespace common {

void CopyListRows(platform::CListCtrl &list, int nColumns)
{
    QString text;
    for (int row = 0; row < list.GetItemCount(); ++row) {
        if (!(list.GetItemState(row, platform::LVIS_SELECTED) & platform::LVIS_SELECTED))
            continue;
        for (int col = 0; col < nColumns; ++col) {
            if (col > 0)
                text += "  ";
            text += list.GetItemText(row, col);
        }
        text += "\r\n";
    }
    platform::AfxSetClipboardText(text);
}

} // namespace common
