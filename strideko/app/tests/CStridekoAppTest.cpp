// Strideko's shell: the menus with and without a spreadsheet, File Open by extension, the
// known names, Convert Type with its menu text and the save's numbered copy, Options, About,
// and the main window coming back where it was after a restart.
#include "strideko/app/CAboutDlg.h"
#include "strideko/app/CInvertDataDlg.h"
#include "strideko/app/CMappingDialogs.h"
#include "strideko/app/COptionsDlg.h"
#include "strideko/app/CSelectCyclesDlg.h"
#include "strideko/app/CStyledLabel.h"
#include "strideko/app/Resource.h"
#include "strideko/app/tests/StridekoTestSupport.h"

#include "strideko/StridekoFiles.h"

#include "platform/ui/CDocManager.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/CMDIChildWnd.h"
#include "platform/ui/WindowPlacement.h"

#include "testing/WindowShots.h"

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <functional>

using namespace strideko;
using namespace platform;

namespace {

// Reads the main window's menu bar and the actions bound to command ids, so tests can check
// titles, texts and enabled states.
class CStridekoAppTest : public strideko_test::StridekoTest
{
protected:
    // The top-level titles in bar order, with their & marks kept, as the expected lists spell
    // them.
    QStringList MenuTitles()
    {
        QStringList titles;
        for (QAction *action : Main()->menuBar()->actions())
            titles << action->text();
        return titles;
    }
    // These return the action's state as it stands. Where the state depends on the document,
    // UpdateCmdUI must run first.
    QString Text(UINT id) { return Main()->GetCommandAction(id)->text(); }
    bool Enabled(UINT id) { return Main()->GetCommandAction(id)->isEnabled(); }
};

// With no spreadsheet open, only the commands that need no document are enabled. Ctrl+O and Ctrl+B
// reach the actions from the accelerator table.
TEST_F(CStridekoAppTest, Menus_WithoutAndWithASpreadsheet)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(Main()->windowTitle(), "Strideko");
    EXPECT_EQ(MenuTitles(), (QStringList{"&File", "&View", "&Tools", "&Help"}));
    EXPECT_TRUE(Enabled(ID_BATCH_EXPORT));
    EXPECT_TRUE(Enabled(ID_TOOLS_CONFIGURATION));
    EXPECT_FALSE(Enabled(ID_FILE_EXPORT));
    EXPECT_FALSE(Enabled(ID_TOOLS_CONVERT_TYPE));
    EXPECT_TRUE(
        Main()->GetCommandAction(ID_FILE_OPEN)->shortcuts().contains(QKeySequence("Ctrl+O")));
    EXPECT_TRUE(
        Main()->GetCommandAction(ID_BATCH_EXPORT)->shortcuts().contains(QKeySequence("Ctrl+B")));
    EXPECT_TRUE(Main()->GetCommandAction(ID_TOOLS_OPTIONS)->shortcuts().isEmpty());

    UseMappings();
    ASSERT_NE(Open(Write("walk.xls", strideko::fixture::Walk(2))), nullptr);
    // Opening a spreadsheet swaps in the document menu, which adds Window before Help.
    EXPECT_EQ(MenuTitles(), (QStringList{"&File", "&View", "&Tools", "&Window", "&Help"}));
    EXPECT_TRUE(Enabled(ID_FILE_EXPORT));
    EXPECT_TRUE(Enabled(ID_FILE_SAVE));
    EXPECT_TRUE(Enabled(ID_TOOLS_INVERT_DATA));
    // Document windows are maximised.
    ASSERT_EQ(Main()->GetChildFrames().size(), 1u);
    EXPECT_TRUE(Main()->GetChildFrames().front()->GetSubWindow()->isMaximized());
}

// The same spreadsheet bytes are written under five names. Only the .xls ones open, whatever the
// case of the extension, so two documents end up open.
TEST_F(CStridekoAppTest, OpenByExtension_Table)
{
    ASSERT_TRUE(Start());
    const std::string walk = strideko::fixture::Walk(2);
    struct Case
    {
        const char *name;
        bool opens;
    } cases[] = {
        {"a.xls", true}, {"B.XLS", true}, {"c.dst", false}, {"d.gcd", false}, {"e.txt", false}};
    for (const Case &c : cases) {
        const std::string path = Write(c.name, walk);
        EXPECT_EQ(m_app->OpenDocumentFile(QString::fromStdString(path)) != nullptr, c.opens)
            << c.name;
    }
    // Refused extensions raise no message.
    EXPECT_TRUE(m_messages.entries.empty());
    EXPECT_EQ(m_app->GetDocManager()->GetOpenDocumentCount(), 2);
}

