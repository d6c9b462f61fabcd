// Frames: command routing and states in menus, toolbar and accelerators, menus switched with the
// active window, the framework's lists in menus, the status bar, and splitter panes.
#include "platform/ui/AfxStrings.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CRecentFileList.h"
#include "platform/ui/tests/FrameworkTestDocs.h"
#include "testing/UiTestSupport.h"

#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QSplitterHandle>
#include <QTest>
#include <QToolButton>

using namespace platform;
using namespace testdocs;

namespace {

// Fixture that gives each test a freshly initialised test application, a scoped configuration home
// and a temporary directory for the documents it opens. Members are built in declaration order, so
// the configuration home and the directory exist before the application, and the application is
// destroyed before either of them goes.
class CFrameWndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The UI application object is made before InitInstance, so the widgets the main frame
        // creates have an application to belong to.
        testing_support::uiApp();
        // s_log is static and outlives each test, so it is cleared here; each test can then
        // compare the whole log with what it expects.
        CTestDoc::s_log.clear();
        // An assertion in SetUp stops the test body from running on a frame that failed to
        // initialise.
        ASSERT_TRUE(m_app.InitInstance());
    }
    // The cast is unchecked, so the tests hold only while InitInstance makes a CTestMainFrame the
    // main window.
    CTestMainFrame *Main() { return static_cast<CTestMainFrame *>(m_app.m_pMainWnd); }
    CDocument *Open(const char *name)
    {
        // The file is written with the content "ok" into the temporary directory before it is
        // opened. A failed open returns the null document unchanged to the caller, which is why
        // most tests assert on it.
        CDocument *doc = m_app.OpenDocumentFile(QString::fromStdString(m_dir.write(name, "ok")));
        // Queued events are processed and the command states refreshed, so menus, title and action
        // states already reflect the new document when the test reads them.
        testing_support::processEvents();
        Main()->UpdateCmdUI();
        return doc;
    }
    QStringList MenuTitles() { return testing_support::menuTitles(*Main()); }
    QMenu *Popup(const QString &title)
    {
        // Menus are matched on their exact text, ampersand included. Null comes back when no title
        // matches, and callers that dereference the result rely on the menu being there.
        for (QAction *action : Main()->menuBar()->actions())
            if (action->text() == title)
                return action->menu();
        return nullptr;
    }
    QStringList Texts(QMenu *menu)
    {
        // aboutToShow is emitted first, so any handler that fills the menu as it opens runs before
        // the actions are read. Hidden actions and separators are then skipped, leaving what a
        // user would see.
        emit menu->aboutToShow();
        QStringList texts;
        for (QAction *action : menu->actions())
            if (action->isVisible() && !action->isSeparator())
                texts << action->text();
        return texts;
    }

    testing_support::ScopedConfigHome m_config;
    testing_support::TempDir m_dir;
    CTestApp m_app;
};

TEST_F(CFrameWndTest, Routing_ViewBeforeDocumentBeforeFrameAndApp)
{
    Open("route.tdoc");
    // ExecuteCommand returns whether some handler took the command; an ID that no target handles
    // returns false.
    EXPECT_TRUE(Main()->ExecuteCommand(ID_VIEW_COMMAND));
    EXPECT_TRUE(Main()->ExecuteCommand(ID_DOC_COMMAND));
    EXPECT_TRUE(Main()->ExecuteCommand(ID_BOTH_COMMAND));
    EXPECT_FALSE(Main()->ExecuteCommand(ID_NOBODY_COMMAND));
    // The command that both the view and the document handle logs only "view-both". The view is
    // asked first, and routing stops at the first handler, so the document never sees it.
    EXPECT_EQ(CTestDoc::s_log, (QStringList{"view", "doc", "view-both"}));
}

