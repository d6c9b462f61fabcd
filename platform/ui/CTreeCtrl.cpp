// Trees on QTreeWidget.
#include "platform/ui/CTreeCtrl.h"

#include <QBitmap>
#include <QHeaderView>
#include <QPixmap>

namespace platform {

namespace {
// An item the control inserted: its image by index into the control's list, looked up when the
// item is drawn (so a list set later gives the items already there their images at once, with no
// pass over them), and its item data, kept beside it rather than as item data of Qt's.
class CTreeItem : public QTreeWidgetItem
{
public:
    static constexpr int kType = QTreeWidgetItem::UserType + 1;

    CTreeItem(const QString &text, int image) : QTreeWidgetItem(kType), m_nImage(image)
    {
        setText(0, text);
    }

    QVariant data(int column, int role) const override
    {
        if (column == 0 && role == Qt::DecorationRole && m_nImage >= 0)
            if (const auto *tree = qobject_cast<const CTreeCtrl *>(treeWidget()))
                if (const CImageList *list = tree->GetImageList())
                    return list->GetIcon(m_nImage);
        return QTreeWidgetItem::data(column, role);
    }

    int m_nImage;
    quintptr m_data = 0;
};

CTreeItem *ownItem(HTREEITEM item)
{
    return item && item->type() == CTreeItem::kType ? static_cast<CTreeItem *>(item) : nullptr;
}

// Calls visit with every item of the tree.
template <class Visit> void forEachItem(const QTreeWidget &tree, Visit visit)
{
    std::vector<QTreeWidgetItem *> stack;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        stack.push_back(tree.topLevelItem(i));
    while (!stack.empty()) {
        QTreeWidgetItem *item = stack.back();
        stack.pop_back();
        visit(item);
        for (int i = 0; i < item->childCount(); ++i)
            stack.push_back(item->child(i));
    }
}
} // namespace

BOOL CImageList::Create(const QImage &strip, int cx, QColor mask)
{
    m_icons.clear();
    if (strip.isNull() || cx <= 0)
        return FALSE;
    for (int x = 0; x + cx <= strip.width(); x += cx) {
        QPixmap pixmap = QPixmap::fromImage(strip.copy(x, 0, cx, strip.height()));
        pixmap.setMask(pixmap.createMaskFromColor(mask, Qt::MaskInColor));
        m_icons.emplace_back(pixmap);
    }
    return TRUE;
}

QIcon CImageList::GetIcon(int index) const
{
    return index >= 0 && index < GetImageCount() ? m_icons[static_cast<std::size_t>(index)]
                                                 : QIcon();
}

CTreeCtrl::CTreeCtrl(QWidget *parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    QObject::connect(this, &QTreeWidget::itemSelectionChanged, this, [this] {
        HTREEITEM item = GetSelectedItem();
        if (item)
            emit selChanged(item);
    });
}

HTREEITEM CTreeCtrl::InsertItem(const QString &text, int nImage, int, HTREEITEM hParent,
                                HTREEITEM hInsertAfter)
{
    auto *item = new CTreeItem(text, nImage);
    if (hParent == TVI_ROOT) {
        if (hInsertAfter == TVI_FIRST)
            insertTopLevelItem(0, item);
        else if (hInsertAfter == TVI_LAST || !hInsertAfter)
            addTopLevelItem(item);
        else
            insertTopLevelItem(indexOfTopLevelItem(hInsertAfter) + 1, item);
    } else {
        if (hInsertAfter == TVI_FIRST)
            hParent->insertChild(0, item);
        else if (hInsertAfter == TVI_LAST || !hInsertAfter)
            hParent->addChild(item);
        else
            hParent->insertChild(hParent->indexOfChild(hInsertAfter) + 1, item);
    }
    return item;
}

void CTreeCtrl::InsertItems(const std::vector<Item> &items)
{
    // The items are put together apart from the tree, which then takes each top-level one with
    // everything under it: one notice to the view instead of one an item.
    std::vector<CTreeItem *> made;
    made.reserve(items.size());
    QList<QTreeWidgetItem *> top;
    for (const Item &item : items) {
        auto *own = new CTreeItem(item.text, item.image);
        own->m_data = item.data;
        if (item.parent >= 0 && std::size_t(item.parent) < made.size())
            made[std::size_t(item.parent)]->addChild(own);
        else
            top.append(own);
        made.push_back(own);
    }
    addTopLevelItems(top);
}

void CTreeCtrl::SetImageList(const CImageList *list)
{
    m_pImageList = list;
    // The rows are measured and drawn again, with the images.
    scheduleDelayedItemsLayout();
    viewport()->update();
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, quintptr value)
{
    if (!item)
        return FALSE;
    if (CTreeItem *own = ownItem(item))
        own->m_data = value;
    else
        item->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(value));
    return TRUE;
}

quintptr CTreeCtrl::GetItemData(HTREEITEM item) const
{
    if (const CTreeItem *own = ownItem(item))
        return own->m_data;
    return item ? item->data(0, Qt::UserRole).value<quintptr>() : 0;
}

BOOL CTreeCtrl::DeleteAllItems()
{
    // Emptying the tree is no selection by the user.
    const QSignalBlocker block(this);
    clear();
    return TRUE;
}

HTREEITEM CTreeCtrl::GetSelectedItem() const
{
    const QList<QTreeWidgetItem *> items = selectedItems();
    return items.isEmpty() ? nullptr : items.front();
}

BOOL CTreeCtrl::SelectItem(HTREEITEM item)
{
    if (!item) {
        clearSelection();
        return TRUE;
    }
    setCurrentItem(item);
    item->setSelected(true);
    return TRUE;
}

BOOL CTreeCtrl::Expand(HTREEITEM item, bool expand)
{
    if (!item)
        return FALSE;
    item->setExpanded(expand);
    return TRUE;
}

int CTreeCtrl::GetCount() const
{
    int count = 0;
    forEachItem(*this, [&count](QTreeWidgetItem *) { ++count; });
    return count;
}

} // namespace platform
