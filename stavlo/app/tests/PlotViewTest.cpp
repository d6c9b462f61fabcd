// The plot view driven as a user drives it: stacked plots with the slider, the sample axis
// choice, double-clicks that edit and select samples, Copy, Print, rows deleted under the
// plots and a new all-zero section.
#include "stavlo/app/CAddNumericDlg.h"
#include "stavlo/app/CDstDataView.h"
#include "stavlo/app/CEditNumericDlg.h"
#include "stavlo/app/PlotPanes.h"
#include "stavlo/app/Resource.h"
#include "stavlo/app/tests/StavloTestSupport.h"

#include "common/CEditableListCtrl.h"
#include "common/CSampleRangeBar.h"
#include "platform/ui/AfxIds.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CSliderCtrl.h"

#include <QContextMenuEvent>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <cmath>

using namespace stavlo;
using namespace stavlo_test;
using platform::GetBValue;
using platform::GetGValue;
using platform::GetRValue;
using platform::ID_EDIT_COPY;
using testing_support::onNextModal;

namespace {

// Three curves of 51 samples; column 1 has a spike at sample 20.
std::vector<std::vector<double>> HipRows()
{
    // One row of three values per sample; the loop's 51 rows are samples 0 to 50.
    std::vector<std::vector<double>> rows;
    for (int r = 0; r < 51; ++r) {
        // t covers one full period over the 50 steps: row 0 gives t = 0, row 25 gives π, row 50
        // gives 2π.
        const double t = r * 2 * M_PI / 50;
        // Column 0 is 30·sin t except the spike of 80 at row 20, column 1 is 10 + 20·cos t, column
        // 2 the ramp 5t; without the spike row 20 would read 30·sin(0.8π) ≈ 17.6.
        rows.push_back({r == 20 ? 80.0 : 30 * std::sin(t), 10 + 20 * std::cos(t), 5 * t});
    }
    return rows;
}

// SetUp leaves each test with hip.gcd open, the Hip section selected and its plot view showing
// every column, so each test starts from column -1 and the full window.
class StavloPlotTest : public StavloTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start());
        // Three sections in order: text Notes, the three-column Hip built from HipRows, and the
        // Knee ramp; Hip() below relies on Hip being section index 1.
        m_doc = Open(m_dir.write("hip.gcd", testing_support::GcdBuilder("#!DST-2.0 hip")
                                                .text("Notes", {"walk one"})
                                                .numeric("!Hip-3", HipRows(), 4)
                                                .ramp("!Knee-1", 10, 1)
                                                .str()));
        ASSERT_NE(m_doc, nullptr);
        // Tree item 2 is the second section, Hip, which the plot view shows; the dynamic_cast is
        // null whenever the right pane is not the plot view, and the assertion stops the test
        // there.
        SelectItem(m_doc, 2);
        m_view = dynamic_cast<CDstDataView *>(RightPane(m_doc));
        ASSERT_NE(m_view, nullptr);
        ShowAll();
    }
    // Chooses "All" in the column chooser.
    void ShowAll()
    {
        m_view->m_pChooser->setCurrentIndex(0);
        // setCurrentIndex alone does not emit activated, which QComboBox raises only for the
        // user's choice, so the signal is emitted by hand to run the view's handler.
        emit m_view->m_pChooser->activated(0);
        // Layout and repaint happen in the event loop; without this, sizes and grabs would still
        // show the old state.
        testing_support::processEvents();
    }
    QImage Grab(QWidget *widget) { return widget->grab().toImage(); }
    void DoubleClick(Qt::MouseButton button, int x)
    {
        QWidget *pane = m_view->m_pWaveform;
        // Half the pane's height keeps the click inside the plots, so only x decides which sample
        // is hit.
        const QPointF at(x, pane->height() / 2);
        QMouseEvent event(QEvent::MouseButtonDblClick, at, pane->mapToGlobal(at), button, button,
                          Qt::NoModifier);
        QApplication::sendEvent(pane, &event);
        testing_support::processEvents();
    }
    // Index 1 because section 0 is the Notes text section.
    CGcdData *Hip() { return m_doc->GetGcd().GetSections()[1].get(); }

    CDstDoc *m_doc = nullptr;
    CDstDataView *m_view = nullptr;
};