TEST_F(CFrameWndTest, UnhandledCommand_DisabledInMenuToolbarAndAccelerator)
{
    Open("states.tdoc");
    // There is one QAction per command ID, shared by the menu, the toolbar and the accelerator, so
    // one enabled state serves all three.
    QAction *nobody = Main()->GetCommandAction(ID_NOBODY_COMMAND);
    QAction *doc = Main()->GetCommandAction(ID_DOC_COMMAND);
    EXPECT_FALSE(nobody->isEnabled());
    EXPECT_TRUE(doc->isEnabled());
    // The one action stands in the menu, on the toolbar and behind the accelerator.
    EXPECT_TRUE(Popup("&Edit")->actions().contains(nobody));
    // Toolbar buttons are found by an object name equal to the command ID written in decimal.
    auto *button =
        Main()->m_wndToolBar.findChild<QToolButton *>(QString::number(ID_NOBODY_COMMAND));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(nobody->shortcuts().contains(QKeySequence("Ctrl+D")));
    // Even a direct trigger of the disabled action must reach no handler, so the log stays empty.
    nobody->trigger();
    EXPECT_TRUE(CTestDoc::s_log.isEmpty());
}

TEST_F(CFrameWndTest, DocumentCommands_DisabledWithoutADocument_AndChecksFollowTheUpdateHandler)
{
    // No document is open yet, so the refresh that Open does has not run; the states are updated
    // explicitly before they are read.
    Main()->UpdateCmdUI();
    EXPECT_FALSE(Main()->GetCommandAction(ID_FILE_CLOSE)->isEnabled());
    Open("check.tdoc");
    EXPECT_TRUE(Main()->GetCommandAction(ID_FILE_CLOSE)->isEnabled());
    QAction *check = Main()->GetCommandAction(ID_CHECK_COMMAND);
    EXPECT_FALSE(check->isChecked());
    // The trigger runs the handler. The check mark appears only after the next UpdateCmdUI asks
    // the update handler, which is also what makes the action checkable.
    check->trigger();
    Main()->UpdateCmdUI();
    EXPECT_TRUE(check->isCheckable());
    EXPECT_TRUE(check->isChecked());
}

TEST_F(CFrameWndTest, MenuBar_FollowsTheActiveWindowsDocumentType)
{
    EXPECT_EQ(MenuTitles(), (QStringList{"&File", "&View"}));
    Open("menu.tdoc");
    // With a document window active, the menu bar is the document type's menu. Closing the last
    // window restores the frame's own menu of File and View.
    EXPECT_EQ(MenuTitles(), (QStringList{"&File", "&Edit", "&Window"}));
    Main()->ExecuteCommand(ID_FILE_CLOSE);
    // Queued work from the close is run before the titles are read.
    testing_support::processEvents();
    EXPECT_EQ(MenuTitles(), (QStringList{"&File", "&View"}));
}

TEST_F(CFrameWndTest, FileMenu_ListsRecentFilesAndWindowMenuTheWindows)
{
    // With no file opened yet, the recent-file list shows only its placeholder text.
    EXPECT_EQ(Texts(Popup("&File")), (QStringList{"&Open...", "Recent File", "E&xit"}));
    Open("first.tdoc");
    Open("second.tdoc");
    const QStringList file = Texts(Popup("&File"));
    ASSERT_GE(file.size(), 4);
    // Recent files are numbered from 1 with the newest first. Only the number prefix and the
    // file-name ending are compared, since the part between depends on the temporary directory.
    EXPECT_TRUE(file[3].startsWith("&1 ") && file[3].endsWith("second.tdoc"))
        << file[3].toStdString();
    EXPECT_TRUE(file[4].startsWith("&2 ") && file[4].endsWith("first.tdoc"));
    const QStringList windows = Texts(Popup("&Window"));
    // The open windows follow the fixed Window commands, numbered from 1 in the order they were
    // opened.
    EXPECT_EQ(windows, (QStringList{"&New Window", "&Cascade", "&1 first.tdoc", "&2 second.tdoc"}));
}

