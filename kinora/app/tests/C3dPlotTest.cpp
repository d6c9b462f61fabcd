// The C3D plot view driven as a user does: a channel and a marker of real files shown as plots,
// zoomed, dragged in the range strip, ranged by the Vertical Range dialogs, copied, printed,
// and the events of a built file marked in their colours.
#include "kinora/app/C3dPlotDrawing.h"
#include "kinora/app/CC3dChildFrame.h"
#include "kinora/app/CC3dDataView.h"
#include "kinora/app/CC3dDoc.h"
#include "kinora/app/CC3dLeftView.h"
#include "kinora/app/CC3dListView.h"
#include "kinora/app/Resource.h"
#include "kinora/app/tests/KinoraTestSupport.h"

#include "common/CEditableListCtrl.h"
#include "common/CMarkerRangeDlg.h"
#include "common/CVerticalRangeDlg.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CListCtrl.h"
#include "testing/WindowShots.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTest>
#include <QTimer>

using namespace kinora;
using namespace platform;

namespace {

QColor Colour(COLORREF c)
{
    return ColorFromRef(c);
}

// How many pixels of the picture in the rectangle have the colour.
int CountColour(const QImage &image, const QRect &rect, COLORREF colour)
{
    const QRgb want = Colour(colour).rgb();
    int n = 0;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (want & 0xFFFFFF);
    return n;
}

class C3dPlotTest : public kinora_test::KinoraTest
{
protected:
    void SetUp() override { ASSERT_TRUE(StartShown(QSize(1400, 760))); }
    CC3dDoc *Open(const QString &path)
    {
        CC3dDoc *doc = OpenC3d(path);
        if (doc)
            Maximise(doc);
        return doc;
    }
    CC3dDoc *OpenCorpus(const char *name)
    {
        const std::string path = CorpusC3d(name);
        return path.empty() ? nullptr : Open(QString::fromStdString(path));
    }
    // Writes the built file into the test's folder and opens it.
    CC3dDoc *OpenBuilt(const char *name, const testing_support::C3dBuilder &b)
    {
        return Open(QString::fromStdString(m_dir.write(name, b.build())));
    }
    void Maximise(CC3dDoc *doc)
    {
        if (CFrameWnd *frame = Tree(doc)->GetParentFrame())
            if (auto *child = dynamic_cast<CMDIChildWnd *>(frame))
                if (child->GetSubWindow())
                    child->GetSubWindow()->showMaximized();
        testing_support::processEvents();
    }
    CC3dDataView *Plots(CC3dDoc *doc) { return dynamic_cast<CC3dDataView *>(Pane(doc)); }
    // Clicks the tree item as Select does and gives the plot view it shows (nullptr: none).
    CC3dDataView *ShowPlots(CC3dDoc *doc, int parent, int child)
    {
        CTreeCtrl &tree = Tree(doc)->GetTreeCtrl();
        return testing_support::showInPane<CC3dDataView>(
            *doc, tree, testing_support::treeItem(tree, parent, child));
    }
    // Clicks the tree item number child of top-level item parent (child -1: the item itself).
    void Select(CC3dDoc *doc, int parent, int child = -1)
    {
        CTreeCtrl &tree = Tree(doc)->GetTreeCtrl();
        testing_support::clickTreeItem(tree, testing_support::treeItem(tree, parent, child));
    }
    bool Command(UINT id)
    {
        const bool done = Main()->ExecuteCommand(id);
        testing_support::processEvents();
        return done;
    }
    bool Enabled(CView *view, UINT id)
    {
        CCmdUI ui(id);
        view->OnCmdMsg(id, &ui);
        return ui.m_bEnabled;
    }
    QImage Picture(QWidget *widget) { return widget->grab().toImage(); }
    const PlotColors &Colours()
    {
        m_colours = PlotColors::FromApp();
        return m_colours;
    }
    PlotColors m_colours;
};

constexpr int kAnalogFolder = 2;
constexpr int kVideoFolder = 3;

// 1. A channel over its whole record, zoomed twice, its window dragged to the right end.
TEST_F(C3dPlotTest, Vicon_ChannelZoomedAndDragged)
{
    CC3dDoc *doc = OpenCorpus("Vicon.c3d");
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->GetPlots());
    CC3dDataView *view = ShowPlots(doc, kAnalogFolder, 0);
    ASSERT_NE(view, nullptr);
    const int n = doc->GetRecordLength();
    ASSERT_GT(n, 100);
    EXPECT_EQ(doc->GetFirst(), 0);
    EXPECT_EQ(doc->GetLast(), n - 1);
    // The strip shows the whole record: all of it in the window's colour.
    QImage strip = Picture(&view->m_wndRangeBar);
    ASSERT_GT(strip.width(), 100);
    const int stripY = strip.height() / 2;
    EXPECT_EQ(CountColour(strip, QRect(0, stripY, strip.width() - 1, 1), Colours().display[0]),
              strip.width() - 1);
    testing_support::SaveScreenshot(Main(), "c3d-plot-channel-whole");

