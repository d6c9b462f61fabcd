// The editable list and its two in-place editors.
#include "common/CEditableListCtrl.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

namespace common {

using namespace platform;

CellEditor ChooseCellEditor(const std::vector<std::uint8_t> &kinds, int col, bool editEnabled,
                            bool editFirstColumn)
{
    if (!editEnabled || col < 0 || (col == 0 && !editFirstColumn))
        return CellEditor::None;
    if (static_cast<std::size_t>(col) >= kinds.size() || kinds[col] == CELL_EDIT_BOX)
        return CellEditor::EditBox;
    return kinds[col] == CELL_DROP_DOWN ? CellEditor::DropDown : CellEditor::None;
}

int HitTestColumn(int rowLeft, const std::vector<int> &widths, int x)
{
    int left = rowLeft;
    for (std::size_t col = 0; col < widths.size(); ++col) {
        const int right = left + widths[col];
        if (x >= left && x <= right)
            return static_cast<int>(col);
        left = right;
    }
    return -1;
}

QRect CellEditorRect(int x, int columnWidth, int top, int bottom, int clientRight)
{
    const int left = x + 4;
    const int right = std::min(left + columnWidth - 3, clientRight);
    // QRect's right() is the last pixel inside; the editor's right edge is outside it.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

int WidenedEditorRight(int left, int right, int textWidth, int clientRight)
{
    if (textWidth + 5 <= right - left)
        return right;
    return std::max(right, std::min(left + textWidth + 5, clientRight));
}

namespace {

// Keys the dialog around the editor must not take: Enter and Escape (which would press a
// button), Delete, and every key with Ctrl (which would fire a menu or window shortcut).
bool IsEditorKey(const QKeyEvent *key, bool withDeleteAndCtrl)
{
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return true;
    case Qt::Key_Delete:
        return withDeleteAndCtrl;
    default:
        return withDeleteAndCtrl && (key->modifiers() & Qt::ControlModifier);
    }
}

// Claims, before the dialog can take it as a shortcut, a key the editor keeps.
bool TakeEditorShortcut(QEvent *event, bool withDeleteAndCtrl)
{
    if (event->type() != QEvent::ShortcutOverride ||
        !IsEditorKey(static_cast<QKeyEvent *>(event), withDeleteAndCtrl))
        return false;
    event->accept();
    return true;
}

// Escape (which cancels) and Enter end the edit by giving the focus back to the list; false for
// any other key, which the editor handles itself.
bool EndEditKey(QKeyEvent *event, bool &cancelled, CEditableListCtrl *list)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        cancelled = true;
        [[fallthrough]];
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        if (list)
            list->setFocus(Qt::OtherFocusReason);
        return true;
    default:
        return false;
    }
}

// Ends an edit once: the list is told its text (none when cancelled) and the editor goes.
void FinishEdit(QWidget *editor, bool &ended, CEditableListCtrl *list, int row, int col,
                bool cancelled, const QString &text)
{
    ended = true;
    if (list)
        list->NotifyEndLabelEdit(row, col, cancelled ? nullptr : &text);
    editor->hide();
    editor->deleteLater();
}

} // namespace

// ---------------------------------------------------------------------------------------------

CCellEdit::CCellEdit(CEditableListCtrl *list, int row, int col, const QString &text)
    : QLineEdit(list->viewport()), m_nRow(row), m_nCol(col), m_strInitText(text), m_pList(list)
{
    setFont(list->font());
    setText(text);
    QObject::connect(this, &QLineEdit::textEdited, this, [this] { Widen(); });
}

bool CCellEdit::event(QEvent *event)
{
    return TakeEditorShortcut(event, true) || QLineEdit::event(event);
}

void CCellEdit::keyPressEvent(QKeyEvent *event)
{
    if (EndEditKey(event, m_bCancelled, m_pList))
        return;
    QLineEdit::keyPressEvent(event);
    // Keys were handled by the box: never let the dialog see them.
    if (IsEditorKey(event, true))
        event->accept();
}

void CCellEdit::Widen()
{
    if (!m_pList)
        return;
    const int textWidth = QFontMetrics(m_pList->font()).horizontalAdvance(text());
    const QRect box = geometry();
    const int right = WidenedEditorRight(box.left(), box.left() + box.width(), textWidth,
                                         m_pList->viewport()->width());
    if (right != box.left() + box.width())
        setGeometry(box.left(), box.top(), right - box.left(), box.height());
}

void CCellEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // The box's own context menu takes the focus only for a while.
    if (event->reason() == Qt::PopupFocusReason || m_bEnded)
        return;
    FinishEdit(this, m_bEnded, m_pList, m_nRow, m_nCol, m_bCancelled, text());
}

// ---------------------------------------------------------------------------------------------

CCellCombo::CCellCombo(CEditableListCtrl *list, int row, int col, const QStringList &choices,
                       int nDefault)
    : QComboBox(list->viewport()), m_nRow(row), m_nCol(col), m_lstItems(choices), m_nSel(nDefault),
      m_pList(list)
{
    setFont(list->font());
    for (const QString &choice : m_lstItems) {
        addItem(choice);
        if (choice.size() > m_strLongest.size())
            m_strLongest = choice;
    }
    // A default outside the choices selects nothing.
    setCurrentIndex(m_nSel >= 0 && m_nSel < count() ? m_nSel : -1);
    view()->setMinimumWidth(QFontMetrics(font()).horizontalAdvance(m_strLongest));
}

bool CCellCombo::event(QEvent *event)
{
    return TakeEditorShortcut(event, false) || QComboBox::event(event);
}

void CCellCombo::keyPressEvent(QKeyEvent *event)
{
    if (EndEditKey(event, m_bCancelled, m_pList))
        return;
    QComboBox::keyPressEvent(event);
}

void CCellCombo::showPopup()
{
    QComboBox::showPopup();
    QWidget *popup = view()->window();
    if (popup != window() && popup->height() < minListHeight)
        popup->resize(popup->width(), shortListHeight);
}

void CCellCombo::hidePopup()
{
    QComboBox::hidePopup();
    // Closing the list (a choice taken, or the list dismissed) ends the edit, once the choice
    // taken with the close has become the selection.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_pList && !m_bEnded)
                m_pList->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}

void CCellCombo::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    // Opening its own list takes the focus only for a while (on some platforms the list's
    // window even becomes the active one).
    if (event->reason() == Qt::PopupFocusReason || view()->isVisible() || m_bEnded)
        return;
    FinishEdit(this, m_bEnded, m_pList, m_nRow, m_nCol, m_bCancelled, currentText());
}

// ---------------------------------------------------------------------------------------------

CEditableListCtrl::CEditableListCtrl(int nEditID, int nComboID, QWidget *parent)
    : CListCtrl(parent), m_nEditID(nEditID), m_nComboID(nComboID)
{
    connect(this, &CListCtrl::hScroll, this, &CEditableListCtrl::OnHScroll);
    connect(this, &CListCtrl::vScroll, this, &CEditableListCtrl::OnHScroll);
}

int CEditableListCtrl::HitTestCell(const QPoint &point, int *col) const
{
    const int hit = HitTest(point);
    if (col)
        *col = 0;
    if (hit < 0)
        return -1;
    std::vector<int> widths;
    for (int c = 0; c < GetColumnCount(); ++c)
        widths.push_back(GetColumnWidth(c));
    const int top = GetTopIndex();
    const int bottom = std::min(top + GetCountPerPage(), GetItemCount() - 1);
    for (int row = top; row <= bottom; ++row) {
        QRect bounds;
        if (!GetItemRect(row, &bounds, LVIR_BOUNDS) || !bounds.contains(point))
            continue;
        const int column = HitTestColumn(bounds.left(), widths, point.x());
        if (column >= 0) {
            if (col)
                *col = column;
            return row;
        }
    }
    return -1;
}

bool CEditableListCtrl::PlaceEditor(int row, int col, QRect &rect)
{
    if (!EnsureVisible(row, TRUE) || col < 0 || col >= GetColumnCount() || GetColumnWidth(col) <= 4)
        return false;
    auto cellLeft = [this, row, col](QRect &bounds) {
        if (!GetItemRect(row, &bounds, LVIR_BOUNDS))
            return false;
        int offset = 0;
        for (int c = 0; c < col; ++c)
            offset += GetColumnWidth(c);
        bounds.setLeft(bounds.left() + offset);
        return true;
    };
    QRect bounds;
    if (!cellLeft(bounds))
        return false;
    const int clientRight = viewport()->width();
    if (bounds.left() < 0 || bounds.left() > clientRight) {
        Scroll(QSize(bounds.left(), 0));
        // Where the list could scroll the cell to.
        if (!cellLeft(bounds))
            return false;
    }
    rect = CellEditorRect(bounds.left(), GetColumnWidth(col), bounds.top(),
                          bounds.top() + bounds.height(), clientRight);
    return rect.width() > 0;
}

