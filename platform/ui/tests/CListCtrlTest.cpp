// Report lists: check boxes and their notices, header clicks and images, cell geometry, scrolling
// and the double-click and end-of-edit notices, driven as a user drives them.
#include "platform/ui/CListCtrl.h"

#include "platform/ui/CTreeCtrl.h"
#include "testing/UiTestSupport.h"
#include "testing/WindowShots.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

using namespace platform;

namespace {

class CListCtrlTest : public ::testing::Test
{
protected:
    // Columns "Name", "Size" (right) and "Date"; rows "file0".."fileN-1".
    void fill(int rows, UINT style = 0)
    {
        // The extended style, such as check boxes, is set before any column or row exists.
        list.SetExtendedStyle(style);
        list.InsertColumn(0, "Name", LVCFMT_LEFT, 120);
        list.InsertColumn(1, "Size", LVCFMT_RIGHT, 70);
        list.InsertColumn(2, "Date", LVCFMT_LEFT, 110);
        for (int r = 0; r < rows; ++r) {
            list.InsertItem(r, QString("file%1.gcd").arg(r));
            list.SetItemText(r, 1, QString("%1 KB").arg(r + 1));
            list.SetItemText(r, 2, "Mar 04, 2021");
        }
        // The list is shown and events processed, so the geometry the tests measure is that of a
        // laid-out widget.
        list.resize(320, 200);
        list.show();
        testing_support::processEvents();
    }

    // The centre of the check box of a row, as the view lays it out.
    QPoint checkBoxCentre(int row)
    {
        QRect cell;
        list.GetSubItemRect(row, 0, &cell);
        // A view-item option is built for the row's first cell, with the check-indicator feature
        // set. The widget's own style then says where it draws the box, so clicks land on it under
        // any style.
        QStyleOptionViewItem option;
        option.initFrom(&list);
        option.rect = cell;
        option.features |= QStyleOptionViewItem::HasCheckIndicator;
        return list.style()
            ->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &list)
            .center();
    }

    // The application first: the list is a widget.
    QApplication &app = testing_support::uiApp();
    CListCtrl list;
};

// Two images 11 x 7 on magenta: 0 a blue triangle pointing down, 1 a blue one pointing up.
CImageList sortMarks()
{
    QImage strip(22, 7, QImage::Format_RGB32);
    strip.fill(QColor(255, 0, 255));
    QPainter p(&strip);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 255));
    p.drawPolygon(QPolygon({QPoint(0, 0), QPoint(10, 0), QPoint(5, 6)}));
    p.drawPolygon(QPolygon({QPoint(16, 0), QPoint(11, 6), QPoint(21, 6)}));
    p.end();
    CImageList images;
    // 11 is the width of each image, so the 22-pixel strip gives images 0 and 1. The magenta
    // background colour is passed along with it.
    images.Create(strip, 11, QColor(255, 0, 255));
    return images;
}

int bluePixels(const QImage &image, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Only strong blue with little red and green counts. Magenta, 255, 0, 255, fails the
            // red test, so the background is never counted. The rectangle's bounds are inclusive.
            count += c.blue() > 200 && c.red() < 80 && c.green() < 80;
        }
    return count;
}

