// The folder picker: what Select accepts, refuses, creates and gives back, and the dialog as the
// user sees it.
#include "common/CSelectFolderDialog.h"

#include "platform/ui/CWinApp.h"
#include "testing/TestSupport.h"
#include "testing/UiTestSupport.h"
#include "testing/WindowShots.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <fstream>

using common::CSelectFolderDialog;
using platform::MessageAnswer;

namespace {

class CSelectFolderDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every message the picker would show goes to m_sink, which records its text and replies
        // with the answers queued by the test.
        m_app.SetMessageSink(&m_sink);
        m_root = QString::fromStdString(m_dir.path());
        // Each test gets a fresh temporary folder holding a subfolder named data and a file named
        // plain.gcd, the file serving as a path that is not a folder.
        QDir(m_root).mkdir("data");
        std::ofstream(m_dir.file("plain.gcd")) << "x";
    }
    QApplication &m_qt = testing_support::uiApp();
    platform::CWinApp m_app{"Gaitsmith"};
    testing_support::RecordingMessageSink m_sink;
    testing_support::TempDir m_dir;
    QString m_root;
};

// The create prompt is the path with no trailing separator followed by this text, e.g.
// "@/new/deeper" for the input "@/new/deeper/".
const char *const kAsk = "\n\nThis path does not exist. Do you want to create it?";

TEST_F(CSelectFolderDialogTest, AcceptRules)
{
    const struct
    {
        QString path; // "@" stands for the temporary folder
        MessageAnswer answer;
        bool accepted;
        QString selected;
        QStringList messages;
        bool existsAfter;
    } cases[] = {
        {"@/data/", MessageAnswer::Ok, true, "@/data/", QStringList{}, true},
        {"@/data", MessageAnswer::Ok, true, "@/data/", QStringList{}, true},
        {"/", MessageAnswer::Ok, true, "/", QStringList{}, true},
        {"", MessageAnswer::Ok, false, "", QStringList{"Invalid Folder"}, false},
        {"@//data", MessageAnswer::Ok, false, "", QStringList{"Invalid Folder"}, true},
        {"@/plain.gcd", MessageAnswer::Ok, false, "", QStringList{"Invalid Folder"}, true},
        {"@/missing", MessageAnswer::No, true, "@/missing/",
         QStringList{"@/missing" + QString(kAsk)}, false},
        {"@/new/deeper/", MessageAnswer::Yes, true, "@/new/deeper/",
         QStringList{"@/new/deeper" + QString(kAsk)}, true},
        {"@/plain.gcd/sub", MessageAnswer::Yes, false, "",
         QStringList{"@/plain.gcd/sub" + QString(kAsk),
                     "Could not create folder:\n@/plain.gcd/sub"},
         false},
    };
    // Read from the table: a trailing separator is added ("@/data" becomes "@/data/"), and "/"
    // stays "/". A doubled separator is refused though the folder exists, and so is a file. A
    // missing folder prompts: No still accepts the path without creating it, Yes creates every
    // missing level, and a failed create adds a second message and refuses.
    for (const auto &c : cases) {
        auto fill = [&](QString text) { return text.replace("@", m_root); };
        m_sink.entries.clear();
        // One answer is queued per case for the create prompt; cases without a prompt leave it
        // unused.
        m_sink.answers = {c.answer};
        // The "unchanged" value shows that a refusal leaves the out parameter untouched.
        QString selected = "unchanged";
        const QString path = fill(c.path);
        EXPECT_EQ(CSelectFolderDialog::AcceptFolder(path, selected), c.accepted)
            << c.path.toStdString();
        EXPECT_EQ(selected.toStdString(),
                  (c.accepted ? fill(c.selected) : QString("unchanged")).toStdString());
        std::vector<std::string> expected;
        for (const auto &m : c.messages)
            expected.push_back(fill(m).toStdString());
        EXPECT_EQ(m_sink.texts(), expected) << c.path.toStdString();
        // An empty path has nothing on disk to check.
        if (!path.isEmpty()) {
            EXPECT_EQ(QFileInfo::exists(path), c.existsAfter) << c.path.toStdString();
        }
    }
}