CCellEdit *CEditableListCtrl::EditCellText(int row, int col)
{
    QRect rect;
    if (!PlaceEditor(row, col, rect))
        return nullptr;
    auto *edit = new CCellEdit(this, row, col, GetItemText(row, col));
    edit->setObjectName(QString::number(m_nEditID));
    const int format = GetColumnFormat(col);
    edit->setAlignment(format == LVCFMT_RIGHT    ? Qt::AlignRight | Qt::AlignVCenter
                       : format == LVCFMT_CENTER ? Qt::AlignHCenter | Qt::AlignVCenter
                                                 : Qt::AlignLeft | Qt::AlignVCenter);
    edit->setGeometry(rect);
    edit->show();
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    m_pEditor = edit;
    return edit;
}

CCellCombo *CEditableListCtrl::EditCellChoice(int row, int col)
{
    QRect rect;
    if (!PlaceEditor(row, col, rect))
        return nullptr;
    QStringList choices;
    int nDefault = -1;
    GetColumnChoices(row, col, choices, nDefault);
    auto *combo = new CCellCombo(this, row, col, choices, nDefault);
    combo->setObjectName(QString::number(m_nComboID));
    // The selection field is one row tall; the open list shows the rest of six rows.
    combo->setMaxVisibleItems(5);
    combo->setGeometry(rect.left(), rect.top(), rect.width(), rect.height());
    combo->show();
    combo->setFocus(Qt::OtherFocusReason);
    m_pEditor = combo;
    return combo;
}

void CEditableListCtrl::GetColumnChoices(int, int col, QStringList &list, int &nDefault) const
{
    nDefault = -1;
    if (col < 0)
        return;
    const auto index = static_cast<std::size_t>(col);
    if (index < m_arChoices.size())
        list.append(m_arChoices[index]);
    // A default names one of the column's own choices, or none.
    if (m_pDefaultChoices && index < m_pDefaultChoices->size() && index < m_arChoices.size() &&
        (*m_pDefaultChoices)[index] >= 0 && (*m_pDefaultChoices)[index] < m_arChoices[index].size())
        nDefault = (*m_pDefaultChoices)[index];
}

void CEditableListCtrl::mousePressEvent(QMouseEvent *event)
{
    // The second press of a double-click (which some platforms deliver ahead of the
    // double-click itself) does not begin a new click.
    const bool secondOfDouble =
        event->type() != QEvent::MouseButtonPress ||
        (m_nLastPressTime != 0 && event->timestamp() - m_nLastPressTime <
                                      static_cast<quint64>(QApplication::doubleClickInterval()));
    if (!secondOfDouble)
        m_nFocusBeforePress = currentIndex().isValid() ? currentIndex().row() : -1;
    m_nLastPressTime = event->timestamp();
    CListCtrl::mousePressEvent(event);
}

void CEditableListCtrl::mouseDoubleClickEvent(QMouseEvent *event)
{
    CListCtrl::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        OnLButtonDblClk(event->position().toPoint());
}

void CEditableListCtrl::OnLButtonDblClk(const QPoint &point)
{
    int col = 0;
    const int row = HitTestCell(point, &col);
    if (row < 0)
        return;
    // The press that began this double-click may have moved the focus here: the row counts as
    // focused only when it was before.
    if (m_nFocusBeforePress != row) {
        SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_nFocusBeforePress = row;
        return;
    }
    switch (ChooseCellEditor(m_arKinds, col, m_bEditEnabled, m_bEditFirstColumn)) {
    case CellEditor::EditBox:
        EditCellText(row, col);
        break;
    case CellEditor::DropDown:
        EditCellChoice(row, col);
        break;
    case CellEditor::None:
        break;
    }
}

void CEditableListCtrl::OnHScroll()
{
    if (m_pEditor)
        setFocus(Qt::OtherFocusReason);
}

} // namespace common
