// One user's whole session with Gaitsmith in one application object, in the order a user works:
// start, set the extensions and the export format in the Options, choose the folder through
// the folder picker, look at a file's properties, check and uncheck files by key and by menu,
// average two files into a new GCD file, export their variables to a text table, double-click
// a file to view it (the start of the viewer recorded, never run), meet a file that is no GCD
// file and leave by File > Exit. Each step checks what the user sees: the list, the status bar,
// command states, dialog texts, messages and the files written.
#include "gaitsmith/app/CAverageDlg.h"
#include "gaitsmith/app/CExportDlg.h"
#include "gaitsmith/app/CGaitsmithApp.h"
#include "gaitsmith/app/CGcdDoc.h"
#include "gaitsmith/app/CGcdView.h"
#include "gaitsmith/app/CMainFrame.h"
#include "gaitsmith/app/COptions.h"
#include "gaitsmith/app/Resource.h"

#include "kinora/models/CGcd.h"
#include "platform/base/Registry.h"
#include "platform/ui/AfxProcess.h"
#include "platform/ui/AfxShell.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CListBox.h"
#include "platform/ui/CListCtrl.h"
#include "testing/GcdBuilder.h"
#include "testing/TestSupport.h"
#include "testing/UiTestSupport.h"
#include "testing/WindowShots.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace gaitsmith;
using platform::CListCtrl;
using testing_support::GcdBuilder;
using testing_support::menuAction;
using testing_support::onNextModal;

namespace {

class GaitsmithScenarioTest : public ::testing::Test, protected testing_support::FrameMenus
{
protected:
    GaitsmithScenarioTest() : FrameMenus([this] { return Main(); }) {}
    void TearDown() override
    {
        platform::AfxSetShellOpenHandler({});
        platform::AfxSetStartProgramHandler({});
    }
    CMainFrame *Main() { return static_cast<CMainFrame *>(m_app->m_pMainWnd); }
    CGcdView *View() { return static_cast<CGcdView *>(Main()->GetActiveView()); }
    CGcdDoc *Doc() { return View()->GetDocument(); }
    CListCtrl &List() { return View()->GetListCtrl(); }

    int RowOf(const QString &name)
    {
        for (int i = 0; i < List().GetItemCount(); ++i)
            if (List().GetItemText(i, 0) == name)
                return i;
        return -1;
    }
    // Clicks a row as the user does (the list's selection becomes that row).
    void ClickRow(int row)
    {
        QRect rect;
        ASSERT_TRUE(List().GetItemRect(row, &rect, platform::LVIR_LABEL));
        QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, rect.center());
        testing_support::processEvents();
        ASSERT_EQ(List().GetNextItem(-1, platform::LVNI_SELECTED), row);
    }
    std::vector<bool> Checks()
    {
        std::vector<bool> checks;
        for (int i = 0; i < List().GetItemCount(); ++i)
            checks.push_back(List().GetCheck(i) != platform::FALSE);
        return checks;
    }
    static void AnswerSaveDialog(const QString &path) { testing_support::answerFileDialog(path); }
    void WriteTrials()
    {
        m_dir.write("trial01.gcd",
                    GcdBuilder()
                        .text("REFERENCE", {"Patient 7 trial 1"})
                        .numeric("!LeftKneeAngles-3", {{1, 10, 100}, {2, 20, 200}, {3, 30, 300}}, 1)
                        .numeric("!Cadence", {{112.5}}, 1)
                        .str());
        m_dir.write("trial02.gcd",
                    GcdBuilder()
                        .text("REFERENCE", {"Patient 7 trial 2"})
                        .numeric("!LeftKneeAngles-3", {{3, 30, 300}, {4, 40, 400}, {7, 70, 700}}, 1)
                        .numeric("!Cadence", {{110.0}}, 1)
                        .str());
        // Cut off and scrambled: no DST header at all.
        m_dir.write("broken.gcd", std::string("\x7f\x45garbage\r\n!LeftKnee", 19));
        m_dir.write("notes.txt", "not listed");
    }

