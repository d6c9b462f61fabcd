// The folder picker: what Select accepts, refuses, creates and gives back, and the dialog as the
// user sees it.
#include "common/CSelectFolderDialog.h"

#include "platform/ui/CWinApp.h"
#include "testing/TestSupport.h"
#include "testing/UiTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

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
        m_app.SetMessageSink(&m_sink);
        m_root = QString::fromStdString(m_dir.path());
        QDir(m_root).mkdir("data");
        std::ofstream(m_dir.file("plain.gcd")) << "x";
    }
    QApplication &m_qt = testing_support::uiApp();
    platform::CWinApp m_app{"Gaitsmith"};
    testing_support::RecordingMessageSink m_sink;
    testing_support::TempDir m_dir;
    QString m_root;
};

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
    for (const auto &c : cases) {
        auto fill = [&](QString text) { return text.replace("@", m_root); };
        m_sink.entries.clear();
        m_sink.answers = {c.answer};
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
    CSelectFolderDialog picker(platform::FALSE, m_root);
    bool stayedOpen = false;
    testing_support::onNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        auto *name = dialog->findChild<QLineEdit *>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText("plain.gcd"); // a file is no folder
        static_cast<QDialog *>(dialog)->accept();
        stayedOpen = dialog->isVisible();
        dialog->reject();
    });
    EXPECT_EQ(picker.DoModal(), platform::IDCANCEL);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(m_sink.texts(), std::vector<std::string>{"Invalid Folder"});
    EXPECT_TRUE(picker.GetSelectedFolder().isEmpty());
}

} // namespace
