// Export and Batch Export as the user runs them: Select Cycles, the GCD files written, the log
// with its error lines and the question that offers it, Batch Export over files of which one is
// not a spreadsheet, Cancel in the progress window; and the written files read back by the
// viewer's reader and by the averaging tool's file model.
#include "strideko/app/CProgressDlg.h"
#include "strideko/app/CSelectCyclesDlg.h"
#include "strideko/app/Resource.h"
#include "strideko/app/tests/StridekoTestSupport.h"

#include "strideko/StridekoFiles.h"
#include "testing/TornFile.h"

#include "gaitsmith/CGcd.h"
#include "gaitsmith/CGcdAverage.h"
#include "gaitsmith/CGcdData.h"
#include "kinora/models/CGcd.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/CStatusBar.h"

#include "testing/WindowShots.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <filesystem>

using namespace strideko;
using namespace platform;
using strideko_test::kExportQuestion;

namespace {

// Each test starts with the mappings in use and the app running, then reads what a run showed
// through three flags the timer in WatchRun fills in while a command is executing.
class ExportTest : public strideko_test::StridekoTest
{
protected:
    void SetUp() override
    {
        StridekoTest::SetUp();
        // UseMappings comes before Start, after the base fixture's own SetUp; an ASSERT failure
        // here ends the test before its body runs.
        UseMappings();
        ASSERT_TRUE(Start());
    }
    // Records the status bar's message and the progress window's texts while a run goes on.
    void WatchRun(std::function<void(CProgressDlg &)> onStep = {})
    {
        // The timer is a child of the main window, so it goes away with it. An interval of zero
        // makes it fire on each pass of the event loop, including the loops spun while
        // ExecuteCommand is still working, so the checks happen during the run and not only after
        // it.
        auto *timer = new QTimer(Main());
        timer->setInterval(0);
        QObject::connect(timer, &QTimer::timeout, timer, [this, onStep] {
            const QString status = Main()->m_wndStatusBar.GetPaneText(0);
            // Only a change from the last recorded text is kept: "1 of 3", "1 of 3", "2 of 3"
            // records two entries. A text that comes back after a different one is recorded again.
            if (m_statuses.isEmpty() || m_statuses.back() != status)
                m_statuses << status;
            // The progress window is found by its type among all top-level widgets, since the
            // fixture holds no pointer to it.
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *dialog = dynamic_cast<CProgressDlg *>(top);
                    dialog && dialog->isVisible()) {
                    m_progressShown = true;
                    // Once the owner has been seen disabled, the flag stays true even after the
                    // window is enabled again.
                    m_ownerDisabled = m_ownerDisabled || !Main()->isEnabled();
                    // The callback runs on every tick for every visible progress window, so a
                    // callback that must act once keeps its own guard.
                    if (onStep)
                        onStep(*dialog);
                }
        });
        timer->start();
        m_watch = timer;
    }
    void StopWatching()
    {
        // Deleting the timer stops it; resetting the pointer makes a second StopWatching a
        // harmless delete of nullptr.
        delete m_watch;
        m_watch = nullptr;
    }

    QStringList m_statuses;
    bool m_progressShown = false;
    bool m_ownerDisabled = false;
    QTimer *m_watch = nullptr;
};

