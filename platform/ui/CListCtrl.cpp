// Report lists on QTreeWidget.
#include "platform/ui/CListCtrl.h"

#include <QHeaderView>

namespace platform {

CListCtrl::CListCtrl(QWidget *parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setColumnCount(0);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    QObject::connect(this, &QTreeWidget::itemDoubleClicked, this,
                     [this](QTreeWidgetItem *item, int col) {
                         if (m_onDblClk)
                             m_onDblClk(indexOfTopLevelItem(item), col);
                     });
    QObject::connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (m_onSelChanged)
            m_onSelChanged();
    });
}

int CListCtrl::InsertColumn(int col, const QString &heading, int format, int width)
{
    const int count = columnCount();
    if (col < 0 || col > count)
        col = count;
    QStringList labels;
    for (int i = 0; i < count; ++i)
        labels << headerItem()->text(i);
    labels.insert(col, heading);
    m_formats.insert(m_formats.begin() + col, format);
    setColumnCount(count + 1);
    setHeaderLabels(labels);
    // Rows move their texts one column to the right of the new one.
    for (int r = 0; r < topLevelItemCount(); ++r) {
        QTreeWidgetItem *item = topLevelItem(r);
        for (int c = count; c > col; --c)
            item->setText(c, item->text(c - 1));
        item->setText(col, QString());
    }
    const Qt::Alignment align = format == LVCFMT_RIGHT
                                    ? Qt::AlignRight
                                    : (format == LVCFMT_CENTER ? Qt::AlignHCenter : Qt::AlignLeft);
    headerItem()->setTextAlignment(col, align | Qt::AlignVCenter);
    if (width >= 0)
        setColumnWidth(col, width);
    return col;
}

BOOL CListCtrl::DeleteColumn(int col)
{
    const int count = columnCount();
    if (col < 0 || col >= count)
        return FALSE;
    QStringList labels;
    for (int i = 0; i < count; ++i)
        if (i != col)
            labels << headerItem()->text(i);
    for (int r = 0; r < topLevelItemCount(); ++r) {
        QTreeWidgetItem *item = topLevelItem(r);
        for (int c = col; c + 1 < count; ++c)
            item->setText(c, item->text(c + 1));
    }
    m_formats.erase(m_formats.begin() + col);
    setColumnCount(count - 1);
    setHeaderLabels(labels);
    return TRUE;
}

BOOL CListCtrl::SetColumnWidth(int col, int width)
{
    if (col < 0 || col >= columnCount())
        return FALSE;
    if (width == LVSCW_AUTOSIZE) {
        int widest = 0;
        const QFontMetrics fm(font());
        for (int r = 0; r < topLevelItemCount(); ++r)
            widest = std::max(widest, fm.horizontalAdvance(topLevelItem(r)->text(col)));
        setColumnWidth(col, widest + 12);
    } else if (width == LVSCW_AUTOSIZE_USEHEADER) {
        resizeColumnToContents(col);
    } else {
        setColumnWidth(col, width);
    }
    return TRUE;
}

int CListCtrl::InsertItem(int row, const QString &text)
{
    const int count = topLevelItemCount();
    if (row < 0 || row > count)
        row = count;
    auto *item = new QTreeWidgetItem;
    item->setText(0, text);
    for (int c = 0; c < columnCount(); ++c) {
        const int format = c < static_cast<int>(m_formats.size())
                               ? m_formats[static_cast<std::size_t>(c)]
                               : LVCFMT_LEFT;
        if (format == LVCFMT_RIGHT)
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        else if (format == LVCFMT_CENTER)
            item->setTextAlignment(c, Qt::AlignHCenter | Qt::AlignVCenter);
    }
    insertTopLevelItem(row, item);
    return row;
}

BOOL CListCtrl::SetItemText(int row, int col, const QString &text)
{
    QTreeWidgetItem *item = topLevelItem(row);
    if (!item || col < 0 || col >= std::max(1, columnCount()))
        return FALSE;
    item->setText(col, text);
    return TRUE;
}

QString CListCtrl::GetItemText(int row, int col) const
{
    const QTreeWidgetItem *item = topLevelItem(row);
    return item ? item->text(col) : QString();
}

BOOL CListCtrl::SetItemData(int row, quintptr data)
{
    QTreeWidgetItem *item = topLevelItem(row);
    if (!item)
        return FALSE;
    item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<qulonglong>(data)));
    return TRUE;
}

quintptr CListCtrl::GetItemData(int row) const
{
    const QTreeWidgetItem *item = topLevelItem(row);
    return item ? static_cast<quintptr>(item->data(0, Qt::UserRole).toULongLong()) : 0;
}

BOOL CListCtrl::DeleteItem(int row)
{
    QTreeWidgetItem *item = topLevelItem(row);
    if (!item)
        return FALSE;
    delete item;
    return TRUE;
}

BOOL CListCtrl::DeleteAllItems()
{
    clear();
    return TRUE;
}

UINT CListCtrl::GetItemState(int row, UINT mask) const
{
    const QTreeWidgetItem *item = topLevelItem(row);
    if (!item)
        return 0;
    UINT state = 0;
    if ((mask & LVIS_SELECTED) && item->isSelected())
        state |= LVIS_SELECTED;
    if ((mask & LVIS_FOCUSED) && currentItem() == item)
        state |= LVIS_FOCUSED;
    return state;
}

BOOL CListCtrl::SetItemState(int row, UINT state, UINT mask)
{
    QTreeWidgetItem *item = topLevelItem(row);
    if (!item)
        return FALSE;
    if (mask & LVIS_SELECTED)
        item->setSelected((state & LVIS_SELECTED) != 0);
    if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED))
        setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    return TRUE;
}

int CListCtrl::GetNextItem(int start, int flags) const
{
    for (int r = start + 1; r < topLevelItemCount(); ++r)
        if (!(flags & LVNI_SELECTED) || topLevelItem(r)->isSelected())
            return r;
    return -1;
}

BOOL CListCtrl::EnsureVisible(int row, BOOL)
{
    QTreeWidgetItem *item = topLevelItem(row);
    if (!item)
        return FALSE;
    scrollToItem(item);
    return TRUE;
}

void CListCtrl::SetRedraw(BOOL bRedraw)
{
    setUpdatesEnabled(bRedraw != FALSE);
}

void CListCtrl::SetMultipleSelection(bool multiple)
{
    setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection
                              : QAbstractItemView::SingleSelection);
}

} // namespace platform