TEST_F(StavloPlotTest, ThreeColumns_StackedPlots_SliderScrollsPlotsAndLabels)
{
    // Column -1 is the "All" state that ShowAll chose.
    EXPECT_EQ(m_doc->GetColumn(), -1);
    EXPECT_TRUE(m_view->m_pChooser->isVisible());
    // Four entries: "All" at index 0, then one per column, so entry k stands for column k - 1.
    ASSERT_EQ(m_view->m_pChooser->GetCount(), 4);
    EXPECT_EQ(m_view->m_pChooser->GetLBText(3), "Col 3");
    const int paneHeight = m_view->m_pWaveform->height();
    // LayoutPlots gets the same pane height, three columns, DPI and minimum plot size the view
    // uses, so its slider verdict and range must match the view's slider.
    const PlotLayout layout =
        LayoutPlots(paneHeight, 3, m_view->m_pWaveform->logicalDpiY(), m_doc->GetMinPlotSize());
    // Three plots must not fit at the minimum size; otherwise there is no slider to test.
    ASSERT_TRUE(layout.slider) << "pane " << paneHeight;
    EXPECT_TRUE(m_view->m_pSlider->isVisible());
    EXPECT_EQ(m_view->m_pSlider->GetRangeMax(), layout.sliderMax);
    // Six values, two for each of the three plots.
    EXPECT_EQ(m_doc->GetAxisValues().size(), 6u);
    Screenshot(FrameOf(m_doc), "stavlo-plots-three-columns");
    const QImage plotsBefore = Grab(m_view->m_pWaveform);
    const QImage labelsBefore = Grab(m_view->m_pValueAxis);

    m_view->m_pSlider->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // Two page steps make sure the position moves off 0 whatever the page size is against the
    // range.
    m_view->m_pSlider->triggerAction(QAbstractSlider::SliderPageStepAdd);
    testing_support::processEvents();
    EXPECT_GT(m_view->m_pSlider->GetPos(), 0);
    // The document holds the scroll position the plots are drawn from, so it has to follow the
    // slider.
    EXPECT_EQ(m_doc->GetScrollPos(), m_view->m_pSlider->GetPos());
    EXPECT_NE(Grab(m_view->m_pWaveform), plotsBefore);
    // The labels must scroll with the plots, not just the plots.
    EXPECT_NE(Grab(m_view->m_pValueAxis), labelsBefore);
    Screenshot(FrameOf(m_doc), "stavlo-plots-scrolled");

    // One chosen column fills the pane; the slider goes.
    m_view->m_pChooser->setCurrentIndex(2);
    emit m_view->m_pChooser->activated(2);
    testing_support::processEvents();
    // Entry 2 is column 1, by the k - 1 rule.
    EXPECT_EQ(m_doc->GetColumn(), 1);
    EXPECT_FALSE(m_view->m_pSlider->isVisible());
    // One plot takes the whole pane height, which is why no slider is needed.
    EXPECT_EQ(static_cast<int>(m_doc->GetPlotHeight()), paneHeight);
}

