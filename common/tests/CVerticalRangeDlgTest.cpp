// The Vertical Range dialog of a channel: the fields shown by the check box, the checks of OK
// with their messages, and Help.
#include "common/CVerticalRangeDlg.h"

#include "platform/ui/CWinApp.h"
#include "testing/TestSupport.h"
#include "testing/UiTestSupport.h"
#include "testing/WindowShots.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using common::CVerticalRangeDlg;

namespace {

// The OK table compares the recorded message texts to this string exactly, so it must match the
// dialog's wording.
const char kMaxMessage[] =
    "The Maximum Full Scale value should be greater than the Minimum Full Scale value";
// Expected whenever either field does not hold a finite number that a float can store, as the OK
// table's rows show.
const char kNumberMessage[] = "Please enter a number.";

class CVerticalRangeDlgTest : public ::testing::Test
{
protected:
    // Sends the messages the dialog raises into m_sink, where the OK table reads them back for
    // each case.
    void SetUp() override { m_app.SetMessageSink(&m_sink); }
    // qobject_cast yields null when the control with that id is not a line edit, so a wrong id
    // fails where the result is used.
    QLineEdit *Edit(CVerticalRangeDlg &dlg, int id)
    {
        return qobject_cast<QLineEdit *>(dlg.GetDlgItem(id));
    }
    QPushButton *Button(CVerticalRangeDlg &dlg, int id)
    {
        return qobject_cast<QPushButton *>(dlg.GetDlgItem(id));
    }
    // Declared first so that, by member order, the Qt application exists before the CWinApp and
    // any dialog a test builds.
    QApplication &m_qt = testing_support::uiApp();
    platform::CWinApp m_app{"Kinora"};
    testing_support::RecordingMessageSink m_sink;
};

TEST_F(CVerticalRangeDlgTest, CheckBoxShowsAndHidesTheFourRangeControls)
{
    CVerticalRangeDlg dlg;
    dlg.m_fMin = -2.5f;
    dlg.m_fMax = 10;
    // The members are set before OnInitDialog, which fills the fields from them: -2.5f shows as
    // "-2.5" and 10 as "10", with no trailing zeros.
    dlg.OnInitDialog();
    // isVisible stays false for a widget whose window is not shown, so the checks below need the
    // dialog on screen.
    dlg.show();
    const int ids[] = {common::IDC_MIN_LABEL, common::IDC_MIN_VALUE, common::IDC_MAX_LABEL,
                       common::IDC_MAX_VALUE};
    for (int id : ids)
        EXPECT_FALSE(dlg.GetDlgItem(id)->isVisible()) << id;
    EXPECT_EQ(Edit(dlg, common::IDC_MIN_VALUE)->text(), "-2.5");
    EXPECT_EQ(Edit(dlg, common::IDC_MAX_VALUE)->text(), "10");
    qobject_cast<QCheckBox *>(dlg.GetDlgItem(common::IDC_USE_RANGE))->click();
    for (int id : ids)
        EXPECT_TRUE(dlg.GetDlgItem(id)->isVisible()) << id;
    EXPECT_FALSE(testing_support::SaveScreenshot(&dlg, "vertical-range-dialog").isEmpty());
    // A second click unchecks the box and hides the four controls again.
    qobject_cast<QCheckBox *>(dlg.GetDlgItem(common::IDC_USE_RANGE))->click();
    for (int id : ids)
        EXPECT_FALSE(dlg.GetDlgItem(id)->isVisible()) << id;
}

TEST_F(CVerticalRangeDlgTest, OkTable)
{
    const struct
    {
        bool useRange;
        const char *min;
        const char *max;
        const char *message; // null: the dialog closes with OK
        // fMin and fMax are checked only for accepted rows; the refused rows show that the
        // max-over-min check runs with the box unchecked, and that 1e39, inf, nan and a comma
        // decimal count as not numbers.
        float fMin, fMax;
    } cases[] = {
        {true, "1", "5", nullptr, 1, 5},
        {true, "-3.5", "1e3", nullptr, -3.5f, 1000},
        {false, "0", "0", kMaxMessage, 0, 0}, // the box does not matter
        {true, "5", "5", kMaxMessage, 0, 0},
        {true, "6", "5", kMaxMessage, 0, 0},
        {true, "abc", "5", kNumberMessage, 0, 0},
        {true, "1", "", kNumberMessage, 0, 0},
        {true, "1", "1e39", kNumberMessage, 0, 0}, // beyond a float: not infinity
        {true, "-1e39", "1", kNumberMessage, 0, 0},
        {true, "1", "inf", kNumberMessage, 0, 0},
        {true, "nan", "1", kNumberMessage, 0, 0},
        {true, "1", "3,5", kNumberMessage, 0, 0},
    };
    for (const auto &c : cases) {
        m_sink.entries.clear();
        // A fresh dialog for each case keeps one case's fields and result out of the next.
        CVerticalRangeDlg dlg;
        dlg.m_bUseRange = c.useRange;
        dlg.OnInitDialog();
        dlg.show();
        Edit(dlg, common::IDC_MIN_VALUE)->setText(c.min);
        Edit(dlg, common::IDC_MAX_VALUE)->setText(c.max);
        // Clicking OK runs the checks; a refused value raises one message and leaves the dialog
        // open.
        Button(dlg, platform::IDOK)->click();
        const std::string label = std::string(c.min) + " .. " + c.max;
        if (!c.message) {
            EXPECT_TRUE(m_sink.entries.empty()) << label;
            EXPECT_EQ(dlg.result(), platform::IDOK) << label;
            EXPECT_FALSE(dlg.isVisible()) << label;
            EXPECT_EQ(dlg.m_fMin, c.fMin) << label;
            EXPECT_EQ(dlg.m_fMax, c.fMax) << label;
            EXPECT_EQ(dlg.m_bUseRange, c.useRange) << label;
        } else {
            EXPECT_EQ(m_sink.texts(), std::vector<std::string>{c.message}) << label;
            EXPECT_TRUE(dlg.isVisible()) << label;
        }
    }
}

TEST_F(CVerticalRangeDlgTest, DoModalReturnsTheTypedRangeOnOk)
{
    CVerticalRangeDlg dlg;
    dlg.m_fMin = 0;
    dlg.m_fMax = 1;
    // DoModal blocks, so the typing runs from this callback once the modal dialog is up; the first
    // click checks the box.
    testing_support::onNextModal([&](QWidget *) {
        qobject_cast<QCheckBox *>(dlg.GetDlgItem(common::IDC_USE_RANGE))->click();
        Edit(dlg, common::IDC_MIN_VALUE)->setText("-20");
        Edit(dlg, common::IDC_MAX_VALUE)->setText("20");
        Button(dlg, platform::IDOK)->click();
    });
    ASSERT_EQ(dlg.DoModal(), platform::IDOK);
    EXPECT_TRUE(dlg.m_bUseRange);
    EXPECT_EQ(dlg.m_fMin, -20.0f);
    EXPECT_EQ(dlg.m_fMax, 20.0f);
}

TEST_F(CVerticalRangeDlgTest, CancelKeepsTheMembers)
{
    CVerticalRangeDlg dlg;
    dlg.m_fMin = 2;
    dlg.m_fMax = 4;
    testing_support::onNextModal([&](QWidget *) {
        // The typed 99 must be thrown away: after Cancel, m_fMax still holds 4.
        Edit(dlg, common::IDC_MAX_VALUE)->setText("99");
        Button(dlg, platform::IDCANCEL)->click();
    });
    EXPECT_EQ(dlg.DoModal(), platform::IDCANCEL);
    EXPECT_EQ(dlg.m_fMax, 4.0f);
}

TEST_F(CVerticalRangeDlgTest, HelpSendsTheHelpCommandToTheDialog)
{
    struct Dlg : CVerticalRangeDlg
    {
        // Registers a handler for ID_HELP, so the count shows whether a click on the Help button
        // reaches the dialog as that command.
        Dlg() { OnCommand(platform::ID_HELP, &Dlg::OnHelpCommand); }
        void OnHelpCommand() { ++helps; }
        int helps = 0;
    } dlg;
    dlg.OnInitDialog();
    Button(dlg, common::IDC_RANGE_HELP)->click();
    EXPECT_EQ(dlg.helps, 1);
}

} // namespace
