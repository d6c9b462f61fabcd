// List boxes on QListWidget.
#include "platform/ui/CListBox.h"

#include "platform/ui/Text.h"

namespace platform {

namespace {
// Marks the selection changes of its lifetime as the program's.
class ProgramChange
{
public:
    // Saves the flag's old value and restores it on destruction, so a nested change, such as
    // InsertString called from AddString, leaves the flag set until the outer change ends.
    explicit ProgramChange(bool &flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~ProgramChange() { m_flag = m_old; }
    ProgramChange(const ProgramChange &) = delete;
    ProgramChange &operator=(const ProgramChange &) = delete;

private:
    bool &m_flag;
    bool m_old;
};
} // namespace

CListBox::CListBox(UINT style, QWidget *parent)
    : QListWidget(parent), m_bSorted((style & LBS_SORT) != 0)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        // Selection changes made inside a ProgramChange scope emit nothing; only the user's
        // changes reach selChange.
        if (!m_bProgram)
            emit selChange();
    });
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { emit dblClk(); });
}

int CListBox::AddString(const QString &text)
{
    int index = count();
    if (m_bSorted) {
        index = 0;
        // Scans past every item that compares less than or equal, ignoring case, so equal texts go
        // after those already present. Adding "banana" to "apple", "Cherry" stops at index 1.
        while (index < count() &&
               QString::compare(item(index)->text(), text, Qt::CaseInsensitive) <= 0)
            ++index;
    }
    return InsertString(index, text);
}

int CListBox::InsertString(int index, const QString &text)
{
    const ProgramChange change(m_bProgram);
    // An index out of range, including -1, appends at the end.
    if (index < 0 || index > count())
        index = count();
    insertItem(index, text);
    return index;
}

int CListBox::DeleteString(int index)
{
    if (index < 0 || index >= count())
        return LB_ERR;
    const ProgramChange change(m_bProgram);
    const bool wasSelected = item(index)->isSelected();
    // takeItem removes the item from the list and hands it over, so it is deleted here.
    delete takeItem(index);
    // The selection does not move to a neighbour.
    if (wasSelected)
        clearSelection();
    return count();
}

void CListBox::ResetContent()
{
    const ProgramChange change(m_bProgram);
    clear();
}

int CListBox::GetCurSel() const
{
    const QList<QListWidgetItem *> selected = selectedItems();
    // In single selection at most one item is selected, so the first selected item is the current
    // one.
    return selected.isEmpty() ? LB_ERR : row(selected.front());
}

int CListBox::SetCurSel(int index)
{
    const ProgramChange change(m_bProgram);
    if (index < 0 || index >= count()) {
        clearSelection();
        setCurrentRow(-1);
        return index == -1 ? -1 : LB_ERR;
    }
    // Selects the row and makes it current in one step, replacing any earlier selection.
    setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    scrollToItem(item(index));
    return index;
}

QString CListBox::GetText(int index) const
{
    const QListWidgetItem *it = item(index);
    return it ? it->text() : QString();
}

int CListBox::SetItemData(int index, std::uintptr_t value)
{
    QListWidgetItem *it = item(index);
    if (!it)
        return LB_ERR;
    // Stored in the item's user role. GetItemData gives 0 both for an item without data and for an
    // index out of range.
    it->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(value));
    return 0;
}

std::uintptr_t CListBox::GetItemData(int index) const
{
    const QListWidgetItem *it = item(index);
    return it ? static_cast<std::uintptr_t>(it->data(Qt::UserRole).toULongLong()) : 0;
}

int CListBox::FindStringExact(int start, const QString &text) const
{
    const int found =
        FindItemText(count(), start, text, true, [this](int i) { return item(i)->text(); });
    // Any negative result means not found and is returned as LB_ERR.
    return found < 0 ? LB_ERR : found;
}

} // namespace platform
