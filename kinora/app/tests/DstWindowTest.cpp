// The DST/GCD window: the rules of its visible window, zoom, columns, labels, copied picture and
// printout as tables, then the window on built GCD files: the tree and tables, the plots with the
// column chooser, Next and Previous and the range bar, copying, printing, and a flat column.
#include "kinora/app/CDstDataView.h"
#include "kinora/app/CDstDoc.h"
#include "kinora/app/CDstLeftView.h"
#include "kinora/app/CDstListView.h"
#include "kinora/app/CDstPlotPane.h"
#include "kinora/app/DstViewRules.h"
#include "kinora/app/Resource.h"
#include "kinora/app/tests/KinoraTestSupport.h"

#include "common/CSampleRangeBar.h"
#include "common/ListRowsText.h"
#include "platform/base/NumberText.h"
#include "platform/ui/AfxShell.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CCommandLineInfo.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/CMDIChildWnd.h"
#include "platform/ui/Gdi.h"
#include "strideko/CGcd.h"
#include "testing/GcdBuilder.h"
#include "testing/WindowShots.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMdiSubWindow>
#include <QTest>

#include <cmath>
#include <limits>

using namespace kinora;
using namespace platform;

namespace {

// A numeric section of the rows and columns (row r, column c holds v(r, c)), read from text.
std::unique_ptr<CGcd> ReadGcd(const std::string &text)
{
    auto gcd = std::make_unique<CGcd>();
    gcd->SetFileName("test.gcd");
    EXPECT_TRUE(gcd->Open(text));
    return gcd;
}

// --- Rules without a window -------------------------------------------------------------------

TEST(DstViewRules, PlotWindow_ValidatedAndCarriedOver)
{
    auto gcd = ReadGcd(testing_support::GcdBuilder()
                           .ramp("!Long-1", 100, 1)
                           .ramp("!Short-1", 10, 1)
                           .text("NOTES", {"a"})
                           .str());
    const CGcdData *longer = gcd->GetSections()[0].get();
    const CGcdData *shorter = gcd->GetSections()[1].get();
    const CGcdData *text = gcd->GetSections()[2].get();
    const struct
    {
        SampleWindow window;
        int rows;
        const CGcdData *previous;
        SampleWindow validated;
        SampleWindow carried;
    } cases[] = {
        {{24, 75}, 100, longer, {24, 75}, {24, 75}},  // same length: kept
        {{24, 75}, 100, shorter, {24, 75}, {0, 99}},  // another length: the whole section
        {{24, 75}, 100, text, {24, 75}, {24, 75}},    // after a text section: kept
        {{24, 75}, 100, nullptr, {24, 75}, {24, 75}}, // after the file item: kept
        {{0, 0}, 100, nullptr, {0, 99}, {0, 99}},     // the window of a new document
        {{5, 5}, 100, nullptr, {0, 99}, {0, 99}},     // first must stay below last
        {{24, 75}, 10, nullptr, {0, 9}, {0, 9}},      // past the section's end
        {{-1, 5}, 10, nullptr, {0, 9}, {0, 9}},       {{9, 9}, 10, nullptr, {0, 9}, {0, 9}},
        {{0, 1}, 2, nullptr, {0, 1}, {0, 1}},         {{3, 1}, 10, nullptr, {0, 9}, {0, 9}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ValidatePlotWindow(c.window, c.rows), c.validated)
            << c.window.first << ".." << c.window.last << " of " << c.rows;
        EXPECT_EQ(CarryOverWindow(c.window, c.rows, c.previous), c.carried)
            << c.window.first << ".." << c.window.last << " of " << c.rows;
    }
}

TEST(DstViewRules, NextAndPrevious_RunThroughAllAndEveryColumn)
{
    const struct
    {
        int column;
        int columns;
        int next;
        int previous;
    } cases[] = {{-1, 3, 0, 2}, {0, 3, 1, -1}, {1, 3, 2, 0}, {2, 3, -1, 1}, {-1, 2, 0, 1}};
    for (const auto &c : cases) {
        EXPECT_EQ(NextColumn(c.column, c.columns), c.next) << c.column;
        EXPECT_EQ(PreviousColumn(c.column, c.columns), c.previous) << c.column;
    }
}

// A column kept from a wider section counts as all: stepping from it never gives a column the
// section does not have.
TEST(DstViewRules, NextAndPrevious_FromAColumnPastTheSection)
{
    EXPECT_EQ(PreviousColumn(4, 3), 2);
    EXPECT_EQ(NextColumn(4, 3), 0);
    EXPECT_EQ(PreviousColumn(3, 3), 2);
}

TEST(DstViewRules, VerticalZoom_StepsFromOneToTheLimits)
{
    float zoom = 1.0f;
    int steps = 0;
    while (CanZoomOutVertically(zoom) && steps < 50) {
        zoom = ZoomOutVertically(zoom);
        ++steps;
    }
    EXPECT_EQ(steps, 9);
    EXPECT_NEAR(zoom, 0.1f, 1e-5);
    zoom = 1.0f;
    steps = 0;
    while (CanZoomInVertically(zoom) && steps < 50) {
        zoom = ZoomInVertically(zoom);
        ++steps;
    }
    EXPECT_EQ(steps, 9);
    EXPECT_FLOAT_EQ(zoom, 10.0f);
    EXPECT_FLOAT_EQ(ZoomInVertically(10.0f), 10.0f);
    EXPECT_NEAR(ZoomInVertically(0.5f), 0.6f, 1e-6);
    EXPECT_NEAR(ZoomOutVertically(1.5f), 1.4f, 1e-6);
    EXPECT_FLOAT_EQ(ZoomOutVertically(3.0f), 2.0f);
}

TEST(DstViewRules, HorizontalZoom)
{
    const struct
    {
        bool in;
        SampleWindow window;
        int rowsOrMin;
        std::optional<SampleWindow> result;
    } cases[] = {
        {true, {0, 99}, 1, SampleWindow{24, 75}},
        {true, {0, 2}, 1, SampleWindow{0, 2}}, // q is 0
        {true, {0, 1}, 1, std::nullopt},       // span below 2
        {true, {0, 99}, 60, std::nullopt},     // the bar allows no narrower window
        {false, {24, 75}, 100, SampleWindow{12, 87}},
        {false, {4, 96}, 100, SampleWindow{2, 99}},
        {false, {3, 96}, 100, SampleWindow{0, 99}},
        {false, {0, 99}, 100, std::nullopt},
    };
    for (const auto &c : cases) {
        const auto result = c.in ? ZoomInHorizontally(c.window, c.rowsOrMin)
                                 : ZoomOutHorizontally(c.window, c.rowsOrMin);
        EXPECT_EQ(result, c.result) << c.in << " " << c.window.first << ".." << c.window.last;
    }
}

TEST(DstViewRules, ValueAxisText_ByMagnitude)
{
    const struct
    {
        double value;
        bool real;
        const char *text;
    } cases[] = {{1500.0, false, "1.5e+03"}, {12.0, false, "12"},    {-2000.0, false, "-2e+03"},
                 {0.00005, true, "5e-05"},   {0.5, true, "0.500"},   {1000.0, true, "1000.000"},
                 {1000.5, true, "1e+03"},    {0.0, true, "0"},       {-12.25, true, "-12.250"},
                 {0.0001, true, "0.000"},    {1000.0, false, "1000"}};
    for (const auto &c : cases)
        EXPECT_EQ(ValueAxisText(c.value, c.real), c.text) << c.value;
}

TEST(DstViewRules, ValueSpan_ZoomSingleRowUserRangeAndFlatColumns)
{
    auto gcd = ReadGcd(testing_support::GcdBuilder()
                           .numeric("!Span-1", {{0.0}, {10.0}})
                           .numeric("!Positive-1", {{4.0}})
                           .numeric("!Negative-1", {{-4.0}})
                           .numeric("!Flat-1", {{5.0}, {5.0}, {5.0}})
                           .numeric("!Zero-1", {{0.0}, {0.0}})
                           .str());
    auto &s = gcd->GetSections();
    const struct
    {
        const CGcdData *section;
        float zoom;
        ValueSpan span;
    } cases[] = {
        {s[0].get(), 1.0f, {10.0, 0.0}}, {s[0].get(), 2.0f, {7.5, 2.5}},
        {s[1].get(), 1.0f, {4.0, 0.0}},  {s[2].get(), 1.0f, {0.0, -4.0}},
        {s[3].get(), 1.0f, {5.5, 4.5}},  {s[4].get(), 1.0f, {1.0, -1.0}},
        {s[3].get(), 4.0f, {5.5, 4.5}},
    };
    for (const auto &c : cases) {
        const ValueSpan span = PlotValueSpan(*c.section, 0, c.zoom);
        EXPECT_NEAR(span.top, c.span.top, 1e-6) << c.section->GetName();
        EXPECT_NEAR(span.bottom, c.span.bottom, 1e-6) << c.section->GetName();
    }
    // A user range replaces the column's range and ignores the zoom.
    s[0]->SetUserRange(true, -1.0f, 3.0f);
    EXPECT_EQ(PlotValueSpan(*s[0], 0, 5.0f), (ValueSpan{3.0, -1.0}));
    // A user range of one value is widened too.
    s[0]->SetUserRange(true, 2.0f, 2.0f);
    const ValueSpan flat = PlotValueSpan(*s[0], 0, 1.0f);
    EXPECT_GT(flat.top, flat.bottom);
}

TEST(DstViewRules, ValueToY_ClampsAndStaysFinite)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const ValueSpan span{10.0, 0.0};
    const struct
    {
        double value;
        ValueSpan span;
        int y;
    } cases[] = {
        {0.0, span, 100}, {10.0, span, 0},        {5.0, span, 50},
        {20.0, span, 0},  {-5.0, span, 100},      {nan, span, 50},
        {inf, span, 50},  {3.0, {3.0, 3.0}, 100}, {1.0, {nan, 0.0}, 100},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ValueToY(c.value, c.span, 0.0, 100.0), c.y) << c.value;
}

