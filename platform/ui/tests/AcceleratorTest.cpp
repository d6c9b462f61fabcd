// Accelerators: a key of the program's table is the program's command in every control of the
// frame (a tree, a list, an edit box), since the table is asked before the focused control sees
// the key. A key of the table whose command is disabled does nothing; a key that is not in the
// table is the control's, and so are the keys of a modal dialog's controls.
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/CTreeCtrl.h"
#include "platform/ui/CWinApp.h"
#include "testing/TestSupport.h"
#include "testing/UiTestSupport.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace platform;

namespace {

constexpr UINT IDR_ACCEL = 400;
constexpr UINT ID_NEXT_THING = 40100;    // PageDown: enabled
constexpr UINT ID_EDIT_UNDO_CMD = 57643; // Ctrl+Z: handled, disabled until the test enables it

QStringList g_log;
bool g_bUndoEnabled = false;

class CAccelFrame : public CFrameWnd
{
public:
    CAccelFrame()
    {
        OnCommand(ID_EDIT_COPY, &CAccelFrame::OnCopy);
        OnCommand(ID_NEXT_THING, &CAccelFrame::OnNext);
        OnCommand(ID_EDIT_UNDO_CMD, &CAccelFrame::OnUndo);
        OnUpdateCommandUI(ID_EDIT_UNDO_CMD, &CAccelFrame::OnUpdateUndo);
    }
    int OnCreate() override
    {
        auto *client = new QWidget(this);
        auto *layout = new QVBoxLayout(client);
        m_pTree = new CTreeCtrl(client);
        m_pTree->InsertItem("Tree item");
        m_pTree->setCurrentItem(m_pTree->topLevelItem(0));
        m_pList = new CListCtrl(client);
        m_pList->InsertColumn(0, "Name", LVCFMT_LEFT, 100);
        for (int i = 0; i < 30; ++i)
            m_pList->InsertItem(i, QString("Row %1").arg(i));
        m_pEdit = new QLineEdit(client);
        layout->addWidget(m_pTree);
        layout->addWidget(m_pList);
        layout->addWidget(m_pEdit);
        setCentralWidget(client);
        return 0;
    }
    void OnCopy()
    {
        g_log << "copy";
        QGuiApplication::clipboard()->setText("the program's copy");
    }
    void OnNext() { g_log << "next"; }
    void OnUndo() { g_log << "undo"; }
    void OnUpdateUndo(CCmdUI *pUI) { pUI->Enable(g_bUndoEnabled); }

    CTreeCtrl *m_pTree = nullptr;
    CListCtrl *m_pList = nullptr;
    QLineEdit *m_pEdit = nullptr;
};

class CAccelApp : public CWinApp
{
public:
    CAccelApp() : CWinApp("Accelerator Test")
    {
        SetString(IDR_ACCEL, "Accelerator Test");
        SetMenu(IDR_ACCEL, {{"&Edit", 0, {{"&Copy\tCtrl+C", ID_EDIT_COPY}}}});
        SetAccelerators(IDR_ACCEL, {{QKeySequence(Qt::CTRL | Qt::Key_C), ID_EDIT_COPY},
                                    {QKeySequence(Qt::CTRL | Qt::Key_Insert), ID_EDIT_COPY},
                                    {QKeySequence(Qt::CTRL | Qt::Key_V), ID_EDIT_PASTE},
                                    {QKeySequence(Qt::CTRL | Qt::Key_Z), ID_EDIT_UNDO_CMD},
                                    {QKeySequence(Qt::Key_PageDown), ID_NEXT_THING}});
    }
};

class AcceleratorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testing_support::uiApp();
        g_log.clear();
        g_bUndoEnabled = false;
        m_pFrame = new CAccelFrame;
        ASSERT_TRUE(m_pFrame->LoadFrame(IDR_ACCEL));
        m_app.m_pMainWnd = m_pFrame;
        m_pFrame->resize(400, 500);
        m_pFrame->ShowWindow(SW_SHOW);
        m_pFrame->activateWindow();
        testing_support::processEvents();
        m_pFrame->UpdateCmdUI();
        QGuiApplication::clipboard()->setText("before");
    }
    void TearDown() override { delete m_pFrame; }
    static QString Clipboard() { return QGuiApplication::clipboard()->text(); }
    // The key pressed in the control as the user does, once it has the focus.
    void Press(QWidget *control, QKeySequence key)
    {
        control->setFocus();
        testing_support::processEvents();
        QTest::keySequence(control, key);
        testing_support::processEvents();
    }

    testing_support::ScopedConfigHome m_config;
    CAccelApp m_app;
    CAccelFrame *m_pFrame = nullptr;
};

