// Trees on QTreeWidget.
#include "platform/ui/CTreeCtrl.h"

#include <QBitmap>
#include <QHeaderView>
#include <QPixmap>

namespace platform {

namespace {
// Where an item keeps its image's index in the list, for a list set after it was inserted.
constexpr int kImageRole = Qt::UserRole + 1;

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
    auto *item = new QTreeWidgetItem;
    item->setText(0, text);
    item->setData(0, kImageRole, nImage);
    if (m_pImageList && nImage >= 0)
        item->setIcon(0, m_pImageList->GetIcon(nImage));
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

void CTreeCtrl::SetImageList(const CImageList *list)
{
    m_pImageList = list;
    if (!list)
        return;
    forEachItem(*this, [list](QTreeWidgetItem *item) {
        if (const int image = item->data(0, kImageRole).toInt(); image >= 0)
            item->setIcon(0, list->GetIcon(image));
    });
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, quintptr value)
{
    if (!item)
        return FALSE;
    item->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(value));
    return TRUE;
}

quintptr CTreeCtrl::GetItemData(HTREEITEM item) const
{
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
