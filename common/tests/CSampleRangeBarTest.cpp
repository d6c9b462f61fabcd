// The sample range bar on a document and a view of the test's own: what it paints, the drag
// of its window with the mouse, the bar without a section, and its context menu.
#include "common/CSampleRangeBar.h"

#include "platform/ui/AfxImages.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Resources.h"
#include "testing/UiTestSupport.h"
#include "testing/WindowShots.h"

#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <QTimer>

using common::CSampleRangeBar;
using platform::COLORREF;
using platform::RGB;

namespace {

// The view returns kWaveform for slot 0 and kBackground for any other slot; the tests find the
// visible window by its kWaveform pixels and the rest of the bar by kBackground.
constexpr COLORREF kWaveform = RGB(0, 0, 160);
constexpr COLORREF kBackground = RGB(250, 250, 210);

// A document whose fields record what the bar writes back. The defaults give a window of samples
// 20..40 on 101 rows, matching the range 0..100 set in SetUp. minVisible starts at -1 so a test
// can tell whether the bar ever wrote it.
struct Doc : common::ISampleRangeDoc
{
    int GetFirstSample() const override { return first; }
    int GetLastSample() const override { return last; }
    void SetFirstSample(int n) override { first = n; }
    void SetLastSample(int n) override { last = n; }
    void SetMinVisible(int n) override { minVisible = n; }
    int GetSelectedRowCount() const override { return rows; }
    void SetDragging(platform::BOOL b) override { dragging = b; }
    int first = 20, last = 40, rows = 101, minVisible = -1;
    platform::BOOL dragging = platform::FALSE;
};

// Counts OnSampleWindowMoved calls, which the drag test expects once per mouse move that moved the
// window.
struct View : common::ISampleRangeView
{
    COLORREF GetDisplayColor(int slot) const override
    {
        return slot == 0 ? kWaveform : kBackground;
    }
    void OnSampleWindowMoved() override { ++moves; }
    int moves = 0;
};

// Builds a QColor from the COLORREF's red, green and blue parts so it compares directly with
// pixels read from a grabbed image.
QColor Colour(COLORREF c)
{
    return QColor(platform::GetRValue(c), platform::GetGValue(c), platform::GetBValue(c));
}

class CSampleRangeBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The host fills its background in white, so any pixel the bar leaves unpainted reads as
        // white in grab(), as the empty-range test checks.
        m_host.resize(120, 30);
        m_host.setAutoFillBackground(true);
        QPalette palette = m_host.palette();
        palette.setColor(QPalette::Window, Qt::white);
        m_host.setPalette(palette);
        m_bar.setParent(&m_host);
        m_bar.setGeometry(10, 10, 100, 8); // one pixel a sample for 0..100
        m_bar.m_pDoc = &m_doc;
        m_bar.m_pView = &m_view;
        m_bar.SetRange(0, 100);
        m_host.show();
        // Lets the show and the first paint finish before a test starts.
        testing_support::processEvents();
    }
    QImage Picture()
    {
        // repaint() paints at once instead of queueing an update. Painting is where the bar lays
        // out its window in the model and reports the minimum visible span to the document, so
        // tests call this before a press to make the model's edges match the document.
        m_bar.repaint();
        return m_bar.grab().toImage();
    }
    // The pixels of the bar's middle row that show the waveform colour, as [first, last].
    std::pair<int, int> WindowPixels()
    {
        const QImage image = Picture();
        int first = -1, last = -1;
        // Row 4 is the middle of the 8-pixel bar; if no pixel matches, both ends stay -1. Because
        // the window's right edge is excluded, a window of 20..40 yields pixels 20..39.
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, 4) == Colour(kWaveform)) {
                if (first < 0)
                    first = x;
                last = x;
            }
        return {first, last};
    }

    QApplication &m_qt = testing_support::uiApp();
    platform::CWinApp m_app{"Kinora"};
    QWidget m_host;
    CSampleRangeBar m_bar;
    Doc m_doc;
    View m_view;
};

