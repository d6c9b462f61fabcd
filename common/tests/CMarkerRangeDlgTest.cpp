// The Vertical Range dialog of a point: the checks of an edited cell with their messages, the
// list it fills, and edits typed into its cells.
#include "common/CMarkerRangeDlg.h"

#include "platform/ui/CWinApp.h"
#include "testing/TestSupport.h"
#include "testing/UiTestSupport.h"
#include "testing/WindowShots.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <QTest>

using common::CMarkerRangeDlg;
using common::RangeCellEdit;

using platform::FALSE;
using platform::TRUE;
using testing_support::InkOver;

namespace {

const char kMinimumMessage[] = "The minimum value must be less than the maximum value";
const char kMaximumMessage[] = "The maximum value must be greater than the minimum value";

// The row's range here is 0 to 5. Column 1 is the minimum and must stay below 5. Column 2 is the
// maximum and must stay above 0. Equal values are refused with that column's message. Only plain
// decimal text counts; anything else, an empty or cancelled edit, or any other column does
// nothing.
TEST(CheckRangeCellEdit, Table)
{
    const struct
    {
        int col;
        bool cancelled;
        const char *text;
        RangeCellEdit::Kind kind;
        float value;
        const char *message;
    } cases[] = {
        {1, false, "5", RangeCellEdit::Refused, 0, kMinimumMessage}, // equal to the maximum
        {1, false, "4.9", RangeCellEdit::Changed, 4.9f, nullptr},
        {1, false, "-2", RangeCellEdit::Changed, -2, nullptr}, // a leading sign is allowed
        {2, false, "5.0001", RangeCellEdit::Changed, 5.0001f, nullptr},
        {2, false, "0", RangeCellEdit::Refused, 0, kMaximumMessage}, // equal to the minimum
        {2, false, "-1", RangeCellEdit::Refused, 0, kMaximumMessage},
        {1, false, "abc", RangeCellEdit::Nothing, 0, nullptr},
        {1, false, "1e3", RangeCellEdit::Nothing, 0, nullptr}, // not plain decimal
        {2, false, "", RangeCellEdit::Nothing, 0, nullptr},
        {2, true, "3", RangeCellEdit::Nothing, 0, nullptr},  // cancelled
        {0, false, "3", RangeCellEdit::Nothing, 0, nullptr}, // the Cord column
        {3, false, "3", RangeCellEdit::Nothing, 0, nullptr},
        // Numeric text that no float holds is refused, never taken as infinity.
        {2, false, "1000000000000000000000000000000000000000", RangeCellEdit::Refused, 0,
         kMaximumMessage},
        {1, false, "-1000000000000000000000000000000000000000", RangeCellEdit::Refused, 0,
         kMinimumMessage},
    };
    for (const auto &c : cases) {
        const RangeCellEdit edit = common::CheckRangeCellEdit(c.col, c.cancelled, c.text, 0, 5);
        EXPECT_EQ(edit.kind, c.kind) << c.col << " " << c.text;
        if (c.kind == RangeCellEdit::Changed) {
            EXPECT_FLOAT_EQ(edit.value, c.value) << c.text;
        }
        if (c.message) {
            EXPECT_STREQ(edit.message, c.message) << c.text;
        }
    }
}

class CMarkerRangeDlgTest : public ::testing::Test
{
protected:
    // Messages go to a recording sink so that tests can read them instead of seeing boxes. The
    // three rows' ranges are set before OnInitDialog, which fills the list from them.
    void SetUp() override
    {
        m_app.SetMessageSink(&m_sink);
        m_dlg.m_fRange[0][0] = 0;
        m_dlg.m_fRange[0][1] = 5;
        m_dlg.m_fRange[1][0] = -12.5f;
        m_dlg.m_fRange[1][1] = 250;
        m_dlg.m_fRange[2][0] = 1;
        m_dlg.m_fRange[2][1] = 1.23456f;
        m_dlg.m_bUseRange = TRUE;
        m_dlg.OnInitDialog();
        m_dlg.show();
        m_dlg.activateWindow();
        QApplication::setActiveWindow(&m_dlg);
        testing_support::processEvents();
    }
    // Focuses the row, double-clicks the cell, types the text and presses Enter.
    QWidget *Type(int row, int col, const QString &text, bool enter = true)
    {
        common::CEditableListCtrl &list = m_dlg.m_list;
        list.SetItemState(row, platform::LVIS_SELECTED | platform::LVIS_FOCUSED,
                          platform::LVIS_SELECTED | platform::LVIS_FOCUSED);
        QRect cell;
        list.GetSubItemRect(row, col, &cell);
        QTest::mousePress(list.viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, cell.center());
        QWidget *editor = list.GetCellEditor();
        if (!editor)
            return nullptr;
        // Control+A selects the cell's text first, so the typed text replaces it rather than
        // adding to it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        if (enter) {
            QTest::keyClick(editor, Qt::Key_Return);
            testing_support::processEvents();
        }
        return editor;
    }

    QApplication &m_qt = testing_support::uiApp();
    platform::CWinApp m_app{"Kinora"};
    testing_support::RecordingMessageSink m_sink;
    CMarkerRangeDlg m_dlg;
};

