// Gaitsmith driven as a user drives it, offscreen: the options pages, Select Directory with the
// folder picker, the list, Average Files, Export, Properties and the double-click that starts
// the viewer. Pictures of each window land in the build's screenshots folder.
#include "gaitsmith/app/CAverageDlg.h"
#include "gaitsmith/app/CExportDlg.h"
#include "gaitsmith/app/CGaitsmithApp.h"
#include "gaitsmith/app/CGcdDoc.h"
#include "gaitsmith/app/CGcdView.h"
#include "gaitsmith/app/CMainFrame.h"
#include "gaitsmith/app/COptions.h"
#include "gaitsmith/app/Resource.h"

#include "kinora/models/CGcd.h"
#include "platform/ui/AfxProcess.h"
#include "platform/ui/AfxShell.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CListBox.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/DlgControls.h"
#include "strideko/CGcd.h"
#include "testing/GcdBuilder.h"
#include "testing/TestSupport.h"
#include "testing/UiTestSupport.h"
#include "testing/WindowShots.h"

#include "platform/base/FileTimes.h"
#include "platform/base/Registry.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <sys/stat.h>

using namespace gaitsmith;
using platform::CListCtrl;
using testing_support::GcdBuilder;
using testing_support::onNextModal;

namespace {

// Each test gets a fresh application started through InitInstance in an empty temporary folder,
// with messages captured instead of shown. The accessor helpers reach the frame, its active view,
// that view's document and its list control, in that order, so they need InitInstance to have made
// a main window.
class GaitsmithUiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_app = std::make_unique<CGaitsmithApp>();
        m_app->SetMessageSink(&m_messages);
        // A start that fails stops the test here, before any helper dereferences a missing main
        // window.
        ASSERT_NE(m_app->InitInstance(), platform::FALSE);
        // Lets the frame and view finish their queued setup before a test touches them.
        testing_support::processEvents();
        // The trailing slash makes this string equal to what the document reports as its folder,
        // and lets file names be appended directly.
        m_folder = QString::fromStdString(m_dir.path()) + "/";
    }
    void TearDown() override
    {
        // Guarded because SetUp may have stopped before a main window existed.
        if (m_app && m_app->m_pMainWnd)
            m_app->CloseAllDocuments();
        // Clears any handler a test installed, since those lambdas capture locals of a test that
        // has already returned.
        platform::AfxSetShellOpenHandler({});
    }
    CMainFrame *Main() { return static_cast<CMainFrame *>(m_app->m_pMainWnd); }
    CGcdView *View() { return static_cast<CGcdView *>(Main()->GetActiveView()); }
    CGcdDoc *Doc() { return View()->GetDocument(); }
    CListCtrl &List() { return View()->GetListCtrl(); }

    // Two trials of the builder with left and right sections and two files of Strideko's
    // conversion, a folder and a text file that are not listed.
    void WriteFolder()
    {
        // The two trials differ row by row, so the averaging test can check means and population
        // deviations. The third builder argument sets each section's decimals: 1 gives 112.5 and 2
        // gives 1.50 in the export.
        m_dir.write(
            "trial01.gcd",
            GcdBuilder()
                .text("REFERENCE", {"Patient 7 trial 1"})
                .numeric("!LeftKneeAngles-3", {{1, 10, 100}, {2, 20, 200}, {3, 30, 300}}, 1)
                .numeric("!RightKneeAngles-3", {{5, 50, 500}, {6, 60, 600}, {7, 70, 700}}, 1)
                .numeric("!Cadence", {{112.5}}, 1)
                .numeric("!Speed", {{1.25}}, 2)
                .str());
        m_dir.write(
            "trial02.gcd",
            GcdBuilder()
                .text("REFERENCE", {"Patient 7 trial 2"})
                .numeric("!LeftKneeAngles-3", {{3, 30, 300}, {4, 40, 400}, {7, 70, 700}}, 1)
                .numeric("!RightKneeAngles-3", {{5, 50, 500}, {8, 80, 800}, {9, 90, 900}}, 1)
                .numeric("!Cadence", {{110.0}}, 1)
                .numeric("!Speed", {{1.5}}, 2)
                .str());
        // Written through the other program's writer, which names the files with an upper-case
        // ".GCD" and gives them no !Speed section. This lets tests check case-insensitive matching
        // and the missing-variable log.
        for (int n = 1; n <= 2; ++n) {
            strideko::CGcd gcd;
            const std::string path = m_dir.file("converted_L" + std::to_string(n) + ".GCD");
            gcd.Open(path, true);
            auto curve = std::make_unique<strideko::CGcdData>();
            curve->m_strName = "!LeftKneeAngles-3";
            curve->m_arLines = {"1.000 2.000 3.000", "4.000 5.000 6.000", "7.000 8.000 9.000"};
            gcd.AddSection(std::move(curve));
            gcd.AddSingleValue("!Cadence", true, n == 1 ? "101.0" : "102.0");
            gcd.PrepareSections();
            // The write must succeed, or the listing tests would count only three files.
            ASSERT_EQ(gcd.Write(), platform::FileError::None);
        }
        m_dir.write("notes.txt", "not listed");
        // A directory whose name ends in the listed extension, so listing must skip non-files as
        // well as other extensions.
        QDir(m_folder).mkdir("folder.gcd");
    }

    // Lists the folder through Select Directory and the picker.
    void SelectFolder(const QString &shot = QString())
    {
        // The handler is registered before the command runs, because the picker opens modally
        // inside ExecuteCommand and only the handler can act on it.
        onNextModal([&](QWidget *modal) {
            auto *picker = qobject_cast<QFileDialog *>(modal);
            ASSERT_NE(picker, nullptr);
            picker->setDirectory(m_folder);
            testing_support::processEvents();
            if (!shot.isEmpty())
                testing_support::SaveScreenshot(picker, shot);
            // Emptied so that accepting selects the shown directory, not a name left in the edit.
            if (auto *name = picker->findChild<QLineEdit *>("fileNameEdit"))
                name->clear();
            static_cast<QDialog *>(picker)->accept();
        });
        // Returns only after the picker closes and the folder has been listed.
        ASSERT_TRUE(Main()->ExecuteCommand(ID_SELECT_DIRECTORY));
        testing_support::processEvents();
    }

    // Answers the save dialog that comes next with a path.
    static void SaveAs(const QString &path)
    {
        // The path is captured by value, because the handler runs after SaveAs has returned. It
        // must be registered before the click that opens the save dialog.
        onNextModal([path](QWidget *modal) {
            auto *save = qobject_cast<QFileDialog *>(modal);
            ASSERT_NE(save, nullptr);
            auto *name = save->findChild<QLineEdit *>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setText(path);
            static_cast<QDialog *>(save)->accept();
        });
    }

    // Returns the first row whose name column matches exactly, or -1 when no row does.
    int RowOf(const QString &name)
    {
        for (int i = 0; i < List().GetItemCount(); ++i)
            if (List().GetItemText(i, 0) == name)
                return i;
        return -1;
    }

    // The mask limits the change to the selected bit, so check states and focus stay as they are.
    void SelectOnly(int row)
    {
        for (int i = 0; i < List().GetItemCount(); ++i)
            List().SetItemState(i, i == row ? platform::LVIS_SELECTED : 0, platform::LVIS_SELECTED);
    }

    // Declared first, so the QApplication exists before the app object is built. Members are
    // destroyed in reverse order, so m_app goes before m_messages, the sink it points to, and
    // before m_dir.
    QApplication &m_qt = testing_support::uiApp();
    testing_support::ScopedConfigHome m_config;
    testing_support::TempDir m_dir;
    testing_support::RecordingMessageSink m_messages;
    std::unique_ptr<CGaitsmithApp> m_app;
    QString m_folder;
};

