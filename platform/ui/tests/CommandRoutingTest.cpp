// The commands of a window split into a tree and the pane it shows: with the focus in the tree,
// the tree keeps what it can carry out now and every other command goes to the shown pane,
// whether that pane was switched or kept; with the focus in the pane, the pane has them all;
// Print Preview is offered exactly where Print is.
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CSplitChildFrame.h"
#include "platform/ui/tests/FrameworkTestDocs.h"

#include "testing/TestSupport.h"
#include "testing/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace testdocs;

namespace {

constexpr UINT ID_TREE_COMMAND = 40010; // the tree's own
constexpr UINT ID_PANE_COMMAND = 40011; // the panes'

QStringList g_routeLog;

// The tree: its own command, and printing while it has pages.
class CRouteTree : public CView
{
public:
    CRouteTree()
    {
        OnCommand(ID_TREE_COMMAND, &CRouteTree::OnTreeCommand);
        EnableStandardPrinting();
    }
    bool HasPagesToPrint() const override { return s_bPages; }
    void OnTreeCommand() { g_routeLog << "tree"; }
    static inline bool s_bPages = false;
};

// The shown panes: the pane's command and printing while it has pages.
class CRoutePane : public CView
{
public:
    CRoutePane()
    {
        OnCommand(ID_PANE_COMMAND, &CRoutePane::OnPaneCommand);
        EnableStandardPrinting();
    }
    bool HasPagesToPrint() const override { return s_bPages; }
    void OnPaneCommand() { g_routeLog << "pane"; }
    static inline bool s_bPages = true;
};
class COtherPane : public CRoutePane
{
};

class CRouteFrame : public CSplitChildFrame
{
public:
    CRouteFrame() : CSplitChildFrame(RUNTIME_CLASS(CRouteTree), RUNTIME_CLASS(CRoutePane), false) {}
};

class CommandRoutingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testing_support::uiApp();
        g_routeLog.clear();
        CRouteTree::s_bPages = false;
        CRoutePane::s_bPages = true;
        ASSERT_TRUE(m_app.InitInstance());
        m_app.m_pMainWnd->show();
        auto *split = new CMultiDocTemplate(IDR_TDOC, RUNTIME_CLASS(CTestDoc),
                                            RUNTIME_CLASS(CRouteFrame), RUNTIME_CLASS(CRouteTree));
        m_app.AddDocTemplate(split);
        m_doc = split->OpenDocumentFile(QString::fromStdString(m_dir.write("a.tdoc", "ok")));
        testing_support::processEvents();
        ASSERT_NE(m_doc, nullptr);
        for (CView *view : m_doc->GetViews())
            if (auto *frame = dynamic_cast<CRouteFrame *>(view->GetParentFrame()))
                m_frame = frame;
        ASSERT_NE(m_frame, nullptr);
    }
    CView *Tree() { return static_cast<CView *>(m_frame->m_wndSplitter.GetPane(0, 0)); }
    CView *Pane() { return static_cast<CView *>(m_frame->m_wndSplitter.GetPane(0, 1)); }
    bool Enabled(UINT id)
    {
        CFrameWnd *main = m_app.m_pMainWnd;
        main->UpdateCmdUI();
        return main->GetCommandAction(id)->isEnabled();
    }

    testing_support::ScopedConfigHome m_config;
    testing_support::TempDir m_dir;
    CTestApp m_app;
    CDocument *m_doc = nullptr;
    CRouteFrame *m_frame = nullptr;
};

TEST_F(CommandRoutingTest, TheTreeKeepsWhatItCanDo_TheShownPaneGetsTheRest)
{
    enum Active { TreeActive, PaneActive, NoneActive };
    const struct
    {
        const char *what;
        Active active;
        bool treePages, panePages;
        // The view each command goes to ("tree", "pane" or "" for a disabled command).
        const char *paneCommand, *treeCommand, *print;
    } cases[] = {
        {"tree focus, the pane prints", TreeActive, false, true, "pane", "tree", "pane"},
        {"tree focus, the tree prints", TreeActive, true, true, "pane", "tree", "tree"},
        {"tree focus, nothing prints", TreeActive, false, false, "pane", "tree", ""},
        {"pane focus", PaneActive, true, true, "pane", "", "pane"},
        {"pane focus, the pane cannot print", PaneActive, true, false, "pane", "", ""},
        {"no active view", NoneActive, true, true, "pane", "", "pane"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        CRouteTree::s_bPages = c.treePages;
        CRoutePane::s_bPages = c.panePages;
        m_frame->SetActiveView(c.active == TreeActive   ? Tree()
                               : c.active == PaneActive ? Pane()
                                                        : nullptr,
                               FALSE);
        const auto target = [&](UINT id) -> std::string {
            if (!Enabled(id))
                return "";
            CView *view = m_frame->GetCommandView(id);
            return view == Tree() ? "tree" : view == Pane() ? "pane" : "other";
        };
        EXPECT_EQ(target(ID_PANE_COMMAND), c.paneCommand);
        EXPECT_EQ(target(ID_TREE_COMMAND), c.treeCommand);
        for (const UINT id : {ID_FILE_PRINT, ID_FILE_PRINT_DIRECT, ID_FILE_PRINT_PREVIEW})
            EXPECT_EQ(target(id), c.print) << id;
        // The frame's and the document's commands stay where they were.
        EXPECT_TRUE(Enabled(ID_DOC_COMMAND));
        EXPECT_FALSE(Enabled(ID_NOBODY_COMMAND));
    }
}

TEST_F(CommandRoutingTest, ASwitchedOrAKeptPane_GetsThePanesCommandsFromTheTree)
{
    CFrameWnd *main = m_app.m_pMainWnd;
    m_frame->SetActiveView(Tree(), FALSE);
    ASSERT_TRUE(main->ExecuteCommand(ID_PANE_COMMAND));
    // The pane replaced: the new one is the active view, and after the focus went back to the
    // tree, still the one that gets the pane's commands.
    CView *other = m_frame->m_wndSplitter.SwitchView(0, 1, RUNTIME_CLASS(COtherPane), m_doc);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(m_frame->GetActiveView(), other);
    EXPECT_EQ(m_frame->GetCommandView(ID_PANE_COMMAND), other);
    m_frame->SetActiveView(Tree(), FALSE);
    EXPECT_EQ(m_frame->GetCommandView(ID_PANE_COMMAND), other);
    // Kept: the same class again leaves the pane, and the tree the active view.
    EXPECT_EQ(m_frame->m_wndSplitter.SwitchView(0, 1, RUNTIME_CLASS(COtherPane), m_doc), other);
    EXPECT_EQ(m_frame->GetActiveView(), Tree());
    EXPECT_EQ(m_frame->GetCommandView(ID_PANE_COMMAND), other);
    ASSERT_TRUE(main->ExecuteCommand(ID_PANE_COMMAND));
    ASSERT_TRUE(main->ExecuteCommand(ID_TREE_COMMAND));
    EXPECT_EQ(g_routeLog, (QStringList{"pane", "pane", "tree"}));
}

} // namespace
