// Kinora's main window: the menus of each window kind, the toolbar with its labels, the command
// states, the status bar, Save refused, and a screenshot taken offscreen.
#include "kinora/app/Resource.h"
#include "kinora/app/tests/KinoraTestSupport.h"

#include "common/CAboutBox.h"
#include "platform/ui/AfxImages.h"
#include "platform/ui/CDocManager.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CDocument.h"
#include "platform/ui/CMDIChildWnd.h"
#include "testing/WindowShots.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>

using namespace kinora;
using namespace platform;

namespace {

// Every test starts with the application started. Open processes pending events and refreshes the
// command states, so menu and action checks see the new window.
class CMainFrameTest : public kinora_test::KinoraTest
{
protected:
    void SetUp() override { ASSERT_TRUE(Start()); }
    CDocument *Open(const char *name)
    {
        CDocument *doc = m_app->OpenDocumentFile(File(name));
        testing_support::processEvents();
        Main()->UpdateCmdUI();
        return doc;
    }
    QStringList MenuTitles() { return testing_support::menuTitles(*Main()); }
    // Collects the item texts of the menu bar entry with the given title, ignoring separators.
    QStringList Items(const QString &title)
    {
        QStringList texts;
        for (QAction *popup : Main()->menuBar()->actions()) {
            if (popup->text() != title)
                continue;
            // Emitting aboutToShow first fills in items that a menu adds only when shown, such as
            // the open-window entries.
            emit popup->menu()->aboutToShow();
            for (QAction *action : popup->menu()->actions())
                texts << (action->isSeparator() ? QString("-") : action->text());
        }
        texts.removeAll(QString("-"));
        return texts;
    }
    bool Enabled(UINT id) { return Main()->GetCommandAction(id)->isEnabled(); }
};

// Without a document the File menu has no Close, Save or Print, and the title is the plain program
// name.
TEST_F(CMainFrameTest, NoDocument_ShowsMenu128)
{
    EXPECT_EQ(Main()->windowTitle(), "Kinora");
    EXPECT_EQ(MenuTitles(), (QStringList{"&File", "&View", "&Help"}));
    EXPECT_EQ(Items("&File"), (QStringList{"&Open...", "P&rint Setup...", "Recent File", "E&xit"}));
    EXPECT_EQ(Items("&View"), (QStringList{"&Toolbar", "&Status Bar", "&Options..."}));
    EXPECT_EQ(Items("&Help"), (QStringList{"&Help Topics", "&KVQ Home Page", "&About Kinora..."}));
    EXPECT_TRUE(
        Main()->GetCommandAction(ID_FILE_OPEN)->shortcuts().contains(QKeySequence("Ctrl+O")));
}

// The menus follow the active child window's type. The GCD window's View menu adds Next and
// Previous and enables ID_VIEW_OPTIONS, while the C3D and PRM windows enable ID_VIEW_OPTIONS_DOC.
TEST_F(CMainFrameTest, EachDocumentType_ShowsItsOwnMenu)
{
    Open("walk.c3d");
    EXPECT_EQ(MenuTitles(), (QStringList{"&File", "&Edit", "&View", "&Window", "&Help"}));
    EXPECT_EQ(Items("&View"),
              (QStringList{"&Toolbar", "&Status Bar", "S&cale Data", "&Plots",
                           "Interpolate &between Samples", "Events", "Zoom &In Vertically",
                           "Zoom &Out Vertically", "Set &Vertical Range...",
                           "Zoom I&n Horizontally", "Zoom O&ut Horizontally", "&Options..."}));
    EXPECT_TRUE(Enabled(ID_VIEW_OPTIONS_DOC));
    Open("walk.gcd");
    // mid(2, 9) skips Toolbar and Status Bar and takes the nine document items that follow.
    EXPECT_EQ(
        Items("&View").mid(2, 9),
        (QStringList{"&Plots", "Interpolate &between Samples", "Zoom &In Vertically",
                     "Zoom &Out Vertically", "Set &Vertical Range...", "Zoom I&n Horizontally",
                     "Zoom O&ut Horizontally", "Ne&xt", "&Previous"}));
    EXPECT_TRUE(Enabled(ID_VIEW_OPTIONS));
    Open("walk.prm");
    EXPECT_EQ(Items("&View"), (QStringList{"&Toolbar", "&Status Bar", "&Options..."}));
    EXPECT_TRUE(Enabled(ID_VIEW_OPTIONS_DOC));
    EXPECT_FALSE(Enabled(ID_EDIT_COPY)); // nothing in a PRM window copies
    const QStringList windows = Items("&Window");
    EXPECT_EQ(windows.mid(0, 3), (QStringList{"&Cascade", "&Tile", "&Arrange Icons"}));
    // The three arrange commands plus one entry for each of the three open windows give six items.
    EXPECT_EQ(windows.size(), 6);
}

// Separators appear as id 0 and carry no label. All buttons share one size, and a button's tooltip
// equals its label.
TEST_F(CMainFrameTest, Toolbar_ButtonsWithTheirLabelsAndStates)
{
    CToolBar &bar = Main()->m_wndToolBar;
    QStringList labels;
    std::vector<UINT> ids;
    for (int i = 0; i < bar.GetCount(); ++i) {
        ids.push_back(bar.GetItemID(i));
        if (bar.GetItemID(i))
            labels << bar.GetButtonText(i);
    }
    EXPECT_EQ(ids,
              (std::vector<UINT>{ID_FILE_OPEN, ID_FILE_CLOSE, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT,
                                 0, ID_EDIT_COPY, 0, ID_APP_ABOUT, ID_CONTEXT_HELP}));
    EXPECT_EQ(labels,
              (QStringList{"Open", "Close", "Print Preview", "Print", "Copy", "About", "Help"}));
    // Buttons are found by object name, which is the command id in decimal.
    auto *open = bar.findChild<QToolButton *>(QString::number(ID_FILE_OPEN));
    auto *preview = bar.findChild<QToolButton *>(QString::number(ID_FILE_PRINT_PREVIEW));
    ASSERT_TRUE(open && preview);
    EXPECT_EQ(open->size(), preview->size()); // one size for every button
    EXPECT_EQ(open->toolTip(), "Open");

    // With no document, only application-wide commands are enabled. Opening a C3D file then
    // enables Close, Save and the window arrangement commands.
    const UINT enabledAlone[] = {ID_FILE_OPEN, ID_APP_ABOUT, ID_CONTEXT_HELP, ID_FILE_PRINT_SETUP,
                                 ID_VIEW_OPTIONS};
    const UINT disabledAlone[] = {ID_FILE_CLOSE,   ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT,
                                  ID_EDIT_COPY,    ID_FILE_SAVE,          ID_VIEW_PLOTS,
                                  ID_ZOOM_IN_VERT, ID_VIEW_NEXT,          ID_WINDOW_CASCADE};
    for (UINT id : enabledAlone)
        EXPECT_TRUE(Enabled(id)) << id;
    for (UINT id : disabledAlone)
        EXPECT_FALSE(Enabled(id)) << id;
    Open("walk.c3d");
    EXPECT_TRUE(Enabled(ID_FILE_CLOSE));
    EXPECT_TRUE(Enabled(ID_FILE_SAVE));
    EXPECT_TRUE(Enabled(ID_WINDOW_CASCADE));
}

TEST_F(CMainFrameTest, StatusBar_ReadyAndPromptsOfTheCommands)
{
    // The message pane is found by the ID_SEPARATOR object name; pane 1 shows the CAP indicator.
    auto *message = Main()->m_wndStatusBar.findChild<QLabel *>(QString::number(ID_SEPARATOR));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), "Ready");
    EXPECT_EQ(Main()->m_wndStatusBar.GetPaneText(1), "CAP");
    EXPECT_EQ(Main()->GetCommandAction(ID_HOME_PAGE)->statusTip(),
              "Go to the Varnholt Home Page on the web");
    EXPECT_EQ(Main()->GetCommandAction(ID_VIEW_OPTIONS)->statusTip(),
              "View the application options");
}