TEST_F(GaitsmithUiTest, OptionsExtensionsAddRefuseAndDelete)
{
    // Starting empty makes "gcd" the first accepted entry. Each later input then meets exactly one
    // rule.
    Doc()->SetExtensionsForTests({});
    onNextModal([&](QWidget *modal) {
        auto *sheet = dynamic_cast<COptions *>(modal);
        ASSERT_NE(sheet, nullptr);
        auto &page = sheet->m_pageExt;
        auto type = [&](const char *text) {
            static_cast<QLineEdit *>(page.GetDlgItem(IDC_EXT_EDIT))->setText(text);
            static_cast<QPushButton *>(page.GetDlgItem(IDC_EXT_ADD))->click();
        };
        // The six inputs give: "gcd" added; ".gcd" refused for its dot; "GCD" refused as a
        // duplicate of "gcd" despite the case; " dst " trimmed and added as "dst"; "x*" refused
        // for the wildcard; "" refused as empty. That leaves two entries and four messages.
        for (const char *text : {"gcd", ".gcd", "GCD", " dst ", "x*", ""})
            type(text);
        auto *list = static_cast<platform::CListBox *>(page.GetDlgItem(IDC_EXT_LIST));
        ASSERT_EQ(list->GetCount(), 2);
        EXPECT_EQ(list->GetText(1).toStdString(), "dst");
        // Text left in the edit, shown in the screenshot, is not added because Add is not clicked
        // again.
        static_cast<QLineEdit *>(page.GetDlgItem(IDC_EXT_EDIT))->setText("gcd");
        testing_support::SaveScreenshot(sheet, "gaitsmith-options-extensions");
        // Delete acts at once, even when the sheet is then cancelled.
        list->SetCurSel(1);
        // Removes "dst", the selected row 1. The test shows this stays removed after Cancel.
        static_cast<QPushButton *>(page.GetDlgItem(IDC_EXT_DELETE))->click();
        // Tab 1 is the export page.
        sheet->findChild<QTabWidget *>()->setCurrentIndex(1);
        testing_support::processEvents();
        testing_support::SaveScreenshot(sheet, "gaitsmith-options-export");
        sheet->GetCancelButton()->click();
    });
    ASSERT_TRUE(Main()->ExecuteCommand(ID_OPTIONS));
    // Only "gcd" remains: the deleted "dst" is gone even though the sheet was cancelled.
    EXPECT_EQ(Doc()->GetExtensions(), QStringList{"gcd"});
    EXPECT_EQ(m_messages.texts(), (std::vector<std::string>{
                                      "The Extension does not need to contain the '.'",
                                      "This Extension already exists in the list",
                                      "The Extension may not contain wildcards or path separators",
                                      "Please enter the extension"}));
    // Stored when the document closes, read when the next one is made.
    m_app->CloseAllDocuments();
    // Ext0 holds the one extension, and no Ext1 entry is written for the deleted one.
    EXPECT_EQ(m_app->GetProfileString(kSectionExtensions, "Ext0").toStdString(), "gcd");
    EXPECT_TRUE(m_app->GetProfileString(kSectionExtensions, "Ext1").isNull());
}