    int first = 0, last = n - 1;
    ASSERT_TRUE(ZoomInHorizontally(first, last, 1));
    ASSERT_TRUE(ZoomInHorizontally(first, last, 1));
    EXPECT_TRUE(Command(ID_ZOOM_IN_HORZ));
    EXPECT_TRUE(Command(ID_ZOOM_IN_HORZ));
    EXPECT_EQ(doc->GetFirst(), first);
    EXPECT_EQ(doc->GetLast(), last);
    EXPECT_EQ(first, (n - 1) / 4 + ((n - 1) - 2 * ((n - 1) / 4)) / 4);
    testing_support::SaveScreenshot(Main(), "c3d-plot-channel-zoomed");

    // The strip's window where the document says, and a drag of it to the right end.
    strip = Picture(&view->m_wndRangeBar);
    const double k = double(strip.width()) / (n - 1);
    const int left = int(k * first), right = int(k * last);
    EXPECT_EQ(strip.pixelColor((left + right) / 2, stripY), Colour(Colours().display[0]));
    EXPECT_EQ(strip.pixelColor(left / 2, stripY), Colour(Colours().display[1]));
    const int span = last - first;
    QWidget *bar = &view->m_wndRangeBar;
    const QPoint grab((left + right) / 2, stripY);
    QTest::mousePress(bar, Qt::LeftButton, {}, grab);
    for (int x = grab.x(); x < bar->width(); x += 25)
        QTest::mouseMove(bar, QPoint(x, stripY));
    QTest::mouseMove(bar, QPoint(bar->width() - 1, stripY));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(bar->width() - 1, stripY));
    testing_support::processEvents();
    EXPECT_EQ(doc->GetLast(), n - 1);
    EXPECT_NEAR(doc->GetLast() - doc->GetFirst(), span, 2.0 / k + 2);
    // The next press hits the window where it is drawn now.
    strip = Picture(bar);
    const int nowLeft = int(k * doc->GetFirst());
    EXPECT_EQ(strip.pixelColor(nowLeft + 3, stripY), Colour(Colours().display[0]));
    EXPECT_EQ(strip.pixelColor(std::max(0, nowLeft - 3), stripY), Colour(Colours().display[1]));
    const int before = doc->GetFirst();
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(nowLeft + 3, stripY));
    QTest::mouseMove(bar, QPoint(nowLeft - 40, stripY));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(nowLeft - 40, stripY));
    testing_support::processEvents();
    EXPECT_LT(doc->GetFirst(), before);
    testing_support::SaveScreenshot(Main(), "c3d-plot-channel-dragged");
}

// The strip's menu from the keyboard opens 5 pixels right of and below its top-left corner and
// holds the zoom commands; a command chosen there reaches the plot view.
TEST_F(C3dPlotTest, Vicon_StripMenuFromTheKeyboard)
{
    CC3dDoc *doc = OpenCorpus("Vicon.c3d");
    ASSERT_NE(doc, nullptr);
    CC3dDataView *view = ShowPlots(doc, kAnalogFolder, 0);
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(&view->m_wndPlot, Qt::LeftButton, {}, QPoint(20, 20));
    testing_support::processEvents();
    const testing_support::PopupSeen seen = testing_support::answerNextPopup(
        [&] {
            QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(0, 0),
                                    view->m_wndRangeBar.mapToGlobal(QPoint(0, 0)));
            QApplication::sendEvent(&view->m_wndRangeBar, &event);
        },
        "Zoom In Vertically");
    const QPoint asked = view->m_wndRangeBar.mapToGlobal(QPoint(0, 0)) + QPoint(5, 5);
    EXPECT_EQ(seen.pos.y(), asked.y());
    // Moved left only as far as the screen's edge asks.
    EXPECT_EQ(seen.pos.x(), std::min(asked.x(), seen.fitsAt));
    EXPECT_EQ(seen.items,
              (QStringList{"Zoom In Vertically", "Zoom Out Vertically", "", "Zoom In Horizontally",
                           "Zoom Out Horizontally", "", "Set &Vertical Range..."}));
    EXPECT_EQ(doc->GetZoom(), 2.0f);
}