TEST(DstViewRules, PictureSizeAndPagination)
{
    const struct
    {
        int plots;
        std::optional<PictureSize> size;
    } pictures[] = {{1, PictureSize{510, 250}},
                    {3, PictureSize{510, 660}},
                    {100, PictureSize{510, 20545}},
                    {101, PictureSize{510, 20750}},
                    {1 << 20, PictureSize{510, 205 * (1 << 20) + 45}},
                    {0, std::nullopt},
                    {-1, std::nullopt},
                    {std::numeric_limits<int>::max() / 205 + 1, std::nullopt}};
    for (const auto &c : pictures)
        EXPECT_EQ(CopiedPictureSize(c.plots), c.size) << c.plots;

    // Letter paper at 600 dpi has about 6,400 printable rows: four plots of 2.25 inches.
    const struct
    {
        int height;
        int dpi;
        int perPage;
        int columns;
        int pages;
    } pages[] = {
        {6400, 600, 3, 10, 4}, {6600, 600, 4, 10, 3}, {6600, 600, 4, 8, 2},
        {6600, 600, 4, 1, 1},  {6600, 600, 4, 0, 1},  {1000, 600, 1, 10, 10}, // short page
        {-5, 600, 1, 3, 3},    {6600, 0, 1, 2, 2},
    };
    for (const auto &c : pages) {
        EXPECT_EQ(PlotsPerPage(c.height, c.dpi), c.perPage) << c.height;
        EXPECT_EQ(PrintedPageCount(c.columns, c.perPage), c.pages) << c.columns;
    }
}