TEST_F(GaitsmithUiTest, ExportPageKeepsTheDecimalsWithinItsItems)
{
    // Starts from 0 so the value 2 can only come from the combo.
    m_app->m_nGaitCycleDecimals = 0;
    onNextModal([&](QWidget *modal) {
        auto *sheet = dynamic_cast<COptions *>(modal);
        ASSERT_NE(sheet, nullptr);
        sheet->findChild<QTabWidget *>()->setCurrentIndex(1);
        testing_support::processEvents();
        auto *combo =
            static_cast<platform::CComboBox *>(sheet->m_pageExport.GetDlgItem(IDC_GC_DECIMALS));
        combo->setCurrentIndex(2);
        // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the
        // page's handler is driven by emitting it by hand.
        emit combo->activated(2);
        static_cast<QDialog *>(sheet)->accept();
    });
    // Accepting the sheet copies the page's choice into the app: item 2 gives 2 decimals.
    ASSERT_TRUE(Main()->ExecuteCommand(ID_OPTIONS));
    EXPECT_EQ(m_app->m_nGaitCycleDecimals, 2);
}

TEST_F(GaitsmithUiTest, SelectDirectoryListsTheFilesWithSizesDatesAndCount)
{
    WriteFolder();
    Doc()->SetExtensionsForTests({"gcd"});
    SelectFolder("gaitsmith-folder-picker");
    EXPECT_EQ(Doc()->GetFolder().toStdString(), m_folder.toStdString());
    // Choosing a folder also makes it the export directory.
    EXPECT_EQ(m_app->m_strExportDir, m_folder);
    // The four files (".GCD" too), not the folder named folder.gcd nor notes.txt.
    ASSERT_EQ(List().GetItemCount(), 4);
    // Pane 1 of the status bar holds the count of listed files.
    EXPECT_EQ(Main()->m_wndStatusBar.GetPaneText(1).toStdString(), "4 Files");
    EXPECT_EQ(Doc()->GetTitle(), m_folder);
    for (int i = 0; i < 4; ++i) {
        const CFileList &file = Doc()->GetFile(static_cast<std::size_t>(i));
        EXPECT_EQ(List().GetItemText(i, 0), file.m_strName);
        // Every listed file starts checked.
        EXPECT_TRUE(List().GetCheck(i));
        const auto size = QFileInfo(file.m_strPath).size();
        EXPECT_EQ(List().GetItemText(i, 1).toStdString(),
                  std::to_string(size) + " Bytes"); // all below 1025 bytes
        // The date column shows only the modification day, in "%b %d, %Y" form.
        EXPECT_EQ(List().GetItemText(i, 2).toStdString(),
                  platform::FormatFileTime(
                      QFileInfo(file.m_strPath).lastModified().toSecsSinceEpoch(), "%b %d, %Y"));
    }
    EXPECT_GE(RowOf("converted_L1.GCD"), 0);
    testing_support::SaveScreenshot(Main(), "gaitsmith-file-list");
    // The list prints as it is shown.
    testing_support::ExpectPrintedTable(
        testing_support::PrintToPngPages(View(), "gaitsmith-file-list-print"), List(), 1);

    // Without extensions: the message, an empty list, "0 Files".
    Doc()->SetExtensionsForTests({});
    // The same picker path with no extensions lists nothing and reports why.
    SelectFolder();
    EXPECT_EQ(List().GetItemCount(), 0);
    EXPECT_EQ(Main()->m_wndStatusBar.GetPaneText(1).toStdString(), "0 Files");
    EXPECT_EQ(m_messages.texts().back(), "No Extension has be set for use.  Choose the "
                                         "View:Options command to sepcify extensions");
    // An empty list prints its headings.
    testing_support::ExpectPrintedTable(
        testing_support::PrintToPngPages(View(), "gaitsmith-empty-list-print"), List(), 1);
}

