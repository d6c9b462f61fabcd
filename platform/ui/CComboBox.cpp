// Combo boxes on QComboBox.
#include "platform/ui/CComboBox.h"

#include "platform/ui/Text.h"

#include <QAbstractItemView>
#include <QLineEdit>

#include <algorithm>

namespace platform {

CComboBox::CComboBox(UINT style, QWidget *parent)
    : QComboBox(parent), m_bSorted((style & CBS_SORT) != 0)
{
    // The low two bits give the kind: CBS_DROPDOWN (0x2) makes an edit field, CBS_DROPDOWNLIST
    // (0x3) or any other value a plain list.
    setEditable((style & 0x3) == CBS_DROPDOWN);
    // The list holds what the program put there: typed text is no new item, and typing is not
    // completed from the list.
    setInsertPolicy(QComboBox::NoInsert);
    if (QLineEdit *edit = lineEdit()) {
        setCompleter(nullptr);
        // textEdited fires on the user's typing only, not on setEditText, so SetWindowText
        // announces nothing.
        connect(edit, &QLineEdit::textEdited, this, &CComboBox::editChange);
    }
    // activated fires only on the user's choice, not on setCurrentIndex, so SetCurSel and
    // SelectString stay silent.
    connect(this, &QComboBox::activated, this, &CComboBox::selChange);
    setCurrentIndex(-1);
}

int CComboBox::AddString(const QString &text)
{
    int index = count();
    if (m_bSorted) {
        // After equal texts, so that items of one text keep the order they came in.
        index = 0;
        // Adding "b" to A, B, C passes A and B (equal without regard to case) and stops at C, so
        // it goes in at index 2.
        while (index < count() && QString::compare(itemText(index), text, Qt::CaseInsensitive) <= 0)
            ++index;
    }
    // Adding must not select anything in an empty drop-down list, as Qt would.
    const int selected = currentIndex();
    // Setting the index back to -1 empties an edit field, so the typed text is kept to be put
    // back.
    const QString typed = isEditable() ? currentText() : QString();
    insertItem(index, text);
    if (selected < 0) {
        setCurrentIndex(-1);
        if (isEditable())
            setEditText(typed);
    }
    return index;
}

int CComboBox::InsertString(int index, const QString &text)
{
    // -1 and any other index out of range append at the end.
    if (index < 0 || index > count())
        index = count();
    const int selected = currentIndex();
    insertItem(index, text);
    if (selected < 0)
        setCurrentIndex(-1);
    return index;
}

int CComboBox::DeleteString(int index)
{
    if (index < 0 || index >= count())
        return CB_ERR;
    removeItem(index);
    // The count is taken after the removal, so deleting one of three items gives 2.
    return count();
}

void CComboBox::ResetContent()
{
    clear();
    if (isEditable())
        setEditText(QString());
}

int CComboBox::SetCurSel(int index)
{
    if (index < 0 || index >= count()) {
        setCurrentIndex(-1);
        return index == -1 ? -1 : CB_ERR;
    }
    setCurrentIndex(index);
    return index;
}

int CComboBox::SetItemData(int index, std::uintptr_t value)
{
    if (index < 0 || index >= count())
        return CB_ERR;
    // Stored as qulonglong so any pointer-sized value comes back unchanged through GetItemData.
    setItemData(index, QVariant::fromValue<qulonglong>(value));
    return 0;
}

std::uintptr_t CComboBox::GetItemData(int index) const
{
    if (index < 0 || index >= count())
        return 0;
    return static_cast<std::uintptr_t>(itemData(index).toULongLong());
}

int CComboBox::Find(int start, const QString &text, bool exact) const
{
    const int found =
        FindItemText(count(), start, text, exact, [this](int i) { return itemText(i); });
    return found < 0 ? CB_ERR : found;
}

int CComboBox::FindString(int start, const QString &prefix) const
{
    return Find(start, prefix, false);
}

int CComboBox::FindStringExact(int start, const QString &text) const
{
    return Find(start, text, true);
}

int CComboBox::SelectString(int start, const QString &prefix)
{
    const int index = FindString(start, prefix);
    if (index != CB_ERR)
        setCurrentIndex(index);
    return index;
}

void CComboBox::SetWindowText(const QString &text)
{
    if (isEditable())
        setEditText(text);
}

void CComboBox::SetDroppedWidth(int width)
{
    m_nDroppedWidth = width;
    // The open list's view gets this as its minimum width; the value is also kept for
    // GetDroppedWidth.
    view()->setMinimumWidth(width);
}

int CComboBox::GetDroppedWidth() const
{
    // With 80 set and a box 120 wide, this gives 120.
    return std::max(m_nDroppedWidth, width());
}

} // namespace platform
