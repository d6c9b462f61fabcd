// The progress dialog: percent text, the Cancel flag and its poll, Escape, Enter and the close
// box, and the owner it disables while shown.
#include "common/CProgressDlg.h"

#include "platform/ui/CWinApp.h"
#include "testing/UiTestSupport.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>

using common::CProgressDlg;

namespace {

// One template serves every test below, so each dialog is built the same way and only the owner
// and the calls made differ.
const CProgressDlg::Template kTemplate{108, 186, 79, 104};

class CProgressDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The title check in the first test expects this string, and the owner is shown before
        // each test so Create meets a live, enabled top-level window to disable.
        m_app.SetString(104, "Kinora Progress");
        m_owner.show();
    }
    // Sends only a key press, with no release, and sendEvent delivers it synchronously, so the
    // dialog's reaction can be checked on the next line without running an event loop.
    void Press(QWidget &target, int key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &press);
    }
    QApplication &m_qt = testing_support::uiApp(); // before any widget
    platform::CWinApp m_app{"Kinora"};
    QMainWindow m_owner;
};

// Read from the table: the upper bound itself gives 100, a position past it gives its remainder
// over the range (150 on 0..100 gives 50, 200 gives 0), an empty range such as 5..5 gives 0, and a
// position below the lower bound is not clamped (-10 stays -10).
TEST(ProgressPercent, TableOfPositionsAndRanges)
{
    const struct
    {
        long long pos, lower, upper;
        int percent;
    } cases[] = {{0, 0, 100, 0},
                 {100, 0, 100, 100},
                 {150, 0, 100, 50},
                 {200, 0, 100, 0},
                 {50, 0, 200, 25},
                 {99, 0, 100, 99},
                 {30000000, 0, 100000000, 30},
                 {30000000, 0, 100, 0}, // beyond 21 million the product needs 64 bits
                 {5, 5, 5, 0},
                 {-10, 0, 100, -10}};
    for (const auto &c : cases)
        EXPECT_EQ(common::ProgressPercent(c.pos, c.lower, c.upper), c.percent)
            << c.pos << " " << c.upper;
}

TEST_F(CProgressDlgTest, Create_DisablesTheOwnerAndStaysUsableItself)
{
    CProgressDlg dlg(0, kTemplate);
    ASSERT_TRUE(dlg.Create(&m_owner));
    EXPECT_FALSE(m_owner.isEnabled());
    // True only because the owner was enabled before Create; the next test shows it stays false
    // when the owner was already disabled.
    EXPECT_TRUE(dlg.m_bOwnerDisabled);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(dlg.isEnabled());
    EXPECT_TRUE(dlg.GetCancelButton().isEnabled());
    EXPECT_EQ(dlg.windowTitle(), "Kinora Progress");
    // Before any SetPos the label reads " 0 %", spaced differently from the "0%" that SetPos(0)
    // writes later.
    EXPECT_EQ(dlg.GetPercentLabel().text(), " 0 %");
    EXPECT_EQ(dlg.GetDlgItem(common::IDC_PROGRESS), &dlg.GetProgressCtrl());
    dlg.GetCancelButton().click();
    EXPECT_TRUE(dlg.IsCancelled());
    dlg.DestroyWindow();
    EXPECT_TRUE(m_owner.isEnabled());
    EXPECT_FALSE(dlg.isVisible());
}

// The dialog did not disable the owner, so neither DestroyWindow nor the destructor enables it;
// the inner scope makes the destructor run before the final check.
TEST_F(CProgressDlgTest, OwnerAlreadyDisabled_StaysDisabledAfterwards)
{
    m_owner.setEnabled(false);
    {
        CProgressDlg dlg(0, kTemplate);
        ASSERT_TRUE(dlg.Create(&m_owner));
        EXPECT_FALSE(dlg.m_bOwnerDisabled);
        dlg.DestroyWindow();
    }
    EXPECT_FALSE(m_owner.isEnabled());
}