TEST_F(GaitsmithUiTest, AverageFilesWithTheDefaultsWritesWhatTheViewerReads)
{
    WriteFolder();
    Doc()->SetExtensionsForTests({"gcd"});
    SelectFolder();
    // Only the builder's two trials.
    for (const char *name : {"converted_L1.GCD", "converted_L2.GCD"})
        List().SetCheck(RowOf(name), platform::FALSE);
    const QString output = m_folder + "average.gcd";
    onNextModal([&](QWidget *modal) {
        auto *dialog = dynamic_cast<CAverageDlg *>(modal);
        ASSERT_NE(dialog, nullptr);
        // The dialog lists every folder file but preselects only the two checked ones. Selection
        // here marks the rows to act on, not the files to average.
        EXPECT_EQ(dialog->GetFileList().GetItemCount(), 4);
        EXPECT_EQ(dialog->GetFileList().GetSelectedCount(), 2); // the checked files
        EXPECT_TRUE(dialog->IsDlgButtonChecked(IDC_AVG_LEFT));
        EXPECT_TRUE(dialog->IsDlgButtonChecked(IDC_AVG_RIGHT));
        EXPECT_FALSE(dialog->IsDlgButtonChecked(IDC_AVG_COMBINE));
        // The resolution field shows 3 when no setting has changed it.
        EXPECT_EQ(dialog->GetDlgItemText(IDC_AVG_RESOLUTION).toStdString(), "3");
        testing_support::SaveScreenshot(dialog, "gaitsmith-average-dialog");
        // Combine checks Left and Right and disables them; unchecking it enables them again,
        // still checked.
        auto *combine = static_cast<QCheckBox *>(dialog->GetDlgItem(IDC_AVG_COMBINE));
        auto *leftBox = static_cast<QCheckBox *>(dialog->GetDlgItem(IDC_AVG_LEFT));
        // Unchecked first, so the next click shows that Combine checks Left again and does not
        // merely keep it checked.
        leftBox->setChecked(false);
        combine->click();
        EXPECT_TRUE(leftBox->isChecked());
        EXPECT_FALSE(leftBox->isEnabled());
        EXPECT_FALSE(dialog->GetDlgItem(IDC_AVG_RIGHT)->isEnabled());
        combine->click();
        EXPECT_TRUE(leftBox->isChecked());
        EXPECT_TRUE(leftBox->isEnabled());
        // Every listed file is averaged: the converted ones are removed here.
        for (int i = 0; i < dialog->GetFileList().GetItemCount(); ++i)
            dialog->GetFileList().SetItemState(
                i,
                dialog->GetFileList().GetItemText(i, 0).contains("converted")
                    ? platform::LVIS_SELECTED
                    : 0,
                platform::LVIS_SELECTED);
        // Remove drops the two selected converted files, leaving the two trials in m_arFiles.
        static_cast<QPushButton *>(dialog->GetDlgItem(IDC_AVG_REMOVE))->click();
        EXPECT_EQ(dialog->m_arFiles.size(), 2);
        // Registered now because the OK click opens the save dialog modally.
        SaveAs(output);
        static_cast<QPushButton *>(dialog->GetDlgItem(platform::IDOK))->click();
    });
    // The work shows its progress dialog (without Cancel) while it runs.
    bool progressShown = false, cancelShown = true;
    QSize progressSize;
    QTimer watch;
    // A zero interval fires on each pass of the modal and progress event loops. This catches the
    // progress dialog while the average runs inside ExecuteCommand.
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // Records only the first sighting, so the screenshot and size come from one moment.
        if (!progressShown && m_app->m_bProgressShown && m_app->m_dlgProgress.isVisible()) {
            progressShown = true;
            cancelShown = m_app->m_dlgProgress.GetCancelButton().isVisible();
            progressSize = m_app->m_dlgProgress.size();
            testing_support::SaveScreenshot(&m_app->m_dlgProgress, "gaitsmith-average-progress");
        }
    });
    watch.start();
    ASSERT_TRUE(Main()->ExecuteCommand(ID_AVERAGE_FILES));
    watch.stop();
    testing_support::processEvents();
    EXPECT_TRUE(progressShown);
    EXPECT_FALSE(cancelShown);
    // Gaitsmith's progress dialog is 232 x 95 dialog units, larger than the other programs'.
    EXPECT_EQ(progressSize,
              platform::MapDialogRect(m_app->m_dlgProgress.font(), QRect(0, 0, 232, 95)).size());
    // The flag is cleared once the work ends.
    EXPECT_FALSE(m_app->m_bProgressShown);
    // The save folder of the average is remembered in its own SaveDirAvg entry.
    EXPECT_EQ(m_app->GetProfileString(kSectionSettings, "SaveDirAvg"), m_folder);

    kinora::CGcd viewer;
    viewer.SetFileName(output.toStdString());
    ASSERT_TRUE(viewer.Open());
    EXPECT_EQ(viewer.GetHeader(), "#!DST-2.0 GCD-1.0 Varnholt Gaitsmith");
    ASSERT_EQ(viewer.GetSections().size(), 2u); // no side, no group; no REFERENCE by default
    const auto &left = *viewer.GetSections()[0];
    // The viewer reports the name without its "!" and its "-3" suffix.
    EXPECT_EQ(left.GetName(), "LeftKneeAngles");
    EXPECT_TRUE(left.IsAverage());
    EXPECT_EQ(left.GetFilesAveraged(), 2);
    ASSERT_EQ(left.GetRows(), 3);
    // Six values per row: three means followed by three deviations. For example, left row 0 holds
    // 1 and 3 in column 0, giving mean 2 and deviation 1.
    ASSERT_EQ(left.GetValuesPerRow(), 6);
    // Worked out: row 2, column 0 holds 3 and 7 (mean 5, population deviation 2); row 1,
    // column 2 holds 200 and 400 (mean 300, deviation 100).
    EXPECT_FLOAT_EQ(left.GetValue(2, 0), 5.0f);
    EXPECT_FLOAT_EQ(left.GetValue(2, 3), 2.0f);
    EXPECT_FLOAT_EQ(left.GetValue(1, 2), 300.0f);
    EXPECT_FLOAT_EQ(left.GetValue(1, 5), 100.0f);
    const auto &right = *viewer.GetSections()[1];
    EXPECT_EQ(right.GetName(), "RightKneeAngles");
    // Right row 0 is {5,50,500} in both trials, so the mean is 5 and the deviation 0. Row 2,
    // column 1 holds 70 and 90, giving mean 80 and deviation 10.
    EXPECT_FLOAT_EQ(right.GetValue(0, 0), 5.0f);
    EXPECT_FLOAT_EQ(right.GetValue(0, 3), 0.0f);
    EXPECT_FLOAT_EQ(right.GetValue(2, 1), 80.0f);
    EXPECT_FLOAT_EQ(right.GetValue(2, 4), 10.0f);
    // Compares the first 80 bytes: the header, the left section's title line with its 2, and most
    // of row 0, where means 2, 20, 200 precede deviations 1, 10, 100. Lines end in CRLF.
    EXPECT_EQ(testing_support::readFile(output.toStdString()).substr(0, 80),
              std::string("#!DST-2.0 GCD-1.0 Varnholt Gaitsmith\r\n"
                          "!LeftKneeAngles-3 2\r\n"
                          "2.000 20.000 200.000 1.000 10.000 100.000 \r\n")
                  .substr(0, 80));
}

