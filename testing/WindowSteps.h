// A user's steps in a document window with a tree on the left: finding and clicking the tree's
// items, and the view the right pane then shows (a table, a panel, plots).
#pragma once

#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

namespace platform {
class CDocument;
class CView;
} // namespace platform

namespace testing_support {

// A click on the tree's item, as the user selects it: its folder opened and the item scrolled
// into view first. Fails the test for a null item.
void clickTreeItem(QTreeWidget &tree, QTreeWidgetItem *item);

// The item of the text at the top of the tree (parent empty) or under the top-level item of the
// text parent; null when there is none.
QTreeWidgetItem *treeItem(QTreeWidget &tree, const QString &text, const QString &parent = {});
// Child number child of top-level item top (child -1: the top-level item itself); null when
// there is none.
QTreeWidgetItem *treeItem(QTreeWidget &tree, int top, int child = -1);

// The view beside the tree in the document's window: its first view that is no tree view (null
// when it has none).
platform::CView *paneView(platform::CDocument &doc);

// Clicks the item and gives the view the right pane then shows, when it is a View (null when the
// pane shows another kind, or the item is not there).
template <typename View>
View *showInPane(platform::CDocument &doc, QTreeWidget &tree, QTreeWidgetItem *item)
{
    clickTreeItem(tree, item);
    return item ? dynamic_cast<View *>(paneView(doc)) : nullptr;
}

} // namespace testing_support
