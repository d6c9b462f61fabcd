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
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

using namespace platform;
using namespace testdocs;

namespace {

class CFrameWndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testing_support::uiApp();
        CTestDoc::s_log.clear();
        ASSERT_TRUE(m_app.InitInstance());
    }
    CTestMainFrame *Main() { return static_cast<CTestMainFrame *>(m_app.m_pMainWnd); }
    CDocument *Open(const char *name)
    {
        CDocument *doc = m_app.OpenDocumentFile(QString::fromStdString(m_dir.write(name, "ok")));
        testing_support::processEvents();
        Main()->UpdateCmdUI();
        return doc;
    }
    QStringList MenuTitles()
    {
        QStringList titles;
        for (QAction *action : Main()->menuBar()->actions())
            titles << action->text();
        return titles;
    }
    QMenu *Popup(const QString &title)
    {
        for (QAction *action : Main()->menuBar()->actions())
            if (action->text() == title)
                return action->menu();
        return nullptr;
    }
    QStringList Texts(QMenu *menu)
    {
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
    EXPECT_TRUE(Main()->ExecuteCommand(ID_VIEW_COMMAND));
    EXPECT_TRUE(Main()->ExecuteCommand(ID_DOC_COMMAND));
    EXPECT_TRUE(Main()->ExecuteCommand(ID_BOTH_COMMAND));
    EXPECT_FALSE(Main()->ExecuteCommand(ID_NOBODY_COMMAND));
    EXPECT_EQ(CTestDoc::s_log, (QStringList{"view", "doc", "view-both"}));
}

TEST_F(CFrameWndTest, UnhandledCommand_DisabledInMenuToolbarAndAccelerator)
{
    Open("states.tdoc");
    QAction *nobody = Main()->GetCommandAction(ID_NOBODY_COMMAND);
    QAction *doc = Main()->GetCommandAction(ID_DOC_COMMAND);
    EXPECT_FALSE(nobody->isEnabled());
    EXPECT_TRUE(doc->isEnabled());
    // The one action stands in the menu, on the toolbar and behind the accelerator.
    EXPECT_TRUE(Popup("&Edit")->actions().contains(nobody));
    auto *button =
        Main()->m_wndToolBar.findChild<QToolButton *>(QString::number(ID_NOBODY_COMMAND));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(nobody->shortcuts().contains(QKeySequence("Ctrl+D")));
    nobody->trigger();
    EXPECT_TRUE(CTestDoc::s_log.isEmpty());
}

TEST_F(CFrameWndTest, DocumentCommands_DisabledWithoutADocument_AndChecksFollowTheUpdateHandler)
{
    Main()->UpdateCmdUI();
    EXPECT_FALSE(Main()->GetCommandAction(ID_FILE_CLOSE)->isEnabled());
    Open("check.tdoc");
    EXPECT_TRUE(Main()->GetCommandAction(ID_FILE_CLOSE)->isEnabled());
    QAction *check = Main()->GetCommandAction(ID_CHECK_COMMAND);
    EXPECT_FALSE(check->isChecked());
    check->trigger();
    Main()->UpdateCmdUI();
    EXPECT_TRUE(check->isCheckable());
    EXPECT_TRUE(check->isChecked());
}

TEST_F(CFrameWndTest, MenuBar_FollowsTheActiveWindowsDocumentType)
{
    EXPECT_EQ(MenuTitles(), (QStringList{"&File", "&View"}));
    Open("menu.tdoc");
    EXPECT_EQ(MenuTitles(), (QStringList{"&File", "&Edit", "&Window"}));
    Main()->ExecuteCommand(ID_FILE_CLOSE);
    testing_support::processEvents();
    EXPECT_EQ(MenuTitles(), (QStringList{"&File", "&View"}));
}

TEST_F(CFrameWndTest, FileMenu_ListsRecentFilesAndWindowMenuTheWindows)
{
    EXPECT_EQ(Texts(Popup("&File")), (QStringList{"&Open...", "Recent File", "E&xit"}));
    Open("first.tdoc");
    Open("second.tdoc");
    const QStringList file = Texts(Popup("&File"));
    ASSERT_GE(file.size(), 4);
    EXPECT_TRUE(file[3].startsWith("&1 ") && file[3].endsWith("second.tdoc"))
        << file[3].toStdString();
    EXPECT_TRUE(file[4].startsWith("&2 ") && file[4].endsWith("first.tdoc"));
    const QStringList windows = Texts(Popup("&Window"));
    EXPECT_EQ(windows, (QStringList{"&Cascade", "&1 first.tdoc", "&2 second.tdoc"}));
}

TEST_F(CFrameWndTest, StatusBar_ShowsReadyAndTheCommandsHaveTheirPrompts)
{
    auto *message = Main()->m_wndStatusBar.findChild<QLabel *>(QString::number(ID_SEPARATOR));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), "Ready");
    EXPECT_EQ(Main()->m_wndStatusBar.GetPaneText(2), "NUM");
    QAction *open = Main()->GetCommandAction(ID_FILE_OPEN);
    EXPECT_EQ(open->statusTip(), "Open an existing document");
    EXPECT_EQ(open->toolTip(), "Open");
    EXPECT_EQ(Main()->GetCommandAction(ID_DOC_COMMAND)->statusTip(), "Runs the document's command");
    EXPECT_EQ(AfxExtractSubString(m_app.LoadString(ID_FILE_CLOSE), 0), "Close the active document");
}

TEST_F(CFrameWndTest, ToolbarAndStatusBarCommands_HideAndShowTheBars)
{
    Main()->UpdateCmdUI();
    QAction *toolbar = Main()->GetCommandAction(ID_VIEW_TOOLBAR);
    EXPECT_TRUE(toolbar->isChecked());
    toolbar->trigger();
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
    splitter.setSizes({250, 344});
    const int rightWidth = splitter.sizes().value(1);
    doc->m_bAutoDelete = FALSE; // the document outlives the moment without a right pane
    CCreateContext context;
    context.m_pCurrentDoc = doc;
    CView *replaced = splitter.ReplaceView(0, 1, RUNTIME_CLASS(CTestView), &context);
    doc->m_bAutoDelete = TRUE;
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(splitter.GetPane(0, 1), replaced);
    EXPECT_EQ(splitter.sizes().value(1), rightWidth);
    ASSERT_EQ(doc->GetViews().size(), 2u);
    EXPECT_EQ(doc->GetViews()[1], replaced);
    EXPECT_EQ(replaced->objectName(), QString::number(AFX_IDW_PANE_FIRST + 1));
}

TEST_F(CFrameWndTest, NextPane_MovesTheActiveViewAcrossTheSplitter)
{
    CDocument *doc = Open("panes.tdoc");
    ASSERT_NE(doc, nullptr);
    CFrameWnd *child = Main()->GetChildFrames().front();
    ASSERT_EQ(child->GetActiveView(), doc->GetViews()[0]);
    Main()->UpdateCmdUI();
    EXPECT_TRUE(Main()->ExecuteCommand(ID_NEXT_PANE));
    EXPECT_EQ(child->GetActiveView(), doc->GetViews()[1]);
    EXPECT_TRUE(Main()->ExecuteCommand(ID_NEXT_PANE));
    EXPECT_EQ(child->GetActiveView(), doc->GetViews()[0]);
}

} // namespace