TEST(DstViewRules, StackPlots_SliderWhenThePlotsDoNotFit)
{
    const struct
    {
        float pane;
        int plots;
        float inches;
        int dpi;
        float plotHeight;
        int scroll;
    } cases[] = {
        {303.0f, 3, 1.0f, 96, 99.0f, 0},   // three plots of 99 with two gaps of 3
        {303.0f, 8, 1.0f, 96, 96.0f, 486}, // eight of the minimum 96: 789 needed
        {100.0f, 1, 0.25f, 96, 100.0f, 0}, // one plot fills the pane
        {0.0f, 2, 0.0f, 96, 1.0f, 5},      // a pane without height
    };
    for (const auto &c : cases) {
        const PlotStack stack = StackPlots(c.pane, c.plots, c.inches, c.dpi);
        EXPECT_FLOAT_EQ(stack.plotHeight, c.plotHeight) << c.plots;
        EXPECT_EQ(stack.scrollRange, c.scroll) << c.plots;
    }
}

TEST(DstViewRules, SampleLabels_ElevenAtMostCountedFromTheBase)
{
    const auto screen = SampleLabels({0, 50}, 0.0, 500.0, 1);
    ASSERT_EQ(screen.size(), 11u);
    EXPECT_EQ(screen.front().text, "1");
    EXPECT_EQ(screen[1].text, "6");
    EXPECT_EQ(screen.back().text, "51");
    EXPECT_DOUBLE_EQ(screen.back().x, 500.0);
    const auto paper = SampleLabels({0, 3}, 10.0, 30.0, 0);
    ASSERT_EQ(paper.size(), 4u);
    EXPECT_EQ(paper.back().text, "3");
    EXPECT_DOUBLE_EQ(paper[1].x, 20.0);
    EXPECT_TRUE(SampleLabels({5, 4}, 0.0, 10.0, 1).empty());
}

// --- The window ---------------------------------------------------------------------------------

// A gait file: a reference list, a 51-row averaged section of three columns, a flat column, ten
// columns of 20 rows and a single value.
std::string GaitFile()
{
    std::vector<std::vector<double>> averaged;
    for (int r = 0; r < 51; ++r) {
        const double t = r / 50.0 * 6.283185307;
        averaged.push_back({20.0 * std::sin(t), 10.0 * std::cos(t) + 5.0, 3.0 * std::sin(2 * t),
                            2.0 + r % 3, 1.5, 0.5 + 0.01 * r});
    }
    std::vector<std::vector<double>> flat(51, std::vector<double>{7.5});
    return testing_support::GcdBuilder("#!DST-2.0 GCD-1.0 Kinora test")
        .text("REFERENCE", {"trial01.c3d", "trial02.c3d"})
        .numeric("!LeftKneeAngles-3 12", averaged, 4)
        .numeric("!LeftPelvicTilt", flat)
        .ramp("!RightTen-10", 20, 10)
        .numeric("!LeftCadence", {{112.5}})
        .str();
}

