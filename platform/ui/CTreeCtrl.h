// A tree of items with texts, images and item data. The selection-changed notice comes only
// when an item really is selected (by the user or SelectItem): Qt's item views give the
// keyboard focus a current item of their own accord, which is no selection here.
#pragma once

#include "platform/ui/AfxIds.h"

#include <QIcon>
#include <QImage>
#include <QTreeWidget>

#include <vector>

namespace platform {

using HTREEITEM = QTreeWidgetItem *;
inline HTREEITEM const TVI_ROOT = nullptr;
inline HTREEITEM const TVI_LAST = reinterpret_cast<HTREEITEM>(~quintptr(0));
inline HTREEITEM const TVI_FIRST = reinterpret_cast<HTREEITEM>(~quintptr(0) - 1);

// Images cut from a strip of equal-width images; pixels of the mask colour are transparent.
class CImageList
{
public:
    BOOL Create(const QImage &strip, int cx, QColor mask);
    int GetImageCount() const { return static_cast<int>(m_icons.size()); }
    QIcon GetIcon(int index) const;

private:
    std::vector<QIcon> m_icons;
};

class CTreeCtrl : public QTreeWidget
{
    Q_OBJECT

public:
    explicit CTreeCtrl(QWidget *parent = nullptr);

    HTREEITEM InsertItem(const QString &text, int nImage = -1, int nSelectedImage = -1,
                         HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
    // An item of a tree inserted at once; its parent comes before it in the list.
    struct Item
    {
        QString text;
        int image = -1;
        int parent = -1; // index in the list; -1 for the root
        quintptr data = 0;
    };
    // Inserts the items after the root's last, in their order, as InsertItem and SetItemData
    // one by one would; the tree takes them all in one step.
    void InsertItems(const std::vector<Item> &items);
    BOOL SetItemData(HTREEITEM item, quintptr data);
    quintptr GetItemData(HTREEITEM item) const;
    QString GetItemText(HTREEITEM item) const { return item ? item->text(0) : QString(); }
    BOOL DeleteAllItems();
    HTREEITEM GetSelectedItem() const;
    BOOL SelectItem(HTREEITEM item);
    BOOL Expand(HTREEITEM item, bool expand = true);
    HTREEITEM GetRootItem() const { return topLevelItem(0); }
    int GetCount() const;
    // The items take their images from list, those already in the tree too.
    void SetImageList(const CImageList *list);
    const CImageList *GetImageList() const { return m_pImageList; }

signals:
    // The newly selected item, after every change of the selection to an item.
    void selChanged(QTreeWidgetItem *item);

private:
    const CImageList *m_pImageList = nullptr;
};

} // namespace platform
