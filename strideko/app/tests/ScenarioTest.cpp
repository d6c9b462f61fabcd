// One user's whole session in Strideko, in one process with one application object, in the
// order a user works: start with a file on the command line (which opens nothing), File Open a
// spreadsheet, look through its channels and names, invert a channel by key and by menu,
// convert the type, edit the mapping file, export GCD files through Select Cycles and read the
// log, change the options, lock the channel choice across two spreadsheets, save, try a broken
// file, run a batch, and leave by File > Exit. After every step the checks are what the user
// sees: the window's panes keep their place and size, commands are enabled and checked as they
// should be, and the files are written.
#include "strideko/app/CChannelPlot.h"
#include "strideko/app/CInvertDataDlg.h"
#include "strideko/app/CMappingDialogs.h"
#include "strideko/app/COptionsDlg.h"
#include "strideko/app/CSelectCyclesDlg.h"
#include "strideko/app/Resource.h"
#include "strideko/app/tests/StridekoTestSupport.h"

#include "strideko/StridekoFiles.h"

#include "kinora/models/CGcd.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDocManager.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/CMDIChildWnd.h"
#include "platform/ui/CStatusBar.h"

#include "platform/base/Registry.h"

#include "testing/WindowShots.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>

using namespace strideko;
using namespace platform;
using strideko_test::kExportQuestion;

namespace {

// Where the form's panes are, and whether the user sees them.
struct Panes
{
    QRect header, combo, plot, samples;
    QSize view;
    bool operator==(const Panes &) const = default;
};

// MenuItem: the item of the menu bar at the path of texts (a menu, maybe a submenu, the item),
// found as the user finds it (each menu is opened on the way, which asks every command's state);
// Choose chooses it (it must be enabled, as the user could not choose it otherwise).
class StridekoScenarioTest : public strideko_test::StridekoTest,
                             protected testing_support::OpenedMenus
{
protected:
    StridekoScenarioTest() : OpenedMenus([this] { return Main(); }) {}
    // A key pressed where the user has the focus in the main window.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        Main()->activateWindow();
        QApplication::setActiveWindow(Main());
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == Main() ? focus : Main(), key, modifiers);
        testing_support::processEvents();
    }
    // Answers the next File Open dialog with the path, as a user typing it.
    void OpenNext(const std::string &path)
    {
        testing_support::onNextModal([path](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->findChild<QLineEdit *>("fileNameEdit")->setText(QString::fromStdString(path));
            static_cast<QDialog *>(dialog)->accept();
        });
    }
    CXLSView *ActiveView()
    {
        CFrameWnd *frame = Main()->GetActiveFrame();
        return frame ? dynamic_cast<CXLSView *>(frame->GetActiveView()) : nullptr;
    }
    Panes PanesOf(CXLSView *view)
    {
        return {view->m_pHeaderList->geometry(), view->m_pCombo->geometry(),
                view->m_pPlot->geometry(), view->m_pSampleList->geometry(), view->size()};
    }
    // The window as the user sees it: the spreadsheet window maximised and filling the main
    // window's client area, every pane shown and not empty, the plot and the sample list as
    // wide as the form lets them grow, and the panes where they were before the step.
    void CheckPanes(CXLSView *view, const Panes &before, const char *step)
    {
        SCOPED_TRACE(step);
        testing_support::processEvents();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(ActiveView(), view);
        CMDIChildWnd *child = Main()->MDIGetActive();
        ASSERT_NE(child, nullptr);
        EXPECT_TRUE(child->GetSubWindow()->isMaximized());
        EXPECT_TRUE(view->isVisible());
        for (QWidget *pane : std::initializer_list<QWidget *>{view->m_pHeaderList, view->m_pCombo,
                                                              view->m_pPlot, view->m_pSampleList}) {
            EXPECT_TRUE(pane->isVisible()) << pane->objectName().toStdString();
            EXPECT_GT(pane->width(), 0) << pane->objectName().toStdString();
            EXPECT_GT(pane->height(), 0) << pane->objectName().toStdString();
        }
        EXPECT_EQ(view->m_pPlot->width(), view->m_pSampleList->width());
        EXPECT_GE(view->m_pSampleList->geometry().right(), view->width() / 2);
        EXPECT_EQ(PanesOf(view), before);
    }
    QImage PlotPicture(CXLSView *view) { return view->m_pPlot->grab().toImage(); }
    void RemoveGcdFiles()
    {
        for (const QString &name : GcdFiles())
            std::filesystem::remove(m_dir.file(name.toStdString()));
    }
};