// The range bar's menu holds the zoom commands, and one chosen there reaches the plot view.
TEST_F(StavloPlotTest, RangeBarMenu_HoldsTheZoomCommands_AndTheyReachThePlots)
{
    const float before = m_doc->GetZoom();
    // answerNextPopup runs the lambda that opens the menu, chooses the named item and returns the
    // items it saw.
    const testing_support::PopupSeen seen = testing_support::answerNextPopup(
        [&] {
            // A mouse context-menu event at (30, 2) on the range bar, with the matching global
            // point so the menu opens there.
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(30, 2),
                                    m_view->m_pRangeBar->mapToGlobal(QPoint(30, 2)));
            QApplication::sendEvent(m_view->m_pRangeBar, &event);
        },
        "Zoom In Vertically");
    EXPECT_EQ(seen.items,
              (QStringList{"Zoom In Vertically", "Zoom Out Vertically", "", "Zoom In Horizontally",
                           "Zoom Out Horizontally", "", "Set &Vertical Range..."}));
    // Choosing "Zoom In Vertically" has to raise the document's zoom.
    EXPECT_GT(m_doc->GetZoom(), before);
}

TEST_F(StavloPlotTest, SampleAxis_SampleOrCycleByTheOption)
{
    // The axis option is read when the axis paints, so each change is followed by update() and the
    // event loop before grabbing.
    m_app->SetXAxis(1);
    m_view->m_pSampleAxis->update();
    testing_support::processEvents();
    const QImage sample = Grab(m_view->m_pSampleAxis);
    testing_support::SaveScreenshot(m_view->m_pSampleAxis, "stavlo-plots-axis-sample");
    m_app->SetXAxis(0);
    m_view->m_pSampleAxis->update();
    testing_support::processEvents();
    testing_support::SaveScreenshot(m_view->m_pSampleAxis, "stavlo-plots-axis-cycle");
    // The two option values must draw different axes.
    EXPECT_NE(Grab(m_view->m_pSampleAxis), sample);
}

TEST_F(StavloPlotTest, DoubleClicks_EditAtTheSample_SelectForDeleteAndFill)
{
    // A window of samples 10 to 30, so the middle of the pane falls near sample 20.
    m_doc->SetFirstSample(10);
    m_doc->SetLastSample(30);
    m_view->m_pWaveform->Invalidate();
    testing_support::processEvents();
    const int width = m_view->m_pWaveform->width();
    const int middle = width / 2;
    // SampleAtX maps a pane x back to a sample in the window: the middle is about 10 + 20 / 2 =
    // 20.
    const int expected = SampleAtX(middle, 10, 30, width);
    EXPECT_NEAR(expected, 20, 1);

    int row = -1;
    // onNextModal handles the dialog the double-click opens: it reads the row the editor selected
    // and cancels, so the data stays unchanged.
    onNextModal([&row](QWidget *modal) {
        auto *dialog = dynamic_cast<CEditNumericDlg *>(modal);
        ASSERT_NE(dialog, nullptr);
        // GetNextItem from -1 with LVNI_SELECTED gives the first selected row.
        row = dialog->m_listData->GetNextItem(-1, platform::LVNI_SELECTED);
        dialog->OnCancel();
    });
    DoubleClick(Qt::LeftButton, middle);
    EXPECT_EQ(row, expected);

    // The spike's sample, selected twice, is one entry; Delete and Fill smooths it.
    const int spikeX = SampleToX(20, 10, 30, 0, width) + 1;
    DoubleClick(Qt::RightButton, spikeX);
    // Selecting the same sample again must not add a second entry.
    DoubleClick(Qt::RightButton, spikeX);
    EXPECT_EQ(m_doc->GetSelectedSamples(), std::vector<int>{20});
    EXPECT_FLOAT_EQ(Hip()->GetValue(20, 0), 80.0f);
    ASSERT_TRUE(Command(ID_EDIT_DELETE_FILL));
    // The neighbours, rows 19 and 21, hold about 20.5 and 14.5, and their mean of 17.5 lies within
    // 1 of the curve's 17.6, while the spike of 80 is far outside.
    EXPECT_LT(std::fabs(Hip()->GetValue(20, 0) - 30 * std::sin(20 * 2 * M_PI / 50)), 1.0);
    EXPECT_TRUE(m_doc->GetSelectedSamples().empty());
    EXPECT_TRUE(m_doc->IsModified());
    // The full window 0 to 50 is restored for the screenshot.
    m_doc->SetFirstSample(0);
    m_doc->SetLastSample(50);
    Screenshot(FrameOf(m_doc), "stavlo-plots-filled");
}