TEST_F(CFrameWndTest, StatusBar_ShowsReadyAndTheCommandsHaveTheirPrompts)
{
    // The message pane is the label named after ID_SEPARATOR. It shows "Ready" while no prompt is
    // displayed.
    auto *message = Main()->m_wndStatusBar.findChild<QLabel *>(QString::number(ID_SEPARATOR));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), "Ready");
    EXPECT_EQ(Main()->m_wndStatusBar.GetPaneText(2), "NUM");
    QAction *open = Main()->GetCommandAction(ID_FILE_OPEN);
    EXPECT_EQ(open->statusTip(), "Open an existing document");
    EXPECT_EQ(open->toolTip(), "Open");
    EXPECT_EQ(Main()->GetCommandAction(ID_DOC_COMMAND)->statusTip(), "Runs the document's command");
    // A command's string holds several substrings; substring 0 is the status-bar prompt. The
    // tooltip is a separate, shorter text, as the Open action shows.
    EXPECT_EQ(AfxExtractSubString(m_app.LoadString(ID_FILE_CLOSE), 0), "Close the active document");
}

TEST_F(CFrameWndTest, ToolbarAndStatusBarCommands_HideAndShowTheBars)
{
    Main()->UpdateCmdUI();
    QAction *toolbar = Main()->GetCommandAction(ID_VIEW_TOOLBAR);
    // The bar commands are checked while their bar is visible.
    EXPECT_TRUE(toolbar->isChecked());
    toolbar->trigger();
    // Triggering hides the bar at once. The check mark follows only after the next UpdateCmdUI.
    EXPECT_FALSE(Main()->m_wndToolBar.isVisible());
    Main()->UpdateCmdUI();
    EXPECT_FALSE(toolbar->isChecked());
    Main()->GetCommandAction(ID_VIEW_STATUS_BAR)->trigger();
    EXPECT_FALSE(Main()->m_wndStatusBar.isVisible());
}

TEST_F(CFrameWndTest, Splitter_ReplacedPaneKeepsItsCellSizeAndTheDocument)
{
    CDocument *doc = Open("split.tdoc");
    ASSERT_NE(doc, nullptr);
    auto *child = dynamic_cast<CTestChildFrame *>(Main()->GetChildFrames().front());
    ASSERT_NE(child, nullptr);
    CSplitterWnd &splitter = child->m_wndSplitter;
    splitter.resize(600, 300);
    // 250 plus 344 is 594 on a 600-wide splitter. The splitter may adjust the sizes it is asked
    // for, so the right width is read back rather than assumed to be 344.
    splitter.setSizes({250, 344});
    const int rightWidth = splitter.sizes().value(1);
    doc->m_bAutoDelete = FALSE; // the document outlives the moment without a right pane
    CCreateContext context;
    context.m_pCurrentDoc = doc;
    // ReplaceView creates a view of the given class for the context's document in row 0, column 1,
    // and returns it.
    CView *replaced = splitter.ReplaceView(0, 1, RUNTIME_CLASS(CTestView), &context);
    doc->m_bAutoDelete = TRUE;
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(splitter.GetPane(0, 1), replaced);
    // The new pane keeps the width of the pane it replaced.
    EXPECT_EQ(splitter.sizes().value(1), rightWidth);
    // The document still has two views: the replaced one was removed, and the new one takes index
    // 1.
    ASSERT_EQ(doc->GetViews().size(), 2u);
    EXPECT_EQ(doc->GetViews()[1], replaced);
    // Panes are named by AFX_IDW_PANE_FIRST plus their column in row 0, so column 1 gets
    // AFX_IDW_PANE_FIRST + 1.
    EXPECT_EQ(replaced->objectName(), QString::number(AFX_IDW_PANE_FIRST + 1));

    // A class that makes no view leaves the pane as it was.
    EXPECT_EQ(splitter.ReplaceView(0, 1, RUNTIME_CLASS(CTestDoc), &context), nullptr);
    EXPECT_EQ(splitter.GetPane(0, 1), replaced);
    EXPECT_EQ(doc->GetViews().size(), 2u);
}

