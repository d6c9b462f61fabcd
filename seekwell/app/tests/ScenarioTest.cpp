// One user's whole session in Seekwell, in one process with one application object, in the
// order a user works: start with a new search, choose a folder holding the corpus's C3D files
// (a subfolder and broken files among them), type a filter line, add one with the wizard, Find,
// narrow the search to the folder itself, sort by a heading, open a result, copy and paste in
// the filter, print, save the filter and open it again, meet a filter file that has gone, follow
// the link of the About box, and leave by File > Exit. After every step the checks are what
// the user sees: the panes keep their place and size, the caption, the counts, the commands'
// states, the clipboard, the pages and the files written.
#include "seekwell/app/tests/SeekwellTestSupport.h"

#include "seekwell/app/CAboutDlg.h"
#include "seekwell/app/Resource.h"
#include "seekwell/app/SearchDialogs.h"

#include "seekwell/CC3d.h"

#include "platform/ui/AfxShell.h"
#include "platform/ui/CDocManager.h"
#include "platform/ui/CMDIChildWnd.h"
#include "platform/ui/CToolBar.h"

#include "platform/base/AppPaths.h"

#include <QAction>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>

using namespace seekwell;
using namespace platform;
namespace fs = std::filesystem;

namespace {

// Where the search window's panes are.
struct Panes
{
    QRect folder, filter, find, results, status;
    QSize view;
    bool operator==(const Panes &) const = default;
};

// MenuItem and Choose: the item of the menu bar at the path of texts, found as the user finds it
// (the menu is opened on the way, which asks every command's state).
class SeekwellScenarioTest : public seekwell_test::SeekwellTest,
                             protected testing_support::OpenedMenus
{
protected:
    SeekwellScenarioTest() : OpenedMenus([this] { return Main(); }) {}
    void SetUp() override
    {
        platform::AfxSetShellOpenHandler([this](const QUrl &url) {
            m_opened.push_back(url);
            return true;
        });
    }
    void TearDown() override { platform::AfxSetShellOpenHandler({}); }

    // A key pressed on the widget that has the focus (the main window made the active one).
    void Press(QWidget *focus, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        Main()->activateWindow();
        QApplication::setActiveWindow(Main());
        focus->setFocus();
        QTest::keyClick(focus, key, modifiers);
        testing_support::processEvents();
    }
    Panes PanesOf(CSeekwellView *view) const
    {
        return {view->m_pFolder->geometry(), view->m_pFilter->geometry(),
                view->m_pFind->geometry(),   view->m_pResults->geometry(),
                view->m_pStatus->geometry(), view->size()};
    }
    // The search window maximised, its panes shown, not empty and where they were.
    void CheckPanes(const Panes &before, const char *step)
    {
        SCOPED_TRACE(step);
        testing_support::processEvents();
        CSeekwellView *view = View();
        ASSERT_NE(view, nullptr);
        CMDIChildWnd *child = Main()->MDIGetActive();
        ASSERT_NE(child, nullptr);
        EXPECT_TRUE(child->GetSubWindow()->isMaximized());
        for (QWidget *pane : std::initializer_list<QWidget *>{
                 view->m_pFolder, view->m_pFilter, view->m_pFind, view->m_pResults, view->m_pStatus,
                 view->m_pWizard, view->m_pSubfolders}) {
            EXPECT_TRUE(pane->isVisible()) << pane->objectName().toStdString();
            EXPECT_GT(pane->width(), 0) << pane->objectName().toStdString();
            EXPECT_GT(pane->height(), 0) << pane->objectName().toStdString();
        }
        EXPECT_EQ(PanesOf(view), before);
        EXPECT_TRUE(Main()->isEnabled());
    }
    // The C3D files below the folder (with its subfolders or not) that pass the test, by name.
    static std::vector<std::string> FilesWhere(const std::string &folder, bool recurse,
                                               const std::function<bool(const CC3d &)> &test)
    {
        std::vector<std::string> names;
        auto consider = [&](const fs::directory_entry &entry) {
            if (!entry.is_regular_file() || entry.path().extension() != ".c3d")
                return;
            CC3d c3d;
            c3d.SetFileName(entry.path().string());
            if (c3d.Open() && test(c3d))
                names.push_back(entry.path().filename().string());
        };
        if (recurse)
            for (const auto &entry : fs::recursive_directory_iterator(folder))
                consider(entry);
        else
            for (const auto &entry : fs::directory_iterator(folder))
                consider(entry);
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> SortedResults() const
    {
        std::vector<std::string> names = ResultNames();
        std::sort(names.begin(), names.end());
        return names;
    }
    void ClickFind()
    {
        QTest::mouseClick(View()->m_pFind, Qt::LeftButton);
        testing_support::processEvents();
    }
    void ClickHeading(int column)
    {
        QHeaderView *header = View()->m_pResults->header();
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                   header->height() / 2));
        testing_support::processEvents();
    }
    std::string Status() const { return View()->m_pStatus->text().toStdString(); }

