// The search window as a user drives it on the corpus: Browse, the wizard, Find with its
// progress, the sort by a heading click, the title from the filter, saving and reopening,
// opening a result, and a folder tree that would make a careless walk hang.
#include "seekwell/app/tests/SeekwellTestSupport.h"

#include "seekwell/app/Resource.h"
#include "seekwell/app/SearchDialogs.h"

#include "seekwell/CC3d.h"
#include "seekwell/SearchTexts.h"

#include "platform/ui/AfxShell.h"
#include "platform/ui/CDocTemplate.h"

#include "platform/base/Registry.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>

using namespace seekwell;
using platform::Hive;
using platform::Registry;
namespace fs = std::filesystem;

namespace {

// Each test starts the application with the corpus folder available, or is skipped when the corpus
// is absent.
class SeekwellViewTest : public seekwell_test::SeekwellTest
{
protected:
    void SetUp() override
    {
        m_corpus = testing_support::corpusFolder() + "/c3d";
        if (!fs::is_directory(m_corpus))
            GTEST_SKIP() << "no corpus at " << m_corpus;
        ASSERT_TRUE(Start());
        ASSERT_NE(View(), nullptr);
    }
    // The corpus files that the test says pass, by name, sorted.
    std::vector<std::string> CorpusWhere(const std::function<bool(const CC3d &)> &test) const
    {
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(m_corpus)) {
            if (entry.path().extension() != ".c3d")
                continue;
            CC3d c3d;
            c3d.SetFileName(entry.path().string());
            if (c3d.Open() && test(c3d))
                names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // Result rows are compared after sorting, so the check does not depend on the list's display
    // order.
    static std::vector<std::string> Sorted(std::vector<std::string> v)
    {
        std::sort(v.begin(), v.end());
        return v;
    }
    // Chooser item 0 opens the Header dialog. Its OnOK is called inside the modal callback, so a
    // refused value would leave the dialog open.
    void HeaderWizard(const char *item, const char *op, const char *value)
    {
        RunWizard(0, [=](QWidget *modal) {
            auto *dialog = dynamic_cast<CHeaderSearchDlg *>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->m_pItem->setCurrentText(item);
            dialog->m_pOperator->setCurrentText(op);
            dialog->SetDlgItemText(IDC_HEADER_VALUE, value);
            dialog->OnOK();
        });
    }
    // Chooser item 2 opens the Group dialog.
    void GroupWizard(const char *group, bool exists)
    {
        RunWizard(2, [=](QWidget *modal) {
            auto *dialog = dynamic_cast<CGroupSearchDlg *>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->m_pGroup->SetWindowText(group);
            dialog->CheckDlgButton(IDC_EXISTS, exists);
            dialog->OnOK();
        });
    }
    std::string m_corpus;
};

TEST_F(SeekwellViewTest, HeaderAndGroupWizards_FindKeepsExactlyTheFilesPassingEveryLine)
{
    Browse(m_corpus);
    // The chosen folder is shown with a trailing slash and stored as LastDir.
    EXPECT_EQ(View()->m_pFolder->text().toStdString(), m_corpus + "/");
    EXPECT_EQ(
        Registry::getString(Hive::CurrentUser, "Software\\KVQ\\Seekwell\\Settings", "LastDir"),
        m_corpus + "/");

    HeaderWizard("Analog Channels", ">=", "16");
    // The wizard's line is appended with CRLF, and the document becomes modified.
    EXPECT_EQ(Doc()->m_data.m_strFilter, "HEADER , analog, >= 16\r\n");
    EXPECT_TRUE(Doc()->IsModified());
    View()->m_pFind->click();
    const auto analog16 = CorpusWhere([](const CC3d &c) { return c.GetAnalogChannels() >= 16; });
    ASSERT_FALSE(analog16.empty());
    EXPECT_EQ(Sorted(ResultNames()), analog16);
    EXPECT_EQ(View()->m_pStatus->text().toStdString(),
              std::to_string(analog16.size()) + " Files Found");
    // Find ends its progress and enables the main window again.
    EXPECT_FALSE(m_app->m_bProgressShown);
    EXPECT_TRUE(Main()->isEnabled());

    // A last line typed without Enter: the wizard's line still goes on a line of its own.
    View()->m_pFilter->setPlainText("HEADER , analog, >= 16");
    GroupWizard("FORCE_PLATFORM", true);
    EXPECT_EQ(Doc()->m_data.m_strFilter, "HEADER , analog, >= 16\r\nGROUP, FORCE_PLATFORM , 1\r\n");
    // The known names started empty in this fresh application, so the group is the only entry now.
    EXPECT_EQ(m_app->m_knownNames.m_arKnownNames, std::vector<std::string>{"FORCE_PLATFORM"});
    View()->m_pFind->click();
    const auto both = CorpusWhere([](const CC3d &c) {
        return c.GetAnalogChannels() >= 16 && c.GetGroupIndex("FORCE_PLATFORM") >= 0;
    });
    EXPECT_EQ(Sorted(ResultNames()), both);
    EXPECT_EQ(View()->m_pStatus->text().toStdString(),
              std::to_string(both.size()) + " Files Found");
    EXPECT_EQ(View()->m_pResults->GetHeaderImage(0), 1);
    Main()->resize(1000, 640);
    testing_support::processEvents();
    EXPECT_FALSE(testing_support::SaveScreenshot(Main(), "seekwell-results-two-lines").isEmpty());

    // The results print as they are shown.
    testing_support::ExpectPrintedTable(
        testing_support::PrintToPngPages(View(), "seekwell-results-print"), *View()->m_pResults, 1);
}

// Cancel pressed while the first file is read: Find stops there and lists what it kept.
TEST_F(SeekwellViewTest, CancelDuringFind_StopsAndKeepsTheMatchesSoFar)
{
    // Twenty extra copies give Find enough files that the cancel lands before the walk ends.
    const std::string tree = CopyCorpus("cancel");
    for (int i = 0; i < 20; ++i)
        fs::copy_file(tree + "/Vicon.c3d", tree + "/copy" + std::to_string(i) + ".c3d");
    Browse(tree);
    bool sawDialog = false;
    // This runs from the first event processing Find does, while the progress dialog is up, and
    // presses its Cancel button.
    QTimer::singleShot(0, [&] {
        sawDialog = m_app->m_bProgressShown && m_app->m_dlgProgress.isVisible();
        testing_support::SaveScreenshot(&m_app->m_dlgProgress, "seekwell-find-progress");
        m_app->m_dlgProgress.GetCancelButton().click();
    });
    View()->m_pFind->click();
    EXPECT_TRUE(sawDialog);
    EXPECT_FALSE(m_app->m_bProgressShown);
    EXPECT_TRUE(Main()->isEnabled());
    const int kept = View()->m_pResults->GetItemCount();
    // At most the file being read when Cancel was pressed is kept.
    EXPECT_LE(kept, 1);
    // The list rows and the document's record count agree.
    EXPECT_EQ(kept, Doc()->m_data.m_nRecords);
    EXPECT_EQ(View()->m_pStatus->text().toStdString(), std::to_string(kept) + " Files Found");
}

TEST_F(SeekwellViewTest, SizeHeadingClickedTwice_LargestFirst_MarkFollows_AndIsKept)
{
    Browse(m_corpus);
    View()->m_pFind->click();
    platform::CListCtrl *list = View()->m_pResults;
    // At least two rows are needed for an order to show.
    ASSERT_GE(list->GetItemCount(), 2);
    auto sizes = [&] {
        std::vector<std::int64_t> out;
        for (const CFRecords &r : Doc()->m_data.m_arRecords)
            out.push_back(r.m_status.m_size);
        return out;
    };
    struct Step
    {
        bool ascending;
        int markImage; // 1 up (ascending), 0 down
    };
    // The first click sorts ascending, the second descending.
    const Step steps[] = {{true, 1}, {false, 0}};
    QHeaderView *header = list->header();
    // The middle of the size heading, which is column 2.
    const QPoint sizeHeading(header->sectionViewportPosition(2) + header->sectionSize(2) / 2,
                             header->height() / 2);
    for (const Step &step : steps) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, sizeHeading);
        std::vector<std::int64_t> s = sizes();
        EXPECT_EQ(std::is_sorted(s.begin(), s.end()), step.ascending);
        EXPECT_EQ(std::is_sorted(s.rbegin(), s.rend()), !step.ascending);
        EXPECT_EQ(list->GetHeaderImage(2), step.markImage);
        // Only the sorted column carries a mark; every other column shows -1.
        for (int col : {0, 1, 3, 4})
            EXPECT_EQ(list->GetHeaderImage(col), -1);
        // SortOrder is stored as 1 for ascending and 0 for descending.
        EXPECT_EQ(Registry::getNumber(Hive::CurrentUser, "Software\\KVQ\\Seekwell\\Settings",
                                      "SortOrder"),
                  step.ascending ? 1u : 0u);
    }
    // The first row is the largest file, as the list shows it.
    const CFRecords &largest = Doc()->m_data.m_arRecords.front();
    EXPECT_EQ(list->GetItemText(0, 0).toStdString(), largest.m_strName);
    EXPECT_EQ(list->GetItemText(0, 2).toStdString(), FormatFileSize(largest.m_status.m_size));
    testing_support::SaveScreenshot(Main(), "seekwell-results-sorted-by-size");