TEST_F(ExportTest, Export_SelectCyclesThenFilesLogAndTheQuestion_YesOpensTheLog)
{
    CXLSDoc *doc = Open(Write("walk.xls", strideko::fixture::Walk(2)));
    ASSERT_NE(doc, nullptr);
    QStringList left, right;
    std::vector<bool> leftChecks, rightChecks;
    // The handler runs when the Select Cycles dialog opens. It records each row's texts and check
    // state before anything is changed, so the expectations below see the defaults.
    testing_support::onNextModal([&](QWidget *modal) {
        auto *dialog = dynamic_cast<CSelectCyclesDlg *>(modal);
        ASSERT_NE(dialog, nullptr);
        for (int side = 0; side < 2; ++side) {
            CListCtrl &list = *dialog->m_pLists[side];
            for (int row = 0; row < list.GetItemCount(); ++row) {
                (side ? right : left) << list.GetItemText(row, 0) + "-" + list.GetItemText(row, 1);
                (side ? rightChecks : leftChecks).push_back(list.GetCheck(row) != FALSE);
            }
        }
        // The dialog is grown to at least its size hint, so the screenshot shows the whole of it.
        dialog->resize(dialog->sizeHint().expandedTo(dialog->size()));
        EXPECT_FALSE(testing_support::SaveScreenshot(dialog, "strideko-select-cycles").isEmpty());
        // The user ticks the right side's second cycle and clears the left side's second.
        dialog->m_pLists[1]->SetCheck(1, TRUE);
        dialog->m_pLists[0]->SetCheck(1, FALSE);
        // The OK button is found by an object name that is the number of IDOK.
        dialog->findChild<QPushButton *>(QString::number(IDOK))->click();
    });
    WatchRun();
    ASSERT_TRUE(Main()->ExecuteCommand(ID_FILE_EXPORT));
    StopWatching();

    // Each entry is column 0, a dash, then column 1 of a row, for example "10-110".
    EXPECT_EQ(left, (QStringList{"10-110", "110-205"}));
    EXPECT_EQ(right, (QStringList{"60-160", "160-250"}));
    EXPECT_EQ(leftChecks, (std::vector<bool>{true, true}));
    EXPECT_EQ(rightChecks, (std::vector<bool>{true, false}));
    EXPECT_TRUE(m_progressShown);
    EXPECT_TRUE(m_ownerDisabled);
    EXPECT_TRUE(Main()->isEnabled()); // given back after the run

    // Defaults left {true, true}, right {true, false}; after the two clicks, left {true, false},
    // right {true, true}. That gives L1, R1 and R2, and no L2.
    EXPECT_EQ(GcdFiles(), (QStringList{"walk_L1.gcd", "walk_R1.gcd", "walk_R2.gcd"}));
    const std::string log = Log();
    // The error line is preceded by a CRLF, so it is not the log's first line.
    EXPECT_NE(log.find("\r\nERROR : "), std::string::npos) << log;
    EXPECT_NE(log.find("Gone"), std::string::npos);
    // Exactly one question was asked, with Yes, No and Cancel, and exactly one URL was opened: the
    // log file's path as a local-file URL.
    ASSERT_EQ(m_messages.texts(), (std::vector<std::string>{kExportQuestion}));
    EXPECT_EQ(m_messages.entries[0].buttons, MessageButtons::YesNoCancel);
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened[0], QUrl::fromLocalFile(QString::fromStdString(strideko::LogFilePath())));

    // The viewer's reader takes every file written.
    for (const QString &name : GcdFiles()) {
        kinora::CGcd gcd;
        gcd.SetFileName(m_dir.file(name.toStdString()));
        ASSERT_TRUE(gcd.Open(testing_support::readFile(gcd.GetFileName()))) << name.toStdString();
        EXPECT_EQ(gcd.GetHeader(), "#!DST-2.0 GCD KVQ STRIDEKO 1.100");
        EXPECT_FALSE(gcd.GetSections().empty());
    }
}