TEST_F(CListCtrlTest, CheckBoxes_StatesAndNoticesForEachWayOfChanging)
{
    fill(4, LVS_EX_CHECKBOXES);
    // The cases run in order on the same list, so the expected checks build on the previous case.
    // A notice carries the row and its new state.
    QSignalSpy notices(&list, &CListCtrl::checkChanged);
    struct Case
    {
        const char *what;
        std::function<void()> act;
        std::vector<BOOL> checks;
        int row; // the notice's row, -1 for none
        bool checked;
    } cases[] = {
        {"SetCheck", [&] { list.SetCheck(1); }, {0, 1, 0, 0}, 1, true},
        {"SetCheck to the same state", [&] { list.SetCheck(1); }, {0, 1, 0, 0}, -1, false},
        {"click on the box",
         [&] { QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, checkBoxCentre(2)); },
         {0, 1, 1, 0},
         2,
         true},
        {"click on the row's text",
         [&] {
             QRect cell;
             list.GetSubItemRect(3, 2, &cell);
             QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell.center());
         },
         {0, 1, 1, 0},
         -1,
         false},
        {"Space on the focused row (focus in another column)",
         [&] { QTest::keyClick(&list, Qt::Key_Space); },
         {0, 1, 1, 1},
         3,
         true},
        {"click on a checked box",
         [&] { QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, checkBoxCentre(1)); },
         {0, 0, 1, 1},
         1,
         false},
        {"SetCheck FALSE", [&] { list.SetCheck(2, FALSE); }, {0, 0, 0, 1}, 2, false},
    };
    for (const Case &c : cases) {
        notices.clear();
        c.act();
        std::vector<BOOL> checks;
        for (int r = 0; r < list.GetItemCount(); ++r)
            checks.push_back(list.GetCheck(r));
        EXPECT_EQ(checks, c.checks) << c.what;
        // A row of -1 in a case means no notice may be sent at all.
        if (c.row < 0) {
            EXPECT_EQ(notices.count(), 0) << c.what;
        } else {
            ASSERT_EQ(notices.count(), 1) << c.what;
            EXPECT_EQ(notices[0][0].toInt(), c.row) << c.what;
            EXPECT_EQ(notices[0][1].toBool(), c.checked) << c.what;
        }
    }
    // A check stays with its row when rows before it go.
    list.DeleteItem(0);
    EXPECT_EQ(list.GetCheck(2), TRUE);
    EXPECT_EQ(list.GetCheck(0), FALSE);
    EXPECT_FALSE(list.SetCheck(9));
}

TEST_F(CListCtrlTest, Header_ClickNamesTheColumnAndEachColumnShowsItsOwnImage)
{
    fill(3);
    QSignalSpy clicks(&list, &CListCtrl::headerClicked);
    QHeaderView *header = list.header();
    // The click lands 30 pixels into section 1, vertically centred, and headerClicked names column
    // 1.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 30, header->height() / 2));
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks[0][0].toInt(), 1);

    const CImageList marks = sortMarks();
    list.SetHeaderImageList(&marks);
    struct Case
    {
        std::vector<int> images; // per column, -1 none
    } cases[] = {{{-1, -1, -1}}, {{1, -1, -1}}, {{-1, 0, -1}}, {{-1, -1, 1}}, {{0, 1, -1}}};
    // Each case sets an image, or none with -1, for every column. The grabbed header must show no
    // blue where a column has no image, and at least 20 blue pixels where it has one.
    for (const Case &c : cases) {
        for (int col = 0; col < 3; ++col)
            list.SetHeaderImage(col, c.images[static_cast<std::size_t>(col)]);
        testing_support::processEvents();
        const QImage picture = header->grab().toImage();
        for (int col = 0; col < 3; ++col) {
            const int image = c.images[static_cast<std::size_t>(col)];
            EXPECT_EQ(list.GetHeaderImage(col), image);
            const QRect section(header->sectionViewportPosition(col), 0, header->sectionSize(col),
                                header->height());
            const int blue = bluePixels(picture, section);
            if (image < 0)
                EXPECT_EQ(blue, 0) << "column " << col;
            else
                EXPECT_GE(blue, 20) << "column " << col << " image " << image;
        }
    }
    // A mark that points up has its wide edge at the bottom.
    list.SetHeaderImage(0, 1);
    testing_support::processEvents();
    const QImage picture = header->grab().toImage();
    const QRect section(0, 0, header->sectionSize(0), header->height());
    // The first and last rows of section 0 that hold any blue bound the mark.
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < header->height(); ++y)
        if (bluePixels(picture, QRect(section.left(), y, section.width(), 1)) > 0) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    ASSERT_GE(top, 0);
    // Image 1 is drawn with its apex at the top and its base at the bottom. Its bottom row must
    // therefore hold more blue than its top row.
    EXPECT_GT(bluePixels(picture, QRect(0, bottom, section.width(), 1)),
              bluePixels(picture, QRect(0, top, section.width(), 1)));
    // Only columns 0 to 2 exist, so column 3 is refused.
    EXPECT_FALSE(list.SetHeaderImage(3, 0));
}

