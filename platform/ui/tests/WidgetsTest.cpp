// Lists, trees, form views, dialogs, property sheets, drawing, text and printing.
#include "platform/ui/AfxShell.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CDocManager.h"
#include "platform/ui/CFormView.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/CMessageBoxSink.h"
#include "platform/ui/CPropertyPage.h"
#include "platform/ui/CPropertySheet.h"
#include "platform/ui/CSliderCtrl.h"
#include "platform/ui/CTreeCtrl.h"
#include "platform/ui/Text.h"
#include "platform/ui/tests/FrameworkTestDocs.h"
#include "testing/UiTestSupport.h"

#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>

using namespace platform;

namespace {

// Widgets can't be built before the Qt application exists, so each test makes sure of it first,
// before its body makes any control.
class WidgetsTest : public ::testing::Test
{
protected:
    void SetUp() override { testing_support::uiApp(); }
};

// Inserting a column in the middle shifts the texts of the later columns one place right, and
// deleting it shifts them back; selected rows are found in index order.
TEST_F(WidgetsTest, ListCtrl_ColumnsRowsAndSelectedRows)
{
    CListCtrl list;
    list.InsertColumn(0, "Name");
    list.InsertColumn(1, "Value", LVCFMT_RIGHT, 60);
    for (int i = 0; i < 4; ++i) {
        list.InsertItem(i, QString("row %1").arg(i));
        list.SetItemText(i, 1, QString::number(i * 10));
    }
    // Inserting "Unit" at index 1 moves "Value" to index 2, so row 2's "20" is now read from
    // subitem 2 and the new column is empty for the rows already there.
    list.InsertColumn(1, "Unit");
    EXPECT_EQ(list.GetColumnCount(), 3);
    EXPECT_EQ(list.GetItemText(2, 2), "20");
    EXPECT_EQ(list.GetItemText(2, 1), "");
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    // A start of -1 searches from row 0; a search from a selected row finds only later ones, and
    // -1 comes back after the last.
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_EQ(list.GetNextItem(1, LVNI_SELECTED), 3);
    EXPECT_EQ(list.GetNextItem(3, LVNI_SELECTED), -1);
    EXPECT_EQ(list.GetItemState(0, LVIS_SELECTED), 0u);
    EXPECT_EQ(list.GetSelectedCount(), 2);
    // Deleting the inserted column puts "Value" back at index 1.
    list.DeleteColumn(1);
    EXPECT_EQ(list.GetItemText(2, 1), "20");
}

// selChanged must come only from a selection made through SelectItem, not from the current item Qt
// sets when the view takes focus, nor from clearing the tree.
TEST_F(WidgetsTest, TreeCtrl_NotifiesOnlyRealSelections)
{
    CTreeCtrl tree;
    std::vector<quintptr> selected;
    // The listener reads the item's data while the signal is delivered, so the item passed must
    // still be valid and carry its data.
    QObject::connect(&tree, &CTreeCtrl::selChanged,
                     [&](HTREEITEM item) { selected.push_back(tree.GetItemData(item)); });
    QSignalSpy second(&tree, &CTreeCtrl::selChanged); // a second listener hears the same
    HTREEITEM header = tree.InsertItem("Header Information");
    tree.SetItemData(header, 1);
    HTREEITEM analog = tree.InsertItem("Analog Data");
    tree.SetItemData(analog, 3);
    HTREEITEM channel = tree.InsertItem("CHAN 001", 5, 5, analog);
    tree.SetItemData(channel, 3000);
    tree.show();
    // Taking the keyboard focus gives Qt's view a current item of its own: no selection.
    tree.setFocus();
    // The focus change is delivered through events, so they are processed before checking that
    // nothing was reported.
    QCoreApplication::processEvents();
    EXPECT_TRUE(selected.empty());
    EXPECT_EQ(tree.GetSelectedItem(), nullptr);
    tree.SelectItem(channel);
    // One notice, carrying the channel's data 3000.
    EXPECT_EQ(selected, (std::vector<quintptr>{3000}));
    ASSERT_EQ(second.count(), 1);
    // The spy keeps the argument as a QVariant, read back as an HTREEITEM to compare with the
    // channel.
    EXPECT_EQ(second.at(0).at(0).value<HTREEITEM>(), channel);
    // Clearing the tree removes the selected item with no further notice: both listeners stay at
    // one.
    tree.DeleteAllItems();
    EXPECT_EQ(selected.size(), 1u);
    EXPECT_EQ(second.count(), 1);
    EXPECT_EQ(tree.GetCount(), 0);
}

// Anchors of 0,100,0,100 give the pane's right and bottom edges the whole growth (wider by 100,
// higher by 40, left and top unmoved); the strip's 0,100,0,0 widens it by 100 and keeps its
// height.
TEST_F(WidgetsTest, FormView_ControlsTakeTheirShareOfTheGrowth)
{
    CFormView form(110);
    form.AddControl(new QLabel, 1000, 100, 80, 8, 8); // the hidden reference
    QWidget *pane = form.AddControl(new QWidget, 1002, 10, 10, 80, 60);
    QWidget *strip = form.AddControl(new QWidget, 1005, 10, 2, 80, 6);
    form.SetReferenceControl(1000);
    const QSize designed = form.GetDesignedSize();
    // The places before any anchoring or layout are the designed ones the later results are
    // compared with.
    const QRect pane0 = pane->geometry();
    const QRect strip0 = strip->geometry();
    form.SetAnchors(1002, 0, 100, 0, 100);
    form.SetAnchors(1005, 0, 100, 0, 0);
    // LayoutControls is called after the resize so that the anchors are applied before the
    // geometries are read.
    form.resize(designed.width() + 100, designed.height() + 40);
    form.LayoutControls();
    EXPECT_EQ(pane->geometry(), pane0.adjusted(0, 0, 100, 40));
    EXPECT_EQ(strip->geometry(), strip0.adjusted(0, 0, 100, 0));
    // Smaller than designed: the designed places.
    form.resize(designed.width() - 30, designed.height() - 30);
    form.LayoutControls();
    // A size below the designed one gives no negative growth: the pane is back at pane0, not 30
    // smaller.
    EXPECT_EQ(pane->geometry(), pane0);
}

// A form view smaller than its designed size scrolls, as the platform's form views do: a bar in
// each direction where the room left for the form is smaller than the designed size, every
// control reachable by scrolling to the bar's end, and the anchored controls grown by their
// shares in a direction with room to spare.
TEST_F(WidgetsTest, FormView_ScrollsWhenSmallerThanDesigned_GrowsWhenLarger)
{
    CFormView form(110);
    form.AddControl(new QLabel, 1000, 100, 80, 8, 8); // the hidden reference
    QWidget *pane = form.AddControl(new QWidget, 1002, 10, 10, 80, 60);
    QWidget *strip = form.AddControl(new QWidget, 1005, 10, 2, 80, 6);
    QWidget *fixed = form.AddControl(new QPushButton("Fixed"), 1006, 70, 74, 30, 10);
    // The reference is hidden, yet its corner must still come into sight when the form is scrolled
    // to its end.
    form.GetDlgItem(1000)->hide();
    const QRect pane0 = pane->geometry(), strip0 = strip->geometry(), fixed0 = fixed->geometry();
    form.SetReferenceControl(1000);
    form.SetAnchors(1002, 0, 100, 0, 100);
    form.SetAnchors(1005, 0, 100, 0, 0);
    const QSize designed = form.GetDesignedSize();
    QScrollBar *hbar = form.GetHorzScrollBar();
    QScrollBar *vbar = form.GetVertScrollBar();
    // e is the style's bar thickness; a shown bar takes e pixels from the room the other direction
    // has.
    const int e = form.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &form);
    const int W = designed.width(), H = designed.height();
    // Each size with the bars expected; in "lower, barely wider", with e = 16, the vertical bar
    // leaves W + 8 - 16 = W - 8, so a horizontal bar is needed as well.
    const struct
    {
        const char *what;
        QSize size;
        bool horizontal, vertical;
    } cases[] = {
        {"larger both ways", {W + 100, H + 40}, false, false},
        {"the designed size", {W, H}, false, false},
        {"narrower", {W - 30, H + 100}, true, false},
        {"lower", {W + 100, H - 30}, false, true},
        {"smaller both ways", {W - 30, H - 30}, true, true},
        {"one pixel narrower", {W - 1, H + 100}, true, false},
        // The vertical bar leaves less than the designed width.
        {"lower, barely wider", {W + e / 2, H - 30}, true, true},
    };
    form.show();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts at the origin so its first checks see the unscrolled layout, whatever
        // the case before left.
        form.ScrollToPosition(QPoint(0, 0));
        form.resize(c.size);
        // The resize is carried out through events, so they are processed before the bars'
        // visibility is read.
        testing_support::processEvents();
        EXPECT_EQ(!hbar->isHidden(), c.horizontal);
        EXPECT_EQ(!vbar->isHidden(), c.vertical);
        // The free computation must agree with the widget on the same sizes.
        const FormScrollState state = ComputeFormScroll(c.size, designed, e);
        EXPECT_EQ(state.horizontal, c.horizontal);
        EXPECT_EQ(state.vertical, c.vertical);
        // The room is the size minus a shown bar's thickness in the other direction; "smaller both
        // ways" gives W - 30 - e by H - 30 - e.
        const QRect room(0, 0, c.size.width() - (c.vertical ? e : 0),
                         c.size.height() - (c.horizontal ? e : 0));
        // At the start: the designed places, grown by the shares where there is room.
        const int dx = std::max(0, room.width() - W), dy = std::max(0, room.height() - H);
        // Growth is clamped at 0, so a direction that scrolls keeps its designed extent;
        // "narrower" at H + 100 gives dx 0 and dy 100 - e.
        EXPECT_EQ(pane->geometry(), pane0.adjusted(0, 0, dx, dy));
        EXPECT_EQ(strip->geometry(), strip0.adjusted(0, 0, dx, 0));
        // The button has no anchors, so it neither moves nor grows while unscrolled.
        EXPECT_EQ(fixed->geometry(), fixed0);
        for (QWidget *control : {pane, strip, fixed}) {
            EXPECT_GE(control->geometry().left(), 0) << control->objectName().toStdString();
            EXPECT_GE(control->geometry().top(), 0) << control->objectName().toStdString();
        }
        // Scrolled to the end, the lower-right corner of the form is in sight (so every part of
        // every control comes into sight on the way), and every control lies where scrolling
        // has moved it.
        form.ScrollToPosition(QPoint(hbar->maximum(), vbar->maximum()));
        // At each bar's maximum the offset is the designed size minus the room, or 0 where that
        // bar is hidden; "lower" scrolls by H - (H - 30) = 30.
        const QPoint scrolled = form.GetScrollPosition();
        EXPECT_EQ(scrolled,
                  QPoint(c.horizontal ? W - room.width() : 0, c.vertical ? H - room.height() : 0));
        // Scrolling moves controls by the negated offset and leaves their sizes alone.
        EXPECT_EQ(fixed->geometry(), fixed0.translated(-scrolled));
        EXPECT_EQ(pane->geometry(), pane0.adjusted(0, 0, dx, dy).translated(-scrolled));
        for (QWidget *control : {pane, strip, fixed}) {
            // No control's far edge lies past the room, so at the end no part of it is under a
            // bar.
            EXPECT_LE(control->geometry().right(), room.right())
                << control->objectName().toStdString();
            EXPECT_LE(control->geometry().bottom(), room.bottom())
                << control->objectName().toStdString();
        }
        // The hidden reference's corner lies past those of the other controls added here, so its
        // being in the room shows the whole designed area is reached.
        EXPECT_TRUE(room.contains(form.GetDlgItem(1000)->geometry().bottomRight()));
        // The bars lie on the view's edges and above the controls.
        if (c.horizontal) {
            // The horizontal bar spans only the room's width, leaving the corner under the
            // vertical bar free.
            EXPECT_EQ(hbar->geometry(), QRect(0, c.size.height() - e, room.width(), e));
        }
        if (c.vertical) {
            EXPECT_EQ(vbar->geometry(), QRect(c.size.width() - e, 0, e, room.height()));
        }
    }
    // Growing again brings the scrolled controls back to their places.
    form.resize(W + 10, H + 10);
    testing_support::processEvents();
    // Growing past the designed size sets the scroll back to the origin, and the pane takes the
    // 10-pixel growth in each direction again.
    EXPECT_EQ(form.GetScrollPosition(), QPoint(0, 0));
    EXPECT_EQ(fixed->geometry(), fixed0);
    EXPECT_EQ(pane->geometry(), pane0.adjusted(0, 0, 10, 10));
}

