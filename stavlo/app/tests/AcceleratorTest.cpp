// Stavlo's accelerators are its commands whichever control has the focus: Ctrl+C and
// Ctrl+Insert pressed in the section tree do what Edit > Copy does there, never the tree's own
// copy of the item's label; in the plot and in the table beside it both copy what the view
// copies (the plots' picture, the selected rows).
#include "stavlo/app/tests/StavloTestSupport.h"

#include <QTest>

using namespace stavlo;
using namespace platform;

namespace {

using testing_support::ClipboardState;

class StavloAcceleratorTest : public stavlo_test::StavloTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start());
        Main()->show();
        m_pDoc = Open(WalkFile());
        ASSERT_NE(m_pDoc, nullptr);
        // Reading showed the progress dialog, which had the activation.
        Main()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Main()));
    }
    // Clicks tree item index (0 the file, k section k - 1), as the user does.
    void Click(int index)
    {
        CTreeCtrl &tree = TreeOf(m_pDoc)->GetTreeCtrl();
        testing_support::clickTreeItem(tree, testing_support::treeItem(tree, 0, index - 1));
    }
    // The key pressed in the focused control, then Edit > Copy chosen from the menu: the same
    // on the clipboard.
    ClipboardState ExpectKeyCopiesAsTheMenu(QWidget &control, QKeySequence key)
    {
        return testing_support::expectKeyCopiesAsTheMenu(*Main(), control, key, ID_EDIT_COPY);
    }
    CDstDoc *m_pDoc = nullptr;
};

TEST_F(StavloAcceleratorTest, CopyKeysInTheTreePlotAndTable_DoWhatEditCopyDoes)
{
    CTreeCtrl &tree = TreeOf(m_pDoc)->GetTreeCtrl();
    for (QKeySequence key : {QKeySequence("Ctrl+C"), QKeySequence("Ctrl+Ins")}) {
        SCOPED_TRACE(key.toString().toStdString());
        Click(2); // the two-column curve, shown as plots
        ASSERT_NE(dynamic_cast<CView *>(RightPane(m_pDoc)), nullptr);
        EXPECT_FALSE(ExpectKeyCopiesAsTheMenu(*RightPane(m_pDoc), key).image.isNull());
        const QString label = tree.currentItem()->text(0);
        EXPECT_NE(ExpectKeyCopiesAsTheMenu(tree, key).text.toStdString(), label.toStdString());

        Click(0); // the file: the table of its sections
        CRListView *table = Table(m_pDoc);
        ASSERT_NE(table, nullptr);
        table->GetListCtrl().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        EXPECT_FALSE(ExpectKeyCopiesAsTheMenu(table->GetListCtrl(), key).text.isEmpty());
        EXPECT_NE(ExpectKeyCopiesAsTheMenu(tree, key).text.toStdString(),
                  tree.currentItem()->text(0).toStdString());
    }
}

} // namespace
