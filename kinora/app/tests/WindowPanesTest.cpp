// Kinora's document windows as the user arranges them: the right pane switched between its kinds
// in the width it had, the tree keeping its width while the window is resized, the size a C3D
// window opens at, the main window's title, and the wait cursor while a file opens.
#include "kinora/app/CC3dChildFrame.h"
#include "kinora/app/CC3dDataView.h"
#include "kinora/app/CC3dDoc.h"
#include "kinora/app/CC3dLeftView.h"
#include "kinora/app/CC3dListView.h"
#include "kinora/app/CC3dPanels.h"
#include "kinora/app/CDstChildFrame.h"
#include "kinora/app/CDstDataView.h"
#include "kinora/app/CDstDoc.h"
#include "kinora/app/CDstLeftView.h"
#include "kinora/app/CDstListView.h"
#include "kinora/app/COptions.h"
#include "kinora/app/Resource.h"
#include "kinora/app/tests/KinoraTestSupport.h"

#include "platform/ui/CMDIChildWnd.h"
#include "platform/ui/CSplitterWnd.h"
#include "platform/ui/CTreeCtrl.h"
#include "testing/WindowShots.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSplitterHandle>
#include <QTest>
#include <QTreeWidget>

#include <functional>

using namespace kinora;
using namespace platform;
using kinora_test::Is;