TEST_F(CListCtrlTest, Geometry_RectsFollowColumnWidthsRowsAndScrolling)
{
    fill(40);
    // The columns add up to 120 + 70 + 110 = 300, wider than the 220-pixel list, so there is room
    // to scroll sideways.
    list.resize(220, 200);
    testing_support::processEvents();
    QRect row0;
    ASSERT_TRUE(list.GetItemRect(0, &row0, LVIR_BOUNDS));
    const int h = row0.height();
    ASSERT_GT(h, 0);
    // A row's bounds span all the columns, 300 wide, whatever the width of the view.
    EXPECT_EQ(row0, QRect(0, 0, 300, h));
    struct Case
    {
        int row, col;
        QRect expected;
    } cases[] = {{0, 0, QRect(0, 0, 120, h)},
                 {0, 1, QRect(120, 0, 70, h)},
                 {2, 2, QRect(190, 2 * h, 110, h)},
                 {5, 1, QRect(120, 5 * h, 70, h)}};
    for (const Case &c : cases) {
        QRect cell;
        ASSERT_TRUE(list.GetSubItemRect(c.row, c.col, &cell));
        EXPECT_EQ(cell, c.expected) << c.row << "," << c.col;
        EXPECT_EQ(list.HitTest(cell.center()), c.row);
    }
    QRect label;
    list.GetItemRect(2, &label, LVIR_LABEL);
    EXPECT_EQ(label, QRect(0, 2 * h, 120, h));
    QRect none;
    // Row 40 and column 3 are past the end, so no rectangle comes back. A point below the last row
    // hits no row.
    EXPECT_FALSE(list.GetSubItemRect(40, 0, &none));
    EXPECT_FALSE(list.GetSubItemRect(0, 3, &none));
    EXPECT_EQ(list.HitTest(QPoint(5, 40 * h + 5)), -1);

    // Scrolling down moves the top row; scrolling sideways moves every cell left and is noticed.
    EXPECT_EQ(list.GetTopIndex(), 0);
    EXPECT_GE(list.GetCountPerPage(), 3);
    list.EnsureVisible(39);
    testing_support::processEvents();
    // EnsureVisible on the last row scrolls just far enough to bring it into view. The top row
    // then becomes 40 minus the rows per page, putting row 39 at the bottom.
    EXPECT_EQ(list.GetTopIndex(), 40 - list.GetCountPerPage());
    QRect last;
    list.GetItemRect(39, &last, LVIR_BOUNDS);
    EXPECT_LE(last.bottom(), list.viewport()->height());
    QSignalSpy hScrolls(&list, &CListCtrl::hScroll);
    // Scrolling 40 pixels sideways emits hScroll with 40. Column 1 moves from 120 to 80, and the
    // row bounds start at -40.
    list.Scroll(QSize(40, 0));
    ASSERT_EQ(hScrolls.count(), 1);
    EXPECT_EQ(hScrolls[0][0].toInt(), 40);
    QRect cell;
    list.GetSubItemRect(39, 1, &cell);
    EXPECT_EQ(cell.left(), 80);
    list.GetItemRect(39, &last, LVIR_BOUNDS);
    EXPECT_EQ(last.left(), -40);
    // Scrolling up by five row heights moves the top index back five rows, to 35 minus the rows
    // per page.
    list.Scroll(QSize(0, -5 * h));
    EXPECT_EQ(list.GetTopIndex(), 35 - list.GetCountPerPage());
}

