// Window placements as profile text and on windows, and the bars' state in the profile.
#include "platform/ui/WindowPlacement.h"
#include "platform/ui/tests/FrameworkTestDocs.h"
#include "testing/UiTestSupport.h"

#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

using namespace platform;

namespace {

// One profile text, whether reading it should succeed, and the text writing the result gives.
struct TextCase
{
    const char *text;
    bool read;
    const char *canonical; // what writing the read placement gives
};

// Ten numbers: flags, show command, the minimized and maximized points, then the normal
// rectangle's left, top, right and bottom; spaces after commas and a leading plus are dropped, a
// space before a comma is refused.
const TextCase kTextCases[] = {
    {"0,1,-1,-1,-1,-1,10,20,810,620", true, "0,1,-1,-1,-1,-1,10,20,810,620"},
    {"2,3,-1,-1,-8,-8,0,0,1024,768", true, "2,3,-1,-1,-8,-8,0,0,1024,768"},
    {" 0, 1, -1, -1, -1, -1, 10, 20, 810, 620", true, "0,1,-1,-1,-1,-1,10,20,810,620"},
    {"0,1,-1,-1,-1,-1,-300,+20,-10,620", true, "0,1,-1,-1,-1,-1,-300,20,-10,620"},
    {"4294967295,11,0,0,0,0,0,0,1,1", true, "4294967295,11,0,0,0,0,0,0,1,1"},
    // What follows the tenth number is left over, as the C reader leaves it.
    {"0,1,-1,-1,-1,-1,10,20,810,620,7", true, "0,1,-1,-1,-1,-1,10,20,810,620"},
    {"0,1,-1,-1,-1,-1,10,20,810,620\r\n", true, "0,1,-1,-1,-1,-1,10,20,810,620"},
    {"0,1,-1,-1,-1,-1,10,20,810,620px", true, "0,1,-1,-1,-1,-1,10,20,810,620"},
    // Nine numbers, none, or text that is no number.
    {"0,1,-1,-1,-1,-1,10,20,810", false, nullptr},
    {"0,1,-1,-1,-1,-1,10,20,810,", false, nullptr},
    {"", false, nullptr},
    {"maximised", false, nullptr},
    {"0,1,-1,-1,-1,-1,10,x,810,620", false, nullptr},
    {"0 ,1,-1,-1,-1,-1,10,20,810,620", false, nullptr},
    {"0,1,-1,-1,-1,-1,10,20,810,,620", false, nullptr},
    // Numbers out of their range.
    {"-1,1,-1,-1,-1,-1,10,20,810,620", false, nullptr},
    {"4294967296,1,-1,-1,-1,-1,10,20,810,620", false, nullptr},
    {"0,12,-1,-1,-1,-1,10,20,810,620", false, nullptr},
    {"0,1,-1,-1,-1,-1,10,20,99999999999,620", false, nullptr},
    {"0,1,-1,-1,-1,-1,-2147483648,0,2147483647,10", false, nullptr},
    // An empty or turned-over normal rectangle.
    {"0,1,-1,-1,-1,-1,810,20,10,620", false, nullptr},
    {"0,1,-1,-1,-1,-1,10,20,10,620", false, nullptr},
    {"0,1,-1,-1,-1,-1,10,620,810,20", false, nullptr},
};

// Flags go up to 4294967295, and 11 is the last show command accepted; a width from -2147483648 to
// 2147483647 doesn't fit an int and is refused, though right is greater than left.
TEST(WindowPlacement, ReadsOnlyCompleteSensibleTexts_AndWritesThemBack)
{
    for (const TextCase &c : kTextCases) {
        WINDOWPLACEMENT placement;
        // 99 is set first, so a failed read that wrote the flags would show.
        placement.flags = 99;
        EXPECT_EQ(ReadWindowPlacement(c.text, placement), c.read) << c.text;
        if (c.read) {
            EXPECT_EQ(WindowPlacementText(placement), c.canonical) << c.text;
        } else {
            EXPECT_EQ(placement.flags, 99u) << c.text << ": a failed read changed the placement";
        }
    }
}

TEST(WindowPlacement, KeepsEachNumberInItsField)
{
    WINDOWPLACEMENT placement;
    // 2 reads as WPF_RESTORETOMAXIMIZED and 3 as SW_SHOWMAXIMIZED, each number in the order of the
    // text.
    ASSERT_TRUE(ReadWindowPlacement("2,3,4,5,-8,-9,10,20,810,620", placement));
    EXPECT_EQ(placement.flags, WPF_RESTORETOMAXIMIZED);
    EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
    EXPECT_EQ(placement.ptMinPosition, QPoint(4, 5));
    EXPECT_EQ(placement.ptMaxPosition, QPoint(-8, -9));
    EXPECT_EQ(placement.rcNormalPosition.left, 10);
    EXPECT_EQ(placement.rcNormalPosition.top, 20);
    EXPECT_EQ(placement.rcNormalPosition.right, 810);
    EXPECT_EQ(placement.rcNormalPosition.bottom, 620);
}

class PlacementOnWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testing_support::uiApp();
        // InitInstance builds the main frame that the tests place.
        ASSERT_TRUE(m_app.InitInstance());
    }
    testdocs::CTestMainFrame *Main()
    {
        // The main window is cast to the test frame, whose toolbar and status bar the tests use.
        return static_cast<testdocs::CTestMainFrame *>(m_app.m_pMainWnd);
    }
    // Declared before m_app, so it is constructed before the application and destroyed after it.
    testing_support::ScopedConfigHome m_config;
    testdocs::CTestApp m_app;
};

