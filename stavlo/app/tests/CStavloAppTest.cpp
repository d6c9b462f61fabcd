// The application shell: start-up with a file, dropped files, settings in the profile, the
// progress operations and the commands of the main window.
#include "stavlo/app/tests/StavloTestSupport.h"

#include "stavlo/app/Resource.h"

#include "common/CAboutBox.h"
#include "platform/ui/AfxShell.h"
#include "platform/ui/CWinApp.h"

#include "platform/base/Registry.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>

using namespace stavlo;
using namespace stavlo_test;
using platform::FALSE;
using platform::Hive;
using platform::Registry;
using platform::TRUE;

namespace {
// The registry path under the current user's hive that holds the settings; the View values sit in
// its View subkey.
const char *const kProfile = "Software\\KVQ\\Stavlo";
}

TEST_F(StavloTest, CommandLineFile_OpensInItsWindowWithTheTreeAndSectionsTable)
{
    const std::string path = WalkFile();
    ASSERT_TRUE(Start({QString::fromStdString(path)}));
    const auto docs = m_app->GetOpenDocuments();
    ASSERT_EQ(docs.size(), 1u);
    CDstDoc *doc = docs[0];
    platform::CTreeCtrl &tree = TreeOf(doc)->GetTreeCtrl();
    // The tree holds the root, named by the file's full path, and its three sections; child 2 is
    // the third section.
    ASSERT_EQ(tree.GetCount(), 4);
    EXPECT_EQ(tree.GetRootItem()->text(0).toStdString(), path);
    EXPECT_EQ(tree.GetRootItem()->child(2)->text(0), "Hip");
    // The table lists the header line, then the title lines.
    SelectItem(doc, 0);
    platform::CListCtrl &list = Table(doc)->GetListCtrl();
    // Four rows: the header line, then one title line for each of the three sections.
    ASSERT_EQ(list.GetItemCount(), 4);
    EXPECT_EQ(list.GetItemText(0, 0), "#!DST-2.0 walk");
    EXPECT_EQ(list.GetItemText(3, 0), "!Hip-3");
    EXPECT_EQ(FrameOf(doc)->GetSubWindow()->isMaximized(), true);
}

TEST_F(StavloTest, CommandLineFileThatIsNoGcd_EndsStartUp)
{
    // Start returns false when the file given on the command line cannot be read as a gcd file, so
    // start-up ends.
    EXPECT_FALSE(Start({QString::fromStdString(m_dir.write("x.gcd", "not a gcd\r\n"))}));
}

TEST_F(StavloTest, DroppedFile_Opens_AndAnOpenFileOpensAgainInASecondWindow)
{
    ASSERT_TRUE(Start());
    EXPECT_TRUE(m_app->GetOpenDocuments().empty());
    const std::string path = WalkFile();
    Main()->OnDropFiles({QUrl::fromLocalFile(QString::fromStdString(path))});
    // processEvents runs any queued work before the documents are counted.
    testing_support::processEvents();
    ASSERT_EQ(m_app->GetOpenDocuments().size(), 1u);
    // Opening a path that is already open gives a second document, not the first one again.
    Open(path);
    EXPECT_EQ(m_app->GetOpenDocuments().size(), 2u);
}

// The handler above is reached only when the window takes drops at all.
TEST_F(StavloTest, MainWindow_TakesDroppedFiles)
{
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Main()->acceptDrops());
}