    // A new search window (as after a restart) takes the kept order.
    m_app->OnCmdMsg(platform::ID_FILE_NEW, nullptr);
    testing_support::processEvents();
    EXPECT_EQ(Doc()->m_data.m_nSortColumn, 2);
    EXPECT_FALSE(Doc()->m_data.m_bSortAscending);
}

TEST_F(SeekwellViewTest, TitleFromTheFilter_SavedAndReopened_SameBytes)
{
    // A first line starting with ';' gives the title.
    View()->m_pFilter->setPlainText(";Force files\nGROUP, FORCE_PLATFORM , 1\n");
    EXPECT_EQ(Doc()->GetTitle().toStdString(), "Force files");
    // Without such a line, the default name comes back.
    View()->m_pFilter->setPlainText("EVENTS , 1");
    EXPECT_EQ(Doc()->GetTitle().toStdString(), "Search1");
    View()->m_pFilter->setPlainText(";Force files\nGROUP, FORCE_PLATFORM , 1\n");
    const std::string path = m_dir.file("force.txt");
    // Saving writes the LF line ends as CRLF.
    ASSERT_TRUE(Doc()->DoSave(QString::fromStdString(path)));
    EXPECT_FALSE(Doc()->IsModified());
    const std::string saved = testing_support::readFile(path);
    EXPECT_EQ(saved, ";Force files\r\nGROUP, FORCE_PLATFORM , 1\r\n");
    ASSERT_TRUE(m_app->CloseAllDocuments());

    ASSERT_NE(m_app->OpenDocumentFile(QString::fromStdString(path)), nullptr);
    testing_support::processEvents();
    ASSERT_NE(View(), nullptr);
    // A reopened file is titled by its file name.
    EXPECT_EQ(Doc()->GetTitle().toStdString(), "force.txt");
    EXPECT_FALSE(Doc()->IsModified()); // showing the text is no change
    EXPECT_EQ(View()->m_pFilter->toPlainText().toStdString(),
              ";Force files\nGROUP, FORCE_PLATFORM , 1\n");
    // An edit without a title line falls back to the file's title, never to an empty one.
    View()->m_pFilter->setPlainText("GROUP, FORCE_PLATFORM , 1\n");
    EXPECT_EQ(Doc()->GetTitle().toStdString(), "force.txt");
    View()->m_pFilter->setPlainText(";Force files\nGROUP, FORCE_PLATFORM , 1\n");
    ASSERT_TRUE(Doc()->DoSave(QString::fromStdString(path)));
    // Saving the same text again gives the same bytes.
    EXPECT_EQ(testing_support::readFile(path), saved);
}