TEST_F(CSampleRangeBarTest, PaintsTheRecordAndTheVisibleWindow)
{
    // The right edge at 40 is not painted, hence 39; the waveform colour reaches from row 0 to row
    // 7, while the corners outside the window stay background.
    EXPECT_EQ(WindowPixels(), std::make_pair(20, 39));
    const QImage image = Picture();
    EXPECT_EQ(image.pixelColor(0, 0), Colour(kBackground));
    EXPECT_EQ(image.pixelColor(99, 7), Colour(kBackground));
    EXPECT_EQ(image.pixelColor(20, 0), Colour(kWaveform));
    EXPECT_EQ(image.pixelColor(39, 7), Colour(kWaveform));
    // 101 samples on 100 pixels is 1.01 samples a pixel, whose whole part, 1, is the minimum span.
    EXPECT_EQ(m_doc.minVisible, 1);
    EXPECT_EQ(m_bar.GetModel().GetLeft(), 20.0f);
    EXPECT_EQ(m_bar.GetModel().GetRight(), 40.0f);
}

TEST_F(CSampleRangeBarTest, MinimumVisibleSpanTable)
{
    const struct
    {
        int upper, width, minVisible;
    } cases[] = {
        {100, 50, 2}, // 101 samples on 50 pixels
        {100, 100, 1},
        {100, 200, 1},
        {1000, 300, 3},
    };
    // Each case changes the range and the width and then paints. minVisible is reset first so that
    // a paint reporting nothing fails instead of passing on the previous value. For example, 1001
    // samples on 300 pixels is 3.34 a pixel, giving 3.
    for (const auto &c : cases) {
        m_doc.rows = c.upper + 1;
        m_doc.minVisible = -1;
        m_bar.SetRange(0, c.upper);
        m_bar.resize(c.width, 8);
        Picture();
        EXPECT_EQ(m_doc.minVisible, c.minVisible) << c.upper << " on " << c.width;
    }
}

TEST_F(CSampleRangeBarTest, NothingIsPaintedForAnEmptyRange)
{
    // A range of one sample paints nothing at all: the white host shows through, minVisible is not
    // written and a press starts no drag.
    m_bar.SetRange(0, 0);
    m_doc.minVisible = -1;
    const QImage image = Picture();
    EXPECT_EQ(image.pixelColor(50, 4), QColor(Qt::white)); // the window behind shows
    EXPECT_EQ(m_doc.minVisible, -1);
    QTest::mousePress(&m_bar, Qt::LeftButton, {}, QPoint(30, 4));
    EXPECT_FALSE(m_doc.dragging);
    // The release pairs the press so no button stays down for later tests.
    QTest::mouseRelease(&m_bar, Qt::LeftButton, {}, QPoint(30, 4));
}

TEST_F(CSampleRangeBarTest, WithoutASectionOnlyTheBackgroundAndNoDrag)
{
    // A negative row count leaves the bar in the background colour with no window; the press, move
    // and release that follow change nothing in the document or the view.
    m_doc.rows = -1;
    const QImage image = Picture();
    EXPECT_EQ(image.pixelColor(30, 4), Colour(kBackground));
    EXPECT_EQ(image.pixelColor(0, 0), Colour(kBackground));
    QTest::mousePress(&m_bar, Qt::LeftButton, {}, QPoint(30, 4));
    QTest::mouseMove(&m_bar, QPoint(60, 4));
    QTest::mouseRelease(&m_bar, Qt::LeftButton, {}, QPoint(60, 4));
    EXPECT_FALSE(m_doc.dragging);
    EXPECT_EQ(m_doc.first, 20);
    EXPECT_EQ(m_view.moves, 0);
}

