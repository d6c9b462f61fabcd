// Report lists on a tree view over their own rows model.
#include "platform/ui/CListCtrl.h"

#include "platform/ui/CTreeCtrl.h"
#include "platform/ui/ListCtrlModel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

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
}

CListCtrl::~CListCtrl() = default;

int CListCtrl::InsertColumn(int col, const QString &heading, int format, int width)
{
    const int count = GetColumnCount();
    if (col < 0 || col > count)
        col = count;
    m_model->insertColumn(col, heading, format);
    if (width >= 0)
        setColumnWidth(col, width);
    return col;
}

BOOL CListCtrl::DeleteColumn(int col)
{
    if (!validColumn(col))
        return FALSE;
    m_model->removeColumn(col);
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

// The width the widest text of the column needs as a cell (margins and, in the first column, the
// check box included). Texts are first measured by their characters' advances, which is fast
// enough for a million cells; the widest is then measured exactly as the view lays it out.
int CListCtrl::contentWidth(int col) const
{
    const int rows = GetItemCount();
    if (rows == 0)
        return 0;
    const QFontMetrics fm(font());
    std::array<int, 256> advance;
    advance.fill(-1);
    int widest = -1;
    int widestRow = 0;
    for (int r = 0; r < rows; ++r) {
        const std::vector<QString> &texts = m_model->row(r).texts;
        if (col >= static_cast<int>(texts.size()))
            continue;
        const QString &text = texts[static_cast<std::size_t>(col)];
        int w = 0;
        for (const QChar ch : text) {
            const char16_t u = ch.unicode();
            if (u >= advance.size()) {
                w = fm.horizontalAdvance(text);
                break;
            }
            int &a = advance[u];
            if (a < 0)
                a = fm.horizontalAdvance(ch);
            w += a;
        }
        if (w > widest) {
            widest = w;
            widestRow = r;
        }
    }
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QModelIndex index = m_model->index(widestRow, col);
    return itemDelegateForIndex(index)->sizeHint(option, index).width();
}

int CListCtrl::InsertItem(int row, const QString &text)
{
    const int count = GetItemCount();
    if (row < 0 || row > count)
        row = count;
    m_model->insertRow(row, text);
    return row;
}

BOOL CListCtrl::SetItemText(int row, int col, const QString &text)
{
    if (!validRow(row) || col < 0 || col >= std::max(1, GetColumnCount()))
        return FALSE;
    // While hidden or not redrawing, the view learns of the texts when it next paints.
    m_model->setText(row, col, text, notifying());
    return TRUE;
}

QString CListCtrl::GetItemText(int row, int col) const
{
    if (!validRow(row) || col < 0)
        return QString();
    const std::vector<QString> &texts = m_model->row(row).texts;
    return col < static_cast<int>(texts.size()) ? texts[static_cast<std::size_t>(col)] : QString();
}

BOOL CListCtrl::SetItemData(int row, quintptr data)
{
    if (!validRow(row))
        return FALSE;
    m_model->setRowData(row, data);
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
    return TRUE;
}

BOOL CListCtrl::DeleteAllItems()
{
    m_model->removeAllRows();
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

int CListCtrl::GetSelectedCount() const
{
    return static_cast<int>(selectionModel()->selectedRows().size());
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
    m_model->setCheckBoxes((style & LVS_EX_CHECKBOXES) != 0);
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