// Values are shown with four decimals, so 1.23456 becomes 1.2346. Column 0 is fitted to its
// contents, between 65 and 300 pixels. The two cell editors stay hidden until a cell is edited.
TEST_F(CMarkerRangeDlgTest, FillsTheListFromTheRanges)
{
    common::CEditableListCtrl &list = m_dlg.m_list;
    ASSERT_EQ(list.GetColumnCount(), 3);
    ASSERT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetItemText(0, 0), "X");
    EXPECT_EQ(list.GetItemText(2, 0), "Z");
    EXPECT_EQ(list.GetItemText(1, 1), "-12.5000");
    EXPECT_EQ(list.GetItemText(1, 2), "250.0000");
    EXPECT_EQ(list.GetItemText(2, 2), "1.2346");
    // Fitted, not the 300 pixels the first column starts with.
    EXPECT_LT(list.GetColumnWidth(0), 300);
    EXPECT_GE(list.GetColumnWidth(0), 65);
    EXPECT_EQ(m_dlg.GetDlgItem(common::IDC_MARKER_LIST), &list);
    EXPECT_TRUE(list.isVisible());
    EXPECT_FALSE(m_dlg.GetDlgItem(common::IDC_MARKER_CELL_EDIT)->isVisible());
    EXPECT_FALSE(m_dlg.GetDlgItem(common::IDC_MARKER_CELL_COMBO)->isVisible());
}

TEST_F(CMarkerRangeDlgTest, CheckBoxShowsAndHidesTheList)
{
    auto *box = qobject_cast<QCheckBox *>(m_dlg.GetDlgItem(common::IDC_MARKER_USE_RANGE));
    box->click();
    EXPECT_FALSE(m_dlg.m_list.isVisible());
    box->click();
    EXPECT_TRUE(m_dlg.m_list.isVisible());
}

// The cases run in order on one dialog, so row 0's maximum of 5.0001 from the second case carries
// into the later cases for that row. A refused edit shows its message and keeps the old text and
// range. A non-numeric edit changes nothing silently. An accepted -2 is shown as typed, not with
// four decimals.
TEST_F(CMarkerRangeDlgTest, TypedCellsTable)
{
    const struct
    {
        int row, col;
        const char *text;
        const char *message; // null: none
        const char *cell;    // what the cell shows afterwards
        float min, max;      // the row's range afterwards
    } cases[] = {
        {0, 1, "5", kMinimumMessage, "0.0000", 0, 5},
        {0, 2, "5.0001", nullptr, "5.0001", 0, 5.0001f},
        {0, 1, "abc", nullptr, "0.0000", 0, 5.0001f},
        {0, 1, "-2", nullptr, "-2", -2, 5.0001f},
        {1, 2, "-20", kMaximumMessage, "250.0000", -12.5f, 250},
        {1, 2, "99999999999999999999999999999999999999999", kMaximumMessage, "250.0000", -12.5f,
         250},
    };
    for (const auto &c : cases) {
        m_sink.entries.clear();
        ASSERT_NE(Type(c.row, c.col, c.text), nullptr) << c.text;
        if (c.message)
            EXPECT_EQ(m_sink.texts(), std::vector<std::string>{c.message}) << c.text;
        else
            EXPECT_TRUE(m_sink.entries.empty()) << c.text;
        EXPECT_EQ(m_dlg.m_list.GetItemText(c.row, c.col), c.cell) << c.text;
        EXPECT_FLOAT_EQ(m_dlg.m_fRange[c.row][0], c.min) << c.text;
        EXPECT_FLOAT_EQ(m_dlg.m_fRange[c.row][1], c.max) << c.text;
        EXPECT_TRUE(m_dlg.isVisible()) << c.text; // Enter in a cell does not press OK
    }
}

// Column 0 holds the coordinate names, so no editor opens there and Y is kept.
TEST_F(CMarkerRangeDlgTest, CordColumnOpensNoEditor)
{
    EXPECT_EQ(Type(1, 0, "W"), nullptr);
    EXPECT_EQ(m_dlg.m_list.GetItemText(1, 0), "Y");
}

// Unchecking the box and pressing OK stores FALSE in m_bUseRange.
TEST_F(CMarkerRangeDlgTest, OkTakesTheCheckBox)
{
    qobject_cast<QCheckBox *>(m_dlg.GetDlgItem(common::IDC_MARKER_USE_RANGE))->click();
    qobject_cast<QPushButton *>(m_dlg.GetDlgItem(platform::IDOK))->click();
    EXPECT_EQ(m_dlg.result(), platform::IDOK);
    EXPECT_FALSE(m_dlg.m_bUseRange);
}

TEST_F(CMarkerRangeDlgTest, Screenshot)
{
    // Enter is withheld, so the editor is still open with 300.5 in it when the shot is taken.
    QWidget *editor = Type(1, 2, "300.5", false);
    ASSERT_NE(editor, nullptr);
    const QImage shot(testing_support::SaveScreenshot(&m_dlg, "marker-range-dialog"));
    EXPECT_EQ(shot.size(), m_dlg.size());
    EXPECT_GT(InkOver(shot, &m_dlg, editor), 0) << "300.5";
    QTest::keyClick(editor, Qt::Key_Escape);
}

} // namespace
