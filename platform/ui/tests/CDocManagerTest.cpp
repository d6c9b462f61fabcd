// Documents, templates and the document manager: opening by extension, failed opens, File New,
// closing, and Save As that never harms the chosen file.
#include "platform/ui/CDocManager.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CRecentFileList.h"
#include "platform/ui/tests/FrameworkTestDocs.h"
#include "testing/UiTestSupport.h"

#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <string>
#include <vector>

using namespace platform;
using namespace testdocs;

namespace {

class CDocManagerTest : public ::testing::Test
{
protected:
    // CTestDoc's switches and log are static, so each test resets them before it starts.
    void SetUp() override
    {
        testing_support::uiApp();
        CTestDoc::s_log.clear();
        CTestDoc::s_bNewSucceeds = true;
        CTestDoc::s_bSaveOutOfMemory = false;
        ASSERT_TRUE(m_app.InitInstance());
        m_app.SetMessageSink(&m_messages);
    }
    CMDIFrameWnd *Main() { return static_cast<CMDIFrameWnd *>(m_app.m_pMainWnd); }
    // Writes the bytes into a file in the test folder and returns its path. The content "ok"
    // opens, while "bad" and "oom" make the open fail in different ways.
    QString File(const char *name, const char *bytes = "ok")
    {
        return QString::fromStdString(m_dir.write(name, bytes));
    }

    testing_support::ScopedConfigHome m_config;
    testing_support::TempDir m_dir;
    testing_support::RecordingMessageSink m_messages;
    CTestApp m_app;
};

TEST_F(CDocManagerTest, OpenDocumentFile_PicksTemplateByExtensionWithoutRegardToCase)
{
    const struct
    {
        const char *name;
        bool other;
    } cases[] = {
        {"a.tdoc", false}, {"b.TDOC", false}, {"c.Other", true}, {"d.oth", true}, {"e.txt", false}};
    for (const auto &c : cases) {
        CDocument *doc = m_app.OpenDocumentFile(File(c.name));
        ASSERT_NE(doc, nullptr) << c.name;
        // A file no template claims goes to the first template, whose document may refuse it.
        EXPECT_EQ(doc->GetDocTemplate(), c.other ? m_app.m_pOtherTemplate : m_app.m_pTestTemplate)
            << c.name;
    }
    // Each of the five opens made its own document and its own child frame.
    EXPECT_EQ(m_app.GetDocManager()->GetOpenDocumentCount(), 5);
    EXPECT_EQ(Main()->GetChildFrames().size(), 5u);
}

TEST_F(CDocManagerTest, OpenDocumentFile_AlreadyOpenBringsItsWindowForward)
{
    const QString path = File("same.tdoc");
    CDocument *first = m_app.OpenDocumentFile(path);
    // Opening the same path again through the application returns the document that is already
    // open and adds none.
    EXPECT_EQ(m_app.OpenDocumentFile(path), first);
    EXPECT_EQ(m_app.GetDocManager()->GetOpenDocumentCount(), 1);
    // A template asked directly opens a second window.
    EXPECT_NE(m_app.m_pTestTemplate->OpenDocumentFile(path), first);
    EXPECT_EQ(m_app.GetDocManager()->GetOpenDocumentCount(), 2);
}

TEST_F(CDocManagerTest, FailedOpen_LeavesNoDocumentNoWindowAndNoRecentFile)
{
    // The content "bad" is refused, and the second file does not exist; neither open may leave a
    // document, a window or a recent file behind.
    EXPECT_EQ(m_app.OpenDocumentFile(File("refused.tdoc", "bad")), nullptr);
    EXPECT_EQ(m_app.OpenDocumentFile(m_dir.file("missing.tdoc").c_str()), nullptr);
    EXPECT_EQ(m_app.GetDocManager()->GetOpenDocumentCount(), 0);
    EXPECT_TRUE(Main()->GetChildFrames().empty());
    EXPECT_EQ(m_app.GetRecentFileList()->GetCount(), 0);
}

TEST_F(CDocManagerTest, SuccessfulOpen_AddsToRecentFilesAndUpdatesViewsOnce)
{
    const QString path = File("walk.tdoc");
    CDocument *doc = m_app.OpenDocumentFile(path);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetTitle(), "walk.tdoc");
    EXPECT_EQ((*m_app.GetRecentFileList())[0], doc->GetPathName());
    ASSERT_EQ(doc->GetViews().size(), 2u);
    auto *view = dynamic_cast<CTestView *>(doc->GetViews()[0]);
    ASSERT_NE(view, nullptr);
    // The initial update ran once. It also counts as one update, so UpdateAllViews(nullptr) below
    // takes the count to 2, and UpdateAllViews(view) leaves it at 2 because the sender is skipped.
    EXPECT_EQ(view->m_nInitialUpdates, 1);
    doc->UpdateAllViews(nullptr);
    EXPECT_EQ(view->m_nUpdates, 2);
    doc->UpdateAllViews(view); // the sender is not told
    EXPECT_EQ(view->m_nUpdates, 2);
}