    std::vector<QUrl> m_opened;
};

TEST_F(SeekwellScenarioTest, OneSession_FromStartToExit)
{
    testing_support::ScopedAlarm alarm(120);
    const std::string folder = CopyCorpus("trials");
    if (folder.empty())
        GTEST_SKIP() << "no corpus";
    fs::create_directories(folder + "/session2");
    fs::copy_file(folder + "/FP_Type3.c3d", folder + "/session2/again.c3d");
    // A copy cut short, and a file that only has the name of a C3D file: both are passed over.
    {
        const std::string whole = testing_support::readFile(folder + "/Vicon.c3d");
        m_dir.write("trials/cut.c3d", whole.substr(0, 700));
        m_dir.write("trials/junk.c3d", "this is not a C3D file at all\n");
        m_dir.write("trials/notes.txt", "HEADER , analog, >= 1\n");
    }

    // Start as main() does, without a file: a new search in a maximised window.
    ASSERT_TRUE(Start({}));
    ASSERT_NE(View(), nullptr);
    EXPECT_TRUE(Main()->isVisible());
    EXPECT_GE(Main()->width(), 640);
    EXPECT_GE(Main()->height(), 480);
    EXPECT_EQ(Main()->windowTitle().toStdString(), "Seekwell - [Search1]");
    EXPECT_TRUE(m_messages.entries.empty());
    EXPECT_TRUE(MenuItem({"&File", "&Print..."})->isEnabled());
    EXPECT_TRUE(MenuItem({"&File", "Print Pre&view"})->isEnabled());
    EXPECT_EQ(View()->m_pResults->GetItemCount(), 0);
    const Panes base = PanesOf(View());
    CheckPanes(base, "started");

    // Browse: the folder is shown and kept for the next search.
    Browse(folder);
    EXPECT_EQ(View()->m_pFolder->text().toStdString(), folder + "/");
    CheckPanes(base, "folder chosen");

    // A filter typed by hand: a title line and a header condition. The caption follows.
    QPlainTextEdit *filter = View()->m_pFilter;
    Main()->activateWindow();
    QApplication::setActiveWindow(Main());
    filter->setFocus();
    QTest::keyClicks(filter, ";Force trials");
    QTest::keyClick(filter, Qt::Key_Return);
    QTest::keyClicks(filter, "HEADER , analog, >= 1");
    QTest::keyClick(filter, Qt::Key_Return);
    testing_support::processEvents();
    EXPECT_EQ(Doc()->m_data.m_strFilter, ";Force trials\r\nHEADER , analog, >= 1\r\n");
    EXPECT_EQ(Doc()->GetTitle().toStdString(), "Force trials");
    EXPECT_EQ(Main()->windowTitle().toStdString(), "Seekwell - [Force trials]");
    EXPECT_TRUE(Doc()->IsModified());
    CheckPanes(base, "filter typed");

    // Syntax Help > Group: the wizard's line goes below the typed ones.
    RunWizard(2, [](QWidget *modal) {
        auto *dialog = dynamic_cast<CGroupSearchDlg *>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Group Search");
        dialog->m_pGroup->SetWindowText("FORCE_PLATFORM");
        dialog->CheckDlgButton(IDC_EXISTS, TRUE);
        dialog->findChild<QPushButton *>(QString::number(IDOK))->click();
    });
    testing_support::processEvents();
    const std::string typed =
        ";Force trials\r\nHEADER , analog, >= 1\r\nGROUP, FORCE_PLATFORM , 1\r\n";
    EXPECT_EQ(Doc()->m_data.m_strFilter, typed);
    EXPECT_EQ(m_app->m_knownNames.m_arKnownNames, std::vector<std::string>{"FORCE_PLATFORM"});
    CheckPanes(base, "wizard line added");

    // Find: every C3D file below the folder that passes both lines; the broken ones are
    // passed over without a word.
    auto forcePlates = [](const CC3d &c) {
        return c.GetAnalogChannels() >= 1 && c.GetGroupIndex("FORCE_PLATFORM") >= 0;
    };
    const std::vector<std::string> everywhere = FilesWhere(folder, true, forcePlates);
    ASSERT_FALSE(everywhere.empty());
    ASSERT_NE(std::find(everywhere.begin(), everywhere.end(), "again.c3d"), everywhere.end());
    ClickFind();
    EXPECT_EQ(SortedResults(), everywhere);
    EXPECT_EQ(Status(), std::to_string(everywhere.size()) + " Files Found");
    EXPECT_TRUE(m_messages.entries.empty()) << m_messages.texts().front();
    EXPECT_FALSE(m_app->m_bProgressShown);
    EXPECT_TRUE(ResultNames() == SortedResults()); // by file name, ascending
    CheckPanes(base, "found");
    EXPECT_FALSE(testing_support::SaveScreenshot(Main(), "seekwell-scenario-found").isEmpty());

    // Without the subfolders: the copy in session2 is no longer found.
    QTest::mouseClick(View()->m_pSubfolders, Qt::LeftButton);
    EXPECT_FALSE(View()->m_pSubfolders->isChecked());
    ClickFind();
    const std::vector<std::string> here = FilesWhere(folder, false, forcePlates);
    EXPECT_EQ(SortedResults(), here);
    EXPECT_EQ(here.size() + 1, everywhere.size());
    EXPECT_EQ(Status(), std::to_string(here.size()) + " Files Found");
    QTest::mouseClick(View()->m_pSubfolders, Qt::LeftButton);
    ClickFind();
    EXPECT_EQ(SortedResults(), everywhere);
    CheckPanes(base, "found again");

    // The Size heading twice: the largest file first, the mark pointing down; kept at once.
    ClickHeading(2);
    ClickHeading(2);
    ASSERT_GE(View()->m_pResults->GetItemCount(), 2);
    std::vector<std::int64_t> sizes;
    for (const CFRecords &record : Doc()->m_data.m_arRecords)
        sizes.push_back(record.m_status.m_size);
    EXPECT_TRUE(std::is_sorted(sizes.rbegin(), sizes.rend()));
    EXPECT_EQ(View()->m_pResults->GetHeaderImage(2), 0);
    EXPECT_EQ(View()->m_pResults->GetHeaderImage(0), -1);
    EXPECT_EQ(View()->m_pResults->GetItemText(0, 0).toStdString(),
              Doc()->m_data.m_arRecords.front().m_strName);
    EXPECT_EQ(m_app->GetProfileInt(kSectionSettings, "SortColumn", -1), 2);
    EXPECT_EQ(m_app->GetProfileInt(kSectionSettings, "SortOrder", -1), 0);
    CheckPanes(base, "sorted by size");

    // A double-click on the first result opens it with the desktop's handler.
    QRect row;
    ASSERT_TRUE(View()->m_pResults->GetItemRect(0, &row, LVIR_BOUNDS));
    QTest::mouseDClick(View()->m_pResults->viewport(), Qt::LeftButton, {}, row.center());
    ASSERT_EQ(m_opened.size(), 1u);
    const std::string first = View()->m_pResults->GetItemText(0, 1).toStdString() + "/" +
                              View()->m_pResults->GetItemText(0, 0).toStdString();
    EXPECT_EQ(m_opened[0].toLocalFile().toStdString(), first);
    EXPECT_TRUE(fs::is_regular_file(first));
    m_opened.clear();

    // Copy in the filter by both keys, then paste and undo by key: the keys work in the edit.
    QClipboard *clipboard = QGuiApplication::clipboard();
    const QString shown = filter->toPlainText();
    Press(filter, Qt::Key_A);
    clipboard->clear();
    Press(filter, Qt::Key_C);
    EXPECT_EQ(clipboard->text(), shown);
    clipboard->clear();
    Press(filter, Qt::Key_Insert);
    EXPECT_EQ(clipboard->text(), shown);
    Press(filter, Qt::Key_End);
    Press(filter, Qt::Key_V);
    EXPECT_EQ(filter->toPlainText(), shown + shown);
    Press(filter, Qt::Key_Z);
    EXPECT_EQ(filter->toPlainText(), shown);
    EXPECT_EQ(Doc()->m_data.m_strFilter, typed);
    CheckPanes(base, "copied and pasted");

    // Print: enabled, and the few results print on one page.
    EXPECT_TRUE(MenuItem({"&File", "&Print..."})->isEnabled());
    // The toolbar's Print button is the same command.
    QAction *print = Main()->GetCommandAction(ID_FILE_PRINT);
    EXPECT_TRUE(Main()->m_wndToolBar.actions().contains(print));
    EXPECT_TRUE(print->isEnabled());
    const testing_support::PrintedPages pages =
        testing_support::PrintToPngPages(View(), "seekwell-scenario-print");
    testing_support::ExpectPrintedTable(pages, *View()->m_pResults, 1);
    CheckPanes(base, "printed");

    // File > Save As: the filter's lines with CR LF; then a change saved by Ctrl+S.
    const std::string saved = m_dir.file("force.txt");
    testing_support::onNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QLineEdit *>("fileNameEdit")->setText(QString::fromStdString(saved));
        static_cast<QDialog *>(dialog)->accept();
    });
    Choose({"&File", "Save &As..."});
    EXPECT_EQ(testing_support::readFile(saved), typed);
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_TRUE(m_messages.entries.empty());
    RunWizard(1, [](QWidget *modal) {
        auto *dialog = dynamic_cast<CEventSearchDlg *>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QPushButton *>(QString::number(IDOK))->click();
    });
    testing_support::processEvents();
    EXPECT_TRUE(Doc()->IsModified());
    const std::string withEvents = typed + "EVENTS , 1\r\n";
    EXPECT_EQ(Doc()->m_data.m_strFilter, withEvents);
    Press(filter, Qt::Key_S);
    EXPECT_EQ(testing_support::readFile(saved), withEvents);
    EXPECT_FALSE(Doc()->IsModified());
    CheckPanes(base, "saved");

    // File > Close, then Ctrl+O opens the filter again: the same lines, no folder yet, the
    // file's name in the caption until the filter is edited.
    Choose({"&File", "&Close"});
    EXPECT_EQ(m_app->GetDocManager()->GetOpenDocumentCount(), 0);
    EXPECT_EQ(Main()->windowTitle().toStdString(), "Seekwell");
    testing_support::onNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QLineEdit *>("fileNameEdit")->setText(QString::fromStdString(saved));
        static_cast<QDialog *>(dialog)->accept();
    });
    Main()->activateWindow();
    QApplication::setActiveWindow(Main());
    QTest::keyClick(Main(), Qt::Key_O, Qt::ControlModifier);
    testing_support::processEvents();
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(Doc()->GetTitle().toStdString(), "force.txt");
    EXPECT_EQ(Main()->windowTitle().toStdString(), "Seekwell - [force.txt]");
    EXPECT_EQ(Doc()->m_data.m_strFilter, withEvents);
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_TRUE(View()->m_pFolder->text().isEmpty());
    filter = View()->m_pFilter;
    CheckPanes(base, "reopened");
    // Find asks for the folder first; then the same search, now with events required.
    ChooseFolderNext(folder);
    ClickFind();
    const std::vector<std::string> withEventsFound = FilesWhere(
        folder, true, [&](const CC3d &c) { return forcePlates(c) && !c.GetEvents().empty(); });
    EXPECT_EQ(SortedResults(), withEventsFound);
    EXPECT_EQ(Status(), std::to_string(withEventsFound.size()) + " Files Found");
    // The order chosen before is the order of this search too.
    EXPECT_EQ(Doc()->m_data.m_nSortColumn, 2);
    EXPECT_EQ(View()->m_pResults->GetHeaderImage(2), 0);
    CheckPanes(base, "found after reopening");

    // A second filter in a window of its own, maximised over the first; closing it brings the
    // first back maximised as it was.
    const std::string gone = m_dir.write("gone.txt", "EVENTS , 1\r\n");
    ASSERT_NE(m_app->OpenDocumentFile(QString::fromStdString(gone)), nullptr);
    testing_support::processEvents();
    EXPECT_EQ(Doc()->GetTitle().toStdString(), "gone.txt");
    CheckPanes(base, "a second filter");
    Choose({"&File", "&Close"});
    EXPECT_EQ(Doc()->GetTitle().toStdString(), "force.txt");
    CheckPanes(base, "the second filter closed");
    // That filter file has gone since: its recent-file entry gives the message and no window.
    fs::remove(gone);
    m_messages.entries.clear();
    Choose({"&File", "&1 " + QString::fromStdString(gone)});
    EXPECT_EQ(m_messages.texts(), std::vector<std::string>{"Could not open " + gone});
    EXPECT_EQ(m_app->GetDocManager()->GetOpenDocumentCount(), 1);
    EXPECT_EQ(Main()->GetChildFrames().size(), 1u);
    EXPECT_EQ(Doc()->GetTitle().toStdString(), "force.txt");
    CheckPanes(base, "a filter file gone");
    m_messages.entries.clear();

    // Help > About: the link shows the home page's name; a click opens the address.
    testing_support::onNextModal([&](QWidget *modal) {
        auto *dialog = dynamic_cast<CAboutDlg *>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "About Seekwell");
        CLinkStatic &link = dialog->m_wndLink;
        EXPECT_EQ(link.GetWindowText(), "KVQ Home Page");
        EXPECT_TRUE(link.isVisible());
        EXPECT_GT(link.width(), 0);
        EXPECT_FALSE(link.IsVisited());
        QTest::mouseClick(&link, Qt::LeftButton, {}, link.rect().center());
        EXPECT_TRUE(link.IsVisited());
        EXPECT_EQ(link.GetTextColor(), link.m_clrVisited);
        EXPECT_FALSE(testing_support::SaveScreenshot(dialog, "seekwell-scenario-about").isEmpty());
        dialog->findChild<QPushButton *>(QString::number(IDOK))->click();
    });
    Choose({"&Help", "&About Seekwell..."});
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened[0], QUrl(common::kHomePageUrl));
    Choose({"&Help", "&KVQ Home Page..."});
    EXPECT_EQ(m_opened.size(), 2u);
    EXPECT_TRUE(m_messages.entries.empty());

    // An edit left unsaved; File > Exit asks about it (No), closes the window and ends the
    // program's run; then the known names and the settings are written as at the end of main().
    QTest::keyClicks(filter, "x");
    testing_support::processEvents();
    ASSERT_TRUE(Doc()->IsModified());
    m_messages.answers = {MessageAnswer::No};
    EXPECT_EQ(testing_support::runUntilExitChosen(*m_app, {"&File", "E&xit"}), 0);
    EXPECT_EQ(m_messages.texts(), std::vector<std::string>{"Save changes to force.txt?"});
    EXPECT_FALSE(Main()->isVisible());
    EXPECT_EQ(m_app->GetDocManager()->GetOpenDocumentCount(), 0);
    EXPECT_EQ(testing_support::readFile(saved), withEvents);
    EXPECT_EQ(m_app->ExitInstance(), 0);

    EXPECT_EQ(testing_support::readFile(keptFileForWriting("Seekwell", kKnownNamesFile)),
              "FORCE_PLATFORM\r\n");
    const std::string ini = testing_support::readFile(m_config.userFolder() + "/KVQ/Seekwell.ini");
    auto hasLine = [&ini](const std::string &line) {
        return ini.find("\n" + line + "\n") != std::string::npos ||
               ini.find("\n" + line + "\r\n") != std::string::npos;
    };
    for (const std::string &line :
         {std::string("SortColumn=dword:2"), std::string("SortOrder=dword:0"),
          "LastDir=\"" + folder + "/\"", std::string("GroupName=\"FORCE_PLATFORM\""),
          "File1=\"" + saved + "\""})
        EXPECT_TRUE(hasLine(line)) << line << "\n" << ini;
}

} // namespace