// No DestroyWindow here: leaving the scope must by itself enable the owner again.
TEST_F(CProgressDlgTest, Destructor_EnablesTheOwnerAgain)
{
    {
        CProgressDlg dlg(0, kTemplate);
        dlg.Create(&m_owner);
    }
    EXPECT_TRUE(m_owner.isEnabled());
}

// IsCancelled clears the flag as it reports it, and clicks before a poll do not queue up: two
// clicks give true once, then false.
TEST_F(CProgressDlgTest, CancelTwiceBeforeAPoll_GivesOneTrue)
{
    CProgressDlg dlg(0, kTemplate);
    dlg.Create(&m_owner);
    dlg.GetCancelButton().click();
    dlg.GetCancelButton().click();
    EXPECT_TRUE(dlg.IsCancelled());
    EXPECT_FALSE(dlg.IsCancelled());
}

// Create clears the cancel flag, so a click after one operation's last poll is not seen by the
// next operation.
TEST_F(CProgressDlgTest, StaleCancel_DoesNotReachTheNextOperation)
{
    CProgressDlg dlg(0, kTemplate);
    dlg.Create(&m_owner);
    dlg.GetCancelButton().click(); // pressed after the operation's last poll
    dlg.DestroyWindow();
    dlg.Create(&m_owner);
    EXPECT_FALSE(dlg.IsCancelled());
}

// Return neither closes nor cancels; Escape and the close request only set the cancel flag, and
// the dialog stays visible.
TEST_F(CProgressDlgTest, EscapeAndCloseBox_CancelAndLeaveTheWindowOpen_EnterDoesNothing)
{
    CProgressDlg dlg(0, kTemplate);
    dlg.Create(&m_owner);
    Press(dlg, Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_FALSE(dlg.IsCancelled());
    Press(dlg, Qt::Key_Escape);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(dlg.IsCancelled());
    dlg.close();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(dlg.IsCancelled());
}

// With the Cancel button hidden and disabled, Escape and the close box set no flag and still leave
// the dialog visible.
TEST_F(CProgressDlgTest, WithCancelHidden_EscapeAndCloseBoxDoNothing)
{
    CProgressDlg dlg(0, kTemplate);
    dlg.Create(&m_owner);
    dlg.GetCancelButton().hide();
    dlg.GetCancelButton().setEnabled(false);
    Press(dlg, Qt::Key_Escape);
    dlg.close();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_FALSE(dlg.IsCancelled());
}

// SetPos and StepIt return the previous position and SetStep the previous step, so SetStep(10)
// returning 10 shows the step was already 10.
TEST_F(CProgressDlgTest, SetPosAndStepIt_ShowTheirPercent)
{
    CProgressDlg dlg(0, kTemplate);
    dlg.Create(&m_owner);
    EXPECT_EQ(dlg.SetPos(100), 0);
    EXPECT_EQ(dlg.GetPercentLabel().text(), "100%");
    EXPECT_EQ(dlg.SetPos(0), 100);
    EXPECT_EQ(dlg.GetPercentLabel().text(), "0%");
    dlg.SetPos(95);
    EXPECT_EQ(dlg.SetStep(10), 10);
    // From 95 a step of 10 reaches 105; the checks below only require the bar to stay within its
    // own limits.
    EXPECT_EQ(dlg.StepIt(), 95);
    // The percent of previous position + step (105 shows 5), whatever the bar shows.
    EXPECT_EQ(dlg.GetPercentLabel().text(), "5%");
    EXPECT_GE(dlg.GetProgressCtrl().value(), dlg.GetProgressCtrl().minimum());
    EXPECT_LE(dlg.GetProgressCtrl().value(), dlg.GetProgressCtrl().maximum());
}

// Create with no argument leaves GetOwner null, and the shown m_owner stays enabled.
TEST_F(CProgressDlgTest, Create_WithoutParentIsOwnedByNothingAndDisablesNothing)
{
    CProgressDlg dlg(0, kTemplate); // no main window in this test program
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(dlg.GetOwner(), nullptr);
    EXPECT_TRUE(m_owner.isEnabled());
}

} // namespace
