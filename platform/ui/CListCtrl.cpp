// Report lists on a tree view over their own rows model.
#include "platform/ui/CListCtrl.h"

#include "platform/ui/CTreeCtrl.h"
#include "platform/ui/ListCtrlModel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <array>

namespace platform {

CListCtrl::CListCtrl(QWidget *parent) : QTreeView(parent), m_model(new ListCtrlModel(this))
{
    setModel(m_model);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setAllColumnsShowFocus(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // One scroll step is one row, so the vertical position is the top row's index.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setSectionsClickable(true);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &CListCtrl::selChanged);
    connect(m_model, &ListCtrlModel::checkChanged, this, &CListCtrl::checkChanged);
    connect(header(), &QHeaderView::sectionClicked, this, &CListCtrl::headerClicked);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &CListCtrl::hScroll);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &CListCtrl::vScroll);
    m_hoverTimer.setSingleShot(true);
    m_hoverTimer.setInterval(hoverTimeMs);
    connect(&m_hoverTimer, &QTimer::timeout, this, &CListCtrl::selectHoveredRow);
}

CListCtrl::~CListCtrl() = default;

int CListCtrl::InsertColumn(int col, const QString &heading, int format, int width)
{
    const int count = GetColumnCount();
    if (col < 0 || col > count)
        col = count;
    m_model->insertColumn(col, heading, format);
    m_contentWidthsValid = false;
    if (width >= 0)
        setColumnWidth(col, width);
    return col;
}

BOOL CListCtrl::DeleteColumn(int col)
{
    if (!validColumn(col))
        return FALSE;
    m_model->removeColumn(col);
    m_contentWidthsValid = false;
    return TRUE;
}

int CListCtrl::GetColumnCount() const
{
    return m_model->columns();
}

int CListCtrl::GetColumnFormat(int col) const
{
    return validColumn(col) ? m_model->column(col).format : LVCFMT_LEFT;
}

BOOL CListCtrl::SetColumnWidth(int col, int width)
{
    if (!validColumn(col))
        return FALSE;
    if (width == LVSCW_AUTOSIZE)
        width = contentWidth(col);
    else if (width == LVSCW_AUTOSIZE_USEHEADER)
        width = std::max(contentWidth(col), header()->sectionSizeHint(col));
    setColumnWidth(col, std::max(0, width));
    return TRUE;
}

int CListCtrl::contentWidth(int col) const
{
    if (!m_contentWidthsValid) {
        measureContent();
        m_contentWidthsValid = true;
    }
    return m_contentWidths[static_cast<std::size_t>(col)];
}

bool CListCtrl::measuredCallbackRow(int row, int rows)
{
    constexpr int head = measuredCallbackRows / 2;
    if (rows <= measuredCallbackRows || row < head || row == rows - 1)
        return true;
    const int stride = (rows - head + head - 1) / head;
    return (row - head) % stride == 0;
}

namespace {

// Texts measured by their characters' advances (those below 256 kept once measured), which is
// fast enough for a million cells.
class AdvanceWidths
{
public:
    explicit AdvanceWidths(const QFont &font) : m_fm(font) { m_advance.fill(-1); }
    int width(QStringView text)
    {
        int w = 0;
        for (const QChar ch : text) {
            const char16_t u = ch.unicode();
            if (u >= m_advance.size())
                return m_fm.horizontalAdvance(text.toString());
            int &a = m_advance[u];
            if (a < 0)
                a = m_fm.horizontalAdvance(ch);
            w += a;
        }
        return w;
    }

private:
    QFontMetrics m_fm;
    std::array<int, 256> m_advance;
};

} // namespace