TEST_F(CListCtrlTest, Notices_DoubleClickSelectionAndEndOfEdit)
{
    fill(3);
    QSignalSpy dblClks(&list, &CListCtrl::dblClk);
    QSignalSpy selChanges(&list, &CListCtrl::selChanged);
    QRect cell;
    list.GetSubItemRect(1, 2, &cell);
    // A double-click on row 1, column 2 selects and focuses row 1 and reports row 1, column 2.
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(list.GetItemState(1, LVIS_SELECTED | LVIS_FOCUSED), LVIS_SELECTED | LVIS_FOCUSED);
    // A double-click on a point below the rows still sends the notice, with -1 for both the row
    // and the column.
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, QPoint(10, cell.bottom() + 3 * 30));
    ASSERT_EQ(dblClks.count(), 2);
    EXPECT_EQ(dblClks[0], (QList<QVariant>{1, 2}));
    EXPECT_EQ(dblClks[1], (QList<QVariant>{-1, -1}));
    EXPECT_GE(selChanges.count(), 1);

    QSignalSpy edits(&list, &CListCtrl::endLabelEdit);
    const QString text = "12.5";
    // With a text, the end-of-edit notice carries row, column, false and the text. With a null
    // text, it carries true and an empty string.
    list.NotifyEndLabelEdit(1, 2, &text);
    list.NotifyEndLabelEdit(0, 1, nullptr);
    ASSERT_EQ(edits.count(), 2);
    EXPECT_EQ(edits[0], (QList<QVariant>{1, 2, false, "12.5"}));
    EXPECT_EQ(edits[1], (QList<QVariant>{0, 1, true, QString()}));
}

TEST_F(CListCtrlTest, Selection_NextSelectedRowAcrossSeparateRanges)
{
    fill(10);
    // The rows are selected out of order, but the walk always goes by ascending row.
    for (const int r : {7, 2, 3, 9})
        list.SetItemState(r, LVIS_SELECTED, LVIS_SELECTED);
    std::vector<int> walked;
    for (int r = list.GetNextItem(-1, LVNI_SELECTED); r >= 0;
         r = list.GetNextItem(r, LVNI_SELECTED))
        walked.push_back(r);
    EXPECT_EQ(walked, (std::vector<int>{2, 3, 7, 9}));
    list.SetItemState(3, 0, LVIS_SELECTED);
    EXPECT_EQ(list.GetNextItem(2, LVNI_SELECTED), 7);
    EXPECT_EQ(list.GetSelectedCount(), 3);
    // LVNI_ALL gives the next row whether selected or not, and -1 after the last row.
    EXPECT_EQ(list.GetNextItem(8, LVNI_ALL), 9);
    EXPECT_EQ(list.GetNextItem(9, LVNI_ALL), -1);
    // Rows selected before a column is inserted stay selected, and are counted once.
    list.SetItemState(7, LVIS_SELECTED, LVIS_SELECTED);
    list.InsertColumn(3, "Log");
    EXPECT_EQ(list.GetSelectedCount(), 3);
    // Deleting a row moves the selection of the rows after it up by one.
    list.DeleteItem(0);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
}

TEST_F(CListCtrlTest, Texts_EachCellKeepsItsTextThroughChangesOfItsNeighbours)
{
    fill(2);
    // The cases run in order on row 0, each starting from the texts the previous case left. Row
    // 1's last cell is checked after every case, so a change to row 0 never reaches another row.
    struct Case
    {
        const char *what;
        std::function<void()> act;
        QStringList row0;
    } cases[] = {
        {"as filled", [] {}, {"file0.gcd", "1 KB", "Mar 04, 2021"}},
        {"middle longer",
         [&] { list.SetItemText(0, 1, "1023 KB, read only"); },
         {"file0.gcd", "1023 KB, read only", "Mar 04, 2021"}},
        {"first shorter",
         [&] { list.SetItemText(0, 0, "a"); },
         {"a", "1023 KB, read only", "Mar 04, 2021"}},
        {"middle empty", [&] { list.SetItemText(0, 1, ""); }, {"a", "", "Mar 04, 2021"}},
        {"last non-Latin",
         [&] { list.SetItemText(0, 2, "Knöchel ∠ 12°"); },
         {"a", "", "Knöchel ∠ 12°"}},
        {"column inserted in the middle",
         [&] { list.InsertColumn(1, "Kind"); },
         {"a", "", "", "Knöchel ∠ 12°"}},
        {"new middle cell set",
         [&] { list.SetItemText(0, 1, "GCD"); },
         {"a", "GCD", "", "Knöchel ∠ 12°"}},
        {"first column deleted", [&] { list.DeleteColumn(0); }, {"GCD", "", "Knöchel ∠ 12°"}},
    };
    // An inserted column shifts the texts after it one column right and holds an empty text. A
    // deleted column shifts them left.
    for (const Case &c : cases) {
        c.act();
        QStringList row0;
        for (int col = 0; col < list.GetColumnCount(); ++col)
            row0 << list.GetItemText(0, col);
        EXPECT_EQ(row0, c.row0) << c.what;
        EXPECT_EQ(list.GetItemText(1, list.GetColumnCount() - 1), "Mar 04, 2021") << c.what;
    }
}