// Save is handled, so ExecuteCommand returns true, but it only shows the not-implemented message.
// The file's bytes stay unchanged.
TEST_F(CMainFrameTest, Save_IsRefusedWithTheMessageAndTheFileStays)
{
    const QString path = File("keep.c3d");
    const std::string original = testing_support::readFile(path.toStdString());
    ASSERT_NE(m_app->OpenDocumentFile(path), nullptr);
    testing_support::processEvents();
    Main()->UpdateCmdUI();
    EXPECT_TRUE(Main()->ExecuteCommand(ID_FILE_SAVE));
    EXPECT_EQ(m_messages.texts(),
              (std::vector<std::string>{"This feature has not been implemented"}));
    EXPECT_EQ(testing_support::readFile(path.toStdString()), original);
}

// File New offers the three templates in the order Dst, C3d, Prm. Even after C3d is chosen, no
// window opens and no message appears.
TEST_F(CMainFrameTest, FileNew_OffersTheThreeTypesAndMakesNoWindow)
{
    std::vector<QString> offered;
    m_app->GetDocManager()->m_pfnChooseTemplate = [&](const std::vector<CDocTemplate *> &choices) {
        for (CDocTemplate *tpl : choices)
            offered.push_back(tpl->GetDocString(CDocTemplate::fileNewName));
        // Chooses the second offer, C3d.
        return choices[1];
    };
    Main()->ExecuteCommand(ID_FILE_NEW);
    EXPECT_EQ(offered, (std::vector<QString>{"Dst", "C3d", "Prm"}));
    EXPECT_TRUE(Main()->GetChildFrames().empty());
    EXPECT_TRUE(m_messages.entries.empty());
}