// The width the widest text of each column needs as a cell (margins and, in the first column,
// the check box included), for all columns in one pass over the rows. Texts are first measured
// by their advances; the widest of each column is then measured exactly as the view lays it
// out. Callback texts are measured on the sample of rows that measuredCallbackRow gives, then,
// in a column where the sample holds an empty callback text, on the other rows as well.
void CListCtrl::measureContent() const
{
    const std::size_t columns = static_cast<std::size_t>(GetColumnCount());
    const int rows = GetItemCount();
    std::vector<int> widest(columns, -1);
    std::vector<int> widestRow(columns, -1);
    std::vector<bool> sparse(columns, false);
    AdvanceWidths widths(font());
    QString made;
    // Pass 0 the texts set and the sample's callback texts, pass 1 the rest of sparse columns.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1 && std::find(sparse.begin(), sparse.end(), true) == sparse.end())
            break;
        for (int r = 0; r < rows; ++r) {
            const ListCtrlModel::Row &row = m_model->row(r);
            const bool sampled = measuredCallbackRow(r, rows);
            if (pass == 1 && sampled)
                continue;
            const std::size_t cells = std::min(columns, static_cast<std::size_t>(row.cells()));
            for (std::size_t c = 0; c < cells; ++c) {
                const int col = static_cast<int>(c);
                const bool callback = row.isCallback(col);
                if (pass == 1 ? !(callback && sparse[c]) : (callback && !sampled))
                    continue;
                QStringView text = row.text(col);
                if (callback) {
                    made = m_model->text(r, col);
                    text = made;
                    if (made.isEmpty())
                        sparse[c] = true;
                }
                const int w = widths.width(text);
                if (w > widest[c]) {
                    widest[c] = w;
                    widestRow[c] = r;
                }
            }
        }
    }
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    m_contentWidths.assign(columns, 0);
    for (std::size_t c = 0; c < columns; ++c) {
        if (widestRow[c] < 0)
            continue;
        const QModelIndex index = m_model->index(widestRow[c], static_cast<int>(c));
        m_contentWidths[c] = itemDelegateForIndex(index)->sizeHint(option, index).width();
    }
}

void CListCtrl::rowsChanged()
{
    m_contentWidthsValid = false;
    // A view whose rows changed lays them all out and repaints before it next paints, so the
    // texts set until then need not be announced one by one.
    if (!m_layoutPending && isVisible()) {
        m_layoutPending = true;
        QTimer::singleShot(0, this, [this] { m_layoutPending = false; });
    }
}

void CListCtrl::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        m_contentWidthsValid = false;
    QTreeView::changeEvent(event);
}

template <class Insert> int CListCtrl::insertRowWith(int row, Insert insert)
{
    const int count = GetItemCount();
    if (row < 0 || row > count)
        row = count;
    insert(row);
    rowsChanged();
    return row;
}

template <class Set> BOOL CListCtrl::setCellWith(int row, int col, Set set)
{
    if (!validRow(row) || col < 0 || col >= std::max(1, GetColumnCount()))
        return FALSE;
    // While hidden, not redrawing or about to lay out its rows, the view learns of the texts
    // when it next paints.
    m_contentWidthsValid = false;
    const bool notify = isVisible() && updatesEnabled() && !m_layoutPending;
    set(notify);
    if (!notify && m_layoutPending)
        viewport()->update();
    return TRUE;
}

int CListCtrl::InsertItem(int row, const QString &text)
{
    return insertRowWith(row, [&](int at) { m_model->insertRow(at, text); });
}

int CListCtrl::InsertItem(int row, TextCallbackTag)
{
    return insertRowWith(row, [&](int at) { m_model->insertCallbackRow(at); });
}

BOOL CListCtrl::SetItemText(int row, int col, TextCallbackTag)
{
    return setCellWith(row, col, [&](bool notify) { m_model->setCallbackText(row, col, notify); });
}

void CListCtrl::SetTextCallback(TextCallback callback)
{
    m_model->setTextCallback(std::move(callback));
    m_contentWidthsValid = false;
}

BOOL CListCtrl::SetItemText(int row, int col, const QString &text)
{
    return setCellWith(row, col, [&](bool notify) { m_model->setText(row, col, text, notify); });
}

QString CListCtrl::GetItemText(int row, int col) const
{
    if (!validRow(row) || col < 0)
        return QString();
    return m_model->text(row, col);
}

BOOL CListCtrl::SetItemData(int row, quintptr value)
{
    if (!validRow(row))
        return FALSE;
    m_model->setRowData(row, value);
    return TRUE;
}

quintptr CListCtrl::GetItemData(int row) const
{
    return validRow(row) ? m_model->row(row).data : 0;
}