TEST_F(StridekoScenarioTest, OneSession_FromStartToExit)
{
    // A dialog left unanswered would wait for ever: the test ends instead.
    testing_support::ScopedAlarm alarm(120);
    UseMappings();
    const std::string walk = Write("walk.xls", strideko::fixture::Walk(2));
    const std::string original = testing_support::readFile(walk);
    const std::string other = Write("other.xls", strideko::fixture::Walk(3));

    // Start as main() does: the file on the command line is read but not opened.
    m_app = std::make_unique<CStridekoApp>();
    m_app->SetMessageSink(&m_messages);
    m_app->SetCommandLine({QString::fromStdString(walk)});
    ASSERT_TRUE(m_app->InitInstance());
    testing_support::processEvents();
    ASSERT_NE(Main(), nullptr);
    EXPECT_TRUE(Main()->isVisible());
    EXPECT_EQ(Main()->windowTitle(), "Strideko");
    EXPECT_GE(Main()->width(), 640);
    EXPECT_GE(Main()->height(), 480);
    EXPECT_EQ(m_app->GetDocManager()->GetOpenDocumentCount(), 0);
    // Without a spreadsheet there is nothing to export or convert.
    EXPECT_FALSE(Main()->GetCommandAction(ID_FILE_EXPORT)->isEnabled());
    EXPECT_FALSE(Main()->GetCommandAction(ID_TOOLS_CONVERT_TYPE)->isEnabled());
    EXPECT_TRUE(MenuItem({"&Tools", "Batch Export", "XLS To GCD..."})->isEnabled());
    EXPECT_TRUE(m_messages.entries.empty());

    // File > Open: the spreadsheet opens in a maximised window with the document's menus.
    OpenNext(walk);
    Choose({"&File", "&Open..."});
    ASSERT_EQ(m_app->GetDocManager()->GetOpenDocumentCount(), 1);
    CXLSView *view = ActiveView();
    ASSERT_NE(view, nullptr);
    CXLSDoc *doc = view->GetDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(Main()->windowTitle(), "Strideko - [walk.xls]");
    EXPECT_EQ(m_app->GetProfileString(kSectionSettings, kEntryStartDir),
              QFileInfo(QString::fromStdString(walk)).absolutePath() + "/");
    EXPECT_TRUE(MenuItem({"&File", "&Export..."})->isEnabled());
    EXPECT_TRUE(MenuItem({"&Tools", "&Invert Data..."})->isEnabled());
    EXPECT_TRUE(MenuItem({"&Tools", "Convert to Type 3"})->isEnabled());
    EXPECT_TRUE(m_messages.entries.empty());
    const Panes base = PanesOf(view);
    CheckPanes(view, base, "opened");
    EXPECT_FALSE(testing_support::SaveScreenshot(Main(), "strideko-scenario-open").isEmpty());

    // Every channel in turn from the chooser: the plot shows each, the panes stay put.
    std::vector<QImage> pictures;
    for (int channel = 0; channel < 7; ++channel) {
        ChooseChannel(view, channel);
        EXPECT_EQ(doc->GetChannel(), channel);
        pictures.push_back(PlotPicture(view));
        if (channel > 0) {
            EXPECT_NE(pictures.back(), pictures[pictures.size() - 2]) << channel;
        }
        CheckPanes(view, base, "a channel chosen");
    }
    ChooseChannel(view, 3); // L_Knee_Angle
    EXPECT_EQ(PlotPicture(view), pictures[3]);

    // View > Show GCD Names and back: the names change, the check mark follows, the plot
    // keeps its channel.
    Choose({"&View", "Show &GCD Names"});
    EXPECT_TRUE(MenuItem({"&View", "Show &GCD Names"})->isChecked());
    EXPECT_EQ(view->m_pCombo->GetLBText(3), "LeftAngles");
    EXPECT_EQ(view->m_pCombo->GetCurSel(), 3);
    EXPECT_EQ(PlotPicture(view), pictures[3]);
    CheckPanes(view, base, "GCD names shown");
    EXPECT_FALSE(testing_support::SaveScreenshot(Main(), "strideko-scenario-gcd-names").isEmpty());
    Choose({"&View", "Show &GCD Names"});
    EXPECT_FALSE(MenuItem({"&View", "Show &GCD Names"})->isChecked());
    EXPECT_EQ(view->m_pCombo->GetLBText(3), "L_Knee_Angle");
    CheckPanes(view, base, "GCD names hidden");

    // Invert Data by its key and by its menu item: the same dialog, each flipping the knee.
    auto invertKnee = [&](const char *how) {
        testing_support::onNextModal([how](QWidget *modal) {
            auto *dialog = dynamic_cast<CInvertDataDlg *>(modal);
            ASSERT_NE(dialog, nullptr) << how;
            EXPECT_EQ(dialog->windowTitle(), "Invert Data") << how;
            ASSERT_EQ(dialog->m_pList->GetItemCount(), 7) << how;
            EXPECT_EQ(dialog->m_pList->GetItemText(3, 0), "L_Knee_Angle") << how;
            dialog->m_pList->SetCheck(3, TRUE);
            dialog->findChild<QPushButton *>(QString::number(IDOK))->click();
        });
    };
    const QString knee20 = view->m_pSampleList->GetItemText(20, 4);
    invertKnee("Ctrl+I");
    Press(Qt::Key_I);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(view->m_pSampleList->GetItemText(20, 4), "-" + knee20);
    EXPECT_NE(PlotPicture(view), pictures[3]);
    CheckPanes(view, base, "inverted by key");
    invertKnee("menu");
    Choose({"&Tools", "&Invert Data..."});
    EXPECT_EQ(view->m_pSampleList->GetItemText(20, 4), knee20);
    EXPECT_EQ(PlotPicture(view), pictures[3]);
    CheckPanes(view, base, "inverted by menu");

    // Convert Type by its key: the tilts change sign and the menu offers the way back.
    Press(Qt::Key_T);
    EXPECT_EQ(view->m_pSampleList->GetItemText(0, 6), "-2.500");
    EXPECT_TRUE(MenuItem({"&Tools", "Convert to Type 2"})->isEnabled());
    EXPECT_TRUE(m_messages.entries.empty());
    CheckPanes(view, base, "type converted");

    // Export by its key: Select Cycles, the GCD files of the cycles left checked, the question
    // about the errors logged (the mapping Gone names no column); Yes opens the log.
    SelectCyclesNext([&](CSelectCyclesDlg &dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Select Cycles");
        ASSERT_EQ(dialog.m_pLists[0]->GetItemCount(), 2);
        ASSERT_EQ(dialog.m_pLists[1]->GetItemCount(), 2);
        EXPECT_EQ(dialog.m_pLists[0]->GetItemText(1, 0), "110");
        EXPECT_EQ(dialog.m_pLists[0]->GetItemText(1, 1), "205");
        dialog.m_pLists[0]->SetCheck(1, FALSE);
        EXPECT_FALSE(
            testing_support::SaveScreenshot(&dialog, "strideko-scenario-select-cycles").isEmpty());
    });
    m_messages.answers = {MessageAnswer::Yes};
    Press(Qt::Key_E);
    EXPECT_EQ(GcdFiles(), (QStringList{"walk_L1.gcd", "walk_R1.gcd"}));
    EXPECT_EQ(m_messages.texts(), (std::vector<std::string>{kExportQuestion}));
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened[0], QUrl::fromLocalFile(QString::fromStdString(strideko::LogFilePath())));
    const std::string firstLog = Log();
    EXPECT_NE(firstLog.find("ERROR : "), std::string::npos) << firstLog;
    EXPECT_TRUE(Main()->isEnabled());
    for (const QString &name : GcdFiles()) {
        kinora::CGcd gcd;
        gcd.SetFileName(m_dir.file(name.toStdString()));
        ASSERT_TRUE(gcd.Open(testing_support::readFile(gcd.GetFileName()))) << name.toStdString();
        EXPECT_FALSE(gcd.GetSections().empty()) << name.toStdString();
    }
    CheckPanes(view, base, "exported by key");

    // Tools > Configuration: the mapping file's mappings; the user deletes Gone.
    testing_support::onNextModal([&](QWidget *modal) {
        auto *dialog = dynamic_cast<CConfigurationDlg *>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetDlgItemText(IDC_CONFIG_PATH), QString::fromStdString(m_mappingPath));
        CListCtrl &list = *dialog->m_pList;
        ASSERT_EQ(list.GetItemCount(), 7);
        int gone = -1;
        for (int row = 0; row < list.GetItemCount(); ++row)
            if (list.GetItemText(row, 0) == "Gone")
                gone = row;
        ASSERT_GE(gone, 0);
        list.clearSelection();
        list.SetItemState(gone, LVIS_SELECTED, LVIS_SELECTED);
        m_messages.answers = {MessageAnswer::Yes};
        dialog->OnDelete();
        EXPECT_EQ(list.GetItemCount(), 6);
        EXPECT_FALSE(
            testing_support::SaveScreenshot(dialog, "strideko-scenario-configuration").isEmpty());
        dialog->findChild<QPushButton *>(QString::number(IDOK))->click();
    });
    m_messages.entries.clear();
    Choose({"&Tools", "Configuration..."});
    EXPECT_EQ(m_messages.entries.size(), 1u); // the delete question
    EXPECT_EQ(m_app->GetMappings().GetCount(), 6);
    m_messages.entries.clear();
    m_opened.clear();

    // File > Export again: the choice made in Select Cycles was kept; Gone's error is gone from
    // the log, which holds this run only (the question still comes for the other mappings'
    // errors; No leaves the log closed).
    RemoveGcdFiles();
    SelectCyclesNext([](CSelectCyclesDlg &dialog) {
        EXPECT_TRUE(dialog.m_pLists[0]->GetCheck(0));
        EXPECT_FALSE(dialog.m_pLists[0]->GetCheck(1));
    });
    m_messages.answers = {MessageAnswer::No};
    Choose({"&File", "&Export..."});
    EXPECT_EQ(GcdFiles(), (QStringList{"walk_L1.gcd", "walk_R1.gcd"}));
    EXPECT_EQ(m_messages.texts(), (std::vector<std::string>{kExportQuestion}));
    EXPECT_TRUE(m_opened.empty());
    const std::string secondLog = Log();
    EXPECT_NE(firstLog.find("Could not find data for Nope"), std::string::npos) << firstLog;
    EXPECT_EQ(secondLog.find("Could not find data for Nope"), std::string::npos) << secondLog;
    EXPECT_NE(secondLog.find("walk_R1.gcd"), std::string::npos) << secondLog;
    EXPECT_LT(secondLog.size(), firstLog.size());
    m_messages.entries.clear();
    CheckPanes(view, base, "exported by menu");

    // Tools > Options: keep the log between exports, show GCD names in new spreadsheets.
    testing_support::onNextModal([](QWidget *modal) {
        ASSERT_NO_FATAL_FAILURE(ClickBothOptions(modal));
        modal->findChild<QPushButton *>(QString::number(IDOK))->click();
    });
    Choose({"&Tools", "&Options..."});
    EXPECT_FALSE(m_app->GetClearLog());
    EXPECT_TRUE(m_app->GetShowGcdNamesOption());
    EXPECT_EQ(view->m_pCombo->GetLBText(3), "L_Knee_Angle"); // this one keeps its names
    // Export with the log kept: the new run is added after the last one.
    SelectCyclesNext();
    m_messages.answers = {MessageAnswer::Cancel};
    Press(Qt::Key_E);
    const std::string thirdLog = Log();
    EXPECT_EQ(thirdLog.substr(0, secondLog.size()), secondLog);
    EXPECT_EQ(thirdLog.substr(secondLog.size()), secondLog); // the same run once more
    EXPECT_EQ(m_messages.texts(), (std::vector<std::string>{kExportQuestion}));
    EXPECT_TRUE(m_opened.empty());
    m_messages.entries.clear();

    // View > Lock Channel Selection, then a second spreadsheet by Ctrl+O: it shows GCD names;
    // a channel chosen there is chosen in the first one too.
    EXPECT_FALSE(MenuItem({"&View", "Lock Channel Selection"})->isChecked());
    Choose({"&View", "Lock Channel Selection"});
    EXPECT_TRUE(MenuItem({"&View", "Lock Channel Selection"})->isChecked());
    OpenNext(other);
    Press(Qt::Key_O);
    ASSERT_EQ(m_app->GetDocManager()->GetOpenDocumentCount(), 2);
    CXLSView *second = ActiveView();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, view);
    EXPECT_EQ(Main()->windowTitle(), "Strideko - [other.xls]");
    EXPECT_EQ(second->m_pCombo->GetLBText(3), "LeftAngles");
    CheckPanes(second, base, "second spreadsheet");
    ChooseChannel(second, 1); // L_GRF_VRT: no mapping, the same name in both
    EXPECT_EQ(second->GetDocument()->GetChannel(), 1);
    EXPECT_EQ(doc->GetChannel(), 1);
    // Window > 1 walk.xls brings the first back, maximised, at its place, on that channel.
    Choose({"&Window", "&1 walk.xls"});
    EXPECT_EQ(ActiveView(), view);
    EXPECT_EQ(Main()->windowTitle(), "Strideko - [walk.xls]");
    EXPECT_EQ(view->m_pCombo->GetCurSel(), 1);
    EXPECT_EQ(PlotPicture(view), pictures[1]);
    CheckPanes(view, base, "back to the first");

    // Save by its key: the file read is kept as walk.xls.old.1, the new one is type 3.
    ASSERT_TRUE(doc->IsModified());
    Press(Qt::Key_S);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(testing_support::readFile(walk + ".old.1"), original);
    const std::string saved = testing_support::readFile(walk);
    EXPECT_EQ(saved.substr(0, 10), "Version\t3\r");
    EXPECT_TRUE(m_messages.entries.empty());
    CheckPanes(view, base, "saved");

    // Broken files: the reader's message, and no window is left of them.
    const struct
    {
        const char *name;
        std::string bytes;
        const char *message;
    } broken[] = {
        {"garbage.xls", std::string("\x01\x02 not a spreadsheet \xff", 23),
         "Incorrect File Format"},
        {"empty.xls", "", "No data found in the file"},
    };
    for (const auto &file : broken) {
        m_messages.entries.clear();
        OpenNext(Write(file.name, file.bytes));
        Choose({"&File", "&Open..."});
        EXPECT_EQ(m_messages.texts(), std::vector<std::string>{file.message}) << file.name;
        EXPECT_EQ(m_app->GetDocManager()->GetOpenDocumentCount(), 2) << file.name;
        EXPECT_EQ(Main()->GetChildFrames().size(), 2u) << file.name;
        CheckPanes(view, base, file.name);
    }
    m_messages.entries.clear();

    // Tools > Batch Export > XLS To GCD...: the saved spreadsheet is converted with the cycles
    // found in it, the broken one is passed over.
    RemoveGcdFiles();
    testing_support::onNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->setDirectory(QString::fromStdString(m_dir.file("")));
        dialog->findChild<QLineEdit *>("fileNameEdit")->setText("\"walk.xls\" \"garbage.xls\"");
        static_cast<QDialog *>(dialog)->accept();
    });
    m_messages.answers = {MessageAnswer::No};
    Choose({"&Tools", "Batch Export", "XLS To GCD..."});
    EXPECT_EQ(GcdFiles(), (QStringList{"walk_L1.gcd", "walk_L2.gcd", "walk_R1.gcd"}));
    EXPECT_EQ(m_messages.texts(), (std::vector<std::string>{kExportQuestion}));
    EXPECT_EQ(m_app->GetProfileString(kSectionSettings, kEntryXlsFolder),
              QFileInfo(QString::fromStdString(walk)).absolutePath() + "/");
    EXPECT_EQ(Main()->m_wndStatusBar.GetPaneText(0), "");
    CheckPanes(view, base, "batch");

    // View > Log File opens it; View > Clear Log File empties it.
    m_opened.clear();
    Choose({"&View", "&Log File..."});
    EXPECT_EQ(m_opened.size(), 1u);
    Choose({"&View", "&Clear Log File"});
    EXPECT_EQ(Log(), "");

    // A change left unsaved; File > Exit asks about it (No), closes every window and ends the
    // program's run; then the settings are written as at the end of main().
    view->m_pInvert->click();
    testing_support::processEvents();
    ASSERT_TRUE(doc->IsModified());
    EXPECT_FALSE(
        testing_support::SaveScreenshot(Main(), "strideko-scenario-before-exit").isEmpty());
    m_messages.entries.clear();
    m_messages.answers = {MessageAnswer::No};
    EXPECT_EQ(testing_support::runUntilExitChosen(*m_app, {"&File", "E&xit"}), 0);
    EXPECT_EQ(m_messages.texts(), std::vector<std::string>{"Save changes to walk.xls?"});
    EXPECT_FALSE(Main()->isVisible());
    EXPECT_EQ(m_app->GetDocManager()->GetOpenDocumentCount(), 0);
    EXPECT_EQ(testing_support::readFile(walk), saved);
    EXPECT_EQ(m_app->ExitInstance(), 0);

    const std::string ini = testing_support::readFile(m_config.userFolder() + "/KVQ/Strideko.ini");
    auto hasLine = [&ini](const std::string &line) {
        return ini.find("\n" + line + "\n") != std::string::npos ||
               ini.find("\n" + line + "\r\n") != std::string::npos;
    };
    for (const char *line :
         {"ClearLog=dword:0", "OptionXlsShowGcdNames=dword:1", "LockChannelSelection=dword:1"})
        EXPECT_TRUE(hasLine(line)) << line << "\n" << ini;
    // The main window's placement as it was when the user left.
    EXPECT_NE(ini.find("\nWindowPos=\"0,1,"), std::string::npos) << ini;
    const std::string known = testing_support::readFile(strideko::KnownNamesWritePath());
    EXPECT_NE(known.find("Knee_Angle\r\n"), std::string::npos) << known;
    const std::string mappings = testing_support::readFile(m_mappingPath);
    EXPECT_EQ(mappings.find("[Gone]"), std::string::npos) << mappings;
    EXPECT_NE(mappings.find("[Angles]"), std::string::npos) << mappings;
}

} // namespace