TEST_F(GaitsmithUiTest, ExportWritesTheTableAndLogsWhyAFileFailed)
{
    WriteFolder();
    Doc()->SetExtensionsForTests({"gcd"});
    SelectFolder();
    const QString output = m_folder + "table.txt";
    onNextModal([&](QWidget *modal) {
        auto *dialog = dynamic_cast<CExportDlg *>(modal);
        ASSERT_NE(dialog, nullptr);
        platform::CComboBox &files = dialog->GetDataFiles();
        // A start of -1 searches the whole combo. The chosen sample file supplies the variable
        // lists.
        const int sample = files.FindStringExact(-1, "trial01.gcd");
        files.setCurrentIndex(sample);
        emit files.activated(sample);
        // trial01 has two curve sections (left and right) and two single values (cadence and
        // speed).
        EXPECT_EQ(dialog->GetMultiList().GetItemCount(), 2);
        EXPECT_EQ(dialog->GetSingleList().GetItemCount(), 2);
        // Reading the sample opens and closes the progress state by itself.
        EXPECT_FALSE(m_app->m_bProgressShown); // the sample read ended its progress
        // Side Right shows the right curve only.
        dialog->GetSide().setCurrentIndex(1);
        emit dialog->GetSide().activated(1);
        // Side index 1 filters the curve list down to the right curve.
        ASSERT_EQ(dialog->GetMultiList().GetItemCount(), 1);
        EXPECT_EQ(dialog->GetMultiList().GetItemText(0, 0).toStdString(), "!RightKneeAngles-3");
        // Side index 2 lists the left curve first, so row 0 below selects LeftKneeAngles.
        dialog->GetSide().setCurrentIndex(2);
        emit dialog->GetSide().activated(2);
        dialog->GetMultiList().SetItemState(0, platform::LVIS_SELECTED, platform::LVIS_SELECTED);
        dialog->GetSingleList().SetCheck(0, platform::TRUE);
        dialog->GetSingleList().SetCheck(1, platform::TRUE);
        testing_support::processEvents();
        testing_support::SaveScreenshot(dialog, "gaitsmith-export-dialog");
        SaveAs(output);
        static_cast<QPushButton *>(dialog->GetDlgItem(platform::IDOK))->click();
    });
    ASSERT_TRUE(Main()->ExecuteCommand(ID_EXPORT));
    testing_support::processEvents();
    // Only the trials appear: the converted files lack !Speed and are logged instead. Each
    // three-row curve gives %GC 0, 50 and 100, with no decimals at the default setting. legid is 0
    // and the single values repeat on each row of their file.
    EXPECT_EQ(testing_support::readFile(output.toStdString()),
              "LeftKneeAngles\tLeftKneeAngles\tLeftKneeAngles\t%GC\tlegid\tCadence\tSpeed\t\r\n"
              "1.0\t10.0\t100.0\t0\t0\t112.5\t1.25\t\r\n"
              "2.0\t20.0\t200.0\t50\t0\t112.5\t1.25\t\r\n"
              "3.0\t30.0\t300.0\t100\t0\t112.5\t1.25\t\r\n"
              "3.0\t30.0\t300.0\t0\t0\t110.0\t1.50\t\r\n"
              "4.0\t40.0\t400.0\t50\t0\t110.0\t1.50\t\r\n"
              "7.0\t70.0\t700.0\t100\t0\t110.0\t1.50\t\r\n");
    // Strideko's files have no speed: their Log column says so.
    const int converted = RowOf("converted_L1.GCD");
    ASSERT_GE(converted, 0);
    // Column 3 is the Log column, and it names the missing variable.
    EXPECT_EQ(List().GetItemText(converted, 3).toStdString(),
              "Single Value Variable !Speed not present");
    EXPECT_EQ(List().GetItemText(RowOf("trial01.gcd"), 3).toStdString(), "");
    testing_support::SaveScreenshot(Main(), "gaitsmith-file-list-log");

    // Clear Log empties the column.
    ASSERT_TRUE(Main()->ExecuteCommand(ID_CLEAR_LOG));
    EXPECT_EQ(List().GetItemText(converted, 3).toStdString(), "");

    // No checked file: the message, and no dialog.
    Main()->ExecuteCommand(ID_DESELECT_ALL);
    // Cleared so the check below sees only this command's message.
    m_messages.entries.clear();
    ASSERT_TRUE(Main()->ExecuteCommand(ID_EXPORT));
    EXPECT_EQ(m_messages.texts(),
              std::vector<std::string>{"You must select at least one data file to be exported"});
}