class DstWindowTest : public kinora_test::KinoraTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start());
        Main()->resize(1100, 720);
        Main()->show();
        // Distinct colours, so that the curves can be told from the grid and the background.
        m_app->SetColor(0, RGB(200, 0, 0));
        m_app->SetColor(1, RGB(255, 255, 255));
        m_app->SetColor(2, RGB(190, 190, 230));
        m_app->SetColor(6, RGB(0, 150, 0));
    }
    CDstDoc *Open(const std::string &bytes, const char *name = "walk.gcd")
    {
        const QString path = QString::fromStdString(m_dir.write(name, bytes));
        auto *doc = dynamic_cast<CDstDoc *>(m_app->OpenDocumentFile(path));
        testing_support::processEvents();
        return doc;
    }
    CDstLeftView *Tree(CDstDoc *doc)
    {
        for (CView *view : doc->GetViews())
            if (auto *tree = dynamic_cast<CDstLeftView *>(view))
                return tree;
        return nullptr;
    }
    // Clicks the tree item of the text (the root when empty).
    void Select(CDstDoc *doc, const QString &text)
    {
        CTreeCtrl &tree = Tree(doc)->GetTreeCtrl();
        QTreeWidgetItem *root = tree.topLevelItem(0);
        QTreeWidgetItem *found =
            text.isEmpty() || !root ? root : testing_support::treeItem(tree, text, root->text(0));
        ASSERT_NE(found, nullptr) << text.toStdString();
        testing_support::clickTreeItem(tree, found);
    }
    CListCtrl &Table(CDstDoc *doc)
    {
        return static_cast<CDstListView *>(doc->GetRightView())->GetListCtrl();
    }
    CDstDataView *Plots(CDstDoc *doc) { return dynamic_cast<CDstDataView *>(doc->GetRightView()); }
    QMdiSubWindow *Window(CDstDoc *doc)
    {
        return static_cast<CMDIChildWnd *>(Tree(doc)->GetParentFrame())->GetSubWindow();
    }
};

TEST_F(DstWindowTest, OpensMaximised_TreeAndTables)
{
    ChangeDstOptions([&](auto &options) { options.plots = FALSE; });
    CDstDoc *doc = Open(GaitFile());
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(Window(doc)->isMaximized());
    CTreeCtrl &tree = Tree(doc)->GetTreeCtrl();
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    QTreeWidgetItem *root = tree.topLevelItem(0);
    EXPECT_EQ(root->text(0), QString::fromStdString(m_dir.path() + "/walk.gcd"));
    ASSERT_EQ(root->childCount(), 5);
    EXPECT_EQ(root->child(0)->text(0), "REFERENCE");
    EXPECT_EQ(root->child(1)->text(0), "LeftKneeAngles");
    EXPECT_TRUE(root->isExpanded());
    // Nothing is selected until the user picks an item.
    EXPECT_EQ(Table(doc).GetItemCount(), 0);

    Select(doc, "");
    CListCtrl &list = Table(doc);
    ASSERT_EQ(list.GetColumnCount(), 1);
    EXPECT_EQ(list.GetItemCount(), 6);
    EXPECT_EQ(list.GetItemText(0, 0), "#!DST-2.0 GCD-1.0 Kinora test");
    EXPECT_EQ(list.GetItemText(2, 0), "!LeftKneeAngles-3 12");

    Select(doc, "REFERENCE");
    ASSERT_EQ(Table(doc).GetItemCount(), 2);
    EXPECT_EQ(Table(doc).GetItemText(1, 0), "trial02.c3d");

    // With plots off the averaged section is a table: three means, then their deviations.
    Select(doc, "LeftKneeAngles");
    CListCtrl &values = Table(doc);
    ASSERT_EQ(values.GetColumnCount(), 6);
    EXPECT_EQ(values.GetItemCount(), 51);
    EXPECT_EQ(values.GetItemText(0, 1), "15.000000");
    EXPECT_EQ(values.GetItemText(0, 4), "1.500000");
    EXPECT_EQ(values.GetItemText(50, 5), "1.000000");
    testing_support::SaveScreenshot(Main(), "kinora-dst-table");

    // Two rows selected copy six cells each.
    Window(doc)->showMaximized();
    testing_support::processEvents();
    ASSERT_NO_FATAL_FAILURE(ClickThenCtrlClickRows(values, 3, 4));
    // On screen the click gives the table the focus and makes it the active view; offscreen
    // windows get no focus, so the frame is told.
    Tree(doc)->GetParentFrame()->SetActiveView(doc->GetRightView());
    Main()->UpdateCmdUI();
    ASSERT_EQ(values.GetSelectedCount(), 2);
    ASSERT_TRUE(Main()->ExecuteCommand(ID_EDIT_COPY));
    const CGcdData &knee = *doc->GetGcd().GetSections()[1];
    std::string copied;
    ASSERT_TRUE(AfxGetClipboardText(copied));
    EXPECT_EQ(copied, common::ListRowsText({NumericRow(knee, 3), NumericRow(knee, 4)}, 6));

    // The table prints as it is shown: its six columns and 51 rows on one page.
    testing_support::ExpectPrintedTable(
        testing_support::PrintToPngPages(doc->GetRightView(), "kinora-dst-table-print"), values, 1);
    // So does a text section's.
    Select(doc, "REFERENCE");
    testing_support::ExpectPrintedTable(
        testing_support::PrintToPngPages(doc->GetRightView(), "kinora-dst-text-table-print"),
        Table(doc), 1);
}