TEST_F(CStridekoAppTest, MainWindow_TakesDroppedFiles)
{
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Main()->acceptDrops());
}

// A path on the command line opens nothing (the count stays 0). File Open stores the chosen file's
// absolute folder, with a trailing slash, as the start folder.
TEST_F(CStridekoAppTest, FileOpen_StoresTheFolder_AndTheCommandLineOpensNothing)
{
    const std::string path = Write("walk.xls", strideko::fixture::Walk(2));
    m_app = std::make_unique<CStridekoApp>();
    m_app->SetMessageSink(&m_messages);
    m_app->SetCommandLine({QString::fromStdString(path)});
    ASSERT_TRUE(m_app->InitInstance());
    EXPECT_EQ(m_app->GetDocManager()->GetOpenDocumentCount(), 0);
    // ExecuteCommand blocks inside the file dialog. This handler fills in the path and accepts the
    // dialog when it appears.
    testing_support::onNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QLineEdit *>("fileNameEdit")->setText(QString::fromStdString(path));
        static_cast<QDialog *>(dialog)->accept();
    });
    Main()->ExecuteCommand(ID_FILE_OPEN);
    EXPECT_EQ(m_app->GetDocManager()->GetOpenDocumentCount(), 1);
    EXPECT_EQ(m_app->GetProfileString(kSectionSettings, kEntryStartDir),
              QFileInfo(QString::fromStdString(path)).absolutePath() + "/");
}

// The headers L_Knee, R_Knee and Knee give one name, Knee; the numeric header 12 gives none; Hip
// stays as it is. The names reach the file only at ExitInstance, one per CRLF line.
TEST_F(CStridekoAppTest, KnownNames_FromTheColumnsWithoutPrefixes_WrittenAtExit)
{
    ASSERT_TRUE(Start());
    Open(Write("knee.xls", "Version\t2\r\nL_Knee\tR_Knee\tKnee\t12\tHip\r\n0\t1\t2\t3\t4\r\n"));
    EXPECT_EQ(m_app->GetKnownNames().GetNames(), (std::vector<std::string>{"Knee", "Hip"}));
    m_app->ExitInstance();
    EXPECT_EQ(testing_support::readFile(strideko::KnownNamesWritePath()), "Knee\r\nHip\r\n");
}

// A type 2 file offers Convert to Type 3. After converting, the text changes only once UpdateCmdUI
// has run. The conversion turns the Pelvis_Lat_Tilt cell of row 0 to -2.500 and marks the document
// modified.
TEST_F(CStridekoAppTest, ConvertType_MenuTextFollows_SaveKeepsTheNumberedCopy)
{
    UseMappings();
    ASSERT_TRUE(Start());
    const std::string original = strideko::fixture::Walk(2);
    const std::string path = Write("walk.xls", original);
    CXLSDoc *doc = Open(path);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(Text(ID_TOOLS_CONVERT_TYPE), "Convert to Type 3");
    ASSERT_TRUE(Main()->ExecuteCommand(ID_TOOLS_CONVERT_TYPE));
    Main()->UpdateCmdUI();
    EXPECT_EQ(Text(ID_TOOLS_CONVERT_TYPE), "Convert to Type 2");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(ViewOf(doc)->m_pSampleList->GetItemText(0, 6), "-2.500");
    EXPECT_TRUE(m_messages.entries.empty());

    // The save first copies the file's old bytes to path.old.1, then writes the converted file
    // with Version 3.
    ASSERT_TRUE(Main()->ExecuteCommand(ID_FILE_SAVE));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(testing_support::readFile(path + ".old.1"), original);
    const std::string saved = testing_support::readFile(path);
    EXPECT_EQ(saved.substr(0, 10), "Version\t3\r");
    // A second save keeps the next copy.
    ASSERT_TRUE(Main()->ExecuteCommand(ID_TOOLS_CONVERT_TYPE));
    ASSERT_TRUE(Main()->ExecuteCommand(ID_FILE_SAVE));
    EXPECT_EQ(testing_support::readFile(path + ".old.2"), saved);

    // Type 1: disabled, the item keeps the text it had.
    Main()->UpdateCmdUI();
    const QString shown = Text(ID_TOOLS_CONVERT_TYPE);
    ASSERT_NE(Open(Write("old.xls", "Version\t1\r\nFrame\tTrunk_Lat_Tilt\r\n0\t1\r\n")), nullptr);
    EXPECT_FALSE(Enabled(ID_TOOLS_CONVERT_TYPE));
    EXPECT_EQ(Text(ID_TOOLS_CONVERT_TYPE), shown);
}