TEST_F(CDocManagerTest, FileNew_ChoosesAmongTypesAndARefusedNewLeavesNothing)
{
    std::vector<QString> offered;
    // The chooser records the File New name of each template it is offered and picks the second
    // one, "Other".
    m_app.GetDocManager()->m_pfnChooseTemplate = [&](const std::vector<CDocTemplate *> &choices) {
        for (CDocTemplate *tpl : choices)
            offered.push_back(tpl->GetDocString(CDocTemplate::fileNewName));
        return choices[1];
    };
    CTestDoc::s_bNewSucceeds = false;
    Main()->ExecuteCommand(ID_FILE_NEW);
    EXPECT_EQ(offered, (std::vector<QString>{"Tdoc", "Other"}));
    EXPECT_EQ(m_app.GetDocManager()->GetOpenDocumentCount(), 0);
    EXPECT_TRUE(Main()->GetChildFrames().empty());
    // A refused File New adds no message of its own.
    EXPECT_TRUE(m_messages.entries.empty());
    CTestDoc::s_bNewSucceeds = true;
    Main()->ExecuteCommand(ID_FILE_NEW);
    // With File New allowed, the document is made by the template the chooser picked.
    ASSERT_EQ(m_app.m_pOtherTemplate->GetDocuments().size(), 1u);
}

TEST_F(CDocManagerTest, CloseCommand_ClosesTheDocumentAndItsWindow)
{
    ASSERT_NE(m_app.OpenDocumentFile(File("close.tdoc")), nullptr);
    // Events are processed so that the new child frame is up before the command goes to it.
    testing_support::processEvents();
    EXPECT_TRUE(Main()->ExecuteCommand(ID_FILE_CLOSE));
    EXPECT_EQ(m_app.GetDocManager()->GetOpenDocumentCount(), 0);
    EXPECT_TRUE(Main()->GetChildFrames().empty());
}

TEST_F(CDocManagerTest, ClosingTheWindow_ClosesItsDocument)
{
    ASSERT_NE(m_app.OpenDocumentFile(File("window.tdoc")), nullptr);
    testing_support::processEvents();
    ASSERT_EQ(Main()->GetChildFrames().size(), 1u);
    Main()->GetChildFrames().front()->close();
    testing_support::processEvents();
    EXPECT_EQ(m_app.GetDocManager()->GetOpenDocumentCount(), 0);
    EXPECT_TRUE(Main()->GetChildFrames().empty());
}