// A path from the command line is relative to the folder the program was started in; the
// root shows the file's full path however it was typed.
TEST_F(DstWindowTest, Root_ShowsTheFullPathOfAFileNamedFromTheCommandLine)
{
    m_dir.write("walk.gcd", GaitFile());
    ASSERT_TRUE(QDir(QString::fromStdString(m_dir.path())).mkpath("sub/inner"));
    m_dir.write("sub/walk.gcd", GaitFile());
    // "deep" leads to sub/inner, so deep/.. is sub to the system, whatever the text says.
    ASSERT_TRUE(QFile::link("sub/inner", QString::fromStdString(m_dir.file("deep"))));
    struct WorkingFolder
    {
        QString before = QDir::currentPath();
        ~WorkingFolder() { QDir::setCurrent(before); }
    } folder;
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(m_dir.path())));
    const QString here = QDir::currentPath();
    const struct
    {
        QString typed, full;
    } cases[] = {
        {"walk.gcd", here + "/walk.gcd"},
        {"./walk.gcd", here + "/walk.gcd"},
        {"sub/../walk.gcd", here + "/walk.gcd"},
        {"sub//..//walk.gcd", here + "/walk.gcd"},
        {here + "/sub/./../walk.gcd", here + "/walk.gcd"},
        {"deep/../walk.gcd", here + "/sub/walk.gcd"},
    };
    for (const auto &[path, full] : cases) {
        CCommandLineInfo info;
        info.Parse({path});
        ASSERT_TRUE(m_app->ProcessShellCommand(info)) << path.toStdString();
        testing_support::processEvents();
        const auto docs = m_app->GetDstTemplate()->GetDocuments();
        ASSERT_EQ(docs.size(), 1u) << path.toStdString();
        auto *doc = dynamic_cast<CDstDoc *>(docs.front());
        ASSERT_NE(doc, nullptr);
        CTreeCtrl &tree = Tree(doc)->GetTreeCtrl();
        ASSERT_EQ(tree.topLevelItemCount(), 1);
        EXPECT_EQ(tree.topLevelItem(0)->text(0).toStdString(), full.toStdString());
        EXPECT_EQ(tree.topLevelItem(0)->childCount(), 5) << path.toStdString();
        doc->OnCloseDocument();
        testing_support::processEvents();
    }
}

TEST_F(DstWindowTest, Plots_ChooserNextPreviousAndRangeBar)
{
    CDstDoc *doc = Open(GaitFile());
    ASSERT_NE(doc, nullptr);
    Select(doc, "LeftKneeAngles");
    CDstDataView *view = Plots(doc);
    ASSERT_NE(view, nullptr);
    // The first plot view shows the first column only.
    EXPECT_EQ(doc->GetColumn(), 0);
    EXPECT_EQ(doc->GetFirstSample(), 0);
    EXPECT_EQ(doc->GetLastSample(), 50);
    CComboBox &chooser = *view->m_pColumn;
    EXPECT_TRUE(chooser.isVisible());
    ASSERT_EQ(chooser.GetCount(), 4);
    EXPECT_EQ(chooser.GetLBText(0), "All");
    EXPECT_EQ(chooser.GetLBText(3), "Col 3");
    EXPECT_EQ(chooser.GetCurSel(), 1);
    testing_support::processEvents();
    EXPECT_EQ(doc->GetAxisValues().size(), 2);
    testing_support::SaveScreenshot(Main(), "kinora-dst-plots-column1");

    // Page Down steps through the columns to all of them and round again; Page Up goes back.
    const struct
    {
        UINT command;
        int column;
    } steps[] = {{ID_VIEW_NEXT, 1},     {ID_VIEW_NEXT, 2},      {ID_VIEW_NEXT, -1},
                 {ID_VIEW_NEXT, 0},     {ID_VIEW_PREVIOUS, -1}, {ID_VIEW_PREVIOUS, 2},
                 {ID_VIEW_PREVIOUS, 1}, {ID_VIEW_NEXT, 2},      {ID_VIEW_NEXT, -1}};
    EXPECT_TRUE(Main()
                    ->GetCommandAction(ID_VIEW_NEXT)
                    ->shortcuts()
                    .contains(QKeySequence(Qt::Key_PageDown)));
    EXPECT_TRUE(Main()
                    ->GetCommandAction(ID_VIEW_PREVIOUS)
                    ->shortcuts()
                    .contains(QKeySequence(Qt::Key_PageUp)));
    for (const auto &s : steps) {
        Main()->UpdateCmdUI();
        ASSERT_TRUE(Main()->GetCommandAction(s.command)->isEnabled());
        ASSERT_TRUE(Main()->ExecuteCommand(s.command));
        testing_support::processEvents();
        EXPECT_EQ(doc->GetColumn(), s.column);
        EXPECT_EQ(chooser.GetCurSel(), s.column + 1);
    }
    // All three plots and their value labels.
    EXPECT_EQ(doc->GetAxisValues().size(), 6);
    testing_support::SaveScreenshot(Main(), "kinora-dst-plots-all");

    // The chooser picks a column as the user does.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(&chooser, Qt::Key_Down);
    testing_support::processEvents();
    EXPECT_EQ(doc->GetColumn(), 2);

    // The whole record shown: a press on the bar starts no drag.
    common::CSampleRangeBar &bar = *view->m_pRangeBar;
    const QPoint middle = bar.rect().center();
    QTest::mousePress(&bar, Qt::LeftButton, {}, middle);
    EXPECT_FALSE(doc->IsDragging());
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, middle);

    // Zoomed in, the window can be dragged to the right.
    ASSERT_TRUE(Main()->ExecuteCommand(ID_ZOOM_IN_HORZ));
    EXPECT_EQ(doc->GetFirstSample(), 12);
    EXPECT_EQ(doc->GetLastSample(), 38);
    testing_support::processEvents();
    QTest::mousePress(&bar, Qt::LeftButton, {}, middle);
    EXPECT_TRUE(doc->IsDragging());
    QMouseEvent move(QEvent::MouseMove, QPointF(middle + QPoint(bar.width() / 5, 0)),
                     QPointF(bar.mapToGlobal(middle + QPoint(bar.width() / 5, 0))), Qt::NoButton,
                     Qt::LeftButton, {});
    QCoreApplication::sendEvent(&bar, &move);
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, middle + QPoint(bar.width() / 5, 0));
    testing_support::processEvents();
    EXPECT_FALSE(doc->IsDragging());
    EXPECT_GT(doc->GetFirstSample(), 12);
    EXPECT_EQ(doc->GetLastSample() - doc->GetFirstSample(), 26);
    testing_support::SaveScreenshot(Main(), "kinora-dst-plots-dragged");
}