// The file has Pelvis_Lat_Tilt but lacks Trunk_Lat_Tilt. This yields one message, yet the version
// still becomes 3. A file lacking both columns gives two messages and is left unmodified.
TEST_F(CStridekoAppTest, ConvertType_MissingColumns_Messages)
{
    ASSERT_TRUE(Start());
    CXLSDoc *doc = Open(Write("tilt.xls", "Version\t2\r\nFrame\tPelvis_Lat_Tilt\r\n0\t1\r\n"));
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(Main()->ExecuteCommand(ID_TOOLS_CONVERT_TYPE));
    EXPECT_EQ(m_messages.texts(),
              (std::vector<std::string>{"Could not find the column Trunk_Lat_Tilt"}));
    EXPECT_FLOAT_EQ(doc->GetXls().GetVersion(), 3.0f);
    m_messages.entries.clear();
    CXLSDoc *none = Open(Write("none.xls", "Version\t2\r\nFrame\tKnee\r\n0\t1\r\n"));
    ASSERT_TRUE(Main()->ExecuteCommand(ID_TOOLS_CONVERT_TYPE));
    EXPECT_EQ(m_messages.texts().size(), 2u);
    EXPECT_FALSE(none->IsModified());
}

// Closing stores the placement under Settings/WindowPos. It must read back with flags 0, and after
// a restart the window shows at the same geometry.
TEST_F(CStridekoAppTest, Restart_TheMainWindowComesBackWhereItWas)
{
    ASSERT_TRUE(Start());
    Main()->setGeometry(120, 90, 700, 500);
    testing_support::processEvents();
    const QRect before = Main()->geometry();
    Main()->close();
    const QString saved = m_app->GetProfileString(kSectionSettings, kEntryWindowPos);
    WINDOWPLACEMENT placement;
    ASSERT_TRUE(ReadWindowPlacement(saved, placement)) << saved.toStdString();
    EXPECT_EQ(placement.flags, 0u);
    m_app->ExitInstance();

    ASSERT_TRUE(Start());
    testing_support::processEvents();
    EXPECT_EQ(Main()->geometry(), before);
    EXPECT_TRUE(Main()->isVisible());
}

// Each text holds ten comma-separated numbers; the second is the show command, and 3 opens the
// window maximised. Any text that is rejected leaves the window at its default place, away from
// 100,80, and still shown.
TEST_F(CStridekoAppTest, PlacementText_Table)
{
    struct Case
    {
        const char *text;
        bool read;
        bool maximised;
    } cases[] = {
        {"0,1,-1,-1,-1,-1,100,80,800,600", true, false},
        {"2,3,-1,-1,-1,-1,100,80,800,600", true, true},
        {"0,1,-1,-1,-1,-1,100,80,800", false, false}, // nine numbers
        {"", false, false},
        {"a,b,c,d,e,f,g,h,i,j", false, false},
        {"0,1,-1,-1,-1,-1,100,80,100,80", false, false},   // empty rectangle
        {"0,99,-1,-1,-1,-1,100,80,800,600", false, false}, // no such show command
    };
    for (const Case &c : cases) {
        // Each case gets its own configuration home, so the value written next is the only
        // placement the start can read.
        testing_support::ScopedConfigHome home;
        Registry::setString(Hive::CurrentUser, "Software\\KVQ\\Strideko\\Settings", "WindowPos",
                            c.text);
        ASSERT_TRUE(Start()) << c.text;
        testing_support::processEvents();
        EXPECT_EQ(Main()->isMaximized(), c.maximised) << c.text;
        if (c.read) {
            EXPECT_EQ(Main()->normalGeometry().topLeft(), QPoint(100, 80)) << c.text;
        } else {
            EXPECT_NE(Main()->normalGeometry().topLeft(), QPoint(100, 80)) << c.text;
        }
        EXPECT_TRUE(Main()->isVisible()) << c.text;
        // The app is dropped so the next case starts from scratch.
        m_app.reset();
    }
}

