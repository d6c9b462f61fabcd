// Combo boxes: a drop-down list (choice only) or a drop-down with an edit field, either with its
// list kept sorted. Items carry a number of the program's (item data). The user's choice of an
// item and his typing in the edit field are announced as signals; setting the selection or the
// text from the program announces nothing.
#pragma once

#include "platform/ui/AfxIds.h"

#include <QComboBox>

#include <cstdint>

namespace platform {

constexpr UINT CBS_DROPDOWN = 0x2;     // an edit field over the list
constexpr UINT CBS_DROPDOWNLIST = 0x3; // choice from the list only
constexpr UINT CBS_SORT = 0x100;       // the list kept in order, without regard to case
constexpr int CB_ERR = -1;

class CComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit CComboBox(UINT style = CBS_DROPDOWNLIST, QWidget *parent = nullptr);

    // The index the text was given (its sorted place in a sorted list).
    int AddString(const QString &text);
    // At index (-1: at the end), never sorted.
    int InsertString(int index, const QString &text);
    // The number of items left, or CB_ERR for an index out of range.
    int DeleteString(int index);
    void ResetContent();
    int GetCount() const { return count(); }
    int GetCurSel() const { return currentIndex(); }
    // -1 clears the selection; an index out of range selects nothing and gives CB_ERR.
    int SetCurSel(int index);
    QString GetLBText(int index) const { return itemText(index); }
    int SetItemData(int index, std::uintptr_t data);
    // 0 for an index out of range.
    std::uintptr_t GetItemData(int index) const;
    // The first item after start (-1: from the top, wrapping round) whose text begins with
    // prefix, or is text, without regard to case; CB_ERR when none.
    int FindString(int start, const QString &prefix) const;
    int FindStringExact(int start, const QString &text) const;
    // Selects the item FindString finds; CB_ERR (selection unchanged) when none.
    int SelectString(int start, const QString &prefix);
    // The edit field's text (or the chosen item's in a drop-down list).
    QString GetWindowText() const { return currentText(); }
    void SetWindowText(const QString &text);
    // The width of the open list in pixels; it is never narrower than the box.
    void SetDroppedWidth(int width);
    int GetDroppedWidth() const;

signals:
    // The user chose an item (with the mouse or the keys).
    void selChange();
    // The user changed the text of the edit field.
    void editChange();

private:
    int Find(int start, const QString &text, bool exact) const;
    bool m_bSorted;
    int m_nDroppedWidth = 0;
};

} // namespace platform