// 2. Vertical zoom to its limit, then a user range through the dialog.
TEST_F(C3dPlotTest, Vicon_VerticalZoomAndRange)
{
    CC3dDoc *doc = OpenCorpus("Vicon.c3d");
    ASSERT_NE(doc, nullptr);
    CC3dDataView *view = ShowPlots(doc, kAnalogFolder, 0);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(Enabled(view, ID_ZOOM_IN_VERT));
    for (int i = 0; i < 12; ++i)
        Command(ID_ZOOM_IN_VERT);
    EXPECT_EQ(doc->GetZoom(), 10.0f);
    EXPECT_FALSE(Enabled(view, ID_ZOOM_IN_VERT));
    EXPECT_TRUE(Enabled(view, ID_ZOOM_OUT_VERT));

    std::vector<std::string> seen;
    testing_support::onNextModal([&](QWidget *w) {
        auto *dlg = dynamic_cast<common::CVerticalRangeDlg *>(w);
        ASSERT_NE(dlg, nullptr);
        auto *box = qobject_cast<QCheckBox *>(dlg->GetDlgItem(common::IDC_USE_RANGE));
        if (!box->isChecked())
            box->click();
        auto *min = qobject_cast<QLineEdit *>(dlg->GetDlgItem(common::IDC_MIN_VALUE));
        auto *max = qobject_cast<QLineEdit *>(dlg->GetDlgItem(common::IDC_MAX_VALUE));
        auto *ok = qobject_cast<QPushButton *>(dlg->GetDlgItem(IDOK));
        const struct
        {
            const char *min, *max;
        } refused[] = {{"1", "1"}, {"1", "1e39"}};
        for (const auto &r : refused) {
            m_messages.entries.clear();
            min->setText(r.min);
            max->setText(r.max);
            ok->click();
            EXPECT_TRUE(dlg->isVisible()) << r.max;
            for (const std::string &t : m_messages.texts())
                seen.push_back(t);
        }
        min->setText("-1");
        max->setText("1");
        testing_support::SaveScreenshot(dlg, "c3d-plot-vertical-range-dialog");
        ok->click();
    });
    EXPECT_TRUE(Command(ID_SET_VERTICAL_RANGE));
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "The Maximum Full Scale value should be greater than the Minimum Full "
                        "Scale value",
                        "Please enter a number."}));
    const CAnalog &a = doc->GetC3d().GetAnalog()[0];
    EXPECT_TRUE(a.m_bUserRange);
    const ValueRange range = ChannelRange(a, doc->GetScale(), doc->GetZoom());
    EXPECT_NEAR(range.bottom, -1, 1e-5);
    EXPECT_NEAR(range.top, 1, 1e-5);
    view->m_wndPlot.RedrawWindow();
    ASSERT_EQ(doc->GetYLabels().size(), 2);
    EXPECT_NEAR(doc->GetYLabels()[0].toDouble(), 1, 1e-5);
    EXPECT_NEAR(doc->GetYLabels()[1].toDouble(), -1, 1e-5);
    testing_support::SaveScreenshot(Main(), "c3d-plot-channel-user-range");
}