namespace {

TEST(C3dWindowOpening, FitsTheContentIntoTheMainWindow)
{
    const QSize content(830, 420);
    const QSize decoration(10, 30);
    const struct
    {
        QPoint placed;
        QSize area;
        QRect rect;
    } cases[] = {
        // Room enough: the content's size where the area placed the window.
        {{0, 0}, {1280, 700}, {0, 0, 840, 450}},
        {{60, 40}, {1280, 700}, {60, 40, 840, 450}},
        // Placed too far right or down: moved back so that the whole window shows.
        {{600, 400}, {1280, 700}, {440, 250, 840, 450}},
        // A smaller main window: as large as its client area.
        {{30, 30}, {700, 400}, {0, 0, 700, 400}},
        {{0, 0}, {0, 0}, {0, 0, 0, 0}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(C3dWindowOpeningRect(content, decoration, c.placed, c.area), c.rect)
            << c.placed.x() << "," << c.placed.y() << " in " << c.area.width();
}

// A message sink that also notes the cursor each message is shown with.
class CursorNotingSink : public testing_support::RecordingMessageSink
{
public:
    platform::MessageAnswer show(std::string_view text, platform::MessageIcon icon,
                                 platform::MessageButtons buttons) override
    {
        const QCursor *cursor = QGuiApplication::overrideCursor();
        shapes.push_back(cursor ? int(cursor->shape()) : -1);
        return RecordingMessageSink::show(text, icon, buttons);
    }
    std::vector<int> shapes;
};

// Notes whether the wait cursor was on while any event was handled (the new window's widgets
// are made, shown and filled inside the open).
class WaitCursorWatch : public QObject
{
public:
    WaitCursorWatch() { qApp->installEventFilter(this); }
    ~WaitCursorWatch() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *, QEvent *) override
    {
        const QCursor *cursor = QGuiApplication::overrideCursor();
        if (cursor && cursor->shape() == Qt::WaitCursor)
            sawWait = true;
        return false;
    }
    bool sawWait = false;
};

class WindowPanesTest : public kinora_test::KinoraTest
{
protected:
    void SetUp() override { ASSERT_TRUE(StartShown(QSize(1280, 800))); }
    CDocument *OpenPath(const QString &path)
    {
        CDocument *doc = m_app->OpenDocumentFile(path);
        testing_support::processEvents();
        return doc;
    }
    static QWidget *TreePane(CDocument *doc) { return Splitter(doc)->GetPane(0, 0); }
    static QWidget *RightPane(CDocument *doc) { return Splitter(doc)->GetPane(0, 1); }
    // After a switch: the right pane is of the kind, on screen, as wide as before, the handle
    // between the panes is there and the tree kept its width.
    static void ExpectPane(CDocument *doc, const std::function<bool(QWidget *)> &isKind, int width)
    {
        CSplitterWnd *splitter = Splitter(doc);
        QWidget *pane = RightPane(doc);
        ASSERT_NE(pane, nullptr);
        EXPECT_TRUE(isKind(pane));
        EXPECT_TRUE(pane->isVisible());
        EXPECT_EQ(pane->width(), width);
        EXPECT_EQ(TreePane(doc)->width(), CC3dChildFrame::kTreeWidth);
        EXPECT_TRUE(splitter->handle(1)->isVisible());
    }
    // The same after a click that switched the pane; the new pane is the active view.
    static void ClickAndExpectPane(CDocument *doc, QTreeWidget &tree, QTreeWidgetItem *item,
                                   const std::function<bool(QWidget *)> &isKind, int width)
    {
        QWidget *before = RightPane(doc);
        ClickItem(tree, item);
        ExpectPane(doc, isKind, width);
        if (RightPane(doc) != before) {
            EXPECT_EQ(Frame(doc)->GetActiveView(), RightPane(doc));
        }
    }
    // Runs the Options sheet; the action works on it while it is shown.
    void RunOptions(const std::function<void(COptions &)> &action)
    {
        OnNextOptionsSheet(action);
        Main()->ExecuteCommand(ID_VIEW_OPTIONS);
        testing_support::processEvents();
    }
};

// Every switch between the four kinds of right pane, each way: the table, the group panel, the
// parameter panel and the plots, on the corpus file.
TEST_F(WindowPanesTest, C3dPanes_EverySwitchKeepsTheRightPaneWidth)
{
    std::string source;
    ASSERT_NO_FATAL_FAILURE(testing_support::corpusFile("c3d/Vicon.c3d", source));
    if (source.empty())
        return;
    auto *doc = dynamic_cast<CC3dDoc *>(OpenPath(QString::fromStdString(source)));
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->GetPlots());
    QTreeWidget &tree = static_cast<CC3dLeftView *>(TreePane(doc))->GetTreeCtrl();
    const int width = RightPane(doc)->width();
    ASSERT_GT(width, 300);

    QTreeWidgetItem *header = tree.topLevelItem(0);
    QTreeWidgetItem *channel = tree.topLevelItem(2)->child(0);
    QTreeWidgetItem *group = tree.topLevelItem(4);
    QTreeWidgetItem *parameter = group->child(0);
    const auto table = Is<CC3dListView>();
    const auto groupPanel = Is<CC3dGroupView>();
    const auto paramPanel = Is<CC3dPrmView>();
    const auto plots = Is<CC3dDataView>();
    const struct
    {
        QTreeWidgetItem *item;
        std::function<bool(QWidget *)> kind;
        const char *shot;
    } steps[] = {
        // table > group > table > parameter > table > plots > group > parameter > group >
        // plots > parameter > plots > table: each of the twelve switches once.
        {header, table, nullptr},
        {group, groupPanel, nullptr},
        {header, table, nullptr},
        {parameter, paramPanel, nullptr},
        {header, table, nullptr},
        {channel, plots, "kinora-c3d-panes-1-plot"},
        {group, groupPanel, nullptr},
        {parameter, paramPanel, nullptr},
        {group, groupPanel, nullptr},
        {channel, plots, nullptr},
        {parameter, paramPanel, nullptr},
        {channel, plots, nullptr},
        {header, table, "kinora-c3d-panes-2-table"},
        {channel, plots, "kinora-c3d-panes-3-plot-again"},
        {group, groupPanel, "kinora-c3d-panes-4-group-panel"},
    };
    int step = 0;
    for (const auto &s : steps) {
        SCOPED_TRACE(step++);
        ClickAndExpectPane(doc, tree, s.item, s.kind, width);
        if (s.shot)
            testing_support::SaveScreenshot(Frame(doc)->GetSubWindow(), s.shot);
    }
    // The Plots command switches between the plots and the table of the shown channel.
    ClickItem(tree, channel);
    ASSERT_TRUE(Main()->ExecuteCommand(ID_VIEW_PLOTS));
    testing_support::processEvents();
    ExpectPane(doc, table, width);
    ASSERT_TRUE(Main()->ExecuteCommand(ID_VIEW_PLOTS));
    testing_support::processEvents();
    ExpectPane(doc, plots, width);
}

// A DST window: the section list, plots and tables through the tree, the Plots command and the
// Options sheet.
TEST_F(WindowPanesTest, DstPanes_EverySwitchKeepsTheRightPaneWidth)
{
    const std::string gcd = testing_support::GcdBuilder()
                                .ramp("!KneeAngles-3", 40, 3)
                                .text("NOTES", {"a", "b"})
                                .ramp("!HipAngles-2", 30, 2)
                                .str();
    auto *doc =
        dynamic_cast<CDstDoc *>(OpenPath(QString::fromStdString(m_dir.write("walk.gcd", gcd))));
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->GetPlots());
    ASSERT_TRUE(Frame(doc)->GetSubWindow()->isMaximized());
    QTreeWidget &tree = static_cast<CDstLeftView *>(TreePane(doc))->GetTreeCtrl();
    const int width = RightPane(doc)->width();
    ASSERT_GT(width, 600);
    QTreeWidgetItem *root = tree.topLevelItem(0);
    const auto table = Is<CDstListView>();
    const auto plots = Is<CDstDataView>();
    const struct
    {
        QTreeWidgetItem *item;
        std::function<bool(QWidget *)> kind;
    } steps[] = {
        {root, table},           {root->child(0), plots}, {root->child(1), table},
        {root->child(2), plots}, {root, table},           {root->child(0), plots},
    };
    int step = 0;
    for (const auto &s : steps) {
        SCOPED_TRACE(step++);
        ClickAndExpectPane(doc, tree, s.item, s.kind, width);
    }
    // Plots off and on from the View menu.
    ASSERT_TRUE(Main()->ExecuteCommand(ID_VIEW_PLOTS));
    testing_support::processEvents();
    ExpectPane(doc, table, width);
    ASSERT_TRUE(Main()->ExecuteCommand(ID_VIEW_PLOTS));
    testing_support::processEvents();
    ExpectPane(doc, plots, width);
    // Plots off and on from the Options sheet's DST page.
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        RunOptions([&](COptions &sheet) {
            sheet.SetActivePage(1);
            testing_support::processEvents();
            auto *check = static_cast<QCheckBox *>(sheet.m_pageDst.GetDlgItem(IDC_DST_PLOTS));
            ASSERT_NE(check, nullptr);
            ASSERT_NE(check->isChecked(), on);
            QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(5, check->height() / 2));
            QTest::mouseClick(sheet.GetApplyButton(), Qt::LeftButton);
            testing_support::processEvents();
            QTest::mouseClick(sheet.GetCancelButton(), Qt::LeftButton);
        });
        ExpectPane(doc, on ? plots : table, width);
    }
}