TEST_F(StavloTest, FirstStart_WritesExe_AndExitWritesTheOptions)
{
    ASSERT_TRUE(Start());
    // Start writes the Exe value to the profile; the test only needs it to exist and be non-empty.
    const auto exe = Registry::getString(Hive::CurrentUser, kProfile, "Exe");
    ASSERT_TRUE(exe.has_value());
    EXPECT_FALSE(exe->empty());
    // ExitInstance writes the options: PlotSize as a string with six decimals, Plots and xaxis as
    // 1, and the colors, with slot 4 checked against GetDefaultColors.
    m_app->ExitInstance();
    const std::string view = std::string(kProfile) + "\\View";
    EXPECT_EQ(Registry::getString(Hive::CurrentUser, view, "PlotSize").value_or(""), "2.000000");
    EXPECT_EQ(m_app->GetProfileInt("View", "Plots", -1), 1);
    EXPECT_EQ(m_app->GetProfileInt("View", "xaxis", -1), 1);
    COLORREF defaults[kColorSlots];
    m_app->GetDefaultColors(defaults);
    EXPECT_EQ(m_app->GetProfileInt("Color", "Color04", -1), static_cast<int>(defaults[4]));
}

TEST(StavloSettings, PlotSizeAndAxisFromTheProfile)
{
    // Plot sizes from 0.25 to 5, both ends included, are kept; 0.2, 5.1 and text that is not a
    // number fall back to 2.0.
    const struct
    {
        const char *text;
        float size;
    } sizes[] = {{"0.25", 0.25f}, {"5", 5.0f},   {"0.2", 2.0f},
                 {"5.1", 2.0f},   {"abc", 2.0f}, {"1.5", 1.5f}};
    for (const auto &c : sizes)
        EXPECT_EQ(PlotSizeFromProfile(c.text), c.size) << c.text;
    // The x-axis value keeps 0 and 1 and turns any other number, here 7 and -2, into 1.
    EXPECT_EQ(XAxisFromProfile(0), 0);
    EXPECT_EQ(XAxisFromProfile(1), 1);
    EXPECT_EQ(XAxisFromProfile(7), 1);
    EXPECT_EQ(XAxisFromProfile(-2), 1);
}

TEST_F(StavloTest, Progress_StepsShowPercentAndPositionOfRange)
{
    ASSERT_TRUE(Start());
    // A range of 0..4 with a step of 1: each StepProgress adds one, so the label reads 25% after
    // one step and 100% after four.
    m_app->BeginProgress(0, 4, 1, FALSE, "Saving");
    std::vector<QString> shown;
    for (int i = 0; i < 4; ++i) {
        m_app->StepProgress();
        shown.push_back(m_app->m_dlgProgress.GetPercentLabel().text());
    }
    EXPECT_EQ(shown, (std::vector<QString>{"25%", "50%", "75%", "100%"}));
    m_app->EndProgress();
    m_app->BeginProgress(0, 200, 1, TRUE, "Reading");
    // Position 50 in 0..200 is 50 / 200 = 25%; the TRUE passed to this BeginProgress shows the
    // Cancel button.
    m_app->SetProgressPos(50);
    EXPECT_EQ(m_app->m_dlgProgress.GetPercentLabel().text(), "25%");
    EXPECT_TRUE(m_app->m_dlgProgress.GetCancelButton().isVisible());
    m_app->EndProgress();
    m_app->EndProgress(); // a second end does nothing
    EXPECT_FALSE(m_app->m_bProgressShown);
}

TEST_F(StavloTest, HomePageAndCamarcHelp_GoToTheDesktop)
{
    ASSERT_TRUE(Start());
    std::vector<QUrl> opened;
    // The handler records every URL handed to the desktop and reports success, so nothing is
    // opened for real.
    platform::AfxSetShellOpenHandler([&](const QUrl &url) {
        opened.push_back(url);
        return true;
    });
    Command(ID_HOME_PAGE);
    // The outside help file beside the program is not shipped: the user is told where it was
    // looked for.
    Command(ID_CAMARC_HELP);
    // An empty handler is set back, so later tests do not reach this lambda and the local vector
    // it captures.
    platform::AfxSetShellOpenHandler({});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].toString().toStdString(), common::kHomePageUrl);
    ASSERT_EQ(m_messages.texts().size(), 1u);
    // substr up to the last '/' plus one keeps the help path's folder with its slash; a path
    // without '/' gives npos + 1, which wraps to 0, so the folder part is empty.
    const std::string help = m_app->m_pszHelpFilePath.toStdString();
    EXPECT_EQ(m_messages.texts()[0],
              "Cannot find the help file " + help.substr(0, help.rfind('/') + 1) + "camarc.html.");
}

