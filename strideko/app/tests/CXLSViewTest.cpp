// The spreadsheet window as the user sees it: header rows, samples, the channel chooser, the
// plot of a ground-reaction channel with its marks, Show GCD Names, Invert Data, the sample
// list's double-click and Lock Channel Selection across two documents.
#include "strideko/app/CChannelPlot.h"
#include "strideko/app/CInvertDataDlg.h"
#include "strideko/app/Resource.h"
#include "strideko/app/tests/StridekoTestSupport.h"

#include "platform/ui/CComboBox.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/CMDIChildWnd.h"
#include "platform/ui/Gdi.h"

#include "testing/WindowShots.h"

#include <QAction>
#include <QImage>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace strideko;
using namespace platform;

namespace {

// Every test here loads the mappings, starts the app and gives the main window a fixed 980 by 720,
// so the views have the same room in each run.
class CXLSViewTest : public strideko_test::StridekoTest
{
protected:
    void SetUp() override
    {
        StridekoTest::SetUp();
        UseMappings();
        ASSERT_TRUE(Start());
        Main()->resize(980, 720);
    }
    // The list's header texts in column order.
    QStringList Columns(const CListCtrl &list)
    {
        QStringList names;
        auto *model = list.model();
        for (int c = 0; c < list.GetColumnCount(); ++c)
            names << model->headerData(c, Qt::Horizontal).toString();
        return names;
    }
    // The chooser's entries in order.
    QStringList ComboItems(const CComboBox &combo)
    {
        QStringList items;
        for (int i = 0; i < combo.GetCount(); ++i)
            items << combo.GetLBText(i);
        return items;
    }
};

// The header list has a Variable column and one column per value in the widest header row. The
// sample list has a Sample column followed by every channel, and shows values with three decimals.
// An absent value shows as an empty cell, as for the left contact at row 0.
TEST_F(CXLSViewTest, Open_ShowsHeaderRowsSamplesAndChannels)
{
    CXLSDoc *doc = Open(Write("walk.xls", strideko::fixture::Walk(2)));
    ASSERT_NE(doc, nullptr);
    CXLSView *view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(doc->GetChannel(), 0);

    const CListCtrl &header = *view->m_pHeaderList;
    EXPECT_EQ(Columns(header),
              (QStringList{"Variable", "Column 1", "Column 2", "Column 3", "Column 4"}));
    ASSERT_EQ(header.GetItemCount(), 9);
    EXPECT_EQ(header.GetItemText(0, 0), "Version");
    EXPECT_EQ(header.GetItemText(0, 1), "2");
    EXPECT_EQ(header.GetItemText(4, 0), "LHS");
    EXPECT_EQ(header.GetItemText(4, 1), "");
    EXPECT_EQ(header.GetItemText(4, 2), "10");
    EXPECT_EQ(header.GetItemText(4, 4), "205");

    const CListCtrl &samples = *view->m_pSampleList;
    const QStringList channels{"Frame",        "L_GRF_VRT",       "R_GRF_VRT",     "L_Knee_Angle",
                               "R Knee Angle", "Pelvis_Lat_Tilt", "Trunk_Lat_Tilt"};
    EXPECT_EQ(Columns(samples), QStringList{"Sample"} + channels);
    ASSERT_EQ(samples.GetItemCount(), strideko::fixture::kRows);
    EXPECT_EQ(samples.GetItemText(0, 0), "0");
    EXPECT_EQ(samples.GetItemText(0, 2), ""); // no left contact at row 0
    EXPECT_EQ(samples.GetItemText(0, 3), "0.000");
    EXPECT_EQ(samples.GetItemText(20, 2), "50.000");
    EXPECT_EQ(samples.GetItemText(260, 1), "260.000");
    EXPECT_EQ(samples.GetItemText(5, 6), "2.500");
    for (int c = 0; c < samples.GetColumnCount(); ++c)
        EXPECT_GE(samples.GetColumnWidth(c), 65) << c; // at least 50 plus 15

    EXPECT_EQ(ComboItems(*view->m_pCombo), channels);
    EXPECT_EQ(view->m_pCombo->GetCurSel(), 0);
    // Each chooser entry's item data is its channel index.
    EXPECT_EQ(view->m_pCombo->GetItemData(3), 3u);
}

// Choosing channel 2 draws its heel strikes as solid lines and its toe-offs as dotted ones. Both
// are measured by counting the ink pixels in the middle half of the column that PlotMarkX gives
// for the frame.
TEST_F(CXLSViewTest, GroundReactionChannel_PlotShowsSolidHeelStrikesAndDottedToeOffs)
{
    CXLSDoc *doc = Open(Write("walk.xls", strideko::fixture::Walk(2)));
    CXLSView *view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    ChooseChannel(view, 2); // R_GRF_VRT
    EXPECT_EQ(doc->GetChannel(), 2);
    testing_support::processEvents();

    CChannelPlot &plot = *view->m_pPlot;
    const QImage image = plot.grab().toImage();
    ASSERT_FALSE(image.isNull());
    const int W = image.width(), H = image.height();
    // The band width 48 is taken as the plot's label margin. The curve area is the rest of the
    // width.
    const int m = 48, w = W - m, n = strideko::fixture::kRows;
    const QRgb ink = ColorFromRef(GetSysColor(COLOR_CAPTIONTEXT)).rgb();
    auto inkCount = [&](int x) {
        int count = 0;
        for (int y = H / 4; y < 3 * H / 4; ++y)
            count += image.pixel(x, y) == ink ? 1 : 0;
        return count;
    };
    // A solid mark inks every one of these rows; a dotted one inks between a quarter and three
    // quarters of them.
    const int rows = 3 * H / 4 - H / 4;
    // Heel strikes 60, 160, 250: solid lines from top to bottom.
    for (int frame : {60, 160, 250})
        EXPECT_EQ(inkCount(PlotMarkX(frame, n, m, w)), rows) << frame;
    // Toe-offs 22, 122, 222: dotted, ink and background in turn.
    for (int frame : {22, 122, 222}) {
        const int count = inkCount(PlotMarkX(frame, n, m, w));
        EXPECT_GT(count, rows / 4) << frame;
        EXPECT_LT(count, 3 * rows / 4) << frame;
    }
    // The label band on the left.
    EXPECT_EQ(image.pixel(5, H / 2), ink);

    Main()->GetChildFrames().front()->GetSubWindow()->showMaximized();
    testing_support::processEvents();
    EXPECT_FALSE(testing_support::SaveScreenshot(Main(), "strideko-spreadsheet-window").isEmpty());
    // Choosing another channel repaints the plot before the second screenshot.
    ChooseChannel(view, 3); // L_Knee_Angle: a smooth curve with its marks
    EXPECT_FALSE(testing_support::SaveScreenshot(Main(), "strideko-spreadsheet-knee").isEmpty());
}

// Five rows with Frame 0 to 4 rise in equal steps. The curve must therefore be the straight line
// from the bottom-left to the top-right corner of the curve area.
TEST_F(CXLSViewTest, ShortLinearChannel_IsDrawnAsAStraightLineFromCornerToCorner)
{
    CXLSDoc *doc = Open(Write("short.xls", "Version\t2\r\nFrame\r\n0\r\n1\r\n2\r\n3\r\n4\r\n"));
    CXLSView *view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    Main()->GetChildFrames().front()->GetSubWindow()->showMaximized();
    testing_support::processEvents();
    const QImage image = view->m_pPlot->grab().toImage();
    ASSERT_FALSE(image.isNull());
    const int W = image.width(), H = image.height();
    const int m = 48, w = W - m;
    const QRgb ink = ColorFromRef(GetSysColor(COLOR_CAPTIONTEXT)).rgb();
    // Along every column of the curve area the ink lies within two pixels of the straight
    // line from the bottom left (sample 0) to the top right (sample 4), and the right end is
    // the top edge, not a fall below it.
    for (int x = m + 2; x < W - 1; x += 7) {
        // Column m shows sample 0 at y = H, and column m + w - 1 shows sample 4 at y = 0. For
        // example, with w = 801 the column m + 400 shows sample 2 at H / 2.
        const double expected = H - double(x - m) * H / (w - 1);
        int nearest = H;
        for (int y = 0; y < H; ++y) {
            if (image.pixel(x, y) == ink)
                nearest = std::min(nearest, std::abs(y - static_cast<int>(expected)));
        }
        EXPECT_LE(nearest, 2) << "x=" << x;
    }
    // The first ink row in the last column must be the top edge (row 0 or 1), which shows the last
    // sample is drawn at the top.
    int topRight = H;
    for (int y = 0; y < H; ++y) {
        if (image.pixel(W - 1, y) == ink) {
            topRight = y;
            break;
        }
    }
    EXPECT_LE(topRight, 1);
    EXPECT_FALSE(
        testing_support::SaveScreenshot(view->m_pPlot, "strideko-short-channel").isEmpty());
}

// The command toggles GCD names on both the sample list and the chooser, and its check mark
// follows after UpdateCmdUI.
TEST_F(CXLSViewTest, ShowGcdNames_SwitchesTheNamesBothWaysWithItsCheckMark)
{
    CXLSDoc *doc = Open(Write("walk.xls", strideko::fixture::Walk(2)));
    CXLSView *view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    QAction *toggle = Main()->GetCommandAction(ID_VIEW_GCD_NAMES);
    EXPECT_FALSE(toggle->isChecked());
    ASSERT_TRUE(Main()->ExecuteCommand(ID_VIEW_GCD_NAMES));
    Main()->UpdateCmdUI();
    EXPECT_TRUE(toggle->isChecked());
    const QStringList mapped{"Frame",       "L_GRF_VRT", "R_GRF_VRT",     "LeftAngles",
                             "RightAngles", "Angles",    "Trunk_Lat_Tilt"};
    EXPECT_EQ(Columns(*view->m_pSampleList), QStringList{"Sample"} + mapped);
    EXPECT_EQ(ComboItems(*view->m_pCombo), mapped);
    EXPECT_EQ(view->m_pSampleList->GetItemCount(), strideko::fixture::kRows);
    // Switching back rebuilds the lists without adding columns: 8 sample columns and one Variable
    // column, with the channel names back.
    ASSERT_TRUE(Main()->ExecuteCommand(ID_VIEW_GCD_NAMES));
    EXPECT_EQ(Columns(*view->m_pSampleList).size(), 8);
    EXPECT_EQ(Columns(*view->m_pSampleList).front(), "Sample");
    EXPECT_EQ(Columns(*view->m_pHeaderList).count("Variable"), 1);
    EXPECT_EQ(ComboItems(*view->m_pCombo).value(3), "L_Knee_Angle");
    // The chooser still works after the rebuild.
    ChooseChannel(view, 4);
    EXPECT_EQ(doc->GetChannel(), 4);
}

// Sample list columns are channel + 1. Inverting Pelvis_Lat_Tilt therefore changes column 6, and a
// double-click in column 4 chooses channel 3.
TEST_F(CXLSViewTest, InvertButton_FlipsTheChosenColumnOnce_AndDoubleClickChoosesByColumn)
{
    CXLSDoc *doc = Open(Write("walk.xls", strideko::fixture::Walk(2)));
    CXLSView *view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    ChooseChannel(view, 5); // Pelvis_Lat_Tilt
    view->findChild<QPushButton *>(QString::number(IDC_INVERT_BUTTON))->click();
    testing_support::processEvents();
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(view->m_pSampleList->GetItemCount(), strideko::fixture::kRows);
    EXPECT_EQ(view->m_pSampleList->GetItemText(7, 6), "-2.500");

    emit view->m_pSampleList->dblClk(3, 4);
    EXPECT_EQ(doc->GetChannel(), 3);
    EXPECT_EQ(view->m_pCombo->GetCurSel(), 3);
    // Column 0 maps to channel -1, which also clears the chooser.
    emit view->m_pSampleList->dblClk(3, 0); // the Sample column chooses no channel
    EXPECT_EQ(doc->GetChannel(), -1);
    EXPECT_EQ(view->m_pCombo->GetCurSel(), -1);
}

// The third file has only the channels Frame and Other. It has no channel 4 or 6, so its choice
// stays 0 while the second file follows the locked choice.
TEST_F(CXLSViewTest, LockChannelSelection_ChoosesTheSameNameInTheOtherDocuments)
{
    CXLSDoc *first = Open(Write("one.xls", strideko::fixture::Walk(2)));
    CXLSDoc *second = Open(Write("two.xls", strideko::fixture::Walk(3)));
    // A spreadsheet without that channel keeps its choice.
    CXLSDoc *third = Open(Write("three.xls", "Version\t2\r\nFrame\tOther\r\n0\t1\r\n1\t2\r\n"));
    ASSERT_TRUE(first && second && third);
    struct Case
    {
        bool locked;
        int chosen;
        int second;
        int third;
    } cases[] = {
        {false, 3, 0, 0}, // unlocked: nothing follows
        {true, 4, 4, 0},  // locked: the same name is chosen in the other spreadsheet
        {true, 6, 6, 0},
    };
    // The cases run in order on the same documents. In the first, unlocked case the second
    // document must not move from 0.
    for (const Case &c : cases) {
        m_app->SetLockChannelSelection(c.locked ? TRUE : FALSE);
        ChooseChannel(ViewOf(first), c.chosen);
        EXPECT_EQ(first->GetChannel(), c.chosen);
        EXPECT_EQ(second->GetChannel(), c.second) << c.chosen;
        EXPECT_EQ(ViewOf(second)->m_pCombo->GetCurSel(), c.second) << c.chosen;
        EXPECT_EQ(third->GetChannel(), c.third) << c.chosen;
    }
    // The menu item toggles the lock and shows it.
    m_app->SetLockChannelSelection(FALSE);
    Main()->ExecuteCommand(ID_VIEW_LOCK_CHANNELS);
    Main()->UpdateCmdUI();
    EXPECT_TRUE(m_app->GetLockChannelSelection());
    EXPECT_TRUE(Main()->GetCommandAction(ID_VIEW_LOCK_CHANNELS)->isChecked());
}

// Every channel of each seed file is planned for the plot's current size at 96 dpi. No mark may
// fall outside 0 to the plot's width, which PlotMarkX's hold keeps true.
TEST_F(CXLSViewTest, SeedSpreadsheets_OpenWithEveryRowAndAPlotThatStaysInside)
{
    const std::string seeds = std::string(STRIDEKO_SEED_DIR) + "/";
    for (const char *name : {"walk.xls", "shifted.xls", "lone-cr.xls"}) {
        const std::string bytes = testing_support::readFile(seeds + name);
        CXLSDoc *doc = Open(Write(name, bytes));
        ASSERT_NE(doc, nullptr) << name;
        CXLSView *view = ViewOf(doc);
        ASSERT_NE(view, nullptr) << name;
        EXPECT_EQ(view->m_pSampleList->GetItemCount(), doc->GetXls().GetRows()) << name;
        EXPECT_EQ(view->m_pCombo->GetCount(), doc->GetXls().GetColumns()) << name;
        for (int c = 0; c < doc->GetXls().GetColumns(); ++c) {
            // The document's chosen channel is what PlotChannelOf and PlotEventsOf read.
            doc->SelectChannel(c);
            const PlotGeometry g =
                ComputePlotGeometry(PlotChannelOf(*doc), PlotEventsOf(*doc), view->m_pPlot->width(),
                                    view->m_pPlot->height(), 96);
            for (const PlotMark &mark : g.marks) {
                EXPECT_GE(mark.x, 0) << name;
                EXPECT_LE(mark.x, view->m_pPlot->width()) << name;
            }
            EXPECT_FALSE(view->m_pPlot->grab().isNull()) << name;
        }
    }
    EXPECT_TRUE(m_messages.entries.empty());
}

// The dialog lists all seven channels unchecked. With nothing checked the document stays
// unmodified; checking 5 and 6 negates Pelvis_Lat_Tilt and Trunk_Lat_Tilt in list columns 6 and 7.
TEST_F(CXLSViewTest, InvertData_NegatesTheCheckedChannels_NothingCheckedChangesNothing)
{
    CXLSDoc *doc = Open(Write("walk.xls", strideko::fixture::Walk(2)));
    CXLSView *view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    struct Case
    {
        std::vector<int> checked;
        bool modified;
        const char *pelvis;
        const char *trunk;
    } cases[] = {
        {{}, false, "2.500", "-1.250"},
        {{5, 6}, true, "-2.500", "1.250"},
    };
    // Both cases share one document. The empty first case must leave the loaded values, so the
    // second case starts from 2.500 and -1.250.
    for (const Case &c : cases) {
        QStringList rows;
        testing_support::onNextModal([&](QWidget *modal) {
            auto *dialog = dynamic_cast<CInvertDataDlg *>(modal);
            ASSERT_NE(dialog, nullptr);
            for (int r = 0; r < dialog->m_pList->GetItemCount(); ++r) {
                rows << dialog->m_pList->GetItemText(r, 0);
                EXPECT_FALSE(dialog->m_pList->GetCheck(r));
            }
            for (int r : c.checked)
                dialog->m_pList->SetCheck(r, TRUE);
            dialog->findChild<QPushButton *>(QString::number(IDOK))->click();
        });
        ASSERT_TRUE(Main()->ExecuteCommand(ID_TOOLS_INVERT_DATA));
        EXPECT_EQ(rows.size(), 7);
        EXPECT_EQ(rows.value(5), "Pelvis_Lat_Tilt");
        EXPECT_EQ(doc->IsModified() != FALSE, c.modified);
        EXPECT_EQ(view->m_pSampleList->GetItemText(9, 6), c.pelvis);
        EXPECT_EQ(view->m_pSampleList->GetItemText(9, 7), c.trunk);
        EXPECT_EQ(view->m_pSampleList->GetItemCount(), strideko::fixture::kRows);
    }
}

// An empty file fails to open with a single message and leaves no child window behind.
TEST_F(CXLSViewTest, FailedOpen_ShowsTheReadersTextAndLeavesNoWindow)
{
    const std::string path = Write("empty.xls", "");
    EXPECT_EQ(Open(path), nullptr);
    ASSERT_EQ(m_messages.entries.size(), 1u);
    EXPECT_TRUE(Main()->GetChildFrames().empty());
}

// Window > Tile, Cascade, maximise and restore resize the spreadsheet windows: each view lays
// its controls out for its new size at once, the plot draws for its new width and the sample
// list (with its scroll bar) stays inside the view.
TEST_F(CXLSViewTest, TileCascadeAndMaximise_RelayTheViewOutForItsNewSize)
{
    // After each layout step, both views are checked against their new size.
    CXLSDoc *first = Open(Write("one.xls", strideko::fixture::Walk(2)));
    CXLSDoc *second = Open(Write("two.xls", strideko::fixture::Walk(3)));
    CXLSView *views[] = {ViewOf(first), ViewOf(second)};
    ASSERT_TRUE(views[0] && views[1]);
    auto check = [&](const char *step) {
        testing_support::processEvents();
        for (CXLSView *view : views) {
            SCOPED_TRACE(step);
            QScrollBar *vertical = view->GetVertScrollBar();
            QScrollBar *horizontal = view->GetHorzScrollBar();
            const bool vbar = !vertical->isHidden();
            const bool hbar = !horizontal->isHidden();
            // The usable width excludes the vertical scroll bar whenever it is shown.
            const int room = view->width() - (vbar ? vertical->width() : 0);
            // Growth is the width beyond the designed view, held at zero when the view is smaller.
            const int grow = std::max(0, room - view->GetDesignedSize().width());
            // The plot's rectangle as designed in dialog units, turned into pixels for the view's
            // font.
            const QRect designedPlot = MapDialogRect(view->font(), QRect(7, 102, 386, 90));
            const QRect plot = view->m_pPlot->geometry();
            const QRect samples = view->m_pSampleList->geometry();
            // Plot and list take all the growth to the right.
            EXPECT_EQ(plot.width(), designedPlot.width() + grow);
            EXPECT_EQ(samples.width(), plot.width());
            // Without scroll bars the sample list, its own scroll bar included, lies inside.
            // With them, scrolling to their ends brings it (and the plot's right edge) in.
            const int roomHeight = view->height() - (hbar ? horizontal->height() : 0);
            // With scroll bars shown, the view is scrolled to their ends, so the list's right and
            // bottom edges and the plot's right edge must lie within the visible room.
            if (hbar || vbar) {
                view->ScrollToPosition(
                    QPoint(hbar ? horizontal->maximum() : 0, vbar ? vertical->maximum() : 0));
            }
            EXPECT_LE(view->m_pSampleList->geometry().right(), room - 1);
            EXPECT_LE(view->m_pSampleList->geometry().bottom(), roomHeight - 1);
            EXPECT_LE(view->m_pPlot->geometry().right(), room - 1);
            // Scrolling back to the origin keeps the grab and the next step from starting
            // scrolled.
            view->ScrollToPosition(QPoint(0, 0));
            // The plot paints for the size it has now: its curve reaches the right edge.
            const QImage image = view->m_pPlot->grab().toImage();
            ASSERT_EQ(image.width(), plot.width());
            const QRgb ink = ColorFromRef(GetSysColor(COLOR_CAPTIONTEXT)).rgb();
            // The curve reaches the right edge when at least one pixel in the plot's last column
            // is ink.
            bool curveAtRight = false;
            for (int y = 0; y < image.height(); ++y)
                curveAtRight = curveAtRight || image.pixel(image.width() - 1, y) == ink;
            EXPECT_TRUE(curveAtRight);
        }
    };
    Main()->GetChildFrames().front()->GetSubWindow()->showMaximized();
    check("maximised");
    ASSERT_TRUE(Main()->ExecuteCommand(ID_WINDOW_TILE_HORZ));
    check("tiled");
    EXPECT_FALSE(testing_support::SaveScreenshot(Main(), "strideko-after-tile").isEmpty());
    // Each view is scrolled fully right for the second screenshot, then back to the origin before
    // cascading.
    for (CXLSView *view : views)
        view->ScrollToPosition(QPoint(view->GetHorzScrollBar()->maximum(), 0));
    EXPECT_FALSE(testing_support::SaveScreenshot(Main(), "strideko-after-tile-scrolled").isEmpty());
    for (CXLSView *view : views)
        view->ScrollToPosition(QPoint(0, 0));
    ASSERT_TRUE(Main()->ExecuteCommand(ID_WINDOW_CASCADE));
    check("cascaded");
    // The last window is maximised and then restored, and each state is checked.
    Main()->GetChildFrames().back()->GetSubWindow()->showMaximized();
    check("maximised again");
    Main()->GetChildFrames().back()->GetSubWindow()->showNormal();
    check("restored");
}

} // namespace