TEST_F(PlacementOnWindows, AppliedPlacementIsTheOneReadBack)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    WINDOWPLACEMENT placement;
    ASSERT_TRUE(ReadWindowPlacement("0,1,-1,-1,-1,-1,30,40,430,340", placement));
    // The rectangle is moved by the origin of the primary screen's available area so that it lands
    // on a screen.
    placement.rcNormalPosition.left += area.left();
    placement.rcNormalPosition.right += area.left();
    placement.rcNormalPosition.top += area.top();
    placement.rcNormalPosition.bottom += area.top();
    ASSERT_TRUE(Main()->SetWindowPlacement(&placement));
    testing_support::processEvents();
    WINDOWPLACEMENT back;
    ASSERT_TRUE(Main()->GetWindowPlacement(&back));
    EXPECT_EQ(back.showCmd, static_cast<UINT>(SW_SHOWNORMAL));
    EXPECT_EQ(WindowPlacementText(back), WindowPlacementText(placement));
    // The rectangle 30,40 to 430,340 gives 400 by 300.
    EXPECT_EQ(Main()->geometry().size(), QSize(400, 300));
}

TEST_F(PlacementOnWindows, APlacementOnNoScreenComesBackOntoOne)
{
    WINDOWPLACEMENT placement;
    // A rectangle at 90000 lies on no screen; setting it must bring the window onto the primary
    // area and keep its 400 by 300 size.
    ASSERT_TRUE(ReadWindowPlacement("0,1,-1,-1,-1,-1,90000,90000,90400,90300", placement));
    ASSERT_TRUE(Main()->SetWindowPlacement(&placement));
    testing_support::processEvents();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(area.intersects(Main()->geometry()));
    EXPECT_EQ(Main()->geometry().size(), QSize(400, 300));
}

TEST_F(PlacementOnWindows, BarStateComesBackFromTheProfile_AndBadValuesAreSkipped)
{
    Main()->m_wndToolBar.hide();
    // The toolbar is docked left and hidden, so the saved state differs from the default.
    Main()->addToolBar(Qt::LeftToolBarArea, &Main()->m_wndToolBar);
    Main()->m_wndToolBar.hide();
    Main()->SaveBarState("Control Bars");
    // Two bars are saved, each under its own section numbered from 0.
    EXPECT_EQ(m_app.GetProfileInt("Control Bars-Summary", "Bars", -1), 2);
    EXPECT_EQ(m_app.GetProfileInt("Control Bars-Bar0", "BarID", -1),
              static_cast<int>(AFX_IDW_TOOLBAR));
    EXPECT_EQ(m_app.GetProfileInt("Control Bars-Bar0", "Visible", -1), 0);
    EXPECT_EQ(m_app.GetProfileInt("Control Bars-Bar1", "Visible", -1), 1);

    Main()->m_wndToolBar.show();
    Main()->addToolBar(Qt::TopToolBarArea, &Main()->m_wndToolBar);
    // The toolbar was changed back before loading, so it coming back hidden and on the left shows
    // the profile was used.
    Main()->LoadBarState("Control Bars");
    EXPECT_FALSE(Main()->m_wndToolBar.isVisibleTo(Main()));
    EXPECT_EQ(Main()->toolBarArea(&Main()->m_wndToolBar), Qt::LeftToolBarArea);
    EXPECT_TRUE(Main()->m_wndStatusBar.isVisibleTo(Main()));

    // A side or visibility that means nothing, and a bar this frame lacks, change nothing.
    m_app.WriteProfileInt("Control Bars-Bar0", "Docking", 9);
    m_app.WriteProfileInt("Control Bars-Bar0", "Visible", 5);
    m_app.WriteProfileInt("Control Bars-Bar1", "BarID", 12345);
    // An absurd bar count is stored as well, and the load must still finish.
    m_app.WriteProfileInt("Control Bars-Summary", "Bars", 1000000);
    Main()->m_wndToolBar.show();
    Main()->LoadBarState("Control Bars");
    // Visibility 5 and side 9 are skipped, so the toolbar stays visible and on the left.
    EXPECT_TRUE(Main()->m_wndToolBar.isVisibleTo(Main()));
    EXPECT_EQ(Main()->toolBarArea(&Main()->m_wndToolBar), Qt::LeftToolBarArea);
}

} // namespace
