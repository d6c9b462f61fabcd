// Stavlo's document window as the user arranges it: the right pane switched between the table
// and the plots in the width it had, the tree keeping its width while the window is resized, and
// the main window's title.
#include "stavlo/app/tests/StavloTestSupport.h"

#include "stavlo/app/CDstDataView.h"
#include "stavlo/app/Resource.h"

#include <QMdiSubWindow>
#include <QSplitterHandle>

using namespace stavlo;
using namespace stavlo_test;

namespace {

class StavloPanesTest : public StavloTest
{
protected:
    void SetUp() override { ASSERT_TRUE(StartShown(QSize(1280, 800))); }
    // The right pane is the table or the plots, on screen, as wide as before, with the handle
    // still there and the tree as wide as it was.
    static void ExpectPane(CDstDoc *doc, bool plots, int width)
    {
        QWidget *pane = RightPane(doc);
        ASSERT_NE(pane, nullptr);
        if (plots)
            EXPECT_NE(dynamic_cast<CDstDataView *>(pane), nullptr);
        else
            EXPECT_NE(Table(doc), nullptr);
        EXPECT_TRUE(pane->isVisible());
        EXPECT_EQ(pane->width(), width);
        EXPECT_EQ(TreeOf(doc)->width(), kTreeWidth);
        EXPECT_TRUE(FrameOf(doc)->m_wndSplitter.handle(1)->isVisible());
    }
};

TEST_F(StavloPanesTest, Panes_EverySwitchKeepsTheRightPaneWidth)
{
    CDstDoc *doc = Open(WalkFile());
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->GetPlots());
    ASSERT_TRUE(FrameOf(doc)->GetSubWindow()->isMaximized());
    const int width = RightPane(doc)->width();
    ASSERT_GT(width, 600);
    // 0 the file, 1 the text section, 2 and 3 the curves.
    const struct
    {
        int item;
        bool plots;
    } steps[] = {{0, false}, {2, true}, {1, false}, {3, true}, {0, false}, {3, true}};
    int step = 0;
    for (const auto &s : steps) {
        SCOPED_TRACE(step++);
        SelectItem(doc, s.item);
        ExpectPane(doc, s.plots, width);
    }
    // Plots off and on again from the View menu.
    ASSERT_TRUE(Command(ID_VIEW_PLOTS));
    ExpectPane(doc, false, width);
    ASSERT_TRUE(Command(ID_VIEW_PLOTS));
    ExpectPane(doc, true, width);
    Screenshot(Main(), "stavlo-panes-plot-after-table");
}

TEST_F(StavloPanesTest, TreeWidth_StaysAsTheWindowIsResized)
{
    CDstDoc *doc = Open(WalkFile());
    ASSERT_NE(doc, nullptr);
    platform::CSplitterWnd &splitter = FrameOf(doc)->m_wndSplitter;
    for (int width : {960, 1600, 700, 1280}) {
        SCOPED_TRACE(width);
        Main()->resize(width, 800);
        testing_support::processEvents();
        EXPECT_EQ(TreeOf(doc)->width(), kTreeWidth);
        EXPECT_EQ(RightPane(doc)->width(), splitter.width() - kTreeWidth - splitter.handleWidth());
    }
}

TEST_F(StavloPanesTest, Title_NamesTheActiveDocumentOnce)
{
    const std::string app = Main()->GetTitle().toStdString();
    ASSERT_FALSE(app.empty());
    auto title = [this] { return Main()->windowTitle().toStdString(); };
    EXPECT_EQ(title(), app);
    CDstDoc *doc = Open(WalkFile());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(title(), app + " - [walk.gcd]");
    FrameOf(doc)->GetSubWindow()->showNormal();
    testing_support::processEvents();
    EXPECT_EQ(title(), app + " - walk.gcd");
    ASSERT_TRUE(Command(platform::ID_FILE_CLOSE));
    EXPECT_EQ(title(), app);
}

} // namespace
