// The editable list: which editor a double-click opens, where it sits, how it grows, and what
// Escape, Enter, a close-up and a scroll report, driven with the mouse and keys in a dialog.
#include "common/CEditableListCtrl.h"
#include "common/Resource.h"

#include "testing/UiTestSupport.h"
#include "testing/WindowShots.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QDialog>
#include <QHeaderView>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <optional>

using common::CCellCombo;
using common::CCellEdit;
using common::CEditableListCtrl;
using common::CellEditor;

using platform::FALSE;
using platform::TRUE;
using testing_support::InkOver;

namespace {

// The kinds table {0, 1, 7} gives column 0 kind 0 (edit box), column 1 kind 1 (drop-down) and
// column 2 the kind 7, which no editor matches. Column 3 lies past the table and still gets an
// edit box. Column 0 is editable only when first-column editing is on, and nothing opens when
// editing is off or the column is negative.
TEST(ChooseCellEditor, Table)
{
    const std::vector<std::uint8_t> kinds{0, 1, 7};
    const struct
    {
        int col;
        bool enabled, firstColumn;
        CellEditor editor;
    } cases[] = {
        {0, true, false, CellEditor::None},   // first column off
        {0, true, true, CellEditor::EditBox}, // kind 0
        {1, true, false, CellEditor::DropDown},
        {2, true, false, CellEditor::None},    // an unknown kind
        {3, true, false, CellEditor::EditBox}, // beyond the kinds
        {1, false, true, CellEditor::None},    // editing off
        {-1, true, true, CellEditor::None},
    };
    for (const auto &c : cases)
        EXPECT_EQ(common::ChooseCellEditor(kinds, c.col, c.enabled, c.firstColumn), c.editor)
            << c.col;
}

// With widths 50, 30 and 20, column 0 spans x 0 to 50, column 1 spans 51 to 80 and column 2 spans
// 81 to 100. x is taken relative to rowLeft, so with rowLeft -40, x 10 is 50 into the row (column
// 0) and x 11 is 51 (column 1).
TEST(HitTestColumn, Table)
{
    const std::vector<int> widths{50, 30, 20};
    const struct
    {
        int rowLeft, x, col;
    } cases[] = {
        {0, 0, 0},    {0, 49, 0},   {0, 50, 0}, // the shared edge belongs to the left column
        {0, 51, 1},   {0, 80, 1},   {0, 81, 2}, {0, 100, 2}, {0, 101, -1}, // past the last column
        {0, -1, -1},  {-40, 10, 0}, // a row scrolled left by 40 pixels
        {-40, 11, 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(common::HitTestColumn(c.rowLeft, widths, c.x), c.col) << c.rowLeft << " " << c.x;
}

// The editor starts 4 pixels right of the cell and ends one pixel past it. Cell 0 with width 100
// gives 4 to 101. A cell at 250 would end at 351, so it is cut back to the client's right edge at
// 300. The top and bottom, 10 and 27, give a height of 17.
TEST(CellEditorRect, Table)
{
    const struct
    {
        int x, width, clientRight;
        int left, right;
    } cases[] = {
        {0, 100, 300, 4, 101},
        {80, 100, 300, 84, 181},
        {250, 100, 300, 254, 300}, // clipped to the client
    };
    for (const auto &c : cases) {
        const QRect rect = common::CellEditorRect(c.x, c.width, 10, 27, c.clientRight);
        EXPECT_EQ(rect.left(), c.left) << c.x;
        EXPECT_EQ(rect.left() + rect.width(), c.right) << c.x;
        EXPECT_EQ(rect.top(), 10);
        EXPECT_EQ(rect.height(), 17);
    }
}

// The new right edge is left + text + 5, never left of the current right edge and never past the
// client. With left 10 and text 86 that is 101, one pixel past 100. Text 400 would give 415, which
// is cut to 300. Text 10 would give 25, so the edge stays at 100.
TEST(WidenedEditorRight, Table)
{
    const struct
    {
        int left, right, textWidth, clientRight, newRight;
    } cases[] = {
        {10, 100, 80, 300, 100},  // text + 5 fits
        {10, 100, 85, 300, 100},  // exactly
        {10, 100, 86, 300, 101},  // one pixel more
        {10, 100, 200, 300, 215}, // text + 5
        {10, 100, 400, 300, 300}, // never past the client
        {10, 100, 10, 300, 100},  // never narrower
    };
    for (const auto &c : cases)
        EXPECT_EQ(common::WidenedEditorRight(c.left, c.right, c.textWidth, c.clientRight),
                  c.newRight)
            << c.textWidth;
}

// One endLabelEdit report as the list emits it; cancelled edits are expected to carry a null text.
struct EndEdit
{
    int row, col;
    bool cancelled;
    QString text;
};

class CEditableListCtrlTest : public ::testing::Test
{
protected:
    // A 420 by 220 dialog whose default OK button counts its presses, so a test can tell whether
    // Enter or Escape in an editor leaked out to the dialog. The list has 30 rows, which gives a
    // vertical scroll bar. Column 1 is right-aligned, and column 2 is a drop-down of Left, Right
    // and Both with default choice 1.
    void SetUp() override
    {
        m_host.resize(420, 220);
        auto *ok = new QPushButton("OK", &m_host);
        ok->setGeometry(330, 10, 80, 24);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, [this] { ++m_okPresses; });
        m_list.setParent(&m_host);
        m_list.setGeometry(10, 10, 310, 200);
        m_list.InsertColumn(0, "Name", platform::LVCFMT_LEFT, 80);
        m_list.InsertColumn(1, "Value", platform::LVCFMT_RIGHT, 100);
        m_list.InsertColumn(2, "Side", platform::LVCFMT_LEFT, 90);
        for (int row = 0; row < 30; ++row) {
            m_list.InsertItem(row, QString("row %1").arg(row));
            m_list.SetItemText(row, 1, QString::number(row * 1.5));
            m_list.SetItemText(row, 2, row % 2 ? "Right" : "Left");
        }
        m_list.m_arKinds = {0, 0, 1};
        m_list.m_arChoices = {{}, {}, {"Left", "Right", "Both"}};
        m_list.m_pDefaultChoices = std::make_unique<std::vector<int>>(std::vector<int>{0, 0, 1});
        // Every ending of an edit, committed or cancelled, is recorded here so that tests can
        // count the reports and check their row, column and text.
        QObject::connect(&m_list, &platform::CListCtrl::endLabelEdit,
                         [this](int row, int col, bool cancelled, const QString &text) {
                             m_ends.push_back({row, col, cancelled, text});
                         });
        m_host.show();
        m_host.activateWindow();
        // Making the dialog the active window lets the editors take keyboard focus, which the
        // hasFocus checks and key clicks rely on.
        QApplication::setActiveWindow(&m_host);
        testing_support::processEvents();
    }

    QPoint CellCentre(int row, int col)
    {
        QRect rect;
        m_list.GetSubItemRect(row, col, &rect);
        return rect.center();
    }
    // Press, release, double-click, release: what the user's double-click gives a widget.
    void DoubleClick(int row, int col)
    {
        const QPoint at = CellCentre(row, col);
        QWidget *viewport = m_list.viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
        testing_support::processEvents();
    }
    // Focuses the row first, as the first double-click does, then opens its cell's editor.
    QWidget *OpenEditor(int row, int col)
    {
        // A double-click on a row that lacks focus only focuses it, so marking the row selected
        // and focused first makes one double-click open the editor.
        m_list.SetItemState(row, platform::LVIS_SELECTED | platform::LVIS_FOCUSED,
                            platform::LVIS_SELECTED | platform::LVIS_FOCUSED);
        DoubleClick(row, col);
        return m_list.GetCellEditor();
    }
    void Key(QWidget *target, Qt::Key key)
    {
        QTest::keyClick(target, key);
        testing_support::processEvents();
    }

    QApplication &m_qt = testing_support::uiApp();
    QDialog m_host;
    CEditableListCtrl m_list{common::IDC_MARKER_CELL_EDIT, common::IDC_MARKER_CELL_COMBO};
    std::vector<EndEdit> m_ends;
    int m_okPresses = 0;
};

// Row 0 holds the focus, so the first double-click on row 3 only selects and focuses row 3, and
// the second opens the editor. Its text is 3 × 1.5 = 4.5, fully selected and right-aligned like
// the column. Its width of 97 follows the rule for the 100-pixel cell: from left + 4 to left +
// 101.
TEST_F(CEditableListCtrlTest, DoubleClickOnAnUnfocusedRowOnlyFocusesIt)
{
    m_list.SetItemState(0, platform::LVIS_FOCUSED, platform::LVIS_FOCUSED);
    DoubleClick(3, 1);
    EXPECT_EQ(m_list.GetCellEditor(), nullptr);
    EXPECT_TRUE(m_list.GetItemState(3, platform::LVIS_FOCUSED));
    EXPECT_TRUE(m_list.GetItemState(3, platform::LVIS_SELECTED));
    DoubleClick(3, 1);
    auto *edit = qobject_cast<CCellEdit *>(m_list.GetCellEditor());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->objectName(), "1182");
    EXPECT_EQ(edit->text(), "4.5");
    EXPECT_EQ(edit->selectedText(), "4.5");
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QRect cell;
    m_list.GetSubItemRect(3, 1, &cell);
    EXPECT_EQ(edit->geometry().left(), cell.left() + 4);
    EXPECT_EQ(edit->geometry().width(), 97);
    EXPECT_EQ(edit->geometry().top(), cell.top());
}

// The same choices as the ChooseCellEditor table, driven through a real double-click on row 2. A
// column narrowed to 4 pixels also opens nothing. The minimum section size is dropped to 0 so that
// width can be set at all.
TEST_F(CEditableListCtrlTest, WhichEditorOpensTable)
{
    const struct
    {
        const char *name;
        std::function<void(CEditableListCtrl &)> setUp;
        int col;
        const char *editorClass; // null: none
    } cases[] = {
        {"first column while it is off", [](CEditableListCtrl &) {}, 0, nullptr},
        {"first column switched on", [](CEditableListCtrl &l) { l.EnableFirstColumnEdit(TRUE); }, 0,
         "common::CCellEdit"},
        {"editing off", [](CEditableListCtrl &l) { l.EnableEdit(FALSE); }, 1, nullptr},
        {"a drop-down column", [](CEditableListCtrl &) {}, 2, "common::CCellCombo"},
        {"an unknown kind", [](CEditableListCtrl &l) { l.m_arKinds[2] = 7; }, 2, nullptr},
        {"a column beyond the kinds", [](CEditableListCtrl &l) { l.m_arKinds = {0}; }, 2,
         "common::CCellEdit"},
        {"a column too narrow",
         [](CEditableListCtrl &l) {
             l.header()->setMinimumSectionSize(0);
             l.SetColumnWidth(1, 4);
         },
         1, nullptr},
    };
    // The cases share one list, so each case edits the settings and the lines after it restore
    // them. Any editor that opened is closed with Escape so the next case starts with none.
    for (const auto &c : cases) {
        c.setUp(m_list);
        QWidget *editor = OpenEditor(2, c.col);
        if (c.editorClass) {
            ASSERT_NE(editor, nullptr) << c.name;
            EXPECT_STREQ(editor->metaObject()->className(), c.editorClass) << c.name;
            Key(editor, Qt::Key_Escape);
        } else {
            EXPECT_EQ(editor, nullptr) << c.name;
        }
        // Back to the fixture's settings.
        m_list.EnableEdit(TRUE);
        m_list.EnableFirstColumnEdit(FALSE);
        m_list.m_arKinds = {0, 0, 1};
        m_list.SetColumnWidth(1, 100);
    }
}

// Each way of leaving the edit box must give exactly one report for row 1, column 1. Escape
// reports a cancel with a null text, and every other ending reports the typed 7.25. The cell keeps
// its old 1.5 either way, because the list leaves writing the value to whoever handles the report.
TEST_F(CEditableListCtrlTest, EditBoxEndingsTable)
{
    const struct
    {
        const char *name;
        std::function<void(QWidget *)> end;
        bool cancelled;
    } cases[] = {
        {"Escape", [this](QWidget *e) { Key(e, Qt::Key_Escape); }, true},
        {"Enter", [this](QWidget *e) { Key(e, Qt::Key_Return); }, false},
        {"keypad Enter", [this](QWidget *e) { Key(e, Qt::Key_Enter); }, false},
        {"a click elsewhere in the list",
         [this](QWidget *) {
             QTest::mouseClick(m_list.viewport(), Qt::LeftButton, {}, CellCentre(6, 0));
             testing_support::processEvents();
         },
         false},
        {"a scroll of the list",
         [this](QWidget *) {
             m_list.verticalScrollBar()->setValue(2);
             testing_support::processEvents();
         },
         false},
    };
    for (const auto &c : cases) {
        m_ends.clear();
        // The scroll case moves the list down by two, so each case starts from the top to keep row
        // 1's cell where the double-click lands.
        m_list.verticalScrollBar()->setValue(0);
        QWidget *editor = OpenEditor(1, 1);
        ASSERT_NE(editor, nullptr) << c.name;
        // The editor deletes itself when the edit ends, so a QPointer observes that without
        // touching a dangling pointer.
        QPointer<QWidget> watch(editor);
        QTest::keyClicks(editor, "7.25");
        c.end(editor);
        ASSERT_EQ(m_ends.size(), 1u) << c.name;
        EXPECT_EQ(m_ends[0].row, 1) << c.name;
        EXPECT_EQ(m_ends[0].col, 1) << c.name;
        EXPECT_EQ(m_ends[0].cancelled, c.cancelled) << c.name;
        EXPECT_EQ(m_ends[0].text, c.cancelled ? QString() : QString("7.25")) << c.name;
        EXPECT_EQ(m_list.GetItemText(1, 1), "1.5") << c.name; // the parent decides
        EXPECT_TRUE(watch.isNull()) << c.name;                // the editor is gone
        EXPECT_EQ(m_okPresses, 0) << c.name;                  // the dialog never saw the key
        EXPECT_TRUE(m_host.isVisible()) << c.name;
    }
}

// "12" fits inside the 97-pixel box, so nothing changes. Longer text moves the right edge to left
// + text width + 5, measured with the list's font. Sixty more digits would pass the viewport's
// right edge, so the box stops there. The left edge never moves.
TEST_F(CEditableListCtrlTest, TypingWidensTheEditBoxUpToTheListsRightEdge)
{
    auto *edit = qobject_cast<CCellEdit *>(OpenEditor(0, 1));
    ASSERT_NE(edit, nullptr);
    const int left = edit->geometry().left();
    const int right = left + edit->width();
    QTest::keyClicks(edit, "12");
    EXPECT_EQ(left + edit->width(), right); // fits: unchanged
    QTest::keyClicks(edit, "3456789012345");
    const int textWidth = QFontMetrics(m_list.font()).horizontalAdvance(edit->text());
    const int clientRight = m_list.viewport()->width();
    EXPECT_EQ(left + edit->width(), std::min(left + textWidth + 5, clientRight));
    EXPECT_GT(edit->width(), 97);
    QTest::keyClicks(edit, QString(60, '8'));
    EXPECT_EQ(left + edit->width(), clientRight);
    EXPECT_EQ(edit->geometry().left(), left);
    Key(edit, Qt::Key_Escape);
}

// Column 0 is 400 wide and scrolled 200 to the right, so its left part is out of view. Opening the
// editor scrolls back to 0 and places the box at 0 + 4. The cell would end at 401, so the box is
// cut to the viewport's width. A column or row that does not exist gives no editor.
TEST_F(CEditableListCtrlTest, EditorOverACellScrolledOffToTheLeftScrollsItBack)
{
    m_list.SetColumnWidth(0, 400);
    m_list.horizontalScrollBar()->setValue(200);
    m_list.EnableFirstColumnEdit(TRUE);
    CCellEdit *edit = m_list.EditCellText(0, 0);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(m_list.horizontalScrollBar()->value(), 0);
    EXPECT_EQ(edit->geometry().left(), 4);
    EXPECT_EQ(edit->geometry().left() + edit->width(), m_list.viewport()->width());
    Key(edit, Qt::Key_Escape);
    EXPECT_EQ(m_list.EditCellText(0, 9), nullptr);  // no such column
    EXPECT_EQ(m_list.EditCellText(99, 1), nullptr); // no such row
}

// The drop-down is filled with column 2's three choices and starts on default choice 1, Right.
// Down then Return reports Both, and Enter never reaches the OK button. Reopening and pressing
// Escape reports a cancel with a null text, and the dialog stays open.
TEST_F(CEditableListCtrlTest, DropDownTakesChoicesDefaultAndReportsTheChoice)
{
    auto *combo = qobject_cast<CCellCombo *>(OpenEditor(4, 2));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->objectName(), "1183");
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(2), "Both");
    EXPECT_EQ(combo->currentText(), "Right"); // the default choice 1
    EXPECT_EQ(combo->m_strLongest, "Right");
    EXPECT_TRUE(combo->hasFocus());
    Key(combo, Qt::Key_Down);
    Key(combo, Qt::Key_Return);
    ASSERT_EQ(m_ends.size(), 1u);
    EXPECT_FALSE(m_ends[0].cancelled);
    EXPECT_EQ(m_ends[0].text, "Both");
    EXPECT_EQ(m_okPresses, 0);

    m_ends.clear();
    combo = qobject_cast<CCellCombo *>(OpenEditor(4, 2));
    ASSERT_NE(combo, nullptr);
    Key(combo, Qt::Key_Escape);
    ASSERT_EQ(m_ends.size(), 1u);
    EXPECT_TRUE(m_ends[0].cancelled);
    EXPECT_TRUE(m_ends[0].text.isNull());
    EXPECT_TRUE(m_host.isVisible());
}