TEST_F(ExportTest, Export_WrittenFilesAverageInTheAveragingTool)
{
    CXLSDoc *doc = Open(Write("walk.xls", strideko::fixture::Walk(2)));
    ASSERT_NE(doc, nullptr);
    SelectCyclesNext();
    // No to the export question, so the log is not opened and nothing else is asked.
    m_messages.answers = {MessageAnswer::No};
    ASSERT_TRUE(Main()->ExecuteCommand(ID_FILE_EXPORT));
    // With the default choices, both left cycles and the first right cycle are written.
    ASSERT_EQ(GcdFiles(), (QStringList{"walk_L1.gcd", "walk_L2.gcd", "walk_R1.gcd"}));

    // The two left cycles averaged into one file, as the averaging tool does it.
    const std::vector<std::string> paths{m_dir.file("walk_L1.gcd"), m_dir.file("walk_L2.gcd")};
    const std::string output = m_dir.file("mean.gcd");
    testing_support::RecordingMessageSink messages;
    testing_support::RecordingProgress progress;
    gaitsmith::AverageOptions options;
    // Both inputs are left-side files, so bRight is false.
    options.bRight = false;
    ASSERT_TRUE(gaitsmith::AverageFiles(paths, output, options, messages, progress));
    // The streamed text is evaluated only when the expectation fails, so front() is never called
    // on an empty list.
    EXPECT_TRUE(messages.entries.empty()) << messages.texts().front();

    kinora::CGcd one, mean;
    one.SetFileName(paths[0]);
    ASSERT_TRUE(one.Open(testing_support::readFile(paths[0])));
    mean.SetFileName(output);
    ASSERT_TRUE(mean.Open(testing_support::readFile(output)));
    // Averaging keeps the layout of a single cycle file: the same sections, in the same order and
    // with the same row counts, each marked as an average.
    ASSERT_EQ(mean.GetSections().size(), one.GetSections().size());
    for (std::size_t i = 0; i < mean.GetSections().size(); ++i) {
        const kinora::CGcdData &section = *mean.GetSections()[i];
        EXPECT_TRUE(section.IsAverage()) << section.GetName();
        EXPECT_EQ(section.GetName(), one.GetSections()[i]->GetName());
        EXPECT_EQ(section.GetRowCount(), one.GetSections()[i]->GetRowCount()) << section.GetName();
        if (section.GetName() != "LeftAngles")
            continue;
        // The knee rises from 10 in the first cycle and falls from 50 in the second: at the
        // first sample the mean is 30 with a deviation of 20.
        EXPECT_NEAR(section.GetValue(0, 0), 30.0, 0.01);
        // (10 + 50) / 2 = 30. The deviation is read at column index GetColumnCount(), and 20 is
        // what a deviation dividing by the cycle count, 2, gives.
        EXPECT_NEAR(section.GetValue(0, section.GetColumnCount()), 20.0, 0.01);
        EXPECT_NEAR(section.GetValue(0, 1), -2.5, 0.01); // pelvis tilt with factor -1
    }
}

TEST_F(ExportTest, Export_WrittenFilesReadInTheAveragingToolsModel)
{
    CXLSDoc *doc = Open(Write("walk.xls", strideko::fixture::Walk(2)));
    ASSERT_NE(doc, nullptr);
    SelectCyclesNext();
    m_messages.answers = {MessageAnswer::No};
    ASSERT_TRUE(Main()->ExecuteCommand(ID_FILE_EXPORT));
    // With No as the answer, nothing is opened.
    EXPECT_TRUE(m_opened.empty()); // No: the log stays closed
    ASSERT_EQ(GcdFiles(), (QStringList{"walk_L1.gcd", "walk_L2.gcd", "walk_R1.gcd"}));
    // The same variables in the same order in the files of a side, with the dimensions and rows
    // averaging takes them by.
    std::vector<std::vector<std::string>> names;
    for (const QString &name : GcdFiles()) {
        gaitsmith::CGcd gcd;
        gcd.SetFileName(m_dir.file(name.toStdString()));
        // Open with no argument reads the file named by SetFileName.
        ASSERT_TRUE(gcd.Open()) << name.toStdString();
        std::vector<std::string> these;
        for (const auto &section : gcd.GetSections()) {
            EXPECT_FALSE(section->IsAverage());
            EXPECT_FALSE(section->IsText());
            EXPECT_GT(section->GetRowCount(), 0) << section->GetName();
            // The prefix dropped is 4 characters for side 0 and 5 otherwise, so "LeftAngles" and
            // "RightAngles" both become "Angles" and the two sides can be compared.
            these.push_back(section->GetName().substr(section->GetSide() == 0 ? 4 : 5));
        }
        names.push_back(these);
        // If several sections end in "Angles", the last one is checked.
        const gaitsmith::CGcdData *angles = nullptr;
        for (const auto &section : gcd.GetSections())
            if (section->GetName().ends_with("Angles"))
                angles = section.get();
        ASSERT_NE(angles, nullptr);
        // One dimension of 3, 51 rows and 3 columns: the shape averaging lines files up by.
        EXPECT_EQ(angles->GetDims(), (std::vector<std::uint16_t>{3}));
        EXPECT_EQ(angles->GetRowCount(), 51);
        EXPECT_EQ(angles->GetColumnCount(), 3);
    }
    // GcdFiles lists names in sorted order, so entries 0 and 1 are the left cycles and entry 2 is
    // the right one.
    EXPECT_EQ(names[0], names[1]);
    // The right side has no speed row in the spreadsheet: that variable alone is missing.
    std::vector<std::string> right = names[0];
    // std::erase removes every "Speed" entry, so the right list must equal the left list minus
    // that one variable.
    std::erase(right, "Speed");
    EXPECT_EQ(names[2], right);
}