TEST_F(StavloPlotTest, Copy_BitmapOfTheStatedSize_PrintPagesLookedAt)
{
    // The bitmap of all three plots is 510 × 660, one column's is 510 × 250.
    ASSERT_TRUE(Command(ID_EDIT_COPY));
    QImage copied = QApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), QSize(510, 660));
    copied.save(testing_support::ScreenshotDir() + "/stavlo-plots-copy-all.png");
    // The plot background at the middle of the first plot, the label strip beside it.
    const PlotColors colors = CurrentPlotColors();
    // The mask drops alpha, so only RGB is compared with the background colour; (300, 30) lies
    // inside the first plot.
    EXPECT_EQ(copied.pixel(300, 30) & 0xFFFFFF,
              qRgb(GetRValue(colors.background), GetGValue(colors.background),
                   GetBValue(colors.background)) &
                  0xFFFFFF);

    // Next steps from "All" to column 0; Previous goes back to -1.
    ASSERT_TRUE(Command(ID_VIEW_NEXT));
    EXPECT_EQ(m_doc->GetColumn(), 0);
    ASSERT_TRUE(Command(ID_EDIT_COPY));
    copied = QApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), QSize(510, 250));
    copied.save(testing_support::ScreenshotDir() + "/stavlo-plots-copy-one.png");
    ASSERT_TRUE(Command(ID_VIEW_PREVIOUS));
    EXPECT_EQ(m_doc->GetColumn(), -1);

    // Pages are printed first; the page count is checked only when pdftoppm is there to turn the
    // output into PNGs.
    const testing_support::PrintedPages pages =
        testing_support::PrintToPngPages(m_view, "stavlo-plots-print");
    if (testing_support::PdfToPpmPath().isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    ASSERT_TRUE(pages.ok()) << pages.error.toStdString();
    EXPECT_EQ(pages.pngs.size(), 1);
}

TEST_F(StavloPlotTest, RowsDeletedDownToOne_WhilePlotted_TheTableIsShown)
{
    // The handler runs inside EditNumericAt below, not during the two Plots toggles.
    onNextModal([](QWidget *modal) {
        auto *dialog = dynamic_cast<CEditNumericDlg *>(modal);
        ASSERT_NE(dialog, nullptr);
        // First down to six rows with the window 5..9 shown, then down to one.
        for (int r = 6; r < 51; ++r)
            dialog->m_listData->SetItemState(r, platform::LVIS_SELECTED, platform::LVIS_SELECTED);
        dialog->m_listData->SetItemState(0, 0, platform::LVIS_SELECTED);
        dialog->OnDelete();
        testing_support::processEvents();
        for (int r = 1; r < 6; ++r)
            dialog->m_listData->SetItemState(r, platform::LVIS_SELECTED, platform::LVIS_SELECTED);
        dialog->OnDelete();
        testing_support::processEvents();
        dialog->OnOK();
    });
    // Plots off and on again first: the table and the plots take the pane in turn.
    ASSERT_TRUE(Command(ID_VIEW_PLOTS));
    ASSERT_NE(Table(m_doc), nullptr);
    EXPECT_GT(Table(m_doc)->width(), 100);
    ASSERT_TRUE(Command(ID_VIEW_PLOTS));
    ASSERT_NE(dynamic_cast<CDstDataView *>(RightPane(m_doc)), nullptr);
    EXPECT_GT(RightPane(m_doc)->width(), 100);
    // A window of samples 5 to 9 is kept so the shrinking happens while part of it is shown.
    m_doc->SetFirstSample(5);
    m_doc->SetLastSample(9);
    m_doc->EditNumericAt(1, 0);
    testing_support::processEvents();
    // With one row left, the table replaces the plot view even though plots are on, and it still
    // fills the pane.
    EXPECT_EQ(Hip()->GetRows(), 1);
    EXPECT_NE(Table(m_doc), nullptr);
    EXPECT_EQ(dynamic_cast<CDstDataView *>(RightPane(m_doc)), nullptr);
    EXPECT_GT(RightPane(m_doc)->width(), 100);
    Screenshot(FrameOf(m_doc), "stavlo-plots-one-row-table");
}

