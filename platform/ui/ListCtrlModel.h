// The rows and columns behind a report list: texts per cell, item data and a check state per row,
// headings, formats and header images per column.
#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <QString>
#include <QStringView>

#include <deque>
#include <functional>
#include <vector>

namespace platform {

class ListCtrlModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // A row's texts lie one after another in one string, cell c ending at ends[c], so that a
    // table of a million cells costs two allocations a row instead of one a cell.
    // A cell may instead take its text from the model's text callback whenever it is needed
    // (callback[c], empty while no cell of the row does).
    struct Row
    {
        QString chars;
        std::vector<int> ends;
        std::vector<bool> callback;
        quintptr data = 0;
        bool checked = false;

        int cells() const { return static_cast<int>(ends.size()); }
        // The stored text (empty for a callback cell).
        QStringView text(int c) const
        {
            const int begin = c > 0 ? ends[static_cast<std::size_t>(c - 1)] : 0;
            return QStringView(chars).mid(begin, ends[static_cast<std::size_t>(c)] - begin);
        }
        bool isCallback(int c) const
        {
            return static_cast<std::size_t>(c) < callback.size() &&
                   callback[static_cast<std::size_t>(c)];
        }
        void setText(int c, QStringView text);
        void setCallback(int c);
        void insertCell(int c);
        void removeCell(int c);
    };
    using TextCallback = std::function<QString(int row, int col)>;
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
    // The text a cell shows: its stored one, or the callback's.
    QString text(int row, int col) const;
    // Without notify the views are not told; the owner repaints once when it is done.
    void setText(int row, int col, const QString &text, bool notify);
    void setCallbackText(int row, int col, bool notify);
    // Rows of callback cells only.
    void insertCallbackRow(int row);
    void setTextCallback(TextCallback callback);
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
    // A deque: rows go in at the top (the newest find first) as cheaply as at the end.
    std::deque<Row> m_rows;
    std::vector<Column> m_columns;
    std::vector<QIcon> m_headerIcons;
    bool m_checkBoxes = false;
    TextCallback m_textCallback;
};

// The alignment of cells and headings for a column format (LVCFMT_LEFT, _RIGHT, _CENTER).
Qt::Alignment listColumnAlignment(int format);

} // namespace platform
