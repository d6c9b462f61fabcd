// A user's steps in a document window with a tree.
#include "testing/WindowSteps.h"

#include "testing/UiTestSupport.h"

#include "platform/ui/CDocument.h"
#include "platform/ui/CTreeView.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTreeWidget>

namespace testing_support {

// Events are processed after each step, so layout and scrolling are done before the click point is
// computed.
void clickTreeItem(QTreeWidget &tree, QTreeWidgetItem *item)
{
    ASSERT_NE(item, nullptr);
    if (item->parent())
        item->parent()->setExpanded(true);
    processEvents();
    // Once more after the folder's rows are laid out, so that the item is where it is drawn.
    tree.scrollToItem(item);
    processEvents();
    tree.scrollToItem(item);
    processEvents();
    // The click lands at the centre of the item's rectangle in viewport coordinates, so it hits
    // the item only if that rectangle is current.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(item).center());
    processEvents();
}

// The first match in top-level order wins. With a parent given, every top-level item of that text
// is searched, one level down only.
QTreeWidgetItem *treeItem(QTreeWidget &tree, const QString &text, const QString &parent)
{
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        QTreeWidgetItem *top = tree.topLevelItem(i);
        if (parent.isEmpty() && top->text(0) == text)
            return top;
        if (!parent.isEmpty() && top->text(0) == parent) {
            for (int j = 0; j < top->childCount(); ++j) {
                if (top->child(j)->text(0) == text)
                    return top->child(j);
            }
        }
    }
    return nullptr;
}

QTreeWidgetItem *treeItem(QTreeWidget &tree, int top, int child)
{
    QTreeWidgetItem *item = tree.topLevelItem(top);
    // A negative child gives the top-level item itself; an index out of range at either level
    // gives null.
    return item && child >= 0 ? item->child(child) : item;
}

platform::CView *paneView(platform::CDocument &doc)
{
    for (platform::CView *view : doc.GetViews()) {
        if (!dynamic_cast<platform::CTreeView *>(view))
            return view;
    }
    return nullptr;
}

} // namespace testing_support