TEST_F(CListCtrlTest, TrackSelect_TheRowTheMouseRestsOnIsSelected)
{
    fill(5, LVS_EX_TRACKSELECT | LVS_EX_CHECKBOXES);
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    QRect cell;
    list.GetSubItemRect(3, 1, &cell);
    // A button an earlier test of this process left down would make the move a drag.
    if (QGuiApplication::mouseButtons() != Qt::NoButton)
        QTest::mouseRelease(
            list.viewport(),
            QGuiApplication::mouseButtons() & Qt::LeftButton ? Qt::LeftButton : Qt::RightButton, {},
            QPoint(list.viewport()->width() - 1, list.viewport()->height() - 1));
    // The test stops here if a button is still down, because the hover would then not be a plain
    // move.
    ASSERT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
    QTest::mouseMove(list.viewport(), cell.center());
    // After a quarter of the hover time the earlier selection of row 0 is still in place.
    QTest::qWait(CListCtrl::hoverTimeMs / 4);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 0);
    QTest::qWait(CListCtrl::hoverTimeMs + 200);
    // After the full hover time, the row under the mouse is the only selected row and has the
    // focus. Its check box stays unchanged.
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 3);
    EXPECT_EQ(list.GetSelectedCount(), 1);
    EXPECT_EQ(list.GetItemState(3, LVIS_FOCUSED), LVIS_FOCUSED);
    EXPECT_EQ(list.GetCheck(3), FALSE);
}

// Texts set on a shown list, right after its rows changed or later, are what it paints.
TEST_F(CListCtrlTest, Painting_ShownListShowsTextsSetWhileItLaysOut)
{
    fill(6);
    // The reference list is built directly with the final contents: row 6 added, and row 2's size
    // text changed.
    CListCtrl reference;
    reference.InsertColumn(0, "Name", LVCFMT_LEFT, 120);
    reference.InsertColumn(1, "Size", LVCFMT_RIGHT, 70);
    reference.InsertColumn(2, "Date", LVCFMT_LEFT, 110);
    for (int r = 0; r < 7; ++r) {
        reference.InsertItem(r, r == 6 ? "new.gcd" : QString("file%1.gcd").arg(r));
        reference.SetItemText(r, 1, r == 2 ? "changed" : QString("%1 KB").arg(r + 1));
        reference.SetItemText(r, 2, "Mar 04, 2021");
    }
    reference.resize(list.size());
    reference.show();
    testing_support::processEvents();

    list.InsertItem(6, "new.gcd");
    list.SetItemText(6, 1, "7 KB");
    list.SetItemText(6, 2, "Mar 04, 2021");
    // Events are processed between the changes, so each one lands on a list that has already laid
    // out the one before.
    testing_support::processEvents();
    list.SetItemText(2, 1, "changed");
    testing_support::processEvents();
    // What was last painted to the screen, not a fresh rendering.
    auto onScreen = [](QWidget &w) {
        return QGuiApplication::primaryScreen()->grabWindow(w.winId()).toImage();
    };
    const QImage shown = onScreen(list);
    ASSERT_FALSE(shown.isNull());
    // The two screen grabs must match pixel for pixel.
    EXPECT_EQ(shown, onScreen(reference));
}