// 3 and 4. A marker's five plots with the trackbar, scrolled; both copies' bitmaps.
TEST_F(C3dPlotTest, Vicon_MarkerPlotsScrollAndCopy)
{
    CC3dDoc *doc = OpenCorpus("Vicon.c3d");
    ASSERT_NE(doc, nullptr);
    Select(doc, kAnalogFolder, 0);
    ASSERT_NE(Plots(doc), nullptr);
    QGuiApplication::clipboard()->clear();
    EXPECT_TRUE(Command(ID_EDIT_COPY));
    QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), QSize(510, 250));
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(copied.pixelColor(2, 100), Colour(face));
    EXPECT_EQ(copied.pixelColor(50, 100), Colour(Colours().display[5]));
    EXPECT_GT(CountColour(copied, QRect(105, 5, 400, 200), Colours().display[0]), 300);
    copied.save(testing_support::ScreenshotDir() + "/c3d-plot-channel-copy.png");

    CC3dDataView *view = ShowPlots(doc, kVideoFolder, 0);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(doc->GetSelKind(), SEL_POINT);
    EXPECT_EQ(doc->GetLast(), doc->GetC3d().GetFrameCount() - 1);
    // Five plots of two inches each do not fit: the trackbar is shown.
    EXPECT_TRUE(view->m_wndScroll.isVisible());
    EXPECT_GT(view->m_wndScroll.GetRangeMax(), 0);
    testing_support::SaveScreenshot(Main(), "c3d-plot-marker-top");
    const QImage paneBefore = Picture(&view->m_wndPlot);
    const QImage axisBefore = Picture(&view->m_wndYAxis);
    view->m_wndScroll.setFocus();
    // PageDown is the program's Next, which a C3D window does not offer: the trackbar never
    // sees it. The arrow key is the trackbar's.
    QTest::keyClick(&view->m_wndScroll, Qt::Key_PageDown);
    testing_support::processEvents();
    EXPECT_EQ(view->m_wndScroll.GetPos(), 0);
    QTest::keyClick(&view->m_wndScroll, Qt::Key_Down);
    testing_support::processEvents();
    const int s = view->m_wndScroll.GetPos();
    ASSERT_GT(s, 0);
    const QImage paneAfter = Picture(&view->m_wndPlot);
    const QImage axisAfter = Picture(&view->m_wndYAxis);
    // Plots and labels moved up together by the trackbar's position.
    // (The dotted grid starts at the pane's edge, so only the data's pixels are compared.)
    auto shiftedRows = [s](const QImage &before, const QImage &after, const QRgb *only) {
        int same = 0, rows = 0;
        for (int y = s + 20; y < before.height() - 20; ++y, ++rows) {
            bool equal = true;
            for (int x = 0; x < before.width() && equal; ++x) {
                const QRgb a = before.pixel(x, y), b = after.pixel(x, y - s);
                equal = only ? ((a == *only) == (b == *only)) : a == b;
            }
            same += equal;
        }
        return rows ? double(same) / rows : 0.0;
    };
    const QRgb data = Colour(Colours().display[0]).rgb();
    EXPECT_GT(shiftedRows(paneBefore, paneAfter, &data), 0.95);
    EXPECT_GT(shiftedRows(axisBefore, axisAfter, nullptr), 0.9);
    testing_support::SaveScreenshot(Main(), "c3d-plot-marker-scrolled");

    // Enlarging the pane until the plots fit hides the trackbar and goes back to the top.
    Main()->resize(1000, 1400);
    testing_support::processEvents();
    view->m_wndPlot.RedrawWindow();
    testing_support::processEvents();
    if (view->m_wndPlot.height() > 5 * 192 + 12) {
        EXPECT_FALSE(view->m_wndScroll.isVisible());
        EXPECT_EQ(view->m_wndScroll.GetPos(), 0);
    }
    Main()->resize(1000, 700);
    testing_support::processEvents();

    // The tree was clicked last: a click on the plots makes them the active view again.
    QTest::mouseClick(&view->m_wndPlot, Qt::LeftButton, {}, QPoint(20, 20));
    testing_support::processEvents();
    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(Main()->GetActiveFrame() ? Main()->GetActiveFrame()->GetActiveView() : nullptr, view);
    EXPECT_TRUE(Command(ID_EDIT_COPY));
    copied = QGuiApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), QSize(510, 1070));
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(copied.pixelColor(300, 205 + 205 * k + 2), Colour(face)) << k;
    copied.save(testing_support::ScreenshotDir() + "/c3d-plot-marker-copy.png");

    // The point's Vertical Range dialog.
    testing_support::onNextModal([&](QWidget *w) {
        auto *dlg = dynamic_cast<common::CMarkerRangeDlg *>(w);
        ASSERT_NE(dlg, nullptr);
        auto *box = qobject_cast<QCheckBox *>(dlg->GetDlgItem(common::IDC_MARKER_USE_RANGE));
        box->click();
        testing_support::processEvents();
        testing_support::SaveScreenshot(dlg, "c3d-plot-marker-range-dialog");
        qobject_cast<QPushButton *>(dlg->GetDlgItem(IDOK))->click();
    });
    EXPECT_TRUE(Command(ID_SET_VERTICAL_RANGE));
    EXPECT_TRUE(doc->GetC3d().GetPoints3d()[0].m_bUserRange);
}

// 5. Printing a marker: the pages its five plots need, from the plot view and from the tree.
TEST_F(C3dPlotTest, Vicon_MarkerPrinted)
{
    CC3dDoc *doc = OpenCorpus("Vicon.c3d");
    ASSERT_NE(doc, nullptr);
    // Nothing is printed while no channel or point is shown.
    Select(doc, 0);
    EXPECT_FALSE(testing_support::PrintToPngPages(Tree(doc), "c3d-plot-none").ok());
    Select(doc, kVideoFolder, 0);
    ASSERT_NE(Plots(doc), nullptr);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const int pages = PrintPageCount(false, printer.height(), printer.logicalDpiY());
    const auto printed = testing_support::PrintToPngPages(Plots(doc), "c3d-plot-marker-print");
    ASSERT_TRUE(printed.ok()) << printed.error.toStdString();
    EXPECT_EQ(printed.pngs.size(), pages) << printer.height() << " at " << printer.logicalDpiY();
    const auto tree = testing_support::PrintToPngPages(Tree(doc), "c3d-plot-marker-tree-print");
    ASSERT_TRUE(tree.ok()) << tree.error.toStdString();
    EXPECT_EQ(tree.pngs.size(), pages);
    Select(doc, kAnalogFolder, 0);
    ASSERT_EQ(doc->GetSelKind(), SEL_ANALOG);
    const auto channel = testing_support::PrintToPngPages(Plots(doc), "c3d-plot-channel-print");
    ASSERT_TRUE(channel.ok()) << channel.error.toStdString();
    EXPECT_EQ(channel.pngs.size(), 1);
}