TEST_F(GaitsmithUiTest, PropertiesShowSizeTimesAttributesAndSections)
{
    WriteFolder();
    Doc()->SetExtensionsForTests({"gcd"});
    SelectFolder();
    const int row = RowOf("trial01.gcd");
    ASSERT_GE(row, 0);
    const QString path = Doc()->GetFile(static_cast<std::size_t>(row)).m_strPath;
    // Made read-only so the dialog's read-only box must be checked. The mode is set back to 0644
    // after the command.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    // Properties acts on the selected row, so exactly that row is selected.
    SelectOnly(row);
    const auto size = QFileInfo(path).size();
    // Read once, so that the dialog's read leaves the access time as it is now.
    testing_support::readFile(path.toStdString());
    platform::FileStatus status;
    ASSERT_TRUE(platform::GetFileStatus(path.toStdString(), status));
    onNextModal([&](QWidget *modal) {
        auto *dialog = dynamic_cast<platform::CDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle().toStdString(), "GCD Properties");
        EXPECT_EQ(dialog->GetDlgItemText(IDC_PROP_PATH), path);
        EXPECT_EQ(dialog->GetDlgItemText(IDC_PROP_SIZE).toStdString(),
                  std::to_string(size) + " bytes ( " + std::to_string(size) + ".0 B )");
        EXPECT_EQ(dialog->GetDlgItemText(IDC_PROP_MODIFIED).toStdString(),
                  platform::FormatFileTime(status.m_mtime, "%#c"));
        EXPECT_EQ(dialog->GetDlgItemText(IDC_PROP_ACCESSED).toStdString(),
                  platform::FormatFileTime(status.m_atime, "%#c"));
        EXPECT_TRUE(dialog->IsDlgButtonChecked(IDC_PROP_READONLY));
        EXPECT_FALSE(dialog->IsDlgButtonChecked(IDC_PROP_HIDDEN));
        auto *sections = static_cast<platform::CListBox *>(dialog->GetDlgItem(IDC_PROP_SECTIONS));
        // Five sections in trial01: REFERENCE, the two knee curves, Cadence and Speed. Row 1 is
        // the left curve.
        ASSERT_EQ(sections->GetCount(), 5);
        EXPECT_EQ(sections->GetText(1).toStdString(), "!LeftKneeAngles-3");
        testing_support::SaveScreenshot(dialog, "gaitsmith-properties");
        static_cast<QDialog *>(dialog)->accept();
    });
    ASSERT_TRUE(Main()->ExecuteCommand(ID_PROPERTIES));
    ::chmod(QFile::encodeName(path).constData(), 0644);
}