TEST_F(SeekwellViewTest, DoubleClick_OpensTheResultWithTheDesktopHandler)
{
    std::vector<QUrl> opened;
    // Records each link instead of opening it, and reports success.
    platform::AfxSetShellOpenHandler([&](const QUrl &url) {
        opened.push_back(url);
        return true;
    });
    Browse(m_corpus);
    View()->m_pFind->click();
    platform::CListCtrl *list = View()->m_pResults;
    ASSERT_GT(list->GetItemCount(), 0);
    QRect row;
    ASSERT_TRUE(list->GetItemRect(0, &row, platform::LVIR_BOUNDS));
    // Double-clicks the middle of the first row.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
    platform::AfxSetShellOpenHandler({});
    ASSERT_EQ(opened.size(), 1u);
    // The opened file is the folder joined with the name shown in the row.
    EXPECT_EQ(opened[0].toLocalFile().toStdString(),
              m_corpus + "/" + list->GetItemText(0, 0).toStdString());
}

TEST_F(SeekwellViewTest, FindWithoutAFolder_AsksForOne_InsteadOfSearchingTheDisk)
{
    ASSERT_TRUE(Doc()->m_data.m_strFolder.empty());
    // Cancelling the picker searches nothing.
    testing_support::onNextModal([](QWidget *modal) { static_cast<QDialog *>(modal)->reject(); });
    View()->m_pFind->click();
    EXPECT_EQ(View()->m_pResults->GetItemCount(), 0);
    EXPECT_TRUE(View()->m_pStatus->text().isEmpty());
    // Choosing one searches it.
    ChooseFolderNext(m_corpus);
    View()->m_pFind->click();
    EXPECT_EQ(View()->m_pFolder->text().toStdString(), m_corpus + "/");
    EXPECT_GT(View()->m_pResults->GetItemCount(), 0);
}

// A tree with a link back up to its top and a pipe named like a C3D file: Find ends and lists
// the real files.
TEST_F(SeekwellViewTest, LinkLoopAndPipe_FindEndsWithTheRealFiles)
{
    // Bounds how long the test may run, so a walk that never ends fails the run instead of hanging
    // it.
    testing_support::ScopedAlarm alarm(60);
    const std::string tree = CopyCorpus("tree");
    ASSERT_FALSE(tree.empty());
    fs::create_directories(tree + "/sub");
    fs::copy_file(tree + "/Vicon.c3d", tree + "/sub/copy.c3d");
    // A link from sub back to the top of the tree would loop a walk that follows links.
    fs::create_directory_symlink(tree, tree + "/sub/loop");
    // A pipe named like a C3D file; opening it for reading could block.
    testing_support::makeFifo(m_dir, "tree/x.c3d");
    Browse(tree);
    ASSERT_TRUE(View()->m_pSubfolders->isChecked());
    View()->m_pFind->click();
    // Every corpus file is expected once, plus sub/copy.c3d. Nothing comes in through the loop,
    // and the pipe is not listed.
    std::vector<std::string> expected = CorpusWhere([](const CC3d &) { return true; });
    expected.push_back("copy.c3d");
    EXPECT_EQ(Sorted(ResultNames()), Sorted(expected));
}

} // namespace