// Fixed window sizes keep the screenshot repeatable. grab renders the window into an image as wide
// as it, which is saved under KINORA_SCREENSHOT_DIR.
TEST_F(CMainFrameTest, Screenshot_OfTheMainWindowWithAC3dWindow)
{
    Main()->resize(900, 600);
    Open("Vicon.c3d");
    ASSERT_EQ(Main()->GetChildFrames().size(), 1u);
    Main()->GetChildFrames().front()->GetSubWindow()->resize(600, 380);
    testing_support::processEvents();
    const QImage image = Main()->grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), Main()->width());
    const QString path = QDir(KINORA_SCREENSHOT_DIR).filePath("kinora-main-window.png");
    EXPECT_TRUE(image.save(path)) << path.toStdString();
}

// The About box: the title, the information line and the version, each in its Arial font
// (cell heights 18, 12 and 14: character heights of 16, 11 and 12 pixels).
TEST_F(CMainFrameTest, About_ShowsItsTextsInTheirFonts)
{
    const testing_support::AboutLabel labels[] = {
        {common::CTitledAboutBox::IDC_ABOUT_TITLE, "Varnholt Kinora", 16, true},
        {common::CTitledAboutBox::IDC_ABOUT_INFO, "Additional Information:", 11, false},
        {common::CTitledAboutBox::IDC_ABOUT_VERSION, "  Version : 1.900", 12, false}};
    bool shown = false;
    testing_support::onNextModal([&](QWidget *modal) {
        shown = true;
        EXPECT_EQ(modal->windowTitle(), "About Kinora");
        testing_support::expectAboutLabels(modal, labels);
        // The box shows the program's icon 128, not a stock one.
        auto *icon =
            modal->findChild<QLabel *>(QString::number(common::CTitledAboutBox::IDC_ABOUT_ICON));
        ASSERT_NE(icon, nullptr);
        // The icon must match the 32x32 pixmap of IDR_MAINFRAME pixel for pixel.
        EXPECT_EQ(icon->pixmap().toImage(),
                  platform::AfxLoadIcon(IDR_MAINFRAME).pixmap(32, 32).toImage());
        EXPECT_FALSE(testing_support::SaveScreenshot(modal, "kinora-about").isEmpty());
        // Clicking OK closes the modal box so that ExecuteCommand can return.
        modal->findChild<QPushButton *>(QString::number(IDOK))->click();
    });
    ASSERT_TRUE(Main()->ExecuteCommand(ID_APP_ABOUT));
    // Confirms that the modal handler actually ran, since its checks are skipped otherwise.
    EXPECT_TRUE(shown);
}

} // namespace