TEST_F(CDocManagerTest, SaveAs_RefusedByTheDocumentLeavesTheChosenFileAsItWas)
{
    ASSERT_NE(m_app.OpenDocumentFile(File("doc.tdoc")), nullptr);
    testing_support::processEvents();
    const QString target = File("existing.tdoc", "precious bytes");
    // The test application answers the save prompt with this path, so no file dialog is shown.
    m_app.m_strPromptAnswer = target;
    Main()->ExecuteCommand(ID_FILE_SAVE_AS);
    EXPECT_EQ(CTestDoc::s_log, QStringList{"save-refused"});
    // The document refused the save, and the file the user chose still holds its earlier bytes.
    EXPECT_EQ(testing_support::readFile(target.toStdString()), "precious bytes");
    ASSERT_EQ(m_app.m_prompts.size(), 1);
    // The prompt gets its title and its filter pairs (description and pattern) as one text joined
    // by "|".
    EXPECT_EQ(m_app.m_prompts[0], "Save As|Test Files (*.tdoc)|*.tdoc|All Files (*.*)|*||");
}

// A command, an open and a save that run out of memory end with the message, and the program
// goes on: the open leaves no document, the saved document stays modified.
TEST_F(CDocManagerTest, OutOfMemory_InACommandAnOpenOrASave_SaysSoAndTheProgramGoesOn)
{
    const std::vector<std::string> noMemory{"Not enough memory"};
    // "oom" content makes the open run out of memory.
    EXPECT_EQ(m_app.OpenDocumentFile(File("huge.tdoc", "oom")), nullptr);
    EXPECT_EQ(m_messages.texts(), noMemory);
    EXPECT_EQ(m_app.GetDocManager()->GetOpenDocumentCount(), 0);
    EXPECT_TRUE(Main()->GetChildFrames().empty());
    // The open's wait cursor is removed even though the open failed.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait cursor is gone";

    CDocument *doc = m_app.OpenDocumentFile(File("doc.tdoc"));
    ASSERT_NE(doc, nullptr);
    testing_support::processEvents();
    doc->SetModifiedFlag(TRUE);
    m_messages.entries.clear();
    CTestDoc::s_bSaveOutOfMemory = true;
    EXPECT_TRUE(Main()->ExecuteCommand(ID_FILE_SAVE));
    EXPECT_EQ(m_messages.texts(), noMemory);
    // The save that ran out of memory leaves the document marked as modified.
    EXPECT_TRUE(doc->IsModified());

    m_messages.entries.clear();
    EXPECT_TRUE(Main()->ExecuteCommand(ID_NO_MEMORY_COMMAND));
    EXPECT_EQ(m_messages.texts(), noMemory);
    // The log holds the failed save and then the command, in that order.
    EXPECT_EQ(CTestDoc::s_log, (QStringList{"save-no-memory", "no-memory"}));
    EXPECT_EQ(m_app.GetDocManager()->GetOpenDocumentCount(), 1);
}

TEST(SingleDocTemplate, TheFrameIsTheMainWindowAndFileNewRenewsTheOneDocument)
{
    testing_support::uiApp();
    testing_support::ScopedConfigHome config;
    CTestSdiApp app;
    ASSERT_TRUE(app.InitInstance());
    ASSERT_NE(app.m_pMainWnd, nullptr);
    // The single-document program starts with its one document already created.
    ASSERT_EQ(app.m_pTemplate->GetDocuments().size(), 1u);
    CDocument *doc = app.m_pTemplate->GetDocuments().front();
    ASSERT_EQ(doc->GetViews().size(), 1u);
    EXPECT_EQ(doc->GetViews().front()->GetParentFrame(), app.m_pMainWnd);
    EXPECT_EQ(app.m_pMainWnd->GetActiveView(), doc->GetViews().front());
    // The title joins the untitled document's name with the program's name.
    EXPECT_EQ(app.m_pMainWnd->windowTitle(), "Untitled - Sdi Test");
    auto *view = dynamic_cast<CTestView *>(doc->GetViews().front());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(app.m_pMainWnd->ExecuteCommand(ID_FILE_NEW));
    EXPECT_EQ(app.m_pTemplate->GetDocuments().size(), 1u);
    EXPECT_EQ(app.m_pTemplate->GetDocuments().front(), doc);
    // File New reused the existing document and its view, and that view got a second initial
    // update.
    EXPECT_EQ(view->m_nInitialUpdates, 2);
}

} // namespace
