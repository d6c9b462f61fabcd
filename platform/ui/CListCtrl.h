// A report list: columns with headers, widths, alignment and header images, rows of texts with
// item data and optional check boxes, selection by whole rows, the queries the programs make of
// selected rows, and the cell geometry that in-place editors are placed by.
#pragma once

#include "platform/ui/AfxIds.h"

#include <QRect>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <vector>

namespace platform {

class CImageList;
class ListCtrlModel;

// In place of a text: the cell's text is asked of the list's text callback whenever it is
// needed (painted, read back, measured, copied), so that a long table is filled without making
// texts that nobody looks at.
struct TextCallbackTag
{
    explicit constexpr TextCallbackTag() = default;
};
inline constexpr TextCallbackTag LPSTR_TEXTCALLBACK{};

class CListCtrl : public QTreeView
{
    Q_OBJECT

public:
    static constexpr int hoverTimeMs = 400;

    explicit CListCtrl(QWidget *parent = nullptr);
    ~CListCtrl() override;

    int InsertColumn(int col, const QString &heading, int format = LVCFMT_LEFT, int width = -1);
    BOOL DeleteColumn(int col);
    int GetColumnCount() const;
    int GetColumnFormat(int col) const;
    // A width, or LVSCW_AUTOSIZE (fit the texts) or LVSCW_AUTOSIZE_USEHEADER (texts and header).
    // Texts set as cells are all measured. Callback texts are made to be measured, which for a
    // long table costs more than filling it: they are measured on a sample of rows, all rows of a
    // list of up to measuredCallbackRows rows, else the first half of that number, the last row
    // and rows spread evenly between (a table of samples has texts of one shape all through). A
    // column where the sample holds an empty callback text (an event column, with a label in a
    // few rows) is measured on every row. A wider callback text outside the sample in another
    // column shows cut short with "..." in its cell, whole when read, copied or the column
    // widened.
    BOOL SetColumnWidth(int col, int width);
    static constexpr int measuredCallbackRows = 2000;
    // Whether the callback texts of the row are measured, in a list of rows rows.
    static bool measuredCallbackRow(int row, int rows);
    int GetColumnWidth(int col) const { return columnWidth(col); }

    int InsertItem(int row, const QString &text);
    // A row all of whose cells take their texts from the text callback (until one is set).
    int InsertItem(int row, TextCallbackTag);
    BOOL SetItemText(int row, int col, const QString &text);
    BOOL SetItemText(int row, int col, TextCallbackTag);
    // The texts of callback cells: the row's current index and the column. Without one they
    // are empty.
    using TextCallback = std::function<QString(int row, int col)>;
    void SetTextCallback(TextCallback callback);
    QString GetItemText(int row, int col) const;
    BOOL SetItemData(int row, quintptr data);
    quintptr GetItemData(int row) const;
    int GetItemCount() const;
    BOOL DeleteItem(int row);
    BOOL DeleteAllItems();

    // LVIS_SELECTED and LVIS_FOCUSED.
    UINT GetItemState(int row, UINT mask) const;
    BOOL SetItemState(int row, UINT state, UINT mask);
    int GetSelectedCount() const;
    // The next row after start (-1: from the top) that has the flags (LVNI_SELECTED or LVNI_ALL).
    int GetNextItem(int start, int flags) const;
    BOOL EnsureVisible(int row, BOOL bPartialOK = FALSE);
    // Off while many rows are added, so the list does not redraw for each.
    void SetRedraw(BOOL bRedraw);
    void SetMultipleSelection(bool multiple);

    // LVS_EX_CHECKBOXES gives every row a check box in its first column; with LVS_EX_TRACKSELECT
    // the row the mouse rests on for hoverTimeMs is selected. Whole-row selection is always on;
    // the other styles change only the look.
    void SetExtendedStyle(UINT style);
    UINT GetExtendedStyle() const { return m_extendedStyle; }
    BOOL SetCheck(int row, BOOL checked = TRUE);
    BOOL GetCheck(int row) const;

    // Header images: a copy of the list's images; each column shows one of them (-1: none).
    void SetHeaderImageList(const CImageList *images);
    BOOL SetHeaderImage(int col, int image);
    int GetHeaderImage(int col) const;

    // Geometry in client coordinates: those of the area below the header where the rows are
    // drawn (viewport()), which is also the parent of an in-place editor.
    int HitTest(const QPoint &point) const;
    BOOL GetItemRect(int row, QRect *rect, UINT code) const;
    // The cell of a row and column, also for the first column.
    BOOL GetSubItemRect(int row, int col, QRect *rect) const;
    int GetTopIndex() const;
    int GetCountPerPage() const;
    // Scrolls by dx pixels horizontally and dy pixels (whole rows) vertically.
    BOOL Scroll(const QSize &size);

    // An in-place editor ending: reports its text, or none (nullptr) when it was cancelled.
    void NotifyEndLabelEdit(int row, int col, const QString *text);

signals:
    // A double-click (the row and column, -1 on empty space).
    void dblClk(int row, int col);
    void selChanged();
    // A row's check box changed, by the user or by SetCheck.
    void checkChanged(int row, bool checked);
    void headerClicked(int col);
    void hScroll(int pos);
    void vScroll(int pos);
    void endLabelEdit(int row, int col, bool cancelled, const QString &text);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool validRow(int row) const { return row >= 0 && row < GetItemCount(); }
    bool validColumn(int col) const { return col >= 0 && col < GetColumnCount(); }
    int contentWidth(int col) const;
    void measureContent() const;
    void rowsChanged();
    // A row inserted by insert(row) at row (past the end: at the end); the row it took.
    template <class Insert> int insertRowWith(int row, Insert insert);
    // A cell's text changed by set(notify): notify when the view is to hear of it at once.
    template <class Set> BOOL setCellWith(int row, int col, Set set);
    void selectHoveredRow();

    ListCtrlModel *m_model;
    mutable std::vector<int> m_contentWidths;
    mutable bool m_contentWidthsValid = false;
    bool m_layoutPending = false;
    QTimer m_hoverTimer;
    int m_hoverRow = -1;
    UINT m_extendedStyle = LVS_EX_FULLROWSELECT;
};

} // namespace platform