// The list part of the combo opens in its own popup window. Only picking an entry in that popup,
// here entry 0 with Return, ends the edit and reports Left.
TEST_F(CEditableListCtrlTest, ClosingTheDropDownsListEndsTheEdit)
{
    auto *combo = qobject_cast<CCellCombo *>(OpenEditor(4, 2));
    ASSERT_NE(combo, nullptr);
    combo->showPopup();
    testing_support::processEvents();
    QWidget *popup = combo->view()->window();
    ASSERT_NE(popup, combo->window());
    // Three choices give a list shorter than 85 pixels: it opens 125 tall.
    EXPECT_EQ(popup->height(), CCellCombo::shortListHeight);
    EXPECT_TRUE(m_ends.empty()); // opening the list is no end
    combo->view()->setCurrentIndex(combo->model()->index(0, 0));
    Key(combo->view(), Qt::Key_Return);
    ASSERT_EQ(m_ends.size(), 1u);
    EXPECT_FALSE(m_ends[0].cancelled);
    EXPECT_EQ(m_ends[0].text, "Left");
}

// Each case spoils the choices or the defaults and expects -1 as the default. Without a choice
// list the drop-down is empty. A missing or short default array, or a default outside 0 to 2,
// still gives the three choices with none selected.
TEST_F(CEditableListCtrlTest, MissingChoicesAndDefaultsGiveAnEmptyDropDown)
{
    const struct
    {
        const char *name;
        std::function<void(CEditableListCtrl &)> setUp;
        int count, current;
    } cases[] = {
        {"no default array", [](CEditableListCtrl &l) { l.m_pDefaultChoices.reset(); }, 3, -1},
        {"a short default array", [](CEditableListCtrl &l) { l.m_pDefaultChoices->resize(1); }, 3,
         -1},
        {"a default beyond the choices",
         [](CEditableListCtrl &l) { (*l.m_pDefaultChoices)[2] = 9; }, 3, -1},
        {"a negative default", [](CEditableListCtrl &l) { (*l.m_pDefaultChoices)[2] = -3; }, 3, -1},
        {"no choice lists", [](CEditableListCtrl &l) { l.m_arChoices.clear(); }, 0, -1},
    };
    for (const auto &c : cases) {
        // The previous case changed these members, so both are rebuilt before the case's own
        // change.
        m_list.m_arChoices = {{}, {}, {"Left", "Right", "Both"}};
        m_list.m_pDefaultChoices = std::make_unique<std::vector<int>>(std::vector<int>{0, 0, 1});
        c.setUp(m_list);
        // GetColumnChoices is given a list that already holds "kept" and a default of 5. The size
        // check shows that choices are appended, and the default is always overwritten.
        QStringList choices{"kept"};
        int nDefault = 5;
        m_list.GetColumnChoices(0, 2, choices, nDefault);
        EXPECT_EQ(choices.size(), 1 + c.count) << c.name; // appended to what was there
        EXPECT_EQ(nDefault, -1) << c.name;
        auto *combo = qobject_cast<CCellCombo *>(OpenEditor(0, 2));
        ASSERT_NE(combo, nullptr) << c.name;
        EXPECT_EQ(combo->count(), c.count) << c.name;
        EXPECT_EQ(combo->currentIndex(), c.current) << c.name;
        Key(combo, Qt::Key_Escape);
    }
}