TEST_F(ExportTest, Export_AllCyclesUnchecked_WritesNothingAndAsksNothing)
{
    CXLSDoc *doc = Open(Write("walk.xls", strideko::fixture::Walk(2)));
    ASSERT_NE(doc, nullptr);
    testing_support::onNextModal([&](QWidget *modal) {
        auto *dialog = dynamic_cast<CSelectCyclesDlg *>(modal);
        ASSERT_NE(dialog, nullptr);
        // Every row on both sides is cleared before OK.
        for (CListCtrl *list : dialog->m_pLists)
            for (int row = 0; row < list->GetItemCount(); ++row)
                list->SetCheck(row, FALSE);
        dialog->findChild<QPushButton *>(QString::number(IDOK))->click();
    });
    ASSERT_TRUE(Main()->ExecuteCommand(ID_FILE_EXPORT));
    EXPECT_TRUE(GcdFiles().isEmpty());
    // With nothing to write, the export question is not asked either.
    EXPECT_TRUE(m_messages.entries.empty());
    EXPECT_TRUE(m_opened.empty());
    // Cancel keeps the choices out of the model.
    testing_support::onNextModal([&](QWidget *modal) {
        auto *dialog = dynamic_cast<CSelectCyclesDlg *>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->m_pLists[0]->SetCheck(0, TRUE);
        dialog->findChild<QPushButton *>(QString::number(IDCANCEL))->click();
    });
    ASSERT_TRUE(Main()->ExecuteCommand(ID_FILE_EXPORT));
    EXPECT_FALSE(doc->GetXls().GetCycles(0)[0].m_bSelected);
}

TEST_F(ExportTest, BatchExport_ConvertsTheSpreadsheets_SkipsTheOtherFile_ShowsItsCount)
{
    const std::string a = Write("a.xls", strideko::fixture::Walk(2));
    // An empty file named as a spreadsheet is the input that is not one.
    const std::string b = Write("b.xls", "");
    const std::string c = Write("c.xls", strideko::fixture::Walk(3));
    testing_support::onNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
        // m_dir.file("") is the test directory itself.
        dialog->setDirectory(QString::fromStdString(m_dir.file("")));
        // Several names go into the file name box, each in quotes, to choose them together.
        dialog->findChild<QLineEdit *>("fileNameEdit")->setText("\"a.xls\" \"b.xls\" \"c.xls\"");
        static_cast<QDialog *>(dialog)->accept();
    });
    m_messages.answers = {MessageAnswer::No};
    WatchRun();
    ASSERT_TRUE(Main()->ExecuteCommand(ID_BATCH_EXPORT));
    StopWatching();
    // The count includes the file that was skipped, so the last status is "3 of 3".
    EXPECT_TRUE(m_statuses.contains("Batch Export 1 of 3")) << m_statuses.join("|").toStdString();
    EXPECT_TRUE(m_statuses.contains("Batch Export 3 of 3")) << m_statuses.join("|").toStdString();
    // The status text is cleared once the run ends.
    EXPECT_EQ(Main()->m_wndStatusBar.GetPaneText(0), "");
    EXPECT_EQ(GcdFiles(), (QStringList{"a_L1.gcd", "a_L2.gcd", "a_R1.gcd", "c_L1.gcd", "c_L2.gcd",
                                       "c_R1.gcd"}));
    // The skipped file raises no message box; the only one is the closing question.
    EXPECT_EQ(m_messages.texts(), (std::vector<std::string>{kExportQuestion}));
    // The remembered folder is that of the last file chosen, with a trailing slash.
    EXPECT_EQ(m_app->GetProfileString(kSectionSettings, kEntryXlsFolder),
              QFileInfo(QString::fromStdString(c)).absolutePath() + "/");
}