// 6. Header events in their colours; one switched off in the table leaves the plot.
TEST_F(C3dPlotTest, BuiltFile_EventsInTheirColours)
{
    testing_support::C3dBuilder b(testing_support::C3dProcessor::Pc, {.points = 1,
                                                                      .analogChannels = 1,
                                                                      .samplesPerFrame = 1,
                                                                      .lastFrame = 100,
                                                                      .frameRate = 100});
    b.addStandardParameters();
    b.analogValue = [](int frame, int, int) { return 100.0 * std::sin(frame * 0.1); };
    b.events = {{"LHS", 0.25f, true}, {"RTO", 0.75f, true}};
    CC3dDoc *doc = OpenBuilt("events.c3d", b);
    ASSERT_NE(doc, nullptr);
    CC3dDataView *view = ShowPlots(doc, kAnalogFolder, 0);
    ASSERT_NE(view, nullptr);
    QImage pane = Picture(&view->m_wndPlot);
    int w = pane.width();
    auto columnAt = [&](double u) { return int(u * (double(w) / 99.0)); };
    const COLORREF left = Colours().events[0], right = Colours().events[1];
    // Samples 25 and 75: time x rate from frame 1.
    EXPECT_GT(CountColour(pane, QRect(columnAt(25), 0, 1, pane.height()), left), 20);
    EXPECT_GT(CountColour(pane, QRect(columnAt(75), 0, 1, pane.height()), right), 20);
    EXPECT_EQ(CountColour(pane, QRect(0, 0, w, pane.height()), left),
              CountColour(pane, QRect(columnAt(25), 0, 1, pane.height()), left));
    testing_support::SaveScreenshot(Main(), "c3d-plot-events");

    // Switched off in the events table.
    Select(doc, 1);
    auto *table = dynamic_cast<CC3dListView *>(Pane(doc));
    ASSERT_NE(table, nullptr);
    QRect cell;
    ASSERT_TRUE(table->GetListCtrl().GetItemRect(0, &cell, LVIR_BOUNDS));
    QTest::mouseDClick(table->GetListCtrl().viewport(), Qt::LeftButton, {}, cell.center());
    testing_support::processEvents();
    EXPECT_FALSE(doc->GetC3d().GetEvents()[0].m_bDisplay);
    view = ShowPlots(doc, kAnalogFolder, 0);
    ASSERT_NE(view, nullptr);
    // The pane comes back narrow after the table: the splitter is dragged back as a user does.
    if (auto *splitter = qobject_cast<QSplitter *>(view->parentWidget())) {
        const int total = splitter->width();
        splitter->setSizes({250, total - 250 - splitter->handleWidth()});
        testing_support::processEvents();
    }
    pane = Picture(&view->m_wndPlot);
    testing_support::SaveScreenshot(Main(), "c3d-plot-events-one-off");
    w = pane.width();
    EXPECT_EQ(CountColour(pane, QRect(0, 0, pane.width(), pane.height()), left), 0);
    EXPECT_GT(CountColour(pane, QRect(columnAt(75), 0, 1, pane.height()), right), 20);
    // The copy shows every event, displayed or not.
    EXPECT_GT(CountColour(view->CopyImage(), QRect(105, 5, 400, 200), Colours().display[7]), 20);
}

