// The rows and columns behind a report list: texts per cell, item data and a check state per row,
// headings, formats and header images per column.
#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <QString>
#include <QStringView>

#include <vector>

namespace platform {

class ListCtrlModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // A row's texts lie one after another in one string, cell c ending at ends[c], so that a
    // table of a million cells costs two allocations a row instead of one a cell.
    struct Row
    {
        QString chars;
        std::vector<int> ends;
        quintptr data = 0;
        bool checked = false;

        int cells() const { return static_cast<int>(ends.size()); }
        QStringView text(int c) const
        {
            const int begin = c > 0 ? ends[static_cast<std::size_t>(c - 1)] : 0;
            return QStringView(chars).mid(begin, ends[static_cast<std::size_t>(c)] - begin);
        }
        void setText(int c, QStringView text);
        void insertCell(int c);
        void removeCell(int c);
    };
    struct Column
    {
        QString heading;
        int format = 0;
        int image = -1;
    };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    int rows() const { return static_cast<int>(m_rows.size()); }
    int columns() const { return static_cast<int>(m_columns.size()); }
    const Row &row(int r) const { return m_rows[static_cast<std::size_t>(r)]; }
    const Column &column(int c) const { return m_columns[static_cast<std::size_t>(c)]; }

    void insertColumn(int col, const QString &heading, int format);
    void removeColumn(int col);
    void insertRow(int row, const QString &text);
    void removeRow(int row);
    void removeAllRows();
    // Without notify the views are not told; the owner repaints once when it is done.
    void setText(int row, int col, const QString &text, bool notify);
    void setRowData(int row, quintptr data) { m_rows[static_cast<std::size_t>(row)].data = data; }
    // Returns whether the state changed.
    bool setChecked(int row, bool checked);
    void setCheckBoxes(bool on);
    bool checkBoxes() const { return m_checkBoxes; }
    void setHeaderIcons(std::vector<QIcon> icons);
    void setHeaderImage(int col, int image);

signals:
    void checkChanged(int row, bool checked);

private:
    std::vector<Row> m_rows;
    std::vector<Column> m_columns;
    std::vector<QIcon> m_headerIcons;
    bool m_checkBoxes = false;
};

// The alignment of cells and headings for a column format (LVCFMT_LEFT, _RIGHT, _CENTER).
Qt::Alignment listColumnAlignment(int format);

} // namespace platform