// The Options dialog turns Clear Log off and Show GCD Names on. The document already open keeps
// its names; only the spreadsheet opened afterwards shows GCD names, so channel 3 reads
// LeftAngles.
TEST_F(CStridekoAppTest, Options_ShowAndStoreBothChecks_AppliedToTheNextSpreadsheet)
{
    UseMappings();
    ASSERT_TRUE(Start());
    CXLSDoc *before = Open(Write("one.xls", strideko::fixture::Walk(2)));
    testing_support::onNextModal([&](QWidget *modal) {
        ASSERT_NO_FATAL_FAILURE(ClickBothOptions(modal));
        EXPECT_FALSE(testing_support::SaveScreenshot(modal, "strideko-options").isEmpty());
        modal->findChild<QPushButton *>(QString::number(IDOK))->click();
    });
    Main()->ExecuteCommand(ID_TOOLS_OPTIONS);
    EXPECT_FALSE(m_app->GetClearLog());
    EXPECT_TRUE(m_app->GetShowGcdNamesOption());
    EXPECT_FALSE(before->GetShowGcdNames());
    CXLSDoc *after = Open(Write("two.xls", strideko::fixture::Walk(2)));
    EXPECT_TRUE(after->GetShowGcdNames());
    EXPECT_EQ(after->GetChannelDisplayName(3), "LeftAngles");
    m_app->ExitInstance();
    // The defaults passed here (1 and 0) are the opposite of the expected values. Passing this
    // check proves both options were written at exit.
    EXPECT_EQ(m_app->GetProfileInt(kSectionSettings, kEntryClearLog, 1), 0);
    EXPECT_EQ(m_app->GetProfileInt(kSectionSettings, kEntryShowGcdNames, 0), 1);
}

TEST_F(CStridekoAppTest, About_ShowsMakerNameAndVersion)
{
    ASSERT_TRUE(Start());
    testing_support::onNextModal([&](QWidget *modal) {
        auto *dialog = dynamic_cast<CAboutDlg *>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "About Strideko");
        EXPECT_EQ(dialog->m_pLabels[0]->GetWindowText(), "Varnholt");
        EXPECT_EQ(dialog->m_pLabels[1]->GetWindowText(), "Strideko");
        // The version label is the IDS_VERSION string with Version in front.
        EXPECT_EQ(dialog->m_pLabels[2]->GetWindowText(), "Version 1.100");
        EXPECT_FALSE(testing_support::SaveScreenshot(dialog, "strideko-about").isEmpty());
        dialog->findChild<QPushButton *>(QString::number(IDOK))->click();
    });
    Main()->ExecuteCommand(ID_APP_ABOUT);
}

// The user drags each dialog to 200 by 120 (where the Configuration dialog would lose Browse,
// Edit and Close), then maximises it: the dialog keeps its size, so its buttons stay in it.
TEST_F(CStridekoAppTest, Dialogs_KeepTheirSize)
{
    // Each dialog is opened by its own command or constructor. The handler tries a resize and a
    // maximise and then checks that the listed buttons still lie inside the dialog.
    UseMappings();
    ASSERT_TRUE(Start());
    CXLSDoc *doc = Open(Write("walk.xls", strideko::fixture::Walk(2)));
    ASSERT_NE(doc, nullptr);
    const CMappingSet &set = m_app->GetMappings();
    struct Case
    {
        const char *name;
        std::function<void()> open;
        std::vector<int> buttons;
    } cases[] = {
        {"Configuration",
         [&] { Main()->ExecuteCommand(ID_TOOLS_CONFIGURATION); },
         {IDC_CONFIG_BROWSE, IDC_CONFIG_EDIT, IDOK}},
        {"Data Variable", [&] { CDataVariableDlg(set, -1, Main()).DoModal(); }, {IDOK, IDCANCEL}},
        {"XLS Variable", [&] { CXlsVariableDlg(Main()).DoModal(); }, {IDOK, IDCANCEL}},
        {"Options", [&] { Main()->ExecuteCommand(ID_TOOLS_OPTIONS); }, {IDOK, IDCANCEL}},
        {"Invert Data", [&] { CInvertDataDlg(*doc, Main()).DoModal(); }, {IDOK, IDCANCEL}},
        {"Select Cycles", [&] { Main()->ExecuteCommand(ID_FILE_EXPORT); }, {IDOK, IDCANCEL}},
    };
    for (const Case &c : cases) {
        bool seen = false;
        testing_support::onNextModal([&](QWidget *modal) {
            seen = true;
            const QSize size = modal->size();
            // A minimum size equal to the maximum size fixes the dialog's size, which is why the
            // resize and maximise below leave it unchanged.
            EXPECT_EQ(modal->minimumSize(), modal->maximumSize()) << c.name;
            modal->resize(200, 120);
            testing_support::processEvents();
            EXPECT_EQ(modal->size(), size) << c.name;
            modal->showMaximized();
            testing_support::processEvents();
            EXPECT_EQ(modal->size(), size) << c.name;
            for (int id : c.buttons) {
                QWidget *button = modal->findChild<QWidget *>(QString::number(id));
                ASSERT_NE(button, nullptr) << c.name << " " << id;
                EXPECT_TRUE(modal->rect().contains(button->geometry())) << c.name << " " << id;
            }
            // Rejecting applies nothing, so every case starts from the same state.
            static_cast<QDialog *>(modal)->reject();
        });
        c.open();
        EXPECT_TRUE(seen) << c.name;
    }
}

} // namespace