// The tree keeps its 250 pixels whatever the window's width; the right pane takes the rest.
TEST_F(WindowPanesTest, TreeWidth_StaysAsTheWindowIsResized)
{
    auto *c3d = OpenPath(File("small.c3d"));
    auto *dst = OpenPath(File("walk.gcd"));
    ASSERT_NE(c3d, nullptr);
    ASSERT_NE(dst, nullptr);
    for (int width : {960, 1600, 700, 1280}) {
        SCOPED_TRACE(width);
        // The C3D window is resized inside the main window, the maximised DST window with it.
        Main()->resize(width + 40, 800);
        Frame(c3d)->GetSubWindow()->showNormal();
        Frame(c3d)->GetSubWindow()->resize(width, 500);
        Frame(dst)->GetSubWindow()->showMaximized();
        testing_support::processEvents();
        for (CDocument *doc : {c3d, dst}) {
            CSplitterWnd *splitter = Splitter(doc);
            EXPECT_EQ(TreePane(doc)->width(), CC3dChildFrame::kTreeWidth);
            EXPECT_EQ(RightPane(doc)->width(),
                      splitter->width() - CC3dChildFrame::kTreeWidth - splitter->handleWidth());
        }
    }
}

// A C3D window opens large enough for its plot form, inside a 1280 x 800 main window.
TEST_F(WindowPanesTest, C3dWindow_OpensAtTheSizeItsPlotsAreLaidOutFor)
{
    auto *doc = dynamic_cast<CC3dDoc *>(OpenPath(File("small.c3d")));
    ASSERT_NE(doc, nullptr);
    QMdiSubWindow *sub = Frame(doc)->GetSubWindow();
    EXPECT_FALSE(sub->isMaximized());
    const QRect area = Main()->GetMDIClient()->viewport()->rect();
    EXPECT_TRUE(area.contains(sub->geometry()))
        << sub->geometry().x() << "," << sub->geometry().y() << " " << sub->width() << "x"
        << sub->height() << " in " << area.width() << "x" << area.height();
    QTreeWidget &tree = static_cast<CC3dLeftView *>(TreePane(doc))->GetTreeCtrl();
    ClickItem(tree, tree.topLevelItem(2)->child(0));
    auto *plots = dynamic_cast<CC3dDataView *>(RightPane(doc));
    ASSERT_NE(plots, nullptr);
    const QSize form = plots->GetDesignedSize();
    EXPECT_EQ(form, CC3dDataView::FormSize(plots->font()));
    EXPECT_GE(plots->width(), form.width());
    EXPECT_GE(plots->height(), form.height());
    // The plots and the frame axis end inside the pane.
    EXPECT_LE(plots->m_wndXAxis.geometry().right(), plots->width() - 1);
    EXPECT_LE(plots->m_wndPlot.geometry().right(), plots->width() - 1);
    EXPECT_LE(plots->m_wndPlot.geometry().bottom(), plots->height() - 1);
    testing_support::SaveScreenshot(Main(), "kinora-c3d-opening-size");
}