TEST_F(DstWindowTest, Copy_PictureSizeForAllAndForOneColumn)
{
    CDstDoc *doc = Open(GaitFile());
    ASSERT_NE(doc, nullptr);
    Select(doc, "LeftKneeAngles");
    ASSERT_NE(Plots(doc), nullptr);
    const struct
    {
        int column;
        QSize size;
    } cases[] = {{-1, QSize(510, 660)}, {1, QSize(510, 250)}};
    for (const auto &c : cases) {
        doc->SetColumn(c.column);
        QGuiApplication::clipboard()->clear();
        ASSERT_TRUE(Main()->ExecuteCommand(ID_EDIT_COPY));
        const QImage copied = QGuiApplication::clipboard()->image();
        EXPECT_EQ(copied.size(), c.size) << c.column;
        if (c.column < 0)
            copied.save(testing_support::ScreenshotDir() + "/kinora-dst-copied.png");
    }
}

TEST_F(DstWindowTest, Print_TenColumnsOverPagesOfPlots)
{
    CDstDoc *doc = Open(GaitFile());
    ASSERT_NE(doc, nullptr);
    Select(doc, "RightTen");
    CDstDataView *view = Plots(doc);
    ASSERT_NE(view, nullptr);
    // One column chosen still prints every column.
    doc->SetColumn(3);
    const testing_support::PrintedPages pages =
        testing_support::PrintToPngPages(view, "kinora-dst-pages");
    ASSERT_TRUE(pages.ok()) << pages.error.toStdString();
    // The PDF printer's page holds four plots: 4, 4 and 2.
    EXPECT_EQ(pages.pngs.size(), 3);

    // The tree prints the same pages; a text section prints nothing.
    Select(doc, "REFERENCE");
    const testing_support::PrintedPages none =
        testing_support::PrintToPngPages(Tree(doc), "kinora-dst-text-pages");
    EXPECT_FALSE(none.ok());
}

TEST_F(DstWindowTest, Print_WithPlotsOffUsesAValidWindow)
{
    ChangeDstOptions([&](auto &options) { options.plots = FALSE; });
    CDstDoc *doc = Open(GaitFile());
    ASSERT_NE(doc, nullptr);
    Select(doc, "LeftKneeAngles");
    // A window left from elsewhere, past this section's end.
    doc->SetFirstSample(30);
    doc->SetLastSample(400);
    const testing_support::PrintedPages pages =
        testing_support::PrintToPngPages(Tree(doc), "kinora-dst-tree-pages");
    ASSERT_TRUE(pages.ok()) << pages.error.toStdString();
    EXPECT_EQ(pages.pngs.size(), 1);
}

TEST_F(DstWindowTest, TreePrint_CommandsEnabledAndCtrlPOpensThePrintDialog)
{
    const struct
    {
        bool plots;
        const char *name;
    } cases[] = {{true, "kinora-dst-tree-printout"}, {false, "kinora-dst-tree-printout-table"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ChangeDstOptions([&](auto &options) { options.plots = c.plots ? TRUE : FALSE; });
        CDstDoc *doc = Open(GaitFile(), c.plots ? "walk.gcd" : "table.gcd");
        ASSERT_NE(doc, nullptr);
        // The keyboard focus, which chooses the active view, needs an active main window.
        Main()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Main()));
        Select(doc, "RightTen");
        // The new right pane took the focus; a second click gives it back to the tree, which
        // is then the active view whose print commands run.
        Select(doc, "RightTen");
        ASSERT_EQ(Tree(doc)->GetParentFrame()->GetActiveView(), Tree(doc));
        ExpectPrintOpensTheDialog([&] {
            QTest::keyClick(&Tree(doc)->GetTreeCtrl(), Qt::Key_P, Qt::ControlModifier);
            testing_support::processEvents();
        });

        // Ten columns at four plots a page of the PDF printer.
        const testing_support::PrintedPages pages =
            testing_support::PrintToPngPages(Tree(doc), c.name);
        ASSERT_TRUE(pages.ok()) << pages.error.toStdString();
        EXPECT_EQ(pages.pngs.size(), 3);
        // The first page holds four plots: blue curves on it.
        const QImage first(pages.pngs[0]);
        int blue = 0;
        for (int y = 0; y < first.height(); ++y)
            for (int x = 0; x < first.width(); ++x) {
                const QColor pixel = first.pixelColor(x, y);
                blue += pixel.blue() > 200 && pixel.red() < 80 && pixel.green() < 80;
            }
        EXPECT_GT(blue, 200);
    }
}