// The Vertical Range of a channel whose scale is 0 is entered, kept and plotted by one rule;
// one whose raw values a channel cannot hold is refused with a message and changes nothing.
TEST_F(C3dPlotTest, BuiltFile_ChannelRangeOverZeroAndTinyScales)
{
    testing_support::C3dBuilder b(
        testing_support::C3dProcessor::Pc,
        {.points = 1, .analogChannels = 2, .samplesPerFrame = 1, .lastFrame = 50});
    b.addStandardParameters();
    testing_support::C3dBuilderRecord *scales = b.findRecord("SCALE", 2);
    ASSERT_NE(scales, nullptr);
    const float values[2] = {0.0f, 1e-8f};
    scales->data.assign(reinterpret_cast<const char *>(values), sizeof values);
    CC3dDoc *doc = OpenBuilt("scales.c3d", b);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->GetScale());
    const auto enterRange = [&](const char *min, const char *max) {
        testing_support::onNextModal([=](QWidget *w) {
            auto *dlg = dynamic_cast<common::CVerticalRangeDlg *>(w);
            ASSERT_NE(dlg, nullptr);
            auto *box = qobject_cast<QCheckBox *>(dlg->GetDlgItem(common::IDC_USE_RANGE));
            if (!box->isChecked())
                box->click();
            qobject_cast<QLineEdit *>(dlg->GetDlgItem(common::IDC_MIN_VALUE))->setText(min);
            qobject_cast<QLineEdit *>(dlg->GetDlgItem(common::IDC_MAX_VALUE))->setText(max);
            qobject_cast<QPushButton *>(dlg->GetDlgItem(IDOK))->click();
        });
        EXPECT_TRUE(Command(ID_SET_VERTICAL_RANGE));
    };

    CC3dDataView *view = ShowPlots(doc, kAnalogFolder, 0);
    ASSERT_NE(view, nullptr);
    enterRange("-2", "3");
    const CAnalog &zero = doc->GetC3d().GetAnalog()[0];
    EXPECT_TRUE(zero.m_bUserRange);
    EXPECT_FLOAT_EQ(zero.m_fUserMin, -2);
    EXPECT_FLOAT_EQ(zero.m_fUserMax, 3);
    view->m_wndPlot.RedrawWindow();
    ASSERT_EQ(doc->GetYLabels().size(), 2);
    EXPECT_NEAR(doc->GetYLabels()[0].toDouble(), 3, 1e-5);
    EXPECT_NEAR(doc->GetYLabels()[1].toDouble(), -2, 1e-5);

    Select(doc, kAnalogFolder, 1);
    m_messages.entries.clear();
    enterRange("-1e31", "1e31");
    EXPECT_EQ(m_messages.texts(),
              std::vector<std::string>{"The range is too large for the channel's scale"});
    EXPECT_FALSE(doc->GetC3d().GetAnalog()[1].m_bUserRange);
    m_messages.entries.clear();
    enterRange("-1", "1");
    EXPECT_TRUE(m_messages.texts().empty());
    EXPECT_NEAR(doc->GetC3d().GetAnalog()[1].m_fUserMax, 1e8, 1);
}

// With Scale Data off, a point's Vertical Range of an integer file is entered in the stored
// coordinates and kept in real units (times the file's scale); an entry whose real value no float
// holds is refused with a message and changes nothing.
TEST_F(C3dPlotTest, BuiltFile_PointRangeTooLargeForTheFileScale)
{
    testing_support::C3dBuilder b(testing_support::C3dProcessor::Pc,
                                  {.points = 1, .lastFrame = 40, .scale = 10.0f});
    b.addStandardParameters();
    b.pointValue = [](int frame, int, int coordinate) {
        return coordinate < 3 ? 1.0 + frame % 2 : 0.0;
    };
    CC3dDoc *doc = OpenBuilt("point-range.c3d", b);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->GetC3d().IsIntegerData());
    CC3dDataView *view = ShowPlots(doc, kVideoFolder, 0);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(Command(ID_VIEW_SCALE));
    ASSERT_FALSE(doc->GetScale());
    // Ticks the box and types the text into the Max cell of row X, as a user does.
    const auto enterMaxX = [&](const QString &text) {
        testing_support::onNextModal([=](QWidget *w) {
            auto *dlg = dynamic_cast<common::CMarkerRangeDlg *>(w);
            ASSERT_NE(dlg, nullptr);
            auto *box = qobject_cast<QCheckBox *>(dlg->GetDlgItem(common::IDC_MARKER_USE_RANGE));
            if (!box->isChecked())
                box->click();
            testing_support::processEvents();
            common::CEditableListCtrl &list = dlg->m_list;
            list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            QRect cell;
            list.GetSubItemRect(0, 2, &cell);
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, cell.center());
            QWidget *editor = list.GetCellEditor();
            ASSERT_NE(editor, nullptr);
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(editor, text);
            QTest::keyClick(editor, Qt::Key_Return);
            testing_support::processEvents();
            EXPECT_EQ(list.GetItemText(0, 2), text);
            qobject_cast<QPushButton *>(dlg->GetDlgItem(IDOK))->click();
        });
        EXPECT_TRUE(Command(ID_SET_VERTICAL_RANGE));
    };
    const CVideo &point = doc->GetC3d().GetPoints3d()[0];
    EXPECT_FLOAT_EQ(point.m_fUserRange[0][0], 10); // the point's own range, real units
    EXPECT_FLOAT_EQ(point.m_fUserRange[0][1], 20);

    m_messages.entries.clear();
    enterMaxX("300000000000000000000000000000000000000"); // 3e39 in real units
    EXPECT_EQ(m_messages.texts(),
              std::vector<std::string>{"The range is too large for the file's scale"});
    EXPECT_FALSE(point.m_bUserRange);
    EXPECT_FLOAT_EQ(point.m_fUserRange[0][1], 20);

    m_messages.entries.clear();
    enterMaxX("25");
    EXPECT_TRUE(m_messages.texts().empty());
    EXPECT_TRUE(point.m_bUserRange);
    EXPECT_FLOAT_EQ(point.m_fUserRange[0][0], 10);
    EXPECT_FLOAT_EQ(point.m_fUserRange[0][1], 250);
    view->m_wndPlot.RedrawWindow();
    ASSERT_GE(doc->GetYLabels().size(), 2);
    EXPECT_NEAR(doc->GetYLabels()[0].toDouble(), 25, 1e-5);
    EXPECT_NEAR(doc->GetYLabels()[1].toDouble(), 1, 1e-5);
}

