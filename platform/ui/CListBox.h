// List boxes: a column of texts, optionally kept sorted, with one selected item (or none) and a
// number of the program's per item. The user's change of the selection and his double-click
// are announced as signals; changes made by the program announce nothing.
#pragma once

#include "platform/ui/AfxIds.h"

#include <QListWidget>

#include <cstdint>

namespace platform {

constexpr UINT LBS_SORT = 0x2; // the list kept in order, without regard to case
constexpr int LB_ERR = -1;

class CListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit CListBox(UINT style = 0, QWidget *parent = nullptr);

    int AddString(const QString &text);
    int InsertString(int index, const QString &text);
    // The number of items left, or LB_ERR for an index out of range.
    int DeleteString(int index);
    void ResetContent();
    int GetCount() const { return count(); }
    int GetCurSel() const;
    // -1 clears the selection; an index out of range clears it and gives LB_ERR.
    int SetCurSel(int index);
    QString GetText(int index) const;
    int SetItemData(int index, std::uintptr_t data);
    std::uintptr_t GetItemData(int index) const;
    int FindStringExact(int start, const QString &text) const;

signals:
    void selChange();
    void dblClk();

private:
    bool m_bSorted;
    bool m_bProgram = false; // a change of the program's own, not the user's
};

} // namespace platform