// Callback cells: no text is made while the list is filled, only those of the rows shown when it
// paints; read back, they are the callback's for the row's current place, until a text is set.
TEST_F(CListCtrlTest, CallbackTexts_MadeWhenNeededAndReadBackAsSet)
{
    int made = 0;
    // The callback counts each text it makes. It returns a long text only for row 7, column 2, and
    // "r<row>c<col>" otherwise.
    list.SetTextCallback([&](int row, int col) {
        ++made;
        return row == 7 && col == 2 ? QString("a much longer text than the others")
                                    : QString("r%1c%2").arg(row).arg(col);
    });
    list.InsertColumn(0, "Frame", LVCFMT_LEFT, 80);
    list.InsertColumn(1, "Event", LVCFMT_LEFT, 80);
    list.InsertColumn(2, "X", LVCFMT_LEFT, 80);
    for (int r = 0; r < 1000; ++r)
        EXPECT_EQ(list.InsertItem(r, LPSTR_TEXTCALLBACK), r);
    EXPECT_EQ(made, 0);
    list.resize(320, 200);
    list.show();
    testing_support::processEvents();
    EXPECT_GT(made, 0);
    // Fewer than 3 × 100 texts were made, so only the rows the 200-pixel view shows were asked
    // for, not all 1000.
    EXPECT_LT(made, 3 * 100) << "only the rows shown";

    struct Case
    {
        const char *what;
        std::function<void()> act;
        int row;
        QStringList texts;
    } cases[] = {
        {"from the callback", [] {}, 500, {"r500c0", "r500c1", "r500c2"}},
        {"one cell set", [&] { list.SetItemText(500, 1, "HS"); }, 500, {"r500c0", "HS", "r500c2"}},
        {"set back to the callback",
         [&] { list.SetItemText(500, 1, LPSTR_TEXTCALLBACK); },
         500,
         {"r500c0", "r500c1", "r500c2"}},
        {"a row above deleted: asked for its new place",
         [&] {
             list.SetItemText(500, 0, "kept");
             list.DeleteItem(0);
         },
         499,
         {"kept", "r499c1", "r499c2"}},
        {"a column inserted holds an empty text",
         [&] { list.InsertColumn(1, "New"); },
         499,
         {"kept", "", "r499c2", "r499c3"}},
        {"the first column deleted", [&] { list.DeleteColumn(0); }, 499, {"", "r499c1", "r499c2"}},
        {"a row of set texts among them",
         [&] {
             list.InsertItem(3, "plain");
             list.SetItemText(3, 2, "text");
         },
         3,
         {"plain", "", "text"}},
    };
    for (const Case &c : cases) {
        c.act();
        QStringList texts;
        for (int col = 0; col < list.GetColumnCount(); ++col)
            texts << list.GetItemText(c.row, col);
        EXPECT_EQ(texts, c.texts) << c.what;
    }
    // Measured as any text: the long one widens its column.
    list.SetColumnWidth(1, LVSCW_AUTOSIZE);
    const int narrow = list.GetColumnWidth(1);
    list.SetColumnWidth(2, LVSCW_AUTOSIZE);
    EXPECT_GT(list.GetColumnWidth(2), narrow + 50);
}

// A list of callback cells paints what the same list with the texts set paints.
TEST_F(CListCtrlTest, CallbackTexts_PaintAsSetTexts)
{
    fill(6);
    CListCtrl lazy;
    // The lazy list takes every text from the filled list, and both lists select row 2, so their
    // screen grabs must match.
    lazy.SetTextCallback([&](int row, int col) { return list.GetItemText(row, col); });
    lazy.InsertColumn(0, "Name", LVCFMT_LEFT, 120);
    lazy.InsertColumn(1, "Size", LVCFMT_RIGHT, 70);
    lazy.InsertColumn(2, "Date", LVCFMT_LEFT, 110);
    for (int r = 0; r < 6; ++r)
        lazy.InsertItem(r, LPSTR_TEXTCALLBACK);
    lazy.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    lazy.resize(list.size());
    lazy.show();
    testing_support::processEvents();
    auto onScreen = [](QWidget &w) {
        return QGuiApplication::primaryScreen()->grabWindow(w.winId()).toImage();
    };
    const QImage shown = onScreen(lazy);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown, onScreen(list));
    testing_support::SaveScreenshot(&lazy, "list-callback-texts");
}