// A camera that sees the point in frames 10-20 and 40-50 draws one line from 10 to 50; an
// invalid frame's residual is a bar down to the plot's bottom.
TEST_F(C3dPlotTest, BuiltFile_MaskRowsAndResidualBars)
{
    testing_support::C3dBuilder b(testing_support::C3dProcessor::Pc,
                                  {.points = 1, .analogChannels = 0, .lastFrame = 60});
    b.addStandardParameters();
    b.pointValue = [](int frame, int, int coordinate) -> double {
        if (coordinate < 3)
            return frame == 30 ? 0.0 : 10.0 + frame + coordinate;
        if (frame == 30)
            return -1; // invalid
        const bool camera0 = (frame >= 10 && frame <= 20) || (frame >= 40 && frame <= 50);
        return (camera0 ? 0x100 : 0) + 0x400 + 2;
    };
    CC3dDoc *doc = OpenBuilt("mask.c3d", b);
    ASSERT_NE(doc, nullptr);
    CC3dDataView *view = ShowPlots(doc, kVideoFolder, 0);
    ASSERT_NE(view, nullptr);
    view->m_wndScroll.setFocus();
    QTest::keyClick(&view->m_wndScroll, Qt::Key_End);
    testing_support::processEvents();
    const int s = view->m_wndScroll.GetPos();
    const double h = doc->GetPlotHeight();
    const QImage pane = Picture(&view->m_wndPlot);
    testing_support::SaveScreenshot(Main(), "c3d-plot-mask-rows");
    const double d = double(pane.width()) / 59;
    const COLORREF data = Colours().display[0];
    const int top = PlotTop(PLOT_MASK, h, s), bottom = PlotBottom(PLOT_MASK, h, s);
    ASSERT_GE(top, 0);
    ASSERT_LE(bottom, pane.height());
    const int row0 = int(bottom - 1 * double(bottom - top) / 8);
    const int x10 = int(10 * d), x50 = int(50 * d);
    EXPECT_EQ(CountColour(pane, QRect(x10, row0, x50 - x10, 1), data), x50 - x10);
    EXPECT_EQ(CountColour(pane, QRect(0, row0, x10 - 2, 1), data), 0);
    EXPECT_EQ(CountColour(pane, QRect(x50 + 2, row0, pane.width() - x50 - 2, 1), data), 0);
    const int row2 = int(bottom - 3 * double(bottom - top) / 8);
    EXPECT_GT(CountColour(pane, QRect(0, row2, pane.width(), 1), data), pane.width() * 9 / 10);
    // The residual plot: frame 30 reaches its bottom.
    const int rTop = PlotTop(PLOT_RESIDUAL, h, s), rBottom = PlotBottom(PLOT_RESIDUAL, h, s);
    const int x30 = int(30 * d);
    EXPECT_EQ(pane.pixelColor(x30, rBottom - 1), Colour(data));
    EXPECT_NE(pane.pixelColor(int(25 * d), rBottom - 1), Colour(data));
    (void)rTop;
}