// Hit-testing uses the current scroll position. One pixel left of column 1 falls in column 0.
// Columns of 80, 100 and 90 end at 270, short of the viewport's right edge, so a point near that
// edge hits no cell. After scrolling ten rows down, row 12 is still found at its shifted
// rectangle.
TEST_F(CEditableListCtrlTest, HitTestCellFindsRowAndColumn)
{
    QRect cell;
    m_list.GetSubItemRect(5, 1, &cell);
    int col = -1;
    EXPECT_EQ(m_list.HitTestCell(cell.center(), &col), 5);
    EXPECT_EQ(col, 1);
    EXPECT_EQ(m_list.HitTestCell(QPoint(cell.left() - 1, cell.center().y()), &col), 5);
    EXPECT_EQ(col, 0);
    // Right of the last column: no cell.
    EXPECT_EQ(m_list.HitTestCell(QPoint(m_list.viewport()->width() - 2, cell.center().y()), &col),
              -1);
    m_list.verticalScrollBar()->setValue(10);
    m_list.GetSubItemRect(12, 2, &cell);
    EXPECT_EQ(m_list.HitTestCell(cell.center(), &col), 12);
    EXPECT_EQ(col, 2);
}

// The shots are taken while each editor is open, and some ink is expected inside its area. The
// edit box is caught after typing -12.5, and the drop-down while it shows the cell's choice.
TEST_F(CEditableListCtrlTest, Screenshot)
{
    auto *edit = qobject_cast<CCellEdit *>(OpenEditor(2, 1));
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, "-12.5");
    const QImage editShot(testing_support::SaveScreenshot(&m_host, "editable-list-edit"));
    EXPECT_EQ(editShot.size(), m_host.size());
    EXPECT_GT(InkOver(editShot, &m_host, edit), 0) << "-12.5";
    Key(edit, Qt::Key_Escape);
    auto *combo = qobject_cast<CCellCombo *>(OpenEditor(3, 2));
    ASSERT_NE(combo, nullptr);
    const QImage comboShot(testing_support::SaveScreenshot(&m_host, "editable-list-combo"));
    EXPECT_EQ(comboShot.size(), m_host.size());
    EXPECT_GT(InkOver(comboShot, &m_host, combo), 0) << "the cell's choice";
    Key(combo, Qt::Key_Escape);
}

} // namespace