TEST_F(GaitsmithUiTest, DoubleClickStartsTheViewerWithThePathAsOneArgument)
{
    // The name holds quotes, a "$" variable and a ";", so the test can show the path arrives as
    // one unexpanded argument.
    const QString odd = "a \"b\" $HOME; c.gcd";
    m_dir.write(odd.toStdString(), GcdBuilder().numeric("!Cadence", {{1}}).str());
    m_dir.write("plain.gcd", GcdBuilder().numeric("!Cadence", {{1}}).str());
    Doc()->SetExtensionsForTests({"gcd"});
    SelectFolder();
    const int row = RowOf(odd);
    ASSERT_GE(row, 0);
    QStringList opened;
    // Stands in for the desktop: records each opened URL as a local path and reports success, so
    // no real program opens.
    platform::AfxSetShellOpenHandler([&](const QUrl &url) {
        opened << url.toLocalFile();
        return true;
    });
    auto doubleClick = [&](int r) {
        SelectOnly(r);
        QRect rect;
        ASSERT_TRUE(List().GetItemRect(r, &rect, platform::LVIR_BOUNDS));
        // Double-clicks the middle of the row's full bounds after selecting it.
        QTest::mouseDClick(List().viewport(), Qt::LeftButton, {}, rect.center());
        testing_support::processEvents();
    };
    const struct
    {
        const char *exe; // "" : no value; "stub": the recording program
        // When true, the settings store file gets mode 0666, writable by others.
        bool othersMayWriteStore;
        QStringList arguments, opened;
        std::vector<std::string> messages;
    } cases[] = {
        {"stub", false, {m_folder + odd}, {}, {}},
        {"", false, {}, {m_folder + odd}, {}},
        {"missing", false, {}, {}, {"Could not find the Kinora application"}},
        {"folder", false, {}, {}, {"Could not find the Kinora application"}},
        // Anyone could have put a program there: it is not run.
        {"stub", true, {}, {m_folder + odd}, {}},
    };
    int run = 0;
    for (const auto &c : cases) {
        const std::string key = kViewerKey;
        // Removed before each case, so the "" case really has no Exe value and a previous case's
        // value never carries over.
        platform::Registry::deleteValue(platform::Hive::LocalMachine, key, "Exe");
        // "stub" maps to the recording program, "missing" to a path that does not exist, "folder"
        // to a directory, and anything else to no value.
        const QString exe = QString(c.exe) == "stub"      ? QString(KVQ_ARGV_STUB)
                            : QString(c.exe) == "missing" ? m_folder + "gone/kinora"
                            : QString(c.exe) == "folder"  ? m_folder
                                                          : QString();
        if (!exe.isEmpty())
            platform::Registry::setString(platform::Hive::LocalMachine, key, "Exe",
                                          exe.toStdString());
        // The file that backs the viewer key, whose mode decides the othersMayWriteStore case.
        const std::string store = platform::Registry::fileOfKey(platform::Hive::LocalMachine, key);
        ::chmod(store.c_str(), c.othersMayWriteStore ? 0666 : 0644);
        // A new output file for each case, so a case never reads the arguments an earlier run
        // wrote.
        const QString out = m_folder + QString("argv%1.bin").arg(run++);
        // Tells the recording program where to write the arguments it received.
        qputenv("ARGV_STUB_OUT", QFile::encodeName(out));
        opened.clear();
        m_messages.entries.clear();
        doubleClick(row);
        // The wait happens only where a program start is expected. Cases that fall back to the
        // shell or fail would otherwise wait in vain.
        if (!c.arguments.isEmpty()) {
            const QList<QByteArray> args = testing_support::waitForArguments(out);
            ASSERT_EQ(args.size(), 1);
            // The decoded argument must equal the full path, quotes and "$HOME" included.
            EXPECT_EQ(QFile::decodeName(args.front()), c.arguments.front());
        }
        EXPECT_EQ(opened, c.opened) << c.exe;
        EXPECT_EQ(m_messages.texts(), c.messages) << c.exe;
    }
    // Unset so later tests in the process do not inherit it.
    qunsetenv("ARGV_STUB_OUT");
}

