// The Options sheet: the plot size bounds, and colours and the plot switch reaching every open
// window, each in its own frame.
#include "stavlo/app/tests/StavloTestSupport.h"

#include "stavlo/app/CDstDataView.h"
#include "stavlo/app/COptions.h"
#include "stavlo/app/Resource.h"

#include "platform/ui/CListBox.h"
#include "platform/ui/CMDIFrameWnd.h"

using namespace stavlo;
using namespace stavlo_test;
using platform::FALSE;
using platform::RGB;
using platform::TRUE;
using testing_support::onNextModal;

// CheckPlotSize returns an empty string for an accepted size and the message otherwise. The cases
// show both 0.25 and 5.0 are accepted.
TEST(StavloOptions, PlotSizeBounds)
{
    const struct
    {
        float size;
        bool ok;
    } cases[] = {{0.25f, true}, {5.0f, true}, {2.0f, true}, {0.2f, false}, {5.5f, false}};
    for (const auto &c : cases)
        EXPECT_EQ(CheckPlotSize(c.size).isEmpty(), c.ok) << c.size;
    EXPECT_EQ(CheckPlotSize(0.2f), "The plot size has to be between 0.25 and 5.00 inches");
}

// Both documents show plots. Only the first frame is active, so the second shows whether the
// Options change reaches a window that is not in front.
TEST_F(StavloTest, Options_ColoursAndPlotSwitch_ReachEveryWindow)
{
    ASSERT_TRUE(Start());
    CDstDoc *first = Open(WalkFile("a.gcd"));
    CDstDoc *second = Open(WalkFile("b.gcd"));
    ASSERT_TRUE(first && second);
    SelectItem(first, 3);
    SelectItem(second, 2);
    EXPECT_NE(dynamic_cast<CDstDataView *>(RightPane(first)), nullptr);
    EXPECT_NE(dynamic_cast<CDstDataView *>(RightPane(second)), nullptr);
    // The first window is in front; the second's pane must switch in its own window.
    FrameOf(first)->ActivateFrame();
    testing_support::processEvents();
    ASSERT_EQ(Main()->MDIGetActive(), FrameOf(first));

    onNextModal([&](QWidget *modal) {
        auto *sheet = dynamic_cast<COptions *>(modal);
        ASSERT_NE(sheet, nullptr);
        sheet->SetActivePage(0);
        // SetModified marks the colours page as changed, so Apply takes up the new colour of
        // element 1.
        sheet->m_pageColors.m_listElements->SetCurSel(1);
        sheet->m_pageColors.m_colors[1] = RGB(10, 20, 30);
        sheet->m_pageColors.OnSelChange();
        sheet->m_pageColors.SetModified(TRUE);
        EXPECT_FALSE(Screenshot(sheet, "stavlo-options-colors").empty());
        sheet->SetActivePage(1);
        sheet->m_pageGraph.CheckDlgButton(IDC_PLOTS, 0);
        sheet->m_pageGraph.SetDlgItemText(IDC_PLOT_SIZE, "5.5");
        // 5.5 is out of range, so Apply fails and shows the one message checked after the command.
        EXPECT_FALSE(sheet->Apply());
        sheet->m_pageGraph.SetDlgItemText(IDC_PLOT_SIZE, "1.5");
        EXPECT_FALSE(Screenshot(sheet, "stavlo-options-graph").empty());
        EXPECT_TRUE(sheet->Apply());
        sheet->EndDialog(platform::IDOK);
    });
    ASSERT_TRUE(Command(ID_VIEW_OPTIONS));
    EXPECT_EQ(m_messages.texts(),
              std::vector<std::string>{"The plot size has to be between 0.25 and 5.00 inches"});
    EXPECT_EQ(m_app->GetColors()[1], RGB(10, 20, 30));
    EXPECT_FALSE(m_app->GetPlots());
    EXPECT_FLOAT_EQ(m_app->GetPlotSize(), 1.5f);
    for (CDstDoc *doc : {first, second}) {
        EXPECT_FALSE(doc->GetPlots());
        EXPECT_FLOAT_EQ(doc->GetMinPlotSize(), 1.5f);
        ASSERT_NE(Table(doc), nullptr);
        // Each table is placed in its own frame's splitter, not the active frame's.
        EXPECT_EQ(RightPane(doc)->parentWidget(), &FrameOf(doc)->m_wndSplitter);
    }
    // The tables show the selected sections' values.
    EXPECT_EQ(Table(first)->GetListCtrl().GetItemCount(), 51);
    EXPECT_EQ(Table(second)->GetListCtrl().GetItemCount(), 10);

    // Plots on again: the same section goes back to the plot pane.
    first->OnViewPlots();
    testing_support::processEvents();
    EXPECT_NE(dynamic_cast<CDstDataView *>(RightPane(first)), nullptr);
}

// The values screenshot must show the highlight colour only in the selected row 2, while row 1 has
// ink but no highlight. On the sections table, every row has ink, and the area three row heights
// below the last row has none.
TEST_F(StavloTest, Screenshot_TreeWithTheValuesTable)
{
    ASSERT_TRUE(Start());
    m_app->SetPlots(FALSE);
    CDstDoc *doc = Open(WalkFile());
    ASSERT_NE(doc, nullptr);
    SelectItem(doc, 3);
    platform::CListCtrl &values = Table(doc)->GetListCtrl();
    values.SetItemState(2, platform::LVIS_SELECTED, platform::LVIS_SELECTED);
    const QColor highlight = values.palette().color(QPalette::Highlight);
    const QImage valuesShot = ShotImage(Main(), "stavlo-tree-values");
    EXPECT_EQ(valuesShot.size(), Main()->size());
    // The table shows the section's values with the chosen sample highlighted.
    EXPECT_GT(PixelsOf(RowIn(valuesShot, Main(), values, 2), highlight), 0);
    EXPECT_EQ(PixelsOf(RowIn(valuesShot, Main(), values, 1), highlight), 0);
    EXPECT_GT(Ink(RowIn(valuesShot, Main(), values, 1)), 0);
    SelectItem(doc, 0);
    platform::CListCtrl &sections = Table(doc)->GetListCtrl();
    const QImage sectionsShot = ShotImage(Main(), "stavlo-tree-sections");
    EXPECT_EQ(sectionsShot.size(), Main()->size());
    // The header line and the title lines, and nothing below them.
    for (int row = 0; row < sections.GetItemCount(); ++row)
        EXPECT_GT(Ink(RowIn(sectionsShot, Main(), sections, row)), 0) << "row " << row;
    QRect last;
    ASSERT_TRUE(sections.GetItemRect(sections.GetItemCount() - 1, &last, platform::LVIR_BOUNDS));
    EXPECT_EQ(Ink(AreaIn(sectionsShot, Main(), sections.viewport(),
                         last.translated(0, 3 * last.height()))),
              0);
}