// Counts its init and apply calls; m_bAccept decides whether OnApply accepts, so a test can make a
// page refuse.
class TestPage : public CPropertyPage
{
public:
    TestPage(const QString &caption, bool accept) : CPropertyPage(104, caption), m_bAccept(accept)
    {}
    BOOL OnInitDialog() override
    {
        ++m_nInits;
        return TRUE;
    }
    BOOL OnApply() override
    {
        ++m_nApplies;
        return m_bAccept ? TRUE : FALSE;
    }
    bool m_bAccept;
    int m_nInits = 0;
    int m_nApplies = 0;
};

// Apply and OK must run OnApply only on pages that have been shown.
TEST_F(WidgetsTest, PropertySheet_OkAndApplyRunShownPagesOnly)
{
    CPropertySheet sheet("Options");
    TestPage colors("Colors", true), dst("DST", true), c3d("C3D", true);
    sheet.AddPage(&colors);
    sheet.AddPage(&dst);
    sheet.AddPage(&c3d);
    // Runs once the sheet's modal loop is up, drives the sheet, and ends it by clicking OK.
    testing_support::onNextModal([&](QWidget *) {
        // Apply starts disabled, only SetModified on a page enables it, and a click that applies
        // turns it off again.
        EXPECT_FALSE(sheet.GetApplyButton()->isEnabled());
        // Showing page 2 initializes the C3D page; DST is never activated.
        sheet.SetActivePage(2);
        c3d.SetModified();
        EXPECT_TRUE(sheet.GetApplyButton()->isEnabled());
        sheet.GetApplyButton()->click();
        EXPECT_FALSE(sheet.GetApplyButton()->isEnabled());
        sheet.CancelToClose();
        EXPECT_EQ(sheet.GetCancelButton()->text(), "Close");
        // OK is found by its object name, the decimal value of IDOK.
        sheet.findChild<QPushButton *>(QString::number(IDOK))->click();
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    // Colors, the first page shown, is initialized once; DST never.
    EXPECT_EQ(colors.m_nInits, 1);
    EXPECT_EQ(dst.m_nInits, 0);
    // Two applies each for Colors and C3D, one from the Apply click and one from OK; DST was never
    // shown, so none.
    EXPECT_EQ(colors.m_nApplies, 2);
    EXPECT_EQ(dst.m_nApplies, 0);
    EXPECT_EQ(c3d.m_nApplies, 2);
}

TEST_F(WidgetsTest, PropertySheet_RefusedApplyKeepsTheSheetOpenOnThatPage)
{
    CPropertySheet sheet("Options");
    TestPage first("First", true), second("Second", false);
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    int shownAfterOk = -1;
    testing_support::onNextModal([&](QWidget *) {
        // Visiting page 1 makes it a shown page, so OK applies it too and its refusal counts.
        sheet.SetActivePage(1);
        sheet.SetActivePage(0);
        sheet.findChild<QPushButton *>(QString::number(IDOK))->click();
        // The page count is recorded only if the sheet is still visible after OK, so 2 shows that
        // it stayed open.
        shownAfterOk = sheet.isVisible() ? sheet.GetPageCount() : 0;
        EXPECT_EQ(sheet.GetActivePage(), &second);
        sheet.GetCancelButton()->click();
    });
    // With OK refused, Cancel is the only way out, so DoModal returns IDCANCEL.
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(shownAfterOk, 2);
}

TEST_F(WidgetsTest, Dialog_NumberFieldRefusesTextThatIsNoNumber)
{
    // A sink of its own records the refusals as messages instead of showing them.
    testdocs::CTestApp app;
    testing_support::RecordingMessageSink sink;
    app.SetMessageSink(&sink);
    CDialog dialog(105);
    dialog.AddControl(new QLineEdit, 1001, 10, 10, 40, 12);
    float value = 0;
    // Surrounding spaces and the exponent form are accepted; a comma as decimal point, empty text
    // and "nan" are refused.
    const struct
    {
        const char *text;
        bool ok;
        float value;
    } cases[] = {{"2.5", true, 2.5f}, {" 0.25 ", true, 0.25f}, {"1e0", true, 1.0f},
                 {"abc", false, 0},   {"2,5", false, 0},       {"", false, 0},
                 {"nan", false, 0}};
    for (const auto &c : cases) {
        dialog.SetDlgItemText(1001, c.text);
        // Reset before each read, so a value left from the case before can't pass.
        value = -1;
        EXPECT_EQ(dialog.GetDlgItemFloat(1001, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_FLOAT_EQ(value, c.value) << c.text;
        }
    }
    // Four of the seven cases are refused and exactly four texts were recorded: one message for
    // each refused read.
    ASSERT_EQ(sink.texts().size(), 4u);
    EXPECT_EQ(sink.texts()[0], "Please enter a number.");
}

// LineTo from (2,5) to (10,5) colours x 2 to 9 but not 10; Rectangle(12,12,16,16) outlines 12 to
// 15 and leaves 16 white.
TEST_F(WidgetsTest, DC_LineToLeavesOutItsEndPointAndRectangleItsRightAndBottom)
{
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the CDC and the painter, finishing the painting before any pixel is
        // read.
        QPainter painter(&image);
        CDC dc(&painter, &image);
        CPen red(PS_SOLID, 1, RGB(255, 0, 0));
        dc.SelectObject(&red);
        dc.MoveTo(2, 5);
        dc.LineTo(10, 5);
        dc.Rectangle(12, 12, 16, 16);
    }
    EXPECT_EQ(image.pixelColor(2, 5), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(9, 5), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(10, 5), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(15, 15), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(16, 16), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(13, 13), QColor(Qt::white)); // the default brush is white
}

// Red sits in the low byte: RGB(0,0,255) is 255 shifted left 16 = 16711680, and gray 128 gives 128
// + 128·256 + 128·65536 = 8421504.
TEST_F(WidgetsTest, Colors_ProfileByteOrderIsRedInTheLowByte)
{
    EXPECT_EQ(RGB(255, 0, 0), 255u);
    EXPECT_EQ(RGB(0, 0, 255), 16711680u);
    EXPECT_EQ(ColorFromRef(255), QColor(255, 0, 0));
    EXPECT_EQ(ColorFromRef(16711680), QColor(0, 0, 255));
    EXPECT_EQ(RefFromColor(QColor(128, 128, 128)), 8421504u);
}

// Every byte from 1 to 255 survives the trip to a QString and back.
TEST_F(WidgetsTest, Text_Windows1252KeepsEveryByte)
{
    std::string all;
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(ToWindows1252(FromWindows1252(all)), all);
    EXPECT_EQ(FromWindows1252("\x80 \xE9"), QString::fromUtf8("\u20AC \u00E9"));
    // Valid UTF-8 is read as UTF-8; a lone 0xE9, which is no valid UTF-8, is read as Windows-1252.
    EXPECT_EQ(FromMessageBytes("/data/caf\xC3\xA9.gcd"), QString::fromUtf8("/data/caf\u00E9.gcd"));
    EXPECT_EQ(FromMessageBytes("Section \xE9"), QString::fromUtf8("Section \u00E9"));
}

// The print command sent to the document's first view prints into the PDF set on the app's
// printer; the test view prints s_nPages pages and records each page number in s_printed.
TEST_F(WidgetsTest, Printing_RunsEveryPageOfTheViewIntoTheDocument)
{
    testing_support::ScopedConfigHome config;
    testing_support::TempDir dir;
    testdocs::CTestApp app;
    ASSERT_TRUE(app.InitInstance());
    CDocument *doc = app.OpenDocumentFile(QString::fromStdString(dir.write("print.tdoc", "ok")));
    ASSERT_NE(doc, nullptr);
    const QString pdf = QString::fromStdString(dir.file("out.pdf"));
    app.GetPrinter().setOutputFormat(QPrinter::PdfFormat);
    app.GetPrinter().setOutputFileName(pdf);
    // The view's members are static, so they are cleared and set before printing to keep another
    // run's values out.
    testdocs::CTestView::s_printed.clear();
    testdocs::CTestView::s_nPages = 3;
    doc->GetViews()[0]->OnCmdMsg(ID_FILE_PRINT_DIRECT, nullptr);
    EXPECT_EQ(testdocs::CTestView::s_printed, (QList<int>{1, 2, 3}));
    // A non-empty file shows the pages went into the PDF.
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}

TEST_F(WidgetsTest, VerticalSlider_HasItsMinimumAtTheTop)
{
    CSliderCtrl slider;
    slider.resize(20, 200);
    slider.SetRange(0, 100);
    slider.SetPos(0);
    // The inverted appearance puts the minimum at the top of the slider.
    EXPECT_TRUE(slider.invertedAppearance());
    EXPECT_TRUE(slider.invertedControls()); // Up moves the thumb up, towards 0
    QSignalSpy scrolled(&slider, &CSliderCtrl::scrolled);
    slider.SetPos(50); // a position set by code is no notice
    EXPECT_EQ(scrolled.count(), 0);
    // A step taken as by the user is reported once, with the new position 51.
    slider.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    ASSERT_EQ(scrolled.count(), 1);
    EXPECT_EQ(scrolled.at(0).at(0).toInt(), 51);
}

TEST_F(WidgetsTest, DroppedFiles_OpenThroughTheApplication)
{
    testing_support::ScopedConfigHome config;
    testing_support::TempDir dir;
    testdocs::CTestApp app;
    ASSERT_TRUE(app.InitInstance());
    // DragAcceptFiles is what turns on the window's acceptance of drops.
    app.m_pMainWnd->DragAcceptFiles();
    EXPECT_TRUE(app.m_pMainWnd->acceptDrops());
    // Of the two URLs only the local file is opened; the https one is passed over, so one document
    // is open.
    app.m_pMainWnd->OnDropFiles(
        {QUrl::fromLocalFile(QString::fromStdString(dir.write("dropped.tdoc", "ok"))),
         QUrl("https://example.com/not-a-file.tdoc")});
    EXPECT_EQ(app.GetDocManager()->GetOpenDocumentCount(), 1);
}

} // namespace

namespace {

// A message shown while the wait cursor is on (a reader's message during an open) has the
// ordinary pointer over it; the wait cursor is back once it is answered.
TEST_F(WidgetsTest, MessageBox_ShowsThePointerOverAWaitCursor)
{
    // The wait cursor stays up for the whole test, around the message box.
    CWaitCursor wait;
    int shapeOnBox = -1;
    // Runs while the box is shown, reads the cursor then, and accepts the box so show returns.
    testing_support::onNextModal([&](QWidget *modal) {
        const QCursor *cursor = QGuiApplication::overrideCursor();
        // -1 records that no override cursor was set at all.
        shapeOnBox = cursor ? int(cursor->shape()) : -1;
        static_cast<QDialog *>(modal)->accept();
    });
    CMessageBoxSink sink;
    sink.show("Not Enough memory to open file", MessageIcon::Warning, MessageButtons::Ok);
    EXPECT_EQ(shapeOnBox, int(Qt::ArrowCursor));
    // Once the box is answered, the override cursor is there again and is the wait cursor.
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
}

} // namespace