TEST_F(CSampleRangeBarTest, DraggingMovesTheWindowAndStopsAtTheEnds)
{
    // Painting first puts the window's edges into the model, so the press at 30 grabs the 20..40
    // window at its middle.
    Picture();
    const Qt::CursorShape before = m_bar.cursor().shape();
    QTest::mousePress(&m_bar, Qt::LeftButton, {}, QPoint(30, 4));
    EXPECT_TRUE(m_doc.dragging);
    EXPECT_TRUE(m_bar.HasCapture());
    // While dragging, the bar shows the move cursor and holds the mouse capture; release gives
    // both back.
    EXPECT_EQ(m_bar.cursor().shape(), platform::AfxLoadCursor(platform::IDC_MOVEWINDOW).shape());
    const struct
    {
        int x, first, last;
    } steps[] = {
        {50, 40, 60},
        {95, 80, 100}, // past the right end: stops there, width kept
        {60, 50, 70},
        {3, 0, 20}, // past the left end
    };
    // The window keeps the grabbed point under the pointer: x = 50 gives 40..60, x = 95 would give
    // 85..105 and is clamped to 80..100, and x = 3 would give -7..13 and is clamped to 0..20. Each
    // WindowPixels call repaints, so the painted pixels run from first to last - 1.
    for (const auto &s : steps) {
        QTest::mouseMove(&m_bar, QPoint(s.x, 4));
        EXPECT_EQ(m_doc.first, s.first) << s.x;
        EXPECT_EQ(m_doc.last, s.last) << s.x;
        EXPECT_EQ(WindowPixels(), std::make_pair(s.first, s.last - 1)) << s.x;
    }
    // One OnSampleWindowMoved for each of the four moves, the clamped ones included.
    EXPECT_EQ(m_view.moves, 4);
    QTest::mouseRelease(&m_bar, Qt::LeftButton, {}, QPoint(3, 4));
    EXPECT_FALSE(m_doc.dragging);
    EXPECT_FALSE(m_bar.HasCapture());
    EXPECT_EQ(m_bar.cursor().shape(), before);
    // The next press takes hold of the window where it now is.
    QTest::mousePress(&m_bar, Qt::LeftButton, {}, QPoint(30, 4));
    // The window now covers 0..20, so x = 30 lies outside it and only x = 10 takes hold.
    EXPECT_FALSE(m_doc.dragging);
    QTest::mouseRelease(&m_bar, Qt::LeftButton, {}, QPoint(30, 4));
    QTest::mousePress(&m_bar, Qt::LeftButton, {}, QPoint(10, 4));
    EXPECT_TRUE(m_doc.dragging);
    QTest::mouseRelease(&m_bar, Qt::LeftButton, {}, QPoint(10, 4));
}

TEST_F(CSampleRangeBarTest, LeavingTheBarSidewaysEndsTheDrag)
{
    Picture();
    QTest::mousePress(&m_bar, Qt::LeftButton, {}, QPoint(30, 4));
    ASSERT_TRUE(m_doc.dragging);
    // x = 101 is past the 100-pixel bar, so the drag ends: the capture is released and the window
    // stays at 20..40.
    QTest::mouseMove(&m_bar, QPoint(101, 4));
    EXPECT_FALSE(m_doc.dragging);
    EXPECT_FALSE(m_bar.HasCapture());
    EXPECT_EQ(m_doc.first, 20);
    EXPECT_EQ(m_doc.last, 40);
    QTest::mouseMove(&m_bar, QPoint(50, 4)); // no longer dragging
    EXPECT_EQ(m_doc.first, 20);
    QTest::mouseRelease(&m_bar, Qt::LeftButton, {}, QPoint(50, 4));
}

TEST_F(CSampleRangeBarTest, PressesThatStartNoDragTable)
{
    const struct
    {
        const char *name;
        int first, last, x;
    } cases[] = {
        {"the whole record is shown", 0, 100, 50},
        {"left of the window", 20, 40, 10},
        {"on the window's right edge", 20, 40, 40},
    };
    // Each case sets the window and paints so the model's edges follow it, then presses. None may
    // set dragging or take the capture: with 0..100 shown the window is the whole record, and x =
    // 40 is the window's excluded right edge.
    for (const auto &c : cases) {
        m_doc.first = c.first;
        m_doc.last = c.last;
        Picture();
        QTest::mousePress(&m_bar, Qt::LeftButton, {}, QPoint(c.x, 4));
        EXPECT_FALSE(m_doc.dragging) << c.name;
        EXPECT_FALSE(m_bar.HasCapture()) << c.name;
        QTest::mouseRelease(&m_bar, Qt::LeftButton, {}, QPoint(c.x, 4));
    }
}