TEST_F(AcceleratorTest, TableKeys_AreTheProgramsCommandInEveryControl)
{
    m_pFrame->m_pEdit->setText("typed text");
    m_pFrame->m_pEdit->selectAll();
    const struct
    {
        const char *name;
        QWidget *control;
        QKeySequence key;
        const char *command;
    } cases[] = {
        {"tree Ctrl+C", m_pFrame->m_pTree, QKeySequence(Qt::CTRL | Qt::Key_C), "copy"},
        {"tree Ctrl+Insert", m_pFrame->m_pTree, QKeySequence(Qt::CTRL | Qt::Key_Insert), "copy"},
        {"list Ctrl+C", m_pFrame->m_pList, QKeySequence(Qt::CTRL | Qt::Key_C), "copy"},
        {"edit box Ctrl+C", m_pFrame->m_pEdit, QKeySequence(Qt::CTRL | Qt::Key_C), "copy"},
        {"tree PageDown", m_pFrame->m_pTree, QKeySequence(Qt::Key_PageDown), "next"},
        {"edit box PageDown", m_pFrame->m_pEdit, QKeySequence(Qt::Key_PageDown), "next"},
    };
    for (const auto &c : cases) {
        g_log.clear();
        QGuiApplication::clipboard()->setText("before");
        Press(c.control, c.key);
        EXPECT_EQ(g_log.join(",").toStdString(), c.command) << c.name;
        // The control's own copy (the item's label, the selected text) did not happen.
        EXPECT_EQ(Clipboard().toStdString(),
                  g_log.contains("copy") ? "the program's copy" : "before")
            << c.name;
    }
    // PageDown was the command's: the list's current row stayed.
    m_pFrame->m_pList->setCurrentIndex(m_pFrame->m_pList->model()->index(0, 0));
    Press(m_pFrame->m_pList, QKeySequence(Qt::Key_PageDown));
    EXPECT_EQ(m_pFrame->m_pList->currentIndex().row(), 0);
}

TEST_F(AcceleratorTest, KeysOutsideTheTable_StayWithTheControl_DisabledOnesDoNothing)
{
    QLineEdit *edit = m_pFrame->m_pEdit;
    edit->clear();
    for (const char *key : {"a", "b", "c", "Backspace", "Left", "Shift+Home"})
        Press(edit, QKeySequence(key));
    EXPECT_EQ(edit->text().toStdString(), "ab");
    EXPECT_EQ(edit->selectedText().toStdString(), "a");
    EXPECT_TRUE(g_log.isEmpty()) << g_log.join(",").toStdString();
    // A key of the table whose command is disabled (nobody handles Paste; Undo is disabled now)
    // is still the table's: nothing happens, as the menu item would do nothing.
    QGuiApplication::clipboard()->setText("pasted");
    Press(edit, QKeySequence(Qt::CTRL | Qt::Key_V));
    Press(edit, QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(edit->text().toStdString(), "ab");
    EXPECT_TRUE(g_log.isEmpty()) << g_log.join(",").toStdString();
    // Once the command is enabled the same key runs it.
    g_bUndoEnabled = true;
    Press(edit, QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(g_log.join(",").toStdString(), "undo");
}

TEST_F(AcceleratorTest, AModalDialogsControlsKeepTheirKeys)
{
    QDialog dialog(m_pFrame);
    auto *edit = new QLineEdit("dialog text", &dialog);
    testing_support::onNextModal([&](QWidget *) {
        edit->selectAll();
        Press(edit, QKeySequence(Qt::CTRL | Qt::Key_C));
        dialog.accept();
    });
    dialog.exec();
    EXPECT_TRUE(g_log.isEmpty());
    EXPECT_EQ(Clipboard().toStdString(), "dialog text");
}

} // namespace