TEST_F(DstWindowTest, FlatColumn_DrawsAStraightLineInTheMiddle)
{
    ChangeDstOptions([&](auto &options) { options.smooth = FALSE; });
    CDstDoc *doc = Open(GaitFile());
    ASSERT_NE(doc, nullptr);
    Select(doc, "LeftPelvicTilt");
    CDstDataView *view = Plots(doc);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->m_pColumn->isVisible());
    testing_support::processEvents();
    const QImage pane = view->m_pPlotPane->grab().toImage();
    int lowest = pane.height(), highest = -1, count = 0;
    for (int y = 0; y < pane.height(); ++y)
        for (int x = 0; x < pane.width(); ++x)
            if (RefFromColor(pane.pixelColor(x, y)) == RGB(200, 0, 0)) {
                lowest = std::min(lowest, y);
                highest = std::max(highest, y);
                ++count;
            }
    ASSERT_GT(count, pane.width() / 2);
    // One row (a pixel more for the sample circles' outlines).
    EXPECT_LE(highest - lowest, 5);
    EXPECT_NEAR((lowest + highest) / 2.0, pane.height() / 2.0, 4.0);
    ASSERT_EQ(doc->GetAxisValues().size(), 2);
    EXPECT_EQ(doc->GetAxisValues()[0], "8.250000");
    EXPECT_EQ(doc->GetAxisValues()[1], "6.750000");
    testing_support::SaveScreenshot(Main(), "kinora-dst-flat");
}

TEST_F(DstWindowTest, PlotsSwitch_TableAndBackOverTheRememberedWindow)
{
    CDstDoc *doc = Open(GaitFile());
    ASSERT_NE(doc, nullptr);
    Select(doc, "LeftKneeAngles");
    ASSERT_NE(Plots(doc), nullptr);
    ASSERT_TRUE(Main()->ExecuteCommand(ID_ZOOM_IN_HORZ));
    ASSERT_TRUE(Main()->ExecuteCommand(ID_VIEW_PLOTS));
    testing_support::processEvents();
    ASSERT_NE(dynamic_cast<CDstListView *>(doc->GetRightView()), nullptr);
    EXPECT_EQ(Table(doc).GetColumnCount(), 6);
    ASSERT_TRUE(Main()->ExecuteCommand(ID_VIEW_PLOTS));
    testing_support::processEvents();
    ASSERT_NE(Plots(doc), nullptr);
    EXPECT_EQ(doc->GetFirstSample(), 12);
    EXPECT_EQ(doc->GetLastSample(), 38);
    // A single value and a text section stay tables with plots on.
    Select(doc, "LeftCadence");
    EXPECT_NE(dynamic_cast<CDstListView *>(doc->GetRightView()), nullptr);
    EXPECT_EQ(Table(doc).GetItemText(0, 0), "112.500000");
    // Another numeric section of another length is shown whole.
    Select(doc, "RightTen");
    EXPECT_EQ(doc->GetFirstSample(), 0);
    EXPECT_EQ(doc->GetLastSample(), 19);
}

TEST_F(DstWindowTest, SaveAndUnreadableFile)
{
    CDstDoc *doc = Open(GaitFile());
    ASSERT_NE(doc, nullptr);
    const std::string before = testing_support::readFile(m_dir.path() + "/walk.gcd");
    EXPECT_FALSE(doc->OnSaveDocument(QString::fromStdString(m_dir.path() + "/walk.gcd")));
    EXPECT_EQ(m_messages.texts().back(), "This feature has not been implemented");
    EXPECT_EQ(testing_support::readFile(m_dir.path() + "/walk.gcd"), before);
    const std::size_t windows = m_app->GetDstTemplate()->GetDocuments().size();
    EXPECT_EQ(Open("not a gait file\r\n", "other.gcd"), nullptr);
    EXPECT_EQ(m_app->GetDstTemplate()->GetDocuments().size(), windows);
}

} // namespace