TEST_F(CSelectFolderDialogTest, SelectGivesTheShownFolderWithASeparator)
{
    CSelectFolderDialog picker(platform::FALSE, m_root + "/data");
    QString shownTitle, okText;
    bool dirsOnly = false;
    // onNextModal runs the callback once the QFileDialog is up. Clearing the name field leaves
    // only the shown folder to select, and accept() acts as pressing Select; the result gains a
    // trailing separator.
    testing_support::onNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        shownTitle = dialog->windowTitle();
        okText = dialog->labelText(QFileDialog::Accept);
        dirsOnly = dialog->testOption(QFileDialog::ShowDirsOnly);
        if (auto *name = dialog->findChild<QLineEdit *>("fileNameEdit"))
            name->clear();
        static_cast<QDialog *>(dialog)->accept();
    });
    ASSERT_EQ(picker.DoModal(), platform::IDOK);
    EXPECT_EQ(shownTitle.toStdString(), "Select folder");
    EXPECT_EQ(okText.toStdString(), "Select");
    EXPECT_TRUE(dirsOnly);
    EXPECT_EQ(picker.GetSelectedFolder().toStdString(), (m_root + "/data/").toStdString());
}

TEST_F(CSelectFolderDialogTest, RefusalKeepsTheDialogOpenAndCancelGivesNothing)
{
    QDir(m_root).mkdir("gone");
    CSelectFolderDialog picker(platform::FALSE, m_root + "/gone");
    bool stayedOpen = false;
    testing_support::onNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        // The folder shown is replaced by a file before Select is pressed.
        QDir(m_root).rmdir("gone");
        std::ofstream(m_dir.file("gone")) << "x";
        static_cast<QDialog *>(dialog)->accept();
        // Read right after accept(): a refused accept must not close the dialog.
        stayedOpen = dialog->isVisible();
        dialog->reject();
    });
    EXPECT_EQ(picker.DoModal(), platform::IDCANCEL);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(m_sink.texts(), std::vector<std::string>{"Invalid Folder"});
    EXPECT_TRUE(picker.GetSelectedFolder().isEmpty());
}

// In place of the name field: "Current Folder" and a read-only box with the folder shown, which
// follows the user from folder to folder and is what Select takes; the file-type controls only
// when files are listed with a filter.
TEST_F(CSelectFolderDialogTest, CurrentFolderBoxFollowsTheFolders_FileTypesHidden)
{
    CSelectFolderDialog picker(platform::FALSE, m_root + "/data");
    testing_support::onNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        // Lets the dialog lay itself out before its children are inspected.
        testing_support::processEvents();
        auto *label = dialog->findChild<QLabel *>("fileNameLabel");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text().toStdString(), "Current Folder");
        // The Current Folder box is found by the object name "102"; it shows the folder with no
        // trailing separator.
        auto *box = dialog->findChild<QLineEdit *>("102");
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isVisible());
        EXPECT_TRUE(box->isReadOnly());
        EXPECT_EQ(box->text().toStdString(), (m_root + "/data").toStdString());
        EXPECT_FALSE(dialog->findChild<QLineEdit *>("fileNameEdit")->isVisible());
        EXPECT_FALSE(dialog->findChild<QWidget *>("fileTypeLabel")->isVisible());
        EXPECT_FALSE(dialog->findChild<QWidget *>("fileTypeCombo")->isVisible());
        EXPECT_FALSE(testing_support::SaveScreenshot(dialog, "folder-picker").isEmpty());
        // Up one folder with the dialog's button, then back.
        dialog->findChild<QToolButton *>("toParentButton")->click();
        testing_support::processEvents();
        EXPECT_EQ(box->text().toStdString(), m_root.toStdString());
        dialog->findChild<QToolButton *>("backButton")->click();
        testing_support::processEvents();
        EXPECT_EQ(box->text().toStdString(), (m_root + "/data").toStdString());
        dialog->setDirectory(m_root); // as the program or the path box would
        testing_support::processEvents();
        EXPECT_EQ(box->text().toStdString(), m_root.toStdString());
        EXPECT_FALSE(dialog->findChild<QWidget *>("fileTypeCombo")->isVisible());
        // Text in the hidden name field (a folder chosen in the list) does not count.
        dialog->findChild<QLineEdit *>("fileNameEdit")->setText("data");
        testing_support::SaveScreenshot(dialog, "folder-picker-up");
        // Pressing the real Open button gives m_root with a separator, not m_root/data from the
        // name field, and shows no message.
        dialog->findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Open)->click();
    });
    ASSERT_EQ(picker.DoModal(), platform::IDOK);
    EXPECT_EQ(picker.GetSelectedFolder().toStdString(), (m_root + "/").toStdString());
    EXPECT_TRUE(m_sink.texts().empty());
}