// A pane replaced in a shown window is shown at once, in the width of the one it replaces,
// with the splitter's handle still between the two, whichever way the classes go.
TEST_F(CFrameWndTest, Splitter_ReplacedPaneInAShownWindowKeepsBothColumnWidths)
{
    // The main window is shown so the splitter lays out with real geometry. The child is then
    // resized and events processed before any size is read.
    Main()->resize(1000, 700);
    Main()->show();
    CDocument *doc = Open("shown.tdoc");
    ASSERT_NE(doc, nullptr);
    auto *child = dynamic_cast<CTestChildFrame *>(Main()->GetChildFrames().front());
    ASSERT_NE(child, nullptr);
    child->GetSubWindow()->resize(900, 500);
    testing_support::processEvents();
    CSplitterWnd &splitter = child->m_wndSplitter;
    ASSERT_TRUE(splitter.isVisible());
    const QList<int> before = splitter.sizes();
    ASSERT_EQ(before.size(), 2);
    // The first column starts at 250 pixels, and the second takes the rest of the 900-pixel child.
    EXPECT_EQ(before[0], 250);
    EXPECT_GT(before[1], 500);

    // The classes alternate, so the replacement is tried both from a view of the same class and
    // from a view of the other class.
    const CRuntimeClass *classes[] = {RUNTIME_CLASS(CTestView), RUNTIME_CLASS(CTestListView),
                                      RUNTIME_CLASS(CTestView), RUNTIME_CLASS(CTestListView)};
    for (const CRuntimeClass *viewClass : classes) {
        SCOPED_TRACE(viewClass->m_lpszClassName);
        // As in the previous test, auto-delete is off only for the moment the pane is replaced.
        doc->m_bAutoDelete = FALSE;
        CCreateContext context;
        context.m_pCurrentDoc = doc;
        CView *replaced = splitter.ReplaceView(0, 1, viewClass, &context);
        doc->m_bAutoDelete = TRUE;
        ASSERT_NE(replaced, nullptr);
        testing_support::processEvents();
        EXPECT_TRUE(replaced->isVisible());
        EXPECT_EQ(splitter.count(), 2);
        // Every round is compared with the sizes taken before the first replacement, so any drift
        // across rounds also fails.
        EXPECT_EQ(splitter.sizes(), before);
        EXPECT_EQ(replaced->width(), before[1]);
        // handle(1) lies between the two widgets; without it the columns would join.
        EXPECT_TRUE(splitter.handle(1)->isVisible());
    }
}

// The first column keeps its width while the window is resized; the last takes the rest.
TEST_F(CFrameWndTest, Splitter_FirstColumnKeepsItsWidthAsTheWindowIsResized)
{
    // The main window is made wider than the largest sub-window width tried, 1600.
    Main()->resize(1700, 900);
    Main()->show();
    CDocument *doc = Open("resized.tdoc");
    ASSERT_NE(doc, nullptr);
    auto *child = dynamic_cast<CTestChildFrame *>(Main()->GetChildFrames().front());
    ASSERT_NE(child, nullptr);
    CSplitterWnd &splitter = child->m_wndSplitter;
    // The widths grow and shrink in turn, so the first column is checked in both directions.
    for (int width : {960, 1600, 700, 1280}) {
        SCOPED_TRACE(width);
        child->GetSubWindow()->resize(width, 500);
        testing_support::processEvents();
        const QList<int> sizes = splitter.sizes();
        ASSERT_EQ(sizes.size(), 2);
        EXPECT_EQ(sizes[0], 250);
        // The first column stays 250 and the second absorbs every change. For example, at a
        // splitter width W the second column is W minus 250 minus the handle width.
        EXPECT_EQ(sizes[0] + splitter.handleWidth() + sizes[1], splitter.width());
    }
}