TEST_F(StavloPlotTest, NewAllZeroSection_PlottedAsStraightLines)
{
    // The dialog adds a section named Zero with the value "2" entered at cell (0, 0), then OK.
    onNextModal([](QWidget *modal) {
        auto *dialog = dynamic_cast<CAddNumericDlg *>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->SetDlgItemText(IDC_NUM_NAME, "Zero");
        dialog->OnAdd();
        const QString two = "2";
        dialog->OnEndEdit(0, 0, &two);
        dialog->OnOK();
    });
    ASSERT_TRUE(Command(ID_EDIT_ADD_NUMERIC));
    // Item 4 is the fourth section, the new Zero after Notes, Hip and Knee.
    SelectItem(m_doc, 4);
    m_view = dynamic_cast<CDstDataView *>(RightPane(m_doc));
    ASSERT_NE(m_view, nullptr);
    ShowAll();
    // The first plot's top and bottom read 1 and -1, so an all-zero curve sits half-way down.
    ASSERT_EQ(m_doc->GetAxisValues().size(), 4u);
    EXPECT_EQ(m_doc->GetAxisValues()[0], "1.000000");
    EXPECT_EQ(m_doc->GetAxisValues()[1], "-1.000000");
    // The zero line runs across the middle of the first plot.
    const QImage plots = Grab(m_view->m_pWaveform);
    const int plotHeight = static_cast<int>(m_doc->GetPlotHeight());
    // ValueToY with a default ValueScale places 0 in a plot 0 to plotHeight high, giving the row
    // the line has to lie on.
    const int y = ValueToY(0, ValueScale{}, 0, plotHeight);
    const PlotColors colors = CurrentPlotColors();
    const QRgb line =
        qRgb(GetRValue(colors.waveform), GetGValue(colors.waveform), GetBValue(colors.waveform));
    for (int x : {1, plots.width() / 3, plots.width() / 2, plots.width() - 3})
        EXPECT_EQ(plots.pixel(static_cast<int>(x * plots.devicePixelRatio()),
                              static_cast<int>(y * plots.devicePixelRatio())) &
                      0xFFFFFF,
                  line & 0xFFFFFF)
            << x;
    Screenshot(FrameOf(m_doc), "stavlo-plots-zero-section");
}

} // namespace

