// Kinora's accelerators are its commands whichever control has the focus: Ctrl+C pressed in the
// tree of a C3D or DST window does what Edit > Copy does there, never the tree's own copy of the
// item's label; in the plot beside it both copy the plots' picture.
#include "kinora/app/CC3dDoc.h"
#include "kinora/app/CC3dLeftView.h"
#include "kinora/app/CDstDoc.h"
#include "kinora/app/CDstLeftView.h"
#include "kinora/app/tests/KinoraTestSupport.h"

#include <QClipboard>
#include <QTest>

using namespace kinora;
using namespace platform;

namespace {

using testing_support::ClipboardState;

class KinoraAcceleratorTest : public kinora_test::KinoraTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start());
        Main()->resize(1000, 640);
        Main()->show();
        Main()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Main()));
    }
    void TearDown() override { m_app->CloseAllDocuments(); }
    template <typename Tree> static CTreeCtrl *TreeOf(CDocument *doc)
    {
        for (CView *view : doc->GetViews())
            if (auto *tree = dynamic_cast<Tree *>(view))
                return &tree->GetTreeCtrl();
        return nullptr;
    }
    // Clicks the item of the first child of top-level item n, as the user does.
    static void ClickFirstChild(CTreeCtrl &tree, int n)
    {
        testing_support::clickTreeItem(tree, testing_support::treeItem(tree, n, 0));
    }
    // Ctrl+C pressed in the focused control, then Edit > Copy chosen from the menu: the same
    // on the clipboard.
    ClipboardState ExpectKeyCopiesAsTheMenu(QWidget &control)
    {
        const ClipboardState byKey = testing_support::expectKeyCopiesAsTheMenu(
            *Main(), control, QKeySequence(Qt::CTRL | Qt::Key_C), ID_EDIT_COPY);
        EXPECT_TRUE(control.hasFocus());
        return byKey;
    }
    void ExpectTreeAndPlotCopyAsTheMenu(CTreeCtrl &tree, CView *plots)
    {
        ASSERT_NE(plots, nullptr);
        {
            SCOPED_TRACE("tree");
            const QString label = tree.currentItem()->text(0);
            const ClipboardState copied = ExpectKeyCopiesAsTheMenu(tree);
            EXPECT_NE(copied.text.toStdString(), label.toStdString());
        }
        {
            SCOPED_TRACE("plots");
            EXPECT_FALSE(ExpectKeyCopiesAsTheMenu(*plots).image.isNull());
        }
    }
};

TEST_F(KinoraAcceleratorTest, CtrlCInTheC3dTreeAndPlot_DoesWhatEditCopyDoes)
{
    auto *doc = dynamic_cast<CC3dDoc *>(m_app->OpenDocumentFile(File("walk.c3d")));
    ASSERT_NE(doc, nullptr);
    testing_support::processEvents();
    CTreeCtrl *tree = TreeOf<CC3dLeftView>(doc);
    ASSERT_NE(tree, nullptr);
    ClickFirstChild(*tree, 2); // the first analog channel
    ExpectTreeAndPlotCopyAsTheMenu(*tree, Main()->GetActiveFrame()->GetActiveView());
}

TEST_F(KinoraAcceleratorTest, CtrlCInTheDstTreeAndPlot_DoesWhatEditCopyDoes)
{
    auto *doc = dynamic_cast<CDstDoc *>(m_app->OpenDocumentFile(File("walk.gcd")));
    ASSERT_NE(doc, nullptr);
    testing_support::processEvents();
    CTreeCtrl *tree = TreeOf<CDstLeftView>(doc);
    ASSERT_NE(tree, nullptr);
    // Reading showed the progress dialog, which had the activation.
    Main()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Main()));
    ClickFirstChild(*tree, 0); // the first section
    ExpectTreeAndPlotCopyAsTheMenu(*tree, doc->GetRightView());
}

} // namespace