TEST_F(CSelectFolderDialogTest, FileTypesShowOnlyWithFilesAndAFilter)
{
    const struct
    {
        platform::BOOL showFiles;
        const char *filter;
        bool typesShown;
    } cases[] = {
        {platform::FALSE, "", false},
        {platform::FALSE, "GCD Files (*.gcd)|*.gcd||", false},
        {platform::TRUE, "", false},
        {platform::TRUE, "GCD Files (*.gcd)|*.gcd||", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.filter);
        CSelectFolderDialog picker(c.showFiles, m_root, platform::OFN_HIDEREADONLY, c.filter);
        // shown starts as the opposite of the expected value, so a callback that never runs fails
        // the check; the Current Folder box is expected in every case.
        bool shown = !c.typesShown, boxShown = false;
        testing_support::onNextModal([&](QWidget *modal) {
            testing_support::processEvents();
            shown = modal->findChild<QWidget *>("fileTypeCombo")->isVisible() &&
                    modal->findChild<QWidget *>("fileTypeLabel")->isVisible();
            boxShown = modal->findChild<QLineEdit *>("102")->isVisible();
            qobject_cast<QDialog *>(modal)->reject();
        });
        EXPECT_EQ(picker.DoModal(), platform::IDCANCEL);
        EXPECT_EQ(shown, c.typesShown);
        EXPECT_TRUE(boxShown);
    }
}

// The user clicks the item of that text in a list (the sidebar, the folder list).
bool ClickItem(QAbstractItemView *view, const QString &text)
{
    if (!view)
        return false;
    QAbstractItemModel *model = view->model();
    const QModelIndex root = view->rootIndex();
    // Only the top-level rows under the view's root index are searched, by exact text in column 0.
    for (int row = 0; row < model->rowCount(root); ++row) {
        const QModelIndex index = model->index(row, 0, root);
        if (index.data().toString() != text)
            continue;
        // Scrolling first puts the item's visualRect inside the viewport that receives the click.
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        testing_support::processEvents();
        return true;
    }
    // A null view or no match returns false, which the callers turn into a failed ASSERT.
    return false;
}

TEST_F(CSelectFolderDialogTest, ComputerView_ShowsNoFolderAndSelectWaitsForOneChosen)
{
    CSelectFolderDialog picker(platform::FALSE, m_root + "/data");
    testing_support::onNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        testing_support::processEvents();
        auto *box = dialog->findChild<QLineEdit *>("102");
        QPushButton *select =
            dialog->findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Open);
        ASSERT_TRUE(box && select);
        EXPECT_TRUE(select->isEnabled());
        // The sidebar's Computer: no folder is shown, and Select takes none.
        ASSERT_TRUE(ClickItem(dialog->findChild<QAbstractItemView *>("sidebar"), "Computer"));
        EXPECT_EQ(box->text().toStdString(), "");
        EXPECT_FALSE(select->isEnabled());
        QTest::mouseClick(select, Qt::LeftButton);
        testing_support::processEvents();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(testing_support::SaveScreenshot(dialog, "folder-picker-computer").isEmpty());
        // A folder chosen in the list (the one shown: list or details) is shown and taken.
        auto *files = dialog->findChild<QAbstractItemView *>("listView");
        // The folder list is the list view or the details tree, whichever mode is showing, so the
        // visible one is used.
        if (!files->isVisible())
            files = dialog->findChild<QAbstractItemView *>("treeView");
        // Choosing "/" fills the box and enables Select; the result stays "/" with no separator
        // added, as in AcceptRules.
        ASSERT_TRUE(ClickItem(files, "/"));
        EXPECT_EQ(box->text().toStdString(), "/");
        EXPECT_TRUE(select->isEnabled());
        testing_support::SaveScreenshot(dialog, "folder-picker-computer-chosen");
        select->click();
    });
    ASSERT_EQ(picker.DoModal(), platform::IDOK);
    EXPECT_EQ(picker.GetSelectedFolder().toStdString(), "/");
    // No message is shown at either step.
    EXPECT_TRUE(m_sink.texts().empty());
}

} // namespace