namespace {

TEST_F(DstWindowTest, WideSections_TableRefusedWithAMessage_EveryPictureThatFitsCopied)
{
    std::vector<double> wide(5000, 1.0);
    // Rows of 101 and of 700 columns, the first column counting the rows.
    auto columns = [](int count) {
        std::vector<std::vector<double>> rows(10, std::vector<double>(std::size_t(count), 2.0));
        for (int r = 0; r < 10; ++r)
            rows[std::size_t(r)][0] = r;
        return rows;
    };
    CDstDoc *doc = Open(testing_support::GcdBuilder()
                            .numeric("!Wide-5000", {wide}, 1)
                            .numeric("!Many-101", columns(101), 1)
                            .numeric("!Huge-700", columns(700), 1)
                            .str());
    ASSERT_NE(doc, nullptr);
    // A single row of 5000 columns is a table: refused with a message, the table left empty.
    Select(doc, "Wide");
    ASSERT_FALSE(m_messages.texts().empty());
    EXPECT_NE(m_messages.texts().back().find("too many to show as a table"), std::string::npos);
    EXPECT_EQ(Table(doc).GetColumnCount(), 0);

    const struct
    {
        const char *section;
        int column;
        QSize copied; // empty: refused with the message, the clipboard left as it was
    } cases[] = {
        {"Many", -1, QSize(510, 20750)}, // 101 plots, as Stavlo copies them
        {"Many", 100, QSize(510, 250)},
        // 700 plots would need a picture of 510 x 143,545 pixels: more than can be made.
        {"Huge", -1, QSize()},
        {"Huge", 699, QSize(510, 250)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.section) + " " + std::to_string(c.column));
        Select(doc, c.section);
        ASSERT_NE(Plots(doc), nullptr);
        doc->SetColumn(c.column);
        QGuiApplication::clipboard()->setText("before");
        m_messages.entries.clear();
        ASSERT_TRUE(Main()->ExecuteCommand(ID_EDIT_COPY));
        if (c.copied.isEmpty()) {
            EXPECT_EQ(m_messages.texts(),
                      std::vector<std::string>{"Not enough memory to copy the plots"});
            EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
        } else {
            EXPECT_TRUE(m_messages.texts().empty());
            EXPECT_EQ(QGuiApplication::clipboard()->image().size(), c.copied);
        }
    }
}

TEST_F(DstWindowTest, ValueAxis_PaintsOnlyItsBackgroundUntilItHasItsDocument)
{
    m_app->SetColor(5, RGB(10, 20, 30));
    CDstValueAxis axis;
    axis.resize(60, 200);
    const QImage empty = axis.grab().toImage();
    for (int y = 0; y < empty.height(); y += 7)
        for (int x = 0; x < empty.width(); x += 5)
            ASSERT_EQ(RefFromColor(empty.pixelColor(x, y)), RGB(10, 20, 30)) << x << "," << y;
    CDstSampleAxis samples;
    samples.resize(200, 30);
    EXPECT_EQ(RefFromColor(samples.grab().toImage().pixelColor(100, 15)), RGB(10, 20, 30));
}

TEST_F(DstWindowTest, Interpolate_SwitchesAndRepaintsThePlots)
{
    CDstDoc *doc = Open(GaitFile());
    ASSERT_NE(doc, nullptr);
    Select(doc, "LeftKneeAngles");
    ASSERT_NE(Plots(doc), nullptr);
    EXPECT_TRUE(doc->GetInterpolate());
    Main()->UpdateCmdUI();
    EXPECT_TRUE(Main()->GetCommandAction(ID_VIEW_INTERPOLATE)->isChecked());
    ASSERT_TRUE(Main()->ExecuteCommand(ID_VIEW_INTERPOLATE));
    EXPECT_FALSE(doc->GetInterpolate());
    Main()->UpdateCmdUI();
    EXPECT_FALSE(Main()->GetCommandAction(ID_VIEW_INTERPOLATE)->isChecked());
}

} // namespace

namespace {

// A file as Strideko's conversion writes it: temporal values, a curve of three components
// resampled to 51 points, and a text section.
TEST_F(DstWindowTest, StridekoFile_TreeTableAndPlots)
{
    const std::string path = m_dir.path() + "/walk_L2.gcd";
    strideko::CGcd out;
    ASSERT_TRUE(out.Open(path, true));
    out.AddSingleValue("!LeftStrideTime", true, "1.120000 ");
    auto angles = std::make_unique<strideko::CGcdData>();
    angles->m_strName = "!LeftAngles-3";
    for (int r = 0; r < 51; ++r)
        angles->m_arLines.push_back(
            platform::formatv("%.6f %.6f %.6f ", r * 0.5, 10.0 - r * 0.2, std::sin(r / 8.0)));
    out.AddSection(std::move(angles));
    out.AddSingleValue("$SUBJECT", false, "Test Subject");
    out.PrepareSections();
    ASSERT_EQ(out.Write(), platform::FileError::None);

    ChangeDstOptions([&](auto &options) { options.plots = FALSE; });
    CDstDoc *doc = Open(testing_support::readFile(path), "walk_L2.gcd");
    ASSERT_NE(doc, nullptr);
    QTreeWidgetItem *root = Tree(doc)->GetTreeCtrl().topLevelItem(0);
    ASSERT_EQ(root->childCount(), 3);
    EXPECT_EQ(root->child(1)->text(0), "LeftAngles");
    Select(doc, "");
    EXPECT_EQ(Table(doc).GetItemText(0, 0).left(6), "#!DST-");
    Select(doc, "LeftAngles");
    ASSERT_EQ(Table(doc).GetColumnCount(), 3);
    ASSERT_EQ(Table(doc).GetItemCount(), 51);
    EXPECT_EQ(Table(doc).GetItemText(50, 1), "0.000000");
    ASSERT_TRUE(Main()->ExecuteCommand(ID_VIEW_PLOTS));
    testing_support::processEvents();
    CDstDataView *plots = Plots(doc);
    ASSERT_NE(plots, nullptr);
    EXPECT_EQ(plots->m_pColumn->GetCount(), 4);
    EXPECT_EQ(doc->GetLastSample(), 50);
    testing_support::SaveScreenshot(Main(), "kinora-dst-strideko");
}

} // namespace
