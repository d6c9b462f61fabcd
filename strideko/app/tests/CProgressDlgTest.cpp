// The conversion progress window: its percentages, Cancel seen once per request, Enter, Escape
// and the close box asking to cancel without closing it, and the owner given back its input.
#include "strideko/app/CProgressDlg.h"
#include "strideko/app/Resource.h"
#include "strideko/app/tests/StridekoTestSupport.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace strideko;
using namespace platform;

namespace {

TEST(ConversionPercentTest, Table)
{
    struct Case
    {
        int pos, lower, upper, percent;
    } cases[] = {
        {1, 0, 4, 25},
        {2, 0, 4, 50},
        {3, 0, 4, 75},
        {4, 0, 4, 100},
        {0, 0, 0, 0},
        {5, 5, 5, 0}, // an empty range shows 0 and divides by nothing
        {6, 0, 4, 50},
        {-1, 0, 4, -25}, // past the end the percentage starts again
        {2000000000, 0, 2000000000, 100},
    };
    for (const Case &c : cases)
        EXPECT_EQ(common::ProgressPercent(c.pos, c.lower, c.upper), c.percent)
            << c.pos << " in " << c.lower << ".." << c.upper;
}

class CProgressDlgTest : public strideko_test::StridekoTest
{
protected:
    void SetUp() override
    {
        StridekoTest::SetUp();
        ASSERT_TRUE(Start());
    }
};

TEST_F(CProgressDlgTest, StepsShowTheirPercent_CancelOncePerRequest_OwnerGivenBack)
{
    CProgressDlg dialog;
    strideko::ConversionProgress &progress = dialog.GetConversionProgress();
    ASSERT_TRUE(progress.Create());
    EXPECT_FALSE(Main()->isEnabled());
    EXPECT_EQ(dialog.windowTitle(), "Progress");
    EXPECT_EQ(dialog.GetPercentLabel().text(), " 0 %");
    progress.SetRange(0, 4);
    progress.SetStep(1);
    progress.SetSourceText("walk.xls");
    progress.SetTargetText("walk_L1.gcd");
    progress.SetStatus("Creating GCD File");
    QStringList shown;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(progress.StepIt(), i);
        shown << dialog.GetPercentLabel().text();
    }
    EXPECT_EQ(shown, (QStringList{"25%", "50%", "75%", "100%"}));
    EXPECT_EQ(dialog.GetProgressCtrl().value(), 4);
    EXPECT_EQ(dialog.findChild<QLabel *>(QString::number(IDC_SOURCE_FILE))->text(), "walk.xls");
    EXPECT_EQ(dialog.findChild<QLabel *>(QString::number(IDC_TARGET_FILE))->text(), "walk_L1.gcd");

    EXPECT_FALSE(progress.IsCancelled());
    dialog.GetCancelButton().click();
    dialog.GetCancelButton().click();
    EXPECT_TRUE(progress.IsCancelled());
    EXPECT_FALSE(progress.IsCancelled()); // two presses, one request
    // Enter, Escape and the close box all ask to cancel; the window stays.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(progress.IsCancelled());
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_TRUE(progress.IsCancelled());
    dialog.close();
    EXPECT_TRUE(progress.IsCancelled());
    EXPECT_TRUE(dialog.isVisible());

    progress.DestroyWindow();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(Main()->isEnabled());
}

TEST_F(CProgressDlgTest, SteppedPastTheEnd_TheBarStaysFull)
{
    CProgressDlg dialog;
    ASSERT_TRUE(dialog.Create());
    dialog.SetRange(0, 2);
    dialog.SetStep(1);
    dialog.StepIt();
    dialog.StepIt();
    EXPECT_EQ(dialog.StepIt(), 2);
    EXPECT_EQ(dialog.GetProgressCtrl().value(), 2); // it does not start over
    EXPECT_EQ(dialog.GetPercentLabel().text(), "50%");
    dialog.DestroyWindow();
}

TEST_F(CProgressDlgTest, EmptyRange_ShowsZeroWithoutDividing)
{
    CProgressDlg dialog;
    ASSERT_TRUE(dialog.Create());
    dialog.SetRange(0, 0);
    dialog.ShowPercent(0);
    EXPECT_EQ(dialog.GetPercentLabel().text(), "0%");
    dialog.DestroyWindow();
    EXPECT_TRUE(Main()->isEnabled());
}

} // namespace
