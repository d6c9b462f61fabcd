// A report list: columns with headers, widths and alignment, rows of texts with item data,
// selection by whole rows, and the queries the programs make of selected rows.
#pragma once

#include "platform/ui/AfxIds.h"

#include <QTreeWidget>

#include <functional>

namespace platform {

class CListCtrl : public QTreeWidget
{
public:
    explicit CListCtrl(QWidget *parent = nullptr);

    int InsertColumn(int col, const QString &heading, int format = LVCFMT_LEFT, int width = -1);
    BOOL DeleteColumn(int col);
    int GetColumnCount() const { return columnCount(); }
    // A width, or LVSCW_AUTOSIZE (fit the texts) or LVSCW_AUTOSIZE_USEHEADER (texts and header).
    BOOL SetColumnWidth(int col, int width);
    int GetColumnWidth(int col) const { return columnWidth(col); }

    int InsertItem(int row, const QString &text);
    BOOL SetItemText(int row, int col, const QString &text);
    QString GetItemText(int row, int col) const;
    BOOL SetItemData(int row, quintptr data);
    quintptr GetItemData(int row) const;
    int GetItemCount() const { return topLevelItemCount(); }
    BOOL DeleteItem(int row);
    BOOL DeleteAllItems();

    // LVIS_SELECTED and LVIS_FOCUSED.
    UINT GetItemState(int row, UINT mask) const;
    BOOL SetItemState(int row, UINT state, UINT mask);
    int GetSelectedCount() const { return static_cast<int>(selectedItems().size()); }
    // The next row after start (-1: from the top) that has the flags (LVNI_SELECTED or LVNI_ALL).
    int GetNextItem(int start, int flags) const;
    BOOL EnsureVisible(int row, BOOL bPartialOK = FALSE);
    // Off while many rows are added, so the list does not redraw for each.
    void SetRedraw(BOOL bRedraw);
    void SetMultipleSelection(bool multiple);

    // A double-click on a row (the row, -1 on empty space) and a change of the selection.
    std::function<void(int row, int col)> m_onDblClk;
    std::function<void()> m_onSelChanged;

private:
    std::vector<int> m_formats;
};

} // namespace platform