TEST_F(CListCtrlTest, Screenshot_CheckBoxesAndSortMark)
{
    fill(8, LVS_EX_CHECKBOXES);
    const CImageList marks = sortMarks();
    list.SetHeaderImageList(&marks);
    list.SetHeaderImage(1, 1);
    list.SetCheck(0);
    list.SetCheck(2);
    list.SetCheck(3);
    list.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    list.resize(340, 220);
    testing_support::processEvents();
    const QString dir = QStringLiteral(KVQ_SCREENSHOT_DIR);
    // The screenshot directory is created if missing before the list is grabbed and saved there.
    QDir().mkpath(dir);
    EXPECT_TRUE(list.grab().save(dir + "/list_checkboxes_sortmark.png"));
}

} // namespace

namespace {

// Column 0 of a list of rows of samples (or, sparse, of empty texts), one of them (wide) much
// wider than the others.
int AutoSizedWidth(int rows, int wide, bool callback, bool sparse, QString *wideText = nullptr)
{
    const auto text = [wide, sparse](int row, int) {
        if (row == wide)
            return QString("an event label far wider than any sample");
        // Rows other than the wide one hold six-decimal samples; row 3, for example, gives
        // "-4.497000". In sparse mode, rows not divisible by 3 are empty.
        return sparse && row % 3 != 0 ? QString() : QString::number(row * 0.001 - 4.5, 'f', 6);
    };
    CListCtrl list;
    list.InsertColumn(0, "X", LVCFMT_LEFT, 80);
    if (callback)
        list.SetTextCallback(text);
    for (int r = 0; r < rows; ++r) {
        if (callback)
            list.InsertItem(r, LPSTR_TEXTCALLBACK);
        else
            list.InsertItem(r, text(r, 0));
    }
    // The wide cell is read back before autosizing, so the test can check that it holds the whole
    // text even when that text was not measured.
    if (wideText && wide >= 0)
        *wideText = list.GetItemText(wide, 0);
    list.SetColumnWidth(0, LVSCW_AUTOSIZE);
    return list.GetColumnWidth(0);
}

} // namespace

// Callback texts are measured on a sample of rows: where the widest text lies in it the width is
// that of all rows measured; a wider text outside it leaves the width of the sample, and the
// cell still holds the whole text; a column with empty texts in the sample is measured whole.
TEST_F(CListCtrlTest, CallbackTextWidths_FromASampleOfRows)
{
    struct Case
    {
        const char *what;
        int rows, wide;
        // inSample is what measuredCallbackRow must answer for the wide row. measured says whether
        // the callback width matches the width with all texts set.
        bool sparse, inSample, measured;
    } cases[] = {
        {"a short list: every row", 100, 57, false, true, true},
        {"the first row", 10000, 0, false, true, true},
        {"the last row", 10000, 9999, false, true, true},
        {"a row of the spread", 10000, 1009, false, true, true},
        {"no wide text", 10000, -1, false, true, true},
        {"a row between two of the spread", 10000, 5001, false, false, false},
        {"the same in a sparse column", 10000, 5001, true, false, true},
    };
    for (const Case &c : cases) {
        if (c.wide >= 0) {
            // This checks the case's premise first, so a width failure is not blamed on the wrong
            // case.
            ASSERT_EQ(CListCtrl::measuredCallbackRow(c.wide, c.rows), c.inSample) << c.what;
        }
        QString shown;
        const int width = AutoSizedWidth(c.rows, c.wide, true, c.sparse, &shown);
        if (c.measured) {
            // When the wide row is measured, the callback list sizes the column exactly as the
            // list whose texts are set.
            EXPECT_EQ(width, AutoSizedWidth(c.rows, c.wide, false, c.sparse)) << c.what;
            continue;
        }
        // An unmeasured wide row leaves the width the column has without that row's text, but the
        // cell still returns the full text.
        EXPECT_EQ(width, AutoSizedWidth(c.rows, -1, false, c.sparse)) << c.what;
        EXPECT_EQ(shown, "an event label far wider than any sample") << c.what;
    }
}