// Zoomed to frames 289-292 of a marker, the bottom axis names 289, 290, 291 and 292, each at
// the x where the plots draw that frame, and the frame of the Z maximum sits under its sample.
TEST_F(C3dPlotTest, Vicon_ZoomedToFourFrames_LabelsNameTheFramesDrawn)
{
    CC3dDoc *doc = OpenCorpus("Vicon.c3d");
    ASSERT_NE(doc, nullptr);
    CC3dDataView *view = ShowPlots(doc, kVideoFolder, 0);
    ASSERT_NE(view, nullptr);
    const CC3d &c3d = doc->GetC3d();
    const int ff = c3d.GetFirstFrame();
    ASSERT_LE(ff, 289);
    ASSERT_GE(c3d.GetLastFrame(), 292);
    ASSERT_TRUE(doc->SetPlotRange(289 - ff, 292 - ff));
    view->update();
    view->m_wndPlot.Invalidate();
    view->m_wndXAxis.RedrawWindow();
    testing_support::processEvents();
    const int width = view->m_wndXAxis.width();
    ASSERT_EQ(view->m_wndPlot.width(), width);
    double F = 0, L = 0;
    VisibleFrames(c3d, false, doc->GetFirst(), doc->GetLast(), F, L);
    const QFontMetrics metrics(view->m_wndXAxis.font());
    const auto labels =
        FrameLabels(F, L, ff, c3d.GetLastFrame(), 0, width, 3, 3 + metrics.height(),
                    [&](const std::string &t) { return metrics.horizontalAdvance(t.c_str()); });
    std::vector<std::string> texts;
    for (const PlacedLabel &label : labels) {
        EXPECT_TRUE(label.drawn) << label.text;
        texts.push_back(label.text);
        // The frame's sample is drawn at x = k * width / 3 in the plot pane.
        EXPECT_NEAR(label.x, (std::stoi(label.text) - 289) * width / 3.0, 1.0) << label.text;
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"289", "290", "291", "292"}));
    // The frame of the largest Z of the four, under its own label.
    const CVideo &point = c3d.GetPoints3d()[0];
    const float factor = PointFactor(c3d, doc->GetScale() != FALSE);
    int top = doc->GetFirst();
    for (int i = doc->GetFirst(); i <= doc->GetLast(); ++i)
        if (point.GetCoordinate(i, 2, factor, c3d.IsIntegerData()) >
            point.GetCoordinate(top, 2, factor, c3d.IsIntegerData()))
            top = i;
    EXPECT_EQ(labels[std::size_t(top - doc->GetFirst())].text, std::to_string(top + ff));
    // The axis shows its ticks where the labels are (the last one on the pane's right edge).
    const QImage axis = Picture(&view->m_wndXAxis);
    for (const PlacedLabel &label : labels)
        if (label.x < width) {
            EXPECT_EQ(axis.pixelColor(label.x, 1), Colour(Colours().display[0])) << label.text;
        }
    testing_support::SaveScreenshot(Main(), "c3d-plot-point-frames-289-292");
    axis.save(testing_support::ScreenshotDir() + "/c3d-plot-point-frames-289-292-axis.png");
}

// 7. Zoomed in until less than two frames show: one frame label and no fault.
TEST_F(C3dPlotTest, FpType3_ZoomedToOneFrame)
{
    CC3dDoc *doc = OpenCorpus("FP_Type3.c3d");
    ASSERT_NE(doc, nullptr);
    CC3dDataView *view = ShowPlots(doc, kAnalogFolder, 0);
    ASSERT_NE(view, nullptr);
    Command(ID_ZOOM_IN_HORZ);
    Command(ID_ZOOM_IN_HORZ);
    view->m_wndXAxis.RedrawWindow();
    double F = 0, L = 0;
    VisibleFrames(doc->GetC3d(), true, doc->GetFirst(), doc->GetLast(), F, L);
    const auto labels = FrameLabels(F, L, doc->GetC3d().GetFirstFrame(),
                                    doc->GetC3d().GetLastFrame(), 0, view->m_wndXAxis.width(), 3,
                                    16, [](const std::string &t) { return int(t.size()) * 6; });
    EXPECT_LT(L - F + 1, 2.0);
    EXPECT_EQ(labels.size(), 1u);
    const QImage axis = Picture(&view->m_wndXAxis);
    EXPECT_FALSE(axis.isNull());
    testing_support::SaveScreenshot(Main(), "c3d-plot-fp-type3-one-frame");
}

// The four controls paint nothing before their document is given.
TEST_F(C3dPlotTest, ControlsWithoutDocumentPaintNothing)
{
    CC3dDataView view;
    view.resize(600, 300);
    view.show();
    testing_support::processEvents();
    QWidget *controls[] = {&view.m_wndRangeBar, &view.m_wndPlot, &view.m_wndXAxis,
                           &view.m_wndYAxis};
    for (QWidget *c : controls) {
        // Nothing drawn: the form's background shows, one colour throughout.
        const QImage picture = c->grab().toImage();
        ASSERT_FALSE(picture.isNull());
        const QRgb background = picture.pixel(0, 0);
        int other = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                other += picture.pixel(x, y) != background;
        EXPECT_EQ(other, 0);
    }
    // A press on the strip without a document does nothing.
    QTest::mouseClick(&view.m_wndRangeBar, Qt::LeftButton, {}, QPoint(5, 3));
    EXPECT_FALSE(view.m_wndRangeBar.GetModel().IsDragging());
    EXPECT_FALSE(view.m_wndScroll.isVisible());
}

} // namespace