namespace {

TEST_F(StavloPlotTest, TreePrintsTheSelectedSectionsPlots_WhileTheTableIsShown)
{
    // With plots off, the selected Hip section is shown as a CRListView table.
    m_doc->SetPlots(platform::FALSE);
    testing_support::processEvents();
    ASSERT_NE(dynamic_cast<CRListView *>(RightPane(m_doc)), nullptr);
    // A window left over from a longer section is checked before printing.
    m_doc->SetFirstSample(40);
    m_doc->SetLastSample(400);
    const testing_support::PrintedPages pages =
        testing_support::PrintToPngPages(TreeOf(m_doc), "stavlo-tree-print");
    if (testing_support::PdfToPpmPath().isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";
    ASSERT_TRUE(pages.ok()) << pages.error.toStdString();
    EXPECT_EQ(pages.pngs.size(), 1);

    // A text section prints nothing from the tree.
    SelectItem(m_doc, 1);
    platform::CPrintInfo info;
    EXPECT_FALSE(TreeOf(m_doc)->OnPreparePrinting(&info));
}

} // namespace

// Stepping from section to section in the tree keeps the plot view, and the focus stays in the
// tree: Copy (Ctrl+C as Edit > Copy), the zooms and Set Vertical Range act on the plots shown,
// as they do after a click into them or after the plots replaced the table.
TEST_F(StavloTest, SectionToSection_TheShownPlotsGetTheirCommandsFromTheTree)
{
    ASSERT_TRUE(Start());
    CDstDoc *doc = Open(m_dir.write("two.gcd", testing_support::GcdBuilder("#!DST-2.0 two")
                                                   .text("Notes", {"walk one"})
                                                   .ramp("!Hip-3", 51, 3)
                                                   .ramp("!Knee-2", 40, 2)
                                                   .str()));
    ASSERT_NE(doc, nullptr);
    // The keyboard focus, which chooses the active view, needs an active main window.
    Main()->activateWindow();
    // Focus widgets count only in the active window, so the test waits until the main window is
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Main()));
    platform::CTreeCtrl &tree = TreeOf(doc)->GetTreeCtrl();
    // Tree index k is the root's child k - 1: 1 is Notes, 2 Hip, 3 Knee.
    const auto click = [&](int index) {
        testing_support::clickTreeItem(tree, testing_support::treeItem(tree, 0, index - 1));
    };
    const auto enabled = [&](const QStringList &path) {
        return testing_support::menuActionEnabled(Main(), path);
    };
    const auto copyByKey = [&](QWidget *focus) {
        // The sentinel text replaces any earlier image, so an image read afterwards comes from
        // this copy.
        SetClipboard("sentinel");
        QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier);
        testing_support::processEvents();
        return QApplication::clipboard()->image();
    };
    const auto copyByMenu = [&] {
        SetClipboard("sentinel");
        EXPECT_TRUE(testing_support::chooseMenuAction(Main(), {"Edit", "Copy"}));
        return QApplication::clipboard()->image();
    };
    // One tree step: which item to click and the copy size expected after it.
    struct Step
    {
        const char *how;
        int item;
        bool intoThePlots; // a click into the plots after the tree's
        QSize picture;     // one column's plot, as the plot view shows it first
    } steps[] = {{"table to section", 2, false, QSize(510, 250)},
                 {"section to section", 3, false, QSize(510, 250)},
                 {"back to the first", 2, false, QSize(510, 250)},
                 {"into the plots", 2, true, QSize(510, 250)}};
    // Starting on the Notes table makes the first step a switch from table to plots.
    click(1);
    ASSERT_NE(Table(doc), nullptr);
    for (const Step &s : steps) {
        SCOPED_TRACE(s.how);
        click(s.item);
        auto *view = dynamic_cast<CDstDataView *>(RightPane(doc));
        ASSERT_NE(view, nullptr);
        if (s.intoThePlots) {
            QTest::mouseClick(view->m_pWaveform, Qt::LeftButton, {}, QPoint(30, 30));
            testing_support::processEvents();
        }
        // The focus is left where the tree click, or the click into the plots, put it.
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        for (const QStringList &path :
             {QStringList{"Edit", "Copy"}, QStringList{"View", "Zoom In Vertically"},
              QStringList{"View", "Zoom In Horizontally"},
              QStringList{"View", "Zoom Out Horizontally"}})
            EXPECT_TRUE(enabled(path)) << path.join(" > ").toStdString();
        // Ctrl+C at that focus and Edit > Copy must give the same picture.
        const QImage byKey = copyByKey(focus);
        EXPECT_EQ(byKey.size(), s.picture);
        EXPECT_EQ(byKey, copyByMenu());
        // Zoom In Horizontally narrows the shown section's window.
        const int span = doc->GetLastSample() - doc->GetFirstSample();
        ASSERT_TRUE(testing_support::chooseMenuAction(Main(), {"View", "Zoom In Horizontally"}));
        EXPECT_LT(doc->GetLastSample() - doc->GetFirstSample(), span);
    }
}
