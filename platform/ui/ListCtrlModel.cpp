// The rows and columns behind a report list.
#include "platform/ui/ListCtrlModel.h"

#include "platform/ui/AfxIds.h"

#include <algorithm>

namespace platform {

namespace {

// Turns a non-negative int index into a container subscript; it does no range check, so the caller
// must pass an index in range.
std::size_t at(int i)
{
    return static_cast<std::size_t>(i);
}

} // namespace

Qt::Alignment listColumnAlignment(int format)
{
    // Only the exact values LVCFMT_RIGHT and LVCFMT_CENTER change the alignment; every other
    // format aligns left.
    const Qt::Alignment horizontal =
        format == LVCFMT_RIGHT ? Qt::AlignRight
                               : (format == LVCFMT_CENTER ? Qt::AlignHCenter : Qt::AlignLeft);
    return horizontal | Qt::AlignVCenter;
}

// Example: chars "abcde" with ends {2,5} holds the cells "ab" and "cde". setText(0, "x") replaces
// 2 characters at 0, giving "xcde". Delta is -1, so the ends become {1,4}.
void ListCtrlModel::Row::setText(int c, QStringView text)
{
    // Stored text replaces a callback, so the cell's flag is cleared first; otherwise text() would
    // still ask the callback.
    if (isCallback(c))
        callback[at(c)] = false;
    const int begin = c > 0 ? ends[at(c - 1)] : 0;
    const int old = ends[at(c)] - begin;
    chars.replace(begin, old, text.data(), text.size());
    const int delta = static_cast<int>(text.size()) - old;
    // Each end from c onwards moves by delta, because every later cell's characters moved by the
    // same amount.
    for (std::size_t i = at(c); i < ends.size(); ++i)
        ends[i] += delta;
}

void ListCtrlModel::Row::setCallback(int c)
{
    // The flags vector stays empty until a cell of the row needs it; it is grown here to the cell
    // count, and the new flags are false.
    setText(c, QStringView());
    callback.resize(ends.size());
    callback[at(c)] = true;
}

void ListCtrlModel::Row::insertCell(int c)
{
    // The new cell starts empty: its end equals the previous cell's end (0 at column 0), so no
    // characters move. c may equal cells() to append.
    ends.insert(ends.begin() + c, c > 0 ? ends[at(c - 1)] : 0);
    // The flags are grown only while the row uses them; min keeps the insert position inside the
    // vector.
    if (!callback.empty())
        callback.insert(callback.begin() + std::min<std::ptrdiff_t>(c, callback.size()), false);
}

void ListCtrlModel::Row::removeCell(int c)
{
    // Emptying the cell first removes its characters and shifts the later ends. Its end then
    // equals the previous one and can be erased alone.
    setText(c, QStringView());
    ends.erase(ends.begin() + c);
    if (at(c) < callback.size())
        callback.erase(callback.begin() + c);
}

int ListCtrlModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invalid root index has rows or columns.
    return parent.isValid() ? 0 : rows();
}

int ListCtrlModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columns();
}

QVariant ListCtrlModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows() || index.column() >= columns())
        return {};
    const Row &r = m_rows[at(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return text(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(listColumnAlignment(m_columns[at(index.column())].format));
    case Qt::CheckStateRole:
        // A check state is reported only for column 0, and only while check boxes are on.
        if (m_checkBoxes && index.column() == 0)
            return r.checked ? Qt::Checked : Qt::Unchecked;
        return {};
    default:
        return {};
    }
}

bool ListCtrlModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only the check box is changed through the view (a click on it, or Space).
    if (role != Qt::CheckStateRole || !m_checkBoxes || !index.isValid() || index.column() != 0)
        return false;
    // The change goes through setChecked, so signals are emitted only when the state really
    // differs; true is returned either way.
    setChecked(index.row(), value.value<Qt::CheckState>() == Qt::Checked);
    return true;
}

Qt::ItemFlags ListCtrlModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (m_checkBoxes && index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant ListCtrlModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columns())
        return {};
    const Column &c = m_columns[at(section)];
    switch (role) {
    case Qt::DisplayRole:
        return c.heading;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(listColumnAlignment(c.format));
    case Qt::DecorationRole:
        // An image of -1 (a new column's value) or past the icon list gives no decoration.
        if (c.image >= 0 && c.image < static_cast<int>(m_headerIcons.size()))
            return m_headerIcons[at(c.image)];
        return {};
    default:
        return {};
    }
}