int CListCtrl::GetItemCount() const
{
    return m_model->rows();
}

BOOL CListCtrl::DeleteItem(int row)
{
    if (!validRow(row))
        return FALSE;
    m_model->removeRow(row);
    rowsChanged();
    return TRUE;
}

BOOL CListCtrl::DeleteAllItems()
{
    m_model->removeAllRows();
    rowsChanged();
    return TRUE;
}

UINT CListCtrl::GetItemState(int row, UINT mask) const
{
    if (!validRow(row))
        return 0;
    UINT state = 0;
    if ((mask & LVIS_SELECTED) && selectionModel()->isSelected(m_model->index(row, 0)))
        state |= LVIS_SELECTED;
    if ((mask & LVIS_FOCUSED) && currentIndex().isValid() && currentIndex().row() == row)
        state |= LVIS_FOCUSED;
    return state;
}

BOOL CListCtrl::SetItemState(int row, UINT state, UINT mask)
{
    if (!validRow(row))
        return FALSE;
    const QModelIndex index = m_model->index(row, 0);
    if (mask & LVIS_SELECTED)
        selectionModel()->select(index, ((state & LVIS_SELECTED) ? QItemSelectionModel::Select
                                                                 : QItemSelectionModel::Deselect) |
                                            QItemSelectionModel::Rows);
    if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED))
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    return TRUE;
}

// A row counts as selected when its first cell is (as GetItemState and GetNextItem see it), also
// for ranges that do not reach a column inserted after they were selected.
int CListCtrl::GetSelectedCount() const
{
    std::vector<std::pair<int, int>> spans;
    for (const QItemSelectionRange &range : selectionModel()->selection())
        if (range.left() == 0)
            spans.emplace_back(range.top(), range.bottom());
    std::sort(spans.begin(), spans.end());
    int count = 0;
    int covered = -1;
    for (const auto &[top, bottom] : spans) {
        const int from = std::max(top, covered + 1);
        if (bottom >= from)
            count += bottom - from + 1;
        covered = std::max(covered, bottom);
    }
    return count;
}

int CListCtrl::GetNextItem(int start, int flags) const
{
    const int first = std::max(0, start + 1);
    if (first >= GetItemCount())
        return -1;
    if (!(flags & LVNI_SELECTED))
        return first;
    // From the selection's ranges, so that walking a long list costs per selected row only.
    int next = -1;
    for (const QItemSelectionRange &range : selectionModel()->selection()) {
        if (range.bottom() < first || range.left() > 0)
            continue;
        const int candidate = std::max(range.top(), first);
        if (next < 0 || candidate < next)
            next = candidate;
    }
    return next;
}

BOOL CListCtrl::EnsureVisible(int row, BOOL)
{
    if (!validRow(row))
        return FALSE;
    scrollTo(m_model->index(row, 0));
    return TRUE;
}

void CListCtrl::SetRedraw(BOOL bRedraw)
{
    setUpdatesEnabled(bRedraw != FALSE);
    if (bRedraw)
        viewport()->update();
}

void CListCtrl::SetMultipleSelection(bool multiple)
{
    setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection
                              : QAbstractItemView::SingleSelection);
}

void CListCtrl::SetExtendedStyle(UINT style)
{
    m_extendedStyle = style | LVS_EX_FULLROWSELECT;
    setMouseTracking((style & LVS_EX_TRACKSELECT) != 0);
    if (!(style & LVS_EX_TRACKSELECT))
        m_hoverTimer.stop();
    m_model->setCheckBoxes((style & LVS_EX_CHECKBOXES) != 0);
    m_contentWidthsValid = false;
}

BOOL CListCtrl::SetCheck(int row, BOOL checked)
{
    if (!validRow(row))
        return FALSE;
    m_model->setChecked(row, checked != FALSE);
    return TRUE;
}

BOOL CListCtrl::GetCheck(int row) const
{
    return validRow(row) && m_model->row(row).checked ? TRUE : FALSE;
}