TEST_F(ExportTest, BatchExport_CancelInTheSecondFile_StopsAfterIt_LogStillWritten)
{
    for (const char *name : {"a.xls", "b.xls", "c.xls"})
        Write(name, strideko::fixture::Walk(2));
    testing_support::onNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->setDirectory(QString::fromStdString(m_dir.file("")));
        dialog->findChild<QLineEdit *>("fileNameEdit")->setText("\"a.xls\" \"b.xls\" \"c.xls\"");
        static_cast<QDialog *>(dialog)->accept();
    });
    bool pressed = false;
    WatchRun([&](CProgressDlg &dialog) {
        // The guard makes the callback act once, on the first tick that shows the second file.
        if (!pressed && Main()->m_wndStatusBar.GetPaneText(0) == "Batch Export 2 of 3") {
            pressed = true;
            dialog.GetCancelButton().click();
            dialog.GetCancelButton().click(); // twice before the poll: one request
        }
    });
    m_messages.answers = {MessageAnswer::Cancel};
    ASSERT_TRUE(Main()->ExecuteCommand(ID_BATCH_EXPORT));
    StopWatching();
    EXPECT_TRUE(pressed);
    const QStringList files = GcdFiles();
    EXPECT_TRUE(files.contains("a_L1.gcd") && files.contains("a_R1.gcd"))
        << files.join(",").toStdString();
    // Nothing is written for the third file, while the first file's output stays.
    EXPECT_TRUE(files.filter("c_").isEmpty()) << files.join(",").toStdString();
    // The log is still written, and it mentions the file where Cancel came.
    EXPECT_NE(Log().find("b.xls"), std::string::npos);
    EXPECT_EQ(m_messages.texts(), (std::vector<std::string>{kExportQuestion}));
    EXPECT_TRUE(m_opened.empty());
    // The main window is enabled again after a cancelled run.
    EXPECT_TRUE(Main()->isEnabled());
}

TEST_F(ExportTest, BatchExport_ASpreadsheetASaveLeftTorn_IsPutBackAndConverted)
{
    const testing_support::TornFile file("walk.xls", strideko::fixture::Walk(2));
    // Without a torn file there is nothing to put back, so the test is skipped.
    if (!file.torn)
        GTEST_SKIP() << "cannot run a child as an ordinary user here";
    testing_support::onNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->setDirectory(
            QString::fromStdString(std::filesystem::path(file.path).parent_path().string()));
        dialog->findChild<QLineEdit *>("fileNameEdit")->setText("\"walk.xls\"");
        static_cast<QDialog *>(dialog)->accept();
    });
    // Answers are used in order: Ok for the notice that the file was restored, then No for the
    // export question.
    m_messages.answers = {MessageAnswer::Ok, MessageAnswer::No};
    ASSERT_TRUE(Main()->ExecuteCommand(ID_BATCH_EXPORT));
    EXPECT_EQ(m_messages.texts(),
              (std::vector<std::string>{
                  file.path + " was not saved completely; its previous contents were restored",
                  kExportQuestion}));
    // The file is back to its full contents before it is converted.
    EXPECT_TRUE(testing_support::readFile(file.path) == strideko::fixture::Walk(2));
    EXPECT_NE(Log().find("Converting " + file.path + " To "), std::string::npos);
}

TEST_F(ExportTest, LogCommands_OpenOnlyAnExistingLog_ClearEmptiesIt)
{
    ASSERT_TRUE(Main()->ExecuteCommand(ID_VIEW_LOG_FILE));
    // Before any line is logged, View Log opens nothing.
    EXPECT_TRUE(m_opened.empty()); // no log yet: nothing opens
    m_app->AddLogLine("ERROR : something");
    // The line is flushed so that the log file exists before View Log looks for it.
    m_app->FlushLog();
    ASSERT_TRUE(Main()->ExecuteCommand(ID_VIEW_LOG_FILE));
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_TRUE(m_opened[0].isLocalFile());
    // Each log line ends with CRLF.
    EXPECT_EQ(Log(), "ERROR : something\r\n");
    ASSERT_TRUE(Main()->ExecuteCommand(ID_VIEW_CLEAR_LOG));
    EXPECT_EQ(Log(), "");
}

} // namespace