TEST(RangeBarMenuPoint, Table)
{
    // A given point passes through unchanged, while (-1, -1) is replaced by the second point moved
    // 5 pixels right and down, so (40, 50) gives (45, 55).
    EXPECT_EQ(common::RangeBarMenuPoint(QPoint(300, 200), QPoint(40, 50)), QPoint(300, 200));
    EXPECT_EQ(common::RangeBarMenuPoint(QPoint(-1, -1), QPoint(40, 50)), QPoint(45, 55));
}

TEST(CSampleRangeBarMenu, KeyboardMenuOpensBesideTheTopLeftCorner)
{
    testing_support::uiApp();
    platform::CWinApp app("Kinora");
    // Seven entries, two of them separators with empty text, which the popup also lists as
    // actions; hence the count of 7 checked below.
    app.SetMenu(common::IDR_RANGE_BAR_MENU, {{"",
                                              0,
                                              {{"Zoom In Vertically", 32778},
                                               {"Zoom Out Vertically", 32779},
                                               {"", 0},
                                               {"Zoom In Horizontally", 32780},
                                               {"Zoom Out Horizontally", 32781},
                                               {"", 0},
                                               {"Set &Vertical Range...", 32782}}}});
    platform::CFrameWnd frame;
    frame.resize(300, 200);
    Doc doc;
    View view;
    CSampleRangeBar bar(&frame);
    bar.setGeometry(20, 30, 200, 8);
    bar.m_pDoc = &doc;
    bar.m_pView = &view;
    bar.SetRange(0, 100);
    frame.show();
    testing_support::processEvents();
    QPoint opened(-100, -100);
    QStringList texts;
    // The checks after sendEvent rely on the menu having opened and closed before the call
    // returns. This timer polls every 10 ms for the active popup, records where it opened and its
    // texts, and closes it. opened starts at (-100, -100) so a menu that never appears fails the
    // position check.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [&, timer] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // Stops and frees itself once the menu is seen, so it does not fire again after the test's
        // locals are gone.
        timer->stop();
        timer->deleteLater();
        opened = menu->pos();
        for (QAction *action : menu->actions())
            texts << action->text();
        menu->close();
    });
    timer->start();
    // A keyboard context event at the bar's corner; the menu is expected at that corner moved by
    // (5, 5), as RangeBarMenuPoint computes.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(0, 0), bar.mapToGlobal(QPoint(0, 0)));
    QCoreApplication::sendEvent(&bar, &key);
    EXPECT_EQ(opened, bar.mapToGlobal(QPoint(5, 5)));
    ASSERT_EQ(texts.size(), 7);
    EXPECT_EQ(texts[0], "Zoom In Vertically");
    EXPECT_EQ(texts[6], "Set &Vertical Range...");
}

TEST_F(CSampleRangeBarTest, Screenshot)
{
    QWidget host;
    host.resize(460, 40);
    CSampleRangeBar bar(&host);
    bar.setGeometry(10, 16, 440, 12);
    Doc doc;
    doc.rows = 1001;
    doc.first = 250;
    doc.last = 480;
    bar.m_pDoc = &doc;
    bar.m_pView = &m_view;
    bar.SetRange(0, 1000);
    host.show();
    testing_support::processEvents();
    // SaveScreenshot returns the file it wrote, which is loaded back here; a size equal to the
    // host's shows the whole host was captured.
    const QImage shot(testing_support::SaveScreenshot(&host, "sample-range-bar"));
    ASSERT_EQ(shot.size(), host.size());
    // Samples 250 .. 480 of 0 .. 1000 in the waveform colour, the rest of the bar background.
    const auto sampleX = [&](int sample) { return bar.x() + bar.width() * sample / 1000; };
    const int y = bar.y() + bar.height() / 2;
    EXPECT_EQ(shot.pixelColor(sampleX(365), y), platform::ColorFromRef(kWaveform));
    EXPECT_EQ(shot.pixelColor(sampleX(50), y), platform::ColorFromRef(kBackground));
    EXPECT_EQ(shot.pixelColor(sampleX(900), y), platform::ColorFromRef(kBackground));
    // 1001 samples on 440 pixels is about 2.28 samples a pixel, so the minimum span is 2.
    EXPECT_EQ(doc.minVisible, 2);
}

} // namespace