TEST_F(StavloTest, HomePageAndHelpTopics_WithoutADesktopHandler_SaySo)
{
    ASSERT_TRUE(Start());
    // The shared helper checks that, with no desktop handler set, the home page link reports a
    // message.
    testing_support::expectLinksWithoutAHandlerSaySo(*m_app, *Main(), m_messages, ID_HOME_PAGE,
                                                     common::kHomePageUrl);
}

TEST_F(StavloTest, ViewPlots_ACheckableMenuItemThatShowsItsCheckMark)
{
    ASSERT_TRUE(Start());
    Main()->show();
    CDstDoc *doc = Open(WalkFile());
    ASSERT_NE(doc, nullptr);
    QMenu *view = nullptr;
    // The top-level menu is found by its text, with the mnemonic ampersand included.
    for (QAction *top : Main()->menuBar()->actions())
        if (top->text() == "&View")
            view = top->menu();
    ASSERT_NE(view, nullptr);
    QAction *plots = Main()->GetCommandAction(ID_VIEW_PLOTS);
    ASSERT_TRUE(view->actions().contains(plots));
    // The sequence on, off, on sends ID_VIEW_PLOTS only when the document's state differs, so both
    // directions of the toggle get checked.
    for (const bool on : {true, false, true}) {
        SCOPED_TRACE(on);
        if ((doc->GetPlots() != FALSE) != on) {
            ASSERT_TRUE(Command(ID_VIEW_PLOTS));
        }
        // UpdateCmdUI refreshes the action's check state from the document before it is read.
        Main()->UpdateCmdUI();
        EXPECT_EQ(doc->GetPlots() != FALSE, on);
        EXPECT_TRUE(plots->isCheckable());
        EXPECT_EQ(plots->isChecked(), on);
        // The menu item draws a check mark, not the toolbar's picture in its place.
        EXPECT_FALSE(plots->isIconVisibleInMenu());
    }
    // The toolbar keeps its picture, shown pressed while plots are on.
    EXPECT_FALSE(plots->icon().isNull());
    // The menu is popped up only to take its screenshot, and it is hidden again afterwards.
    view->popup(Main()->mapToGlobal(QPoint(100, 30)));
    testing_support::processEvents();
    EXPECT_FALSE(testing_support::SaveScreenshot(view, "stavlo-view-menu-plots-checked").isEmpty());
    view->hide();
}

// The About box: the title, the information line and the version, each in its Arial font
// (cell heights 18, 12 and 14: character heights of 16, 11 and 12 pixels).
TEST_F(StavloTest, About_ShowsItsTextsInTheirFonts)
{
    const testing_support::AboutLabel labels[] = {
        {common::CTitledAboutBox::IDC_ABOUT_TITLE, "Varnholt Stavlo", 16, true},
        {common::CTitledAboutBox::IDC_ABOUT_INFO, "Additional Information:", 11, false},
        {common::CTitledAboutBox::IDC_ABOUT_VERSION, "  Version : 1.108", 12, false}};
    ASSERT_TRUE(Start());
    bool shown = false;
    // The About box runs modally, so its checks run in a callback for the next modal window, which
    // then closes the box with OK; shown proves that the callback ran.
    testing_support::onNextModal([&](QWidget *modal) {
        shown = true;
        EXPECT_EQ(modal->windowTitle(), "About Stavlo");
        testing_support::expectAboutLabels(modal, labels);
        EXPECT_FALSE(testing_support::SaveScreenshot(modal, "stavlo-about").isEmpty());
        modal->findChild<QPushButton *>(QString::number(platform::IDOK))->click();
    });
    ASSERT_TRUE(Main()->ExecuteCommand(platform::ID_APP_ABOUT));
    EXPECT_TRUE(shown);
}