TEST_F(GaitsmithUiTest, StartWritesTheExeValueAndSettingsAtExit)
{
    // Starting the app already wrote its own Exe value under its key.
    EXPECT_TRUE(platform::Registry::getString(platform::Hive::LocalMachine, kGaitsmithKey, "Exe")
                    .has_value());
    m_app->m_nResolution = 5;
    m_app->m_bReference = platform::TRUE;
    m_app->m_nGaitCycleDecimals = 2;
    // Closing the documents first, as at exit, then saving. Zeroing the resolution shows the next
    // load really reads the stored 5.
    m_app->CloseAllDocuments();
    m_app->SaveSettings();
    m_app->m_nResolution = 0;
    m_app->LoadSettings();
    EXPECT_EQ(m_app->m_nResolution, 5);
    EXPECT_EQ(m_app->m_bReference, platform::TRUE);
    EXPECT_EQ(m_app->m_nGaitCycleDecimals, 2);
    // Out-of-range stored values are not taken as they are: Resolution 9 loads as 3, and GaitCycle
    // -2 loads as 0.
    m_app->WriteProfileInt(kSectionAverage, "Resolution", 9);
    m_app->WriteProfileInt(kSectionExport, "GaitCycle", -2);
    m_app->LoadSettings();
    EXPECT_EQ(m_app->m_nResolution, 3);
    EXPECT_EQ(m_app->m_nGaitCycleDecimals, 0);
}

TEST_F(GaitsmithUiTest, MainWindowAndAbout)
{
    EXPECT_EQ(Main()->m_wndStatusBar.GetPaneText(1).toStdString(), "0 Files");
    EXPECT_EQ(Main()->m_wndToolBar.GetButtonText(0).toStdString(), "Select Dir");
    EXPECT_EQ(Main()->m_wndToolBar.GetButtonText(2).toStdString(), "Average Files");
    // Export and Properties need listed files; Average Files does not.
    Main()->UpdateCmdUI();
    EXPECT_FALSE(Main()->GetCommandAction(ID_EXPORT)->isEnabled());
    EXPECT_FALSE(Main()->GetCommandAction(ID_PROPERTIES)->isEnabled());
    EXPECT_TRUE(Main()->GetCommandAction(ID_AVERAGE_FILES)->isEnabled());
    onNextModal([&](QWidget *modal) {
        testing_support::SaveScreenshot(modal, "gaitsmith-about");
        // The label's object name is its control ID written as a number.
        auto *title = modal->findChild<QLabel *>(QString::number(IDC_ABOUT_TITLE));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text().toStdString(), "Varnholt Gaitsmith");
        static_cast<QDialog *>(modal)->accept();
    });
    ASSERT_TRUE(Main()->ExecuteCommand(platform::ID_APP_ABOUT));
}

// The context menu: menu 106 at the mouse, or near the top-left corner from the keyboard.
TEST_F(GaitsmithUiTest, ContextMenuAtTheMouseOrNearTheCorner)
{
    const struct
    {
        QContextMenuEvent::Reason reason;
        QPoint local;    // where the event happens in the view
        QPoint expected; // where the menu opens, in the view
    } cases[] = {{QContextMenuEvent::Mouse, QPoint(120, 60), QPoint(120, 60)},
                 {QContextMenuEvent::Keyboard, QPoint(-1, -1), QPoint(5, 5)}};
    for (const auto &c : cases) {
        QPoint shownAt;
        QStringList items;
        // sendEvent blocks while the menu runs its own loop, so this timer reads the open popup
        // and closes it. Closing it lets sendEvent return to the checks.
        QTimer::singleShot(50, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            // Mapped back to view coordinates so it compares with the case's expected point.
            shownAt = View()->mapFromGlobal(menu->pos());
            for (QAction *action : menu->actions())
                items << (action->isSeparator() ? QString("-") : action->text());
            menu->close();
        });
        QContextMenuEvent event(c.reason, c.local, View()->mapToGlobal(c.local));
        QCoreApplication::sendEvent(View(), &event);
        EXPECT_EQ(shownAt, c.expected);
        EXPECT_EQ(items.join('|').toStdString(),
                  (QStringList{"Se&lect Directory...", "&Export...", "-", "&Select", "&Deselect",
                               "-", "&Clear Log", "&Options...", "-", "&Properties..."})
                      .join('|')
                      .toStdString());
    }
}

TEST_F(GaitsmithUiTest, HomePageWithoutADesktopHandler_SaysSo)
{
    // Returning false stands for a desktop with no handler for the URL.
    platform::AfxSetShellOpenHandler([](const QUrl &) { return false; });
    // Goes through the menu as a user would, not by executing the command ID.
    EXPECT_TRUE(testing_support::chooseMenuCommand(*Main(), ID_HOME_PAGE));
    testing_support::processEvents();
    // The message names the URL that could not be opened, ending in a period.
    EXPECT_EQ(m_messages.texts(), std::vector<std::string>{std::string("Could not open ") +
                                                           common::kHomePageUrl + "."});
}

} // namespace