    QApplication &m_qt = testing_support::uiApp();
    testing_support::ScopedConfigHome m_config;
    testing_support::TempDir m_dir;
    testing_support::RecordingMessageSink m_messages;
    std::unique_ptr<CGaitsmithApp> m_app;
};

TEST_F(GaitsmithScenarioTest, AUsersSession)
{
    testing_support::ScopedAlarm alarm(120);
    WriteTrials();
    const QString folder = QString::fromStdString(m_dir.path()) + "/";

    // 1. Start as main() does (no file on the command line: an empty document).
    m_app = std::make_unique<CGaitsmithApp>();
    m_app->SetMessageSink(&m_messages);
    m_app->SetCommandLine({});
    ASSERT_NE(m_app->InitInstance(), platform::FALSE);
    Main()->resize(1000, 640);
    testing_support::processEvents();
    ASSERT_TRUE(Main()->isVisible());
    EXPECT_EQ(Main()->m_wndStatusBar.GetPaneText(1).toStdString(), "0 Files");
    EXPECT_EQ(List().GetItemCount(), 0);
    EXPECT_FALSE(Enabled({"File", "Export..."}));
    EXPECT_FALSE(Enabled({"File", "Properties..."}));
    EXPECT_TRUE(Enabled({"File", "Average Files..."}));
    EXPECT_TRUE(Enabled({"File", "Select Directory..."}));

    // 2. View > Options: the gcd extension on the first page, two decimals on the second.
    Doc()->SetExtensionsForTests({});
    onNextModal([](QWidget *modal) {
        auto *sheet = dynamic_cast<COptions *>(modal);
        ASSERT_NE(sheet, nullptr);
        auto &page = sheet->m_pageExt;
        static_cast<QLineEdit *>(page.GetDlgItem(IDC_EXT_EDIT))->setText(" gcd ");
        static_cast<QPushButton *>(page.GetDlgItem(IDC_EXT_ADD))->click();
        auto *list = static_cast<platform::CListBox *>(page.GetDlgItem(IDC_EXT_LIST));
        EXPECT_EQ(list->GetCount(), 1);
        sheet->findChild<QTabWidget *>()->setCurrentIndex(1);
        testing_support::processEvents();
        auto *combo =
            static_cast<platform::CComboBox *>(sheet->m_pageExport.GetDlgItem(IDC_GC_DECIMALS));
        EXPECT_EQ(combo->GetCurSel(), 0);
        combo->setCurrentIndex(2);
        emit combo->activated(2);
        testing_support::SaveScreenshot(sheet, "gaitsmith-scenario-2-options");
        static_cast<QDialog *>(sheet)->accept();
    });
    ASSERT_TRUE(Choose({"View", "Options..."}));
    EXPECT_EQ(Doc()->GetExtensions(), QStringList{"gcd"});
    EXPECT_EQ(m_app->m_nGaitCycleDecimals, 2);

    // 3. File > Select Directory through the folder picker: the folder's three GCD files.
    onNextModal([&](QWidget *modal) {
        auto *picker = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(picker, nullptr);
        picker->setDirectory(folder);
        testing_support::processEvents();
        if (auto *name = picker->findChild<QLineEdit *>("fileNameEdit"))
            name->clear();
        QPushButton *select = nullptr;
        for (QPushButton *button : picker->findChildren<QPushButton *>())
            if (button->text() == "Select")
                select = button;
        ASSERT_NE(select, nullptr) << "the picker's OK button reads Select";
        testing_support::SaveScreenshot(picker, "gaitsmith-scenario-3-folder-picker");
        select->click();
    });
    ASSERT_TRUE(Choose({"File", "Select Directory..."}));
    EXPECT_EQ(Doc()->GetFolder().toStdString(), folder.toStdString());
    ASSERT_EQ(List().GetItemCount(), 3);
    EXPECT_GE(RowOf("trial01.gcd"), 0);
    EXPECT_GE(RowOf("broken.gcd"), 0);
    EXPECT_EQ(RowOf("notes.txt"), -1);
    EXPECT_EQ(Main()->m_wndStatusBar.GetPaneText(1).toStdString(), "3 Files");
    EXPECT_EQ(Checks(), std::vector<bool>(3, true));
    EXPECT_TRUE(Enabled({"File", "Export..."}));
    EXPECT_TRUE(Enabled({"File", "Properties..."}));
    EXPECT_TRUE(List().isVisible());
    EXPECT_GT(List().width(), 500);
    testing_support::SaveScreenshot(Main(), "gaitsmith-scenario-3-file-list");

    // 4. File > Properties of the first trial: its path and its sections' title lines.
    ClickRow(RowOf("trial01.gcd"));
    QStringList sections;
    QString shownPath;
    onNextModal([&](QWidget *modal) {
        auto *dialog = dynamic_cast<platform::CDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle().toStdString(), "GCD Properties");
        shownPath = dialog->GetDlgItemText(IDC_PROP_PATH);
        auto *list = static_cast<platform::CListBox *>(dialog->GetDlgItem(IDC_PROP_SECTIONS));
        for (int i = 0; i < list->GetCount(); ++i)
            sections << list->GetText(i);
        testing_support::SaveScreenshot(dialog, "gaitsmith-scenario-4-properties");
        static_cast<QDialog *>(dialog)->accept();
    });
    ASSERT_TRUE(Choose({"File", "Properties..."}));
    EXPECT_EQ(shownPath, folder + "trial01.gcd");
    EXPECT_EQ(sections, (QStringList{"$REFERENCE", "!LeftKneeAngles-3", "!Cadence"}));

    // 5. Checks by key and by menu do the same: Ctrl+Shift+A and View > Deselect All uncheck
    // every file, Ctrl+A and View > Select All check them all.
    {
        // The user clicks into the list (the offscreen platform gives the closed dialog's
        // activation back to no window by itself).
        Main()->activateWindow();
        ClickRow(0);
        ASSERT_EQ(QApplication::focusWidget(), &List());
        QTest::keyClick(&List(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        testing_support::processEvents();
        EXPECT_EQ(Checks(), std::vector<bool>(3, false)) << "Ctrl+Shift+A in the list";
        QTest::keyClick(&List(), Qt::Key_A, Qt::ControlModifier);
        testing_support::processEvents();
        EXPECT_EQ(Checks(), std::vector<bool>(3, true)) << "Ctrl+A in the list";
        ASSERT_TRUE(Choose({"View", "Deselect All"}));
        EXPECT_EQ(Checks(), std::vector<bool>(3, false));
        ASSERT_TRUE(Choose({"View", "Select All"}));
        EXPECT_EQ(Checks(), std::vector<bool>(3, true));
        // Only the two trials from here on.
        List().SetCheck(RowOf("broken.gcd"), platform::FALSE);
    }

    // 6. File > Average Files: the two checked trials into average.gcd, read back.
    const QString average = folder + "average.gcd";
    onNextModal([&](QWidget *modal) {
        auto *dialog = dynamic_cast<CAverageDlg *>(modal);
        ASSERT_NE(dialog, nullptr);
        CListCtrl &files = dialog->GetFileList();
        EXPECT_EQ(files.GetSelectedCount(), 2);
        // The unchecked file is taken off the list, so only the trials are averaged.
        for (int i = 0; i < files.GetItemCount(); ++i)
            files.SetItemState(
                i, files.GetItemText(i, 0).contains("broken") ? platform::LVIS_SELECTED : 0,
                platform::LVIS_SELECTED);
        static_cast<QPushButton *>(dialog->GetDlgItem(IDC_AVG_REMOVE))->click();
        EXPECT_EQ(dialog->m_arFiles.size(), 2);
        testing_support::SaveScreenshot(dialog, "gaitsmith-scenario-6-average");
        AnswerSaveDialog(average);
        static_cast<QPushButton *>(dialog->GetDlgItem(platform::IDOK))->click();
    });
    ASSERT_TRUE(Choose({"File", "Average Files..."}));
    EXPECT_FALSE(m_app->m_bProgressShown);
    EXPECT_TRUE(Main()->isEnabled());
    {
        kinora::CGcd viewer;
        viewer.SetFileName(average.toStdString());
        ASSERT_TRUE(viewer.Open());
        EXPECT_EQ(viewer.GetHeader(), "#!DST-2.0 GCD-1.0 Varnholt Gaitsmith");
        const kinora::CGcdData *knee = nullptr;
        for (const auto &s : viewer.GetSections())
            if (s->GetName() == "LeftKneeAngles")
                knee = s.get();
        ASSERT_NE(knee, nullptr);
        EXPECT_TRUE(knee->IsAverage());
        EXPECT_EQ(knee->GetFilesAveraged(), 2);
        ASSERT_EQ(knee->GetRows(), 3);
        ASSERT_EQ(knee->GetValuesPerRow(), 6);
        EXPECT_FLOAT_EQ(knee->GetValue(2, 0), 5.0f); // 3 and 7
        EXPECT_FLOAT_EQ(knee->GetValue(2, 3), 2.0f);
        EXPECT_FLOAT_EQ(knee->GetValue(1, 2), 300.0f);
    }

    // 7. File > Export: the knee curve with the cadence, %GC with the two decimals chosen.
    const QString table = folder + "table.txt";
    onNextModal([&](QWidget *modal) {
        auto *dialog = dynamic_cast<CExportDlg *>(modal);
        ASSERT_NE(dialog, nullptr);
        platform::CComboBox &files = dialog->GetDataFiles();
        const int sample = files.FindStringExact(-1, "trial01.gcd");
        ASSERT_GE(sample, 0);
        files.setCurrentIndex(sample);
        emit files.activated(sample);
        ASSERT_EQ(dialog->GetMultiList().GetItemCount(), 1);
        ASSERT_EQ(dialog->GetSingleList().GetItemCount(), 1);
        dialog->GetMultiList().SetItemState(0, platform::LVIS_SELECTED, platform::LVIS_SELECTED);
        dialog->GetSingleList().SetCheck(0, platform::TRUE);
        testing_support::processEvents();
        testing_support::SaveScreenshot(dialog, "gaitsmith-scenario-7-export");
        AnswerSaveDialog(table);
        static_cast<QPushButton *>(dialog->GetDlgItem(platform::IDOK))->click();
    });
    ASSERT_TRUE(Choose({"File", "Export..."}));
    // The averaged file is listed only at the next Select Directory: two checked trials.
    EXPECT_EQ(testing_support::readFile(table.toStdString()),
              "LeftKneeAngles\tLeftKneeAngles\tLeftKneeAngles\t%GC\tlegid\tCadence\t\r\n"
              "1.0\t10.0\t100.0\t0.00\t0\t112.5\t\r\n"
              "2.0\t20.0\t200.0\t50.00\t0\t112.5\t\r\n"
              "3.0\t30.0\t300.0\t100.00\t0\t112.5\t\r\n"
              "3.0\t30.0\t300.0\t0.00\t0\t110.0\t\r\n"
              "4.0\t40.0\t400.0\t50.00\t0\t110.0\t\r\n"
              "7.0\t70.0\t700.0\t100.00\t0\t110.0\t\r\n");
    EXPECT_EQ(m_app->m_strSaveDir, folder);
    EXPECT_EQ(List().GetItemText(RowOf("trial01.gcd"), 3).toStdString(), "");

    // 8. A file that is no GCD file: exporting it too says so in its Log column; its
    // properties show the reader's message and no sections.
    List().SetCheck(RowOf("broken.gcd"), platform::TRUE);
    m_messages.entries.clear();
    onNextModal([&](QWidget *modal) {
        auto *dialog = dynamic_cast<CExportDlg *>(modal);
        ASSERT_NE(dialog, nullptr);
        platform::CComboBox &files = dialog->GetDataFiles();
        const int sample = files.FindStringExact(-1, "trial02.gcd");
        files.setCurrentIndex(sample);
        emit files.activated(sample);
        dialog->GetMultiList().SetItemState(0, platform::LVIS_SELECTED, platform::LVIS_SELECTED);
        dialog->GetSingleList().SetCheck(0, platform::TRUE);
        AnswerSaveDialog(folder + "table2.txt");
        static_cast<QPushButton *>(dialog->GetDlgItem(platform::IDOK))->click();
    });
    ASSERT_TRUE(Choose({"File", "Export..."}));
    const int broken = RowOf("broken.gcd");
    EXPECT_EQ(List().GetItemText(broken, 3).toStdString(), "Could not open file");
    EXPECT_EQ(m_messages.texts(), std::vector<std::string>{"Selected file is not a GCD file"});
    testing_support::SaveScreenshot(Main(), "gaitsmith-scenario-8-log");
    ClickRow(broken);
    m_messages.entries.clear();
    int listed = -1;
    onNextModal([&](QWidget *modal) {
        auto *dialog = dynamic_cast<platform::CDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        listed =
            static_cast<platform::CListBox *>(dialog->GetDlgItem(IDC_PROP_SECTIONS))->GetCount();
        static_cast<QDialog *>(dialog)->accept();
    });
    ASSERT_TRUE(Choose({"File", "Properties..."}));
    EXPECT_EQ(listed, 0);
    EXPECT_EQ(m_messages.texts(), std::vector<std::string>{"Selected file is not a GCD file"});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(Main()->isEnabled());

    // 9. A double-click on a file starts the viewer registered under Kinora's key with the
    // file's path; the start is recorded, no program runs.
    {
        const QString viewer = QCoreApplication::applicationFilePath(); // any executable file
        ASSERT_TRUE(platform::Registry::setString(platform::Hive::LocalMachine, kViewerKey, "Exe",
                                                  viewer.toStdString()));
        std::vector<std::pair<QString, QStringList>> started;
        platform::AfxSetStartProgramHandler(
            [&started](const QString &program, const QStringList &arguments) {
                started.emplace_back(program, arguments);
                return true;
            });
        QStringList opened;
        platform::AfxSetShellOpenHandler([&opened](const QUrl &url) {
            opened << url.toString();
            return true;
        });
        const int row = RowOf("trial02.gcd");
        ClickRow(row);
        QRect rect;
        ASSERT_TRUE(List().GetItemRect(row, &rect, platform::LVIR_LABEL));
        QTest::mouseDClick(List().viewport(), Qt::LeftButton, {}, rect.center());
        testing_support::processEvents();
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0].first, viewer);
        EXPECT_EQ(started[0].second, QStringList{folder + "trial02.gcd"});
        EXPECT_TRUE(opened.isEmpty());
        platform::AfxSetStartProgramHandler({});
        platform::AfxSetShellOpenHandler({});
    }

    // 10. File > Exit: the session ends as main()'s loop ends it; the chosen folder and the
    // options are in the program's INI file.
    {
        QPointer<QWidget> main = Main();
        EXPECT_EQ(testing_support::runTriggering(*m_app, Menu({"File", "Exit"})), 0)
            << "File > Exit did not end the program's loop";
        EXPECT_TRUE(!main || !main->isVisible());
        m_app->ExitInstance();
        const std::string ini = testing_support::readFile(
            platform::Registry::fileOfKey(platform::Hive::CurrentUser, "Software\\KVQ\\Gaitsmith"));
        // The export folder's own entry, not the end of SaveDir's or SaveDirAvg's.
        const std::string dir = "\nDir=\"" + folder.toStdString() + "\"";
        EXPECT_NE(ini.find(dir), std::string::npos) << ini;
        EXPECT_NE(ini.find("SaveDir=\"" + folder.toStdString() + "\""), std::string::npos) << ini;
        EXPECT_NE(ini.find("GaitCycle=dword:2"), std::string::npos) << ini;
        EXPECT_NE(ini.find("Ext0=\"gcd\""), std::string::npos) << ini;
    }
}

} // namespace