// "Kinora", "Kinora - name" with a normal window, "Kinora - [name]" with a maximised one.
TEST_F(WindowPanesTest, Title_NamesTheActiveDocumentOnce)
{
    auto title = [this] { return Main()->windowTitle().toStdString(); };
    EXPECT_EQ(title(), "Kinora");
    CDocument *c3d = OpenPath(File("small.c3d"));
    ASSERT_NE(c3d, nullptr);
    EXPECT_EQ(title(), "Kinora - small.c3d");
    CDocument *dst = OpenPath(File("walk.gcd"));
    ASSERT_NE(dst, nullptr);
    ASSERT_TRUE(Frame(dst)->GetSubWindow()->isMaximized());
    EXPECT_EQ(title(), "Kinora - [walk.gcd]");
    Frame(dst)->GetSubWindow()->showNormal();
    testing_support::processEvents();
    EXPECT_EQ(title(), "Kinora - walk.gcd");
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(Main()->ExecuteCommand(ID_FILE_CLOSE));
        testing_support::processEvents();
    }
    EXPECT_EQ(title(), "Kinora");
}

// The wait cursor is on while each kind of file opens and off once the window is there, also
// when the open fails; a message of the reader comes while it is on.
TEST_F(WindowPanesTest, WaitCursor_WhileAFileOpens)
{
    for (const char *name : {"trial.c3d", "walk.gcd", "trial.prm"}) {
        SCOPED_TRACE(name);
        const QString path = File(name);
        WaitCursorWatch watch;
        CDocument *doc = m_app->OpenDocumentFile(path);
        EXPECT_NE(doc, nullptr);
        EXPECT_TRUE(watch.sawWait);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    CursorNotingSink sink;
    m_app->SetMessageSink(&sink);
    for (const char *name : {"broken.c3d", "broken.gcd"}) {
        SCOPED_TRACE(name);
        const QString path = File(name, "this is no file of the kind");
        EXPECT_EQ(m_app->OpenDocumentFile(path), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    ASSERT_FALSE(sink.shapes.empty());
    for (int shape : sink.shapes)
        EXPECT_EQ(shape, int(Qt::WaitCursor));
    m_app->SetMessageSink(&m_messages);
}

} // namespace