// An empty document name gives the application name alone, maximised or not. A name is added after
// " - ", and put in brackets while its window is maximised.
TEST(MDIFrameTitle, NameOnceAndInBracketsWhileMaximised)
{
    const struct
    {
        const char *doc;
        bool maximized;
        const char *title;
    } cases[] = {
        {"", false, "Viewer"},
        {"", true, "Viewer"},
        {"Vicon.c3d", false, "Viewer - Vicon.c3d"},
        {"Vicon.c3d", true, "Viewer - [Vicon.c3d]"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MDIFrameTitle("Viewer", c.doc, c.maximized), c.title) << c.doc << c.maximized;
}

// The main window's title as the user sees it: with no window, a normal one, a maximised one,
// and after it is restored and closed.
TEST_F(CFrameWndTest, Title_ShowsTheDocumentOnce)
{
    Main()->resize(900, 600);
    Main()->show();
    const QString app = Main()->GetTitle();
    ASSERT_FALSE(app.isEmpty());
    // With no document window, the title is the frame's own title alone.
    EXPECT_EQ(Main()->windowTitle().toStdString(), app.toStdString());
    ASSERT_NE(Open("walk.tdoc"), nullptr);
    CMDIChildWnd *child = Main()->GetChildFrames().front();
    // The window is switched between normal and maximised twice, so both directions of the change
    // update the title.
    child->GetSubWindow()->showNormal();
    testing_support::processEvents();
    EXPECT_EQ(Main()->windowTitle().toStdString(), (app + " - walk.tdoc").toStdString());
    child->GetSubWindow()->showMaximized();
    testing_support::processEvents();
    EXPECT_EQ(Main()->windowTitle().toStdString(), (app + " - [walk.tdoc]").toStdString());
    child->GetSubWindow()->showNormal();
    testing_support::processEvents();
    EXPECT_EQ(Main()->windowTitle().toStdString(), (app + " - walk.tdoc").toStdString());
    // The window is closed while maximised, so the bracketed name must disappear along with it.
    child->GetSubWindow()->showMaximized();
    testing_support::processEvents();
    ASSERT_TRUE(Main()->ExecuteCommand(ID_FILE_CLOSE));
    testing_support::processEvents();
    EXPECT_TRUE(Main()->GetChildFrames().empty());
    EXPECT_EQ(Main()->windowTitle().toStdString(), app.toStdString());
}

// Count 0 and an empty area both give no rectangles, and one window fills the area. Three windows
// at a step of 25 are each 900 - 2 × 25 = 850 by 600 - 2 × 25 = 550, so the last one ends at the
// area's corner. With six windows at a step of 40 in 300 × 300, each is 200, two thirds of 300.
// The fourth offset, 120, would end at 320, past 300, so that window starts again at 0.
TEST(CascadeRects, StepDownAndRightInOneSizeThatShowsMostOfTheArea)
{
    const struct
    {
        QSize area;
        int count;
        int step;
        std::vector<QRect> rects;
    } cases[] = {
        {{900, 600}, 0, 25, {}},
        {{900, 600}, 1, 25, {{0, 0, 900, 600}}},
        {{900, 600}, 3, 25, {{0, 0, 850, 550}, {25, 25, 850, 550}, {50, 50, 850, 550}}},
        // Many windows: two thirds of the area each, starting again at the top left once the
        // next step would leave the area.
        {{300, 300},
         6,
         40,
         {{0, 0, 200, 200},
          {40, 40, 200, 200},
          {80, 80, 200, 200},
          {0, 0, 200, 200},
          {40, 40, 200, 200},
          {80, 80, 200, 200}}},
        {{0, 0}, 2, 25, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CascadeRects(c.area, c.count, c.step), c.rects) << c.count;
}

// Window > Cascade as the user sees it: every window large, one step apart, the active one on
// top and still active.
TEST_F(CFrameWndTest, Cascade_KeepsTheWindowsLargeAndTheActiveOneOnTop)
{
    Main()->resize(900, 600);
    Main()->show();
    for (const char *name : {"one.tdoc", "two.tdoc", "three.tdoc"})
        ASSERT_NE(Open(name), nullptr);
    CMDIChildWnd *active = Main()->MDIGetActive();
    ASSERT_NE(active, nullptr);
    ASSERT_TRUE(Main()->ExecuteCommand(ID_WINDOW_CASCADE));
    testing_support::processEvents();
    // The area is the size of the MDI client's viewport, the space the windows are laid out in.
    const QSize area = Main()->GetMDIClient()->viewport()->size();
    std::vector<QRect> places;
    for (CMDIChildWnd *child : Main()->GetChildFrames()) {
        places.push_back(child->GetSubWindow()->geometry());
        // Each window keeps at least two thirds of the area in both directions, the floor the
        // cascade cases show.
        EXPECT_GE(child->GetSubWindow()->width(), area.width() * 2 / 3);
        EXPECT_GE(child->GetSubWindow()->height(), area.height() * 2 / 3);
    }
    EXPECT_EQ(Main()->MDIGetActive(), active);
    // The window with the largest top is the one stepped furthest down. The one that was active
    // must be that window and still be active.
    EXPECT_EQ(active->GetSubWindow()->geometry().topLeft(),
              std::max_element(places.begin(), places.end(), [](const QRect &a, const QRect &b) {
                  return a.top() < b.top();
              })->topLeft());
}

// Closing the maximised one of two document windows leaves the other maximised, not restored
// to a small window behind the main window's menu.
TEST_F(CFrameWndTest, ClosingAMaximisedWindow_LeavesTheNextOneMaximised)
{
    Main()->resize(900, 600);
    Main()->show();
    ASSERT_NE(Open("first.tdoc"), nullptr);
    ASSERT_NE(Open("second.tdoc"), nullptr);
    ASSERT_EQ(Main()->GetChildFrames().size(), 2u);
    // The window opened last is the active one, and it is the one maximised and then closed.
    CMDIChildWnd *active = Main()->MDIGetActive();
    ASSERT_NE(active, nullptr);
    active->GetSubWindow()->showMaximized();
    testing_support::processEvents();
    ASSERT_TRUE(Main()->ExecuteCommand(ID_FILE_CLOSE));
    testing_support::processEvents();
    ASSERT_EQ(Main()->GetChildFrames().size(), 1u);
    CMDIChildWnd *left = Main()->GetChildFrames().front();
    EXPECT_TRUE(left->GetSubWindow()->isMaximized());
    // A bracket in the main title shows that the remaining window is treated as maximised.
    EXPECT_NE(Main()->windowTitle().indexOf("["), -1);
}

TEST_F(CFrameWndTest, NextPane_MovesTheActiveViewAcrossTheSplitter)
{
    CDocument *doc = Open("panes.tdoc");
    ASSERT_NE(doc, nullptr);
    CFrameWnd *child = Main()->GetChildFrames().front();
    // After opening, the first view of the split window is active.
    ASSERT_EQ(child->GetActiveView(), doc->GetViews()[0]);
    Main()->UpdateCmdUI();
    EXPECT_TRUE(Main()->ExecuteCommand(ID_NEXT_PANE));
    EXPECT_EQ(child->GetActiveView(), doc->GetViews()[1]);
    // With two panes, a second ID_NEXT_PANE wraps back to the first view.
    EXPECT_TRUE(Main()->ExecuteCommand(ID_NEXT_PANE));
    EXPECT_EQ(child->GetActiveView(), doc->GetViews()[0]);
}

TEST_F(CFrameWndTest, WindowNew_StaysDisabledWithADocumentOpen)
{
    Open("one.tdoc");
    QAction *newWindow = Main()->GetCommandAction(ID_WINDOW_NEW);
    EXPECT_TRUE(Popup("&Window")->actions().contains(newWindow));
    // The command is in the Window menu but disabled with a document open.
    EXPECT_FALSE(newWindow->isEnabled());
    // ExecuteCommand returns false for it, and a direct trigger opens no second child frame.
    EXPECT_FALSE(Main()->ExecuteCommand(ID_WINDOW_NEW));
    newWindow->trigger();
    testing_support::processEvents();
    EXPECT_EQ(Main()->GetChildFrames().size(), 1u);
}

TEST_F(CFrameWndTest, CommandStates_RefreshWhenTheyCanChange_AndNeverWhileIdle)
{
    CDocument *doc = Open("refresh.tdoc");
    ASSERT_NE(doc, nullptr);
    CView *view = doc->GetViews().front();
    struct Case
    {
        const char *name;
        std::function<void()> trigger;
        int minimum;
        int maximum;
    };
    const Case cases[] = {
        {"idle for 600 ms", [] { QTest::qWait(600); }, 0, 0},
        {"a menu opens", [&] { emit Popup("&Edit")->aboutToShow(); }, 1, 1},
        {"a command ran", [&] { Main()->ExecuteCommand(ID_DOC_COMMAND); }, 1, 1},
        {"the modified flag changed", [&] { doc->SetModifiedFlag(TRUE); }, 1, 1},
        {"the flag was set again", [&] { doc->SetModifiedFlag(TRUE); }, 0, 0},
        {"three requests",
         [&] {
             for (int i = 0; i < 3; ++i)
                 Main()->RequestUpdateCmdUI();
         },
         1, 1},
        {"an update on request", [&] { Main()->UpdateCmdUI(); }, 1, 1},
        {"a key press in a view", [&] { QTest::keyClick(view, Qt::Key_Down); }, 1, 2},
        {"a click in a view", [&] { QTest::mouseClick(view, Qt::LeftButton); }, 1, 3},
        {"another window activated",
         [&] {
             Open("other.tdoc");
             // Open refreshes the command states itself, so the counter is zeroed again; only the
             // activation is then counted.
             CTestDoc::s_nCheckUpdates = 0;
             Main()->MDIActivate(Main()->GetChildFrames().front());
         },
         1, 3},
    };
    for (const Case &c : cases) {
        // Events left from the previous case are processed before the counter is zeroed, so its
        // refreshes are not counted against this case.
        testing_support::processEvents();
        CTestDoc::s_nCheckUpdates = 0;
        c.trigger();
        testing_support::processEvents();
        EXPECT_GE(CTestDoc::s_nCheckUpdates, c.minimum) << c.name;
        EXPECT_LE(CTestDoc::s_nCheckUpdates, c.maximum) << c.name;
    }
}

TEST_F(CFrameWndTest, Notices_AreSignalsEveryListenerHears)
{
    CDocument *doc = Open("first.tdoc");
    ASSERT_NE(doc, nullptr);
    QSignalSpy modified(doc, &CDocument::modifiedChanged);
    QSignalSpy title(doc, &CDocument::titleChanged);
    QSignalSpy children(Main(), &CMDIFrameWnd::childActivated);
    auto *child = dynamic_cast<CTestChildFrame *>(Main()->GetChildFrames().front());
    ASSERT_NE(child, nullptr);
    QSignalSpy views(child, &CFrameWnd::activeViewChanged);
    QSignalSpy panes(&child->m_wndSplitter, &CSplitterWnd::viewCreated);

    doc->SetModifiedFlag(TRUE);
    doc->SetModifiedFlag(TRUE);
    doc->SetModifiedFlag(FALSE);
    // Notices fire only on a change. TRUE, TRUE, FALSE gives two modifiedChanged signals, and the
    // same title set twice gives one titleChanged.
    ASSERT_EQ(modified.count(), 2);
    EXPECT_TRUE(modified.at(0).at(0).toBool());
    EXPECT_FALSE(modified.at(1).at(0).toBool());

    doc->SetTitle("renamed.tdoc");
    doc->SetTitle("renamed.tdoc");
    ASSERT_EQ(title.count(), 1);
    EXPECT_EQ(title.at(0).at(0).toString(), "renamed.tdoc");

    EXPECT_TRUE(Main()->ExecuteCommand(ID_NEXT_PANE));
    ASSERT_EQ(views.count(), 1);
    // activeViewChanged carries the view that became active, here the second one.
    EXPECT_EQ(views.at(0).at(0).value<CView *>(), doc->GetViews()[1]);

    doc->m_bAutoDelete = FALSE;
    CCreateContext context;
    context.m_pCurrentDoc = doc;
    CView *replaced = child->m_wndSplitter.ReplaceView(0, 1, RUNTIME_CLASS(CTestView), &context);
    doc->m_bAutoDelete = TRUE;
    ASSERT_EQ(panes.count(), 1);
    // viewCreated fires once for the replacement, with 1 as its second argument and the new view
    // as its third.
    EXPECT_EQ(panes.at(0).at(1).toInt(), 1);
    EXPECT_EQ(panes.at(0).at(2).value<CView *>(), replaced);

    Open("second.tdoc");
    ASSERT_GE(children.count(), 1);
    // childActivated carries the child that became active, which after the second open is no
    // longer the first document's frame.
    EXPECT_EQ(children.last().at(0).value<CMDIChildWnd *>(), Main()->MDIGetActive());
    EXPECT_NE(Main()->MDIGetActive(), child);
}

} // namespace