void ListCtrlModel::insertColumn(int col, const QString &heading, int format)
{
    // insertRow gives each row at least one cell. So the first column of an empty model adds no
    // cell, and rows shorter than col get their cell appended.
    beginInsertColumns(QModelIndex(), col, col);
    m_columns.insert(m_columns.begin() + col, Column{heading, format, -1});
    // A row holds at least one text (the item's), so the first column takes it over.
    if (columns() > 1)
        for (Row &r : m_rows)
            r.insertCell(std::min(col, r.cells()));
    endInsertColumns();
}

void ListCtrlModel::removeColumn(int col)
{
    beginRemoveColumns(QModelIndex(), col, col);
    m_columns.erase(m_columns.begin() + col);
    // A row's last cell is emptied rather than erased, so every row keeps at least one cell. Rows
    // with no cell at col are left as they are.
    for (Row &r : m_rows)
        if (col < r.cells() && r.cells() > 1)
            r.removeCell(col);
        else if (col < r.cells())
            r.setText(0, QStringView());
    endRemoveColumns();
}

void ListCtrlModel::insertRow(int row, const QString &text)
{
    beginInsertRows(QModelIndex(), row, row);
    Row r;
    // Every end equals the text's length, so the first cell holds the whole text and the others
    // are empty. For "abc" in 3 columns the ends are {3,3,3}.
    r.ends.assign(at(std::max(1, columns())), static_cast<int>(text.size()));
    r.chars = text;
    m_rows.insert(m_rows.begin() + row, std::move(r));
    endInsertRows();
}

void ListCtrlModel::removeRow(int row)
{
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

void ListCtrlModel::removeAllRows()
{
    // Rows are removed rather than the model reset, which would give the header its default
    // section widths again.
    if (m_rows.empty())
        return;
    // All rows go in one notification.
    beginRemoveRows(QModelIndex(), 0, rows() - 1);
    m_rows.clear();
    endRemoveRows();
}

QString ListCtrlModel::text(int row, int col) const
{
    const Row &r = m_rows[at(row)];
    // A column past the row's cells, or a callback cell while no callback is set, shows empty
    // text.
    if (col >= r.cells())
        return QString();
    if (r.isCallback(col))
        return m_textCallback ? m_textCallback(row, col) : QString();
    return r.text(col).toString();
}

void ListCtrlModel::setText(int row, int col, const QString &text, bool notify)
{
    // col must be below the row's cell count; nothing checks it.
    m_rows[at(row)].setText(col, text);
    if (notify) {
        const QModelIndex i = index(row, col);
        emit dataChanged(i, i, {Qt::DisplayRole});
    }
}

void ListCtrlModel::setCallbackText(int row, int col, bool notify)
{
    m_rows[at(row)].setCallback(col);
    if (notify) {
        const QModelIndex i = index(row, col);
        emit dataChanged(i, i, {Qt::DisplayRole});
    }
}

void ListCtrlModel::insertCallbackRow(int row)
{
    beginInsertRows(QModelIndex(), row, row);
    Row r;
    // The row stores no characters, and every cell is a callback cell.
    r.ends.assign(at(std::max(1, columns())), 0);
    r.callback.assign(r.ends.size(), true);
    m_rows.insert(m_rows.begin() + row, std::move(r));
    endInsertRows();
}

void ListCtrlModel::setTextCallback(TextCallback callback)
{
    m_textCallback = std::move(callback);
    // Any callback cell may now show other text, so the whole table is reported changed.
    if (rows() > 0 && columns() > 0)
        emit dataChanged(index(0, 0), index(rows() - 1, columns() - 1), {Qt::DisplayRole});
}

bool ListCtrlModel::setChecked(int row, bool checked)
{
    Row &r = m_rows[at(row)];
    if (r.checked == checked)
        return false;
    r.checked = checked;
    // The views hear of the change only while the box is shown; checkChanged is emitted on every
    // change.
    if (m_checkBoxes) {
        const QModelIndex i = index(row, 0);
        emit dataChanged(i, i, {Qt::CheckStateRole});
    }
    emit checkChanged(row, checked);
    return true;
}

void ListCtrlModel::setCheckBoxes(bool on)
{
    if (on == m_checkBoxes)
        return;
    // The first column gains or loses its indicator: the views lay out again.
    emit layoutAboutToBeChanged();
    m_checkBoxes = on;
    emit layoutChanged();
}

void ListCtrlModel::setHeaderIcons(std::vector<QIcon> icons)
{
    m_headerIcons = std::move(icons);
    if (columns() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columns() - 1);
}

void ListCtrlModel::setHeaderImage(int col, int image)
{
    m_columns[at(col)].image = image;
    // Only this column's header section is refreshed.
    emit headerDataChanged(Qt::Horizontal, col, col);
}

} // namespace platform
