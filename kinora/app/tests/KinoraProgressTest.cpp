// Kinora's progress operations over its progress dialog, and the sink model code reports to.
#include "kinora/app/tests/KinoraTestSupport.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

using namespace kinora;
using platform::FALSE;
using platform::TRUE;

namespace {

// Fixture: each test starts the application and reaches the progress dialog the app keeps as
// m_dlgProgress.
class KinoraProgressTest : public kinora_test::KinoraTest
{
protected:
    // A failed Start stops the test here, since every test reaches the main window and the dialog
    // through m_app.
    void SetUp() override { ASSERT_TRUE(Start()); }
    common::CProgressDlg &Dlg() { return m_app->m_dlgProgress; }
    QString Percent() { return Dlg().GetPercentLabel().text(); }
};

TEST_F(KinoraProgressTest, KnownRange_ShowsBarAndPercentOfTheRange)
{
    m_app->BeginProgress(0, 200, 1, TRUE, "Reading walk01.gcd");
    EXPECT_TRUE(m_app->m_bProgressShown);
    EXPECT_FALSE(Main()->isEnabled());
    EXPECT_TRUE(Dlg().isVisible());
    EXPECT_EQ(Dlg().windowTitle(), "Kinora Progress");
    EXPECT_EQ(Dlg().GetDlgItemText(common::IDC_STATUS), "Reading walk01.gcd");
    EXPECT_EQ(Dlg().GetProgressCtrl().maximum(), 200);
    EXPECT_TRUE(Dlg().GetProgressCtrl().isVisibleTo(&Dlg()));
    EXPECT_TRUE(Dlg().GetCancelButton().isVisibleTo(&Dlg()));
    // The disabled main window does not take its progress dialog with it.
    EXPECT_TRUE(Dlg().isEnabled());
    EXPECT_TRUE(Dlg().GetCancelButton().isEnabled());
    // Position 50 of the range 0..200 is 25%, so the label reads "25%", while the bar holds the
    // raw position 50.
    m_app->SetProgressPos(50);
    EXPECT_EQ(Percent(), "25%");
    EXPECT_EQ(Dlg().GetProgressCtrl().value(), 50);
    m_app->SetProgressText("Section 2");
    EXPECT_EQ(Dlg().GetDlgItemText(common::IDC_STATUS), "Section 2");
    m_app->EndProgress();
    EXPECT_FALSE(m_app->m_bProgressShown);
    EXPECT_FALSE(Dlg().isVisible());
    EXPECT_TRUE(Main()->isEnabled());
}

TEST_F(KinoraProgressTest, LargeFile_PercentOfByteOffsetsPast21Million)
{
    // At position 30000000, position times 100 is 3000000000, past the 2147483647 a 32-bit int
    // holds, so the percent must come out as "30%" without that product overflowing.
    m_app->BeginProgress(0, 100000000, 1500, TRUE, "Reading");
    m_app->SetProgressPos(30000000);
    EXPECT_EQ(Percent(), "30%");
    m_app->SetProgressPos(100000000);
    EXPECT_EQ(Percent(), "100%");
    m_app->EndProgress();
}

TEST_F(KinoraProgressTest, UnknownRange_ShowsOnlyTheStatusLine)
{
    // A lower bound of -1 marks the range unknown: bar and percent are hidden, though the maximum
    // 100 is still stored on the bar; the FALSE hides Cancel.
    m_app->BeginProgress(-1, 100, 1, FALSE, "Saving");
    EXPECT_FALSE(Dlg().GetProgressCtrl().isVisibleTo(&Dlg()));
    EXPECT_FALSE(Dlg().GetProgressCtrl().isEnabled());
    EXPECT_FALSE(Dlg().GetPercentLabel().isVisibleTo(&Dlg()));
    EXPECT_FALSE(Dlg().GetCancelButton().isVisibleTo(&Dlg()));
    EXPECT_EQ(Dlg().GetProgressCtrl().maximum(), 100);
    // The step reads 10 here, though 1 was passed.
    EXPECT_EQ(Dlg().m_nStep, 10);
    // Without Cancel on screen neither Escape nor the close box cancels.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&Dlg(), &escape);
    // close() takes the close-box path; with Cancel hidden it must leave the cancelled flag unset,
    // as Escape does.
    Dlg().close();
    EXPECT_FALSE(m_app->IsProgressCancelled());
    m_app->EndProgress();
    // Both bounds -1 with Cancel asked for: Cancel shows even with no range at all.
    m_app->BeginProgress(-1, -1, 1, TRUE, "Reading");
    EXPECT_TRUE(Dlg().GetCancelButton().isVisibleTo(&Dlg()));
    m_app->EndProgress();
}

TEST_F(KinoraProgressTest, EndWithoutBegin_AndTwice_DoNothing)
{
    // EndProgress with nothing begun, and a second EndProgress after a real one, both leave the
    // main window enabled and no cancel pending.
    m_app->EndProgress();
    EXPECT_TRUE(Main()->isEnabled());
    m_app->BeginProgress(0, 10, 1, TRUE, "x");
    m_app->EndProgress();
    m_app->EndProgress();
    EXPECT_TRUE(Main()->isEnabled());
    EXPECT_FALSE(m_app->IsProgressCancelled());
    // No assertion: with no dialog shown the call only has to return without effect.
    m_app->SetProgressPos(3); // nothing shown: nothing happens
}

TEST_F(KinoraProgressTest, Cancel_SetsTheFlagThePollClears_AndNoStaleCancelReachesTheNextRead)
{
    m_app->BeginProgress(0, 100, 1, TRUE, "Reading a");
    // A click sets the flag; the first poll returns true and clears it, so the next poll returns
    // false.
    Dlg().GetCancelButton().click();
    EXPECT_TRUE(m_app->IsProgressCancelled());
    EXPECT_FALSE(m_app->IsProgressCancelled());
    // This click leaves the flag set at EndProgress; the next BeginProgress must not carry it
    // over, or "Reading b" would read as cancelled before it began.
    Dlg().GetCancelButton().click(); // after the last poll of this read
    m_app->EndProgress();
    m_app->BeginProgress(0, 100, 1, TRUE, "Reading b");
    EXPECT_FALSE(m_app->IsProgressCancelled());
    m_app->EndProgress();
}

TEST_F(KinoraProgressTest, SecondBegin_ReplacesTheFirstDialog)
{
    // A second Begin without an End reuses the one dialog: its status becomes "second", the main
    // window stays disabled, and a single End re-enables it.
    m_app->BeginProgress(0, 100, 1, TRUE, "first");
    m_app->BeginProgress(0, 50, 1, FALSE, "second");
    EXPECT_EQ(Dlg().GetDlgItemText(common::IDC_STATUS), "second");
    EXPECT_FALSE(Main()->isEnabled());
    m_app->EndProgress();
    EXPECT_TRUE(Main()->isEnabled());
}

TEST_F(KinoraProgressTest, Sink_DrivesTheSameOperations)
{
    // The sink is the platform interface model code reports through; each of its calls lands in
    // the same progress operations as the app's own.
    platform::ProgressSink &sink = m_app->GetProgressSink();
    // The lone byte 0xE9, invalid as UTF-8, is shown as é, so the sink does not read its text as
    // UTF-8.
    sink.beginProgress(0, 4, 1, true, "Reading \xE9.gcd");
    EXPECT_EQ(Dlg().GetDlgItemText(common::IDC_STATUS), QString::fromUtf8("Reading \u00E9.gcd"));
    // One step of 1 from 0 on the range 0..4 reaches 1, which is 25%.
    sink.stepProgress();
    EXPECT_EQ(Percent(), "25%");
    sink.setProgressPos(2);
    EXPECT_EQ(Percent(), "50%");
    Dlg().GetCancelButton().click();
    EXPECT_TRUE(sink.isProgressCancelled());
    EXPECT_FALSE(sink.isProgressCancelled());
    sink.endProgress();
    EXPECT_FALSE(m_app->m_bProgressShown);
}

} // namespace