void CListCtrl::SetHeaderImageList(const CImageList *images)
{
    std::vector<QIcon> icons;
    for (int i = 0; images && i < images->GetImageCount(); ++i)
        icons.push_back(images->GetIcon(i));
    m_model->setHeaderIcons(std::move(icons));
}

BOOL CListCtrl::SetHeaderImage(int col, int image)
{
    if (!validColumn(col))
        return FALSE;
    m_model->setHeaderImage(col, image < 0 ? -1 : image);
    return TRUE;
}

int CListCtrl::GetHeaderImage(int col) const
{
    return validColumn(col) ? m_model->column(col).image : -1;
}

int CListCtrl::HitTest(const QPoint &point) const
{
    const QModelIndex index = indexAt(point);
    return index.isValid() ? index.row() : -1;
}

BOOL CListCtrl::GetItemRect(int row, QRect *rect, UINT code) const
{
    if (!rect || !validRow(row) || GetColumnCount() == 0)
        return FALSE;
    if (code == LVIR_LABEL)
        return GetSubItemRect(row, 0, rect);
    const QRect first = visualRect(m_model->index(row, 0));
    *rect = QRect(header()->sectionViewportPosition(0), first.top(), header()->length(),
                  first.height());
    return TRUE;
}

BOOL CListCtrl::GetSubItemRect(int row, int col, QRect *rect) const
{
    if (!rect || !validRow(row) || !validColumn(col))
        return FALSE;
    *rect = visualRect(m_model->index(row, col));
    return TRUE;
}

int CListCtrl::GetTopIndex() const
{
    return GetItemCount() > 0 ? std::clamp(verticalScrollBar()->value(), 0, GetItemCount() - 1) : 0;
}

int CListCtrl::GetCountPerPage() const
{
    const int height = GetItemCount() > 0 ? visualRect(m_model->index(0, 0)).height() : 0;
    return viewport()->height() / std::max(1, height > 0 ? height : fontMetrics().height());
}

BOOL CListCtrl::Scroll(const QSize &size)
{
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + size.width());
    const int height = GetItemCount() > 0 ? visualRect(m_model->index(0, 0)).height() : 0;
    if (height > 0)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + size.height() / height);
    return TRUE;
}

void CListCtrl::NotifyEndLabelEdit(int row, int col, const QString *text)
{
    emit endLabelEdit(row, col, text == nullptr, text ? *text : QString());
}

void CListCtrl::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTreeView::mouseDoubleClickEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    emit dblClk(index.isValid() ? index.row() : -1, index.isValid() ? index.column() : -1);
}

void CListCtrl::mouseMoveEvent(QMouseEvent *event)
{
    QTreeView::mouseMoveEvent(event);
    if (!(m_extendedStyle & LVS_EX_TRACKSELECT) || event->buttons() != Qt::NoButton)
        return;
    const int row = HitTest(event->position().toPoint());
    if (row != m_hoverRow) {
        m_hoverRow = row;
        if (row >= 0)
            m_hoverTimer.start();
        else
            m_hoverTimer.stop();
    }
}

void CListCtrl::mousePressEvent(QMouseEvent *event)
{
    // A click makes the selection itself: the rest that led up to it selects nothing after it,
    // or a range just chosen with Shift or Ctrl would fall back to the one row under the mouse.
    // Only a move onto another row starts the track selection again.
    m_hoverTimer.stop();
    QTreeView::mousePressEvent(event);
}

void CListCtrl::leaveEvent(QEvent *event)
{
    m_hoverRow = -1;
    m_hoverTimer.stop();
    QTreeView::leaveEvent(event);
}

// Track selection: the row the mouse rests on becomes the one selected and focused row.
void CListCtrl::selectHoveredRow()
{
    if (!validRow(m_hoverRow))
        return;
    const QModelIndex index = m_model->index(m_hoverRow, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
}

void CListCtrl::keyPressEvent(QKeyEvent *event)
{
    // Space switches the check box of the focused row, wherever in the row the focus is.
    if (m_model->checkBoxes() && event->key() == Qt::Key_Space &&
        event->modifiers() == Qt::NoModifier && currentIndex().isValid()) {
        const int row = currentIndex().row();
        m_model->setChecked(row, !m_model->row(row).checked);
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

} // namespace platform
