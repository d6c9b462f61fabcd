// Painting: device-context rules on pictures, the painted control's notices and layout step,
// the drawn resources, and pictures of a painted control and a printed page.
#include "platform/ui/AfxImages.h"
#include "platform/ui/AfxShell.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CPaintedCtrl.h"
#include "platform/ui/CTreeCtrl.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Resources.h"
#include "testing/TestSupport.h"
#include "testing/UiTestSupport.h"

#include "testing/WindowShots.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QPalette>
#include <QPrinter>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <cmath>
#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/resource.h>

using namespace platform;

namespace {

// Every test first calls testing_support::uiApp, so widgets, device contexts, the clipboard and
// printing below have an application to run in.
class PaintTest : public ::testing::Test
{
protected:
    void SetUp() override { testing_support::uiApp(); }
};

// kWhite is what a fresh CImageDC reads back where nothing was drawn; the cases expect it on every
// pixel a rule leaves untouched.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// One expected colour at (x, y). Each is checked twice: through GetPixel and through the QImage
// copy from GetImage.
struct Pixel
{
    int x, y;
    COLORREF color;
};

// Each case draws on its own fresh 20 x 20 CImageDC, then checks only its listed pixels. Nothing
// carries over from one case to the next.
TEST_F(PaintTest, ImageDC_DrawingRules)
{
    struct Case
    {
        const char *name;
        std::function<void(CDC &)> draw;
        std::vector<Pixel> expected;
    };
    CPen red(PS_SOLID, 1, kRed);
    CPen blue(PS_SOLID, 1, kBlue);
    const Case cases[] = {
        {"LineTo runs leave out only their last point",
         [&](CDC &dc) {
             dc.SelectObject(&red);
             dc.MoveTo(2, 2);
             dc.LineTo(8, 2);
             // This segment starts at (8, 2), the point the first segment left out, so (8, 2) is
             // red. Its own end (8, 8) stays white.
             dc.LineTo(8, 8);
             dc.LineTo(8, 8); // to the same point: nothing
         },
         {{2, 2, kRed}, {7, 2, kRed}, {8, 2, kRed}, {8, 7, kRed}, {8, 8, kWhite}}},
        {"a one-pixel LineTo draws its start only",
         [&](CDC &dc) {
             dc.SelectObject(&red);
             dc.MoveTo(3, 3);
             // The segment is one pixel long: (3, 3) is drawn and (4, 3) is left out as the end
             // point.
             dc.LineTo(4, 3);
         },
         {{3, 3, kRed}, {4, 3, kWhite}}},
        {"Polyline leaves out its last point and keeps the current position",
         [&](CDC &dc) {
             dc.SelectObject(&blue);
             dc.MoveTo(1, 1);
             const QPoint points[] = {{2, 10}, {10, 10}, {10, 15}};
             // This draws (2,10)→(10,10)→(10,15) and leaves out (10, 15). Unlike LineTo, it does
             // not move the current position, which stays at the MoveTo point (1, 1).
             dc.Polyline(points, 3);
             EXPECT_EQ(dc.GetCurrentPosition(), QPoint(1, 1));
         },
         {{2, 10, kBlue}, {10, 10, kBlue}, {10, 14, kBlue}, {10, 15, kWhite}}},
        {"collected lines are drawn before what follows them",
         [&](CDC &dc) {
             dc.SelectObject(&red);
             dc.MoveTo(0, 5);
             dc.LineTo(12, 5);
             // The fill covers x and y 4..6 and so crosses the row-5 line. (5, 5) reads blue only
             // if the collected line is drawn before the fill. Outside the fill, (2, 5) and (8, 5)
             // stay red.
             dc.FillSolidRect(QRect(4, 4, 3, 3), kBlue);
         },
         {{2, 5, kRed}, {5, 5, kBlue}, {8, 5, kRed}}},
        {"a pen change ends the line in the old pen",
         [&](CDC &dc) {
             dc.SelectObject(&red);
             dc.MoveTo(0, 6);
             dc.LineTo(5, 6);
             // The red run covers x 0..4. The blue run starts at (5, 6) and stops at x 9, so (10,
             // 6) stays white.
             dc.SelectObject(&blue);
             dc.LineTo(10, 6);
         },
         {{4, 6, kRed}, {5, 6, kBlue}, {9, 6, kBlue}, {10, 6, kWhite}}},
        {"IntersectClipRect keeps right and bottom out, and narrows again",
         [&](CDC &dc) {
             // The first clip keeps x and y 2..9, since right and bottom are excluded.
             // Intersecting with (5,0,20,20) leaves x 5..9 and y 2..9. That gives (4,4) white,
             // (5,2) and (9,9) red, and (10,9) and (9,10) white.
             EXPECT_EQ(dc.IntersectClipRect(2, 2, 10, 10), SIMPLEREGION);
             EXPECT_EQ(dc.IntersectClipRect(5, 0, 20, 20), SIMPLEREGION);
             dc.FillSolidRect(QRect(0, 0, 20, 20), kRed);
         },
         {{4, 4, kWhite}, {5, 2, kRed}, {9, 9, kRed}, {10, 9, kWhite}, {9, 10, kWhite}}},
        {"disjoint clips leave nothing",
         [&](CDC &dc) {
             dc.IntersectClipRect(0, 0, 5, 5);
             // Rectangles 0..4 and 10..14 share no pixel, so the clip becomes NULLREGION and the
             // whole fill is dropped.
             EXPECT_EQ(dc.IntersectClipRect(10, 10, 15, 15), NULLREGION);
             dc.FillSolidRect(QRect(0, 0, 20, 20), kRed);
         },
         {{2, 2, kWhite}, {12, 12, kWhite}}},
        {"SelectClipRgn replaces the clip, and without a region removes it",
         [&](CDC &dc) {
             CRgn region;
             region.CreateRectRgn(0, 0, 4, 4);
             dc.IntersectClipRect(10, 10, 20, 20);
             // The region replaces the earlier (10,10,20,20) clip instead of narrowing it. Only x
             // and y 0..3 take the fill, and (12, 12) stays white although the old clip held it.
             dc.SelectClipRgn(&region);
             dc.FillSolidRect(QRect(0, 0, 20, 20), kRed);
             // With nullptr the clip is gone, so the blue fill at x 16..19 lands outside both
             // earlier clips.
             dc.SelectClipRgn(nullptr);
             dc.FillSolidRect(QRect(16, 0, 4, 4), kBlue);
         },
         {{3, 3, kRed}, {4, 3, kWhite}, {12, 12, kWhite}, {17, 1, kBlue}}},
        {"RestoreDC(-1) gives back pen, colours, position and clip",
         [&](CDC &dc) {
             dc.SelectObject(&red);
             dc.MoveTo(0, 12);
             // The first SaveDC returns level 1. Pen, colours, position and clip are all changed
             // after it, and RestoreDC(-1) must bring back the red pen at (0, 12) with no clip.
             EXPECT_EQ(dc.SaveDC(), 1);
             dc.SelectObject(&blue);
             dc.MoveTo(15, 15);
             dc.IntersectClipRect(0, 0, 1, 1);
             EXPECT_TRUE(dc.RestoreDC(-1));
             EXPECT_EQ(dc.GetCurrentPosition(), QPoint(0, 12));
             dc.LineTo(6, 12);
         },
         {{0, 12, kRed}, {5, 12, kRed}}},
        {"RestoreDC(n) drops the states saved after level n",
         [&](CDC &dc) {
             dc.SelectObject(&red);
             // Levels count up from 1: the red pen is saved at 1, and the blue pen at 2, before
             // the tiny clip is set.
             EXPECT_EQ(dc.SaveDC(), 1);
             dc.SelectObject(&blue);
             EXPECT_EQ(dc.SaveDC(), 2);
             dc.IntersectClipRect(0, 0, 1, 1);
             EXPECT_EQ(dc.SaveDC(), 3);
             // Restoring to level 2 brings back the blue pen without the (0,0,1,1) clip. It drops
             // levels 2 and 3, so only level 1 is left. The row-14 line shows both: (3, 14) is
             // blue and lies outside the dropped clip.
             EXPECT_TRUE(dc.RestoreDC(2));
             EXPECT_FALSE(dc.RestoreDC(2)); // level 2 is gone with the restore
             EXPECT_FALSE(dc.RestoreDC(0));
             dc.MoveTo(0, 14);
             dc.LineTo(6, 14);
             // Only level 1 is left, so -1 goes back to the red pen and the row-16 line is red.
             EXPECT_TRUE(dc.RestoreDC(-1));
             dc.MoveTo(0, 16);
             dc.LineTo(6, 16);
         },
         {{3, 14, kBlue}, {3, 16, kRed}}},
        {"a pen that ends while selected still draws the lines made with it",
         [&](CDC &dc) {
             {
                 // The CPen ends at the closing brace while still selected. The row-18 line, and
                 // the Rectangle drawn afterwards at (12, 12), both still come out blue.
                 CPen local(PS_SOLID, 1, kBlue);
                 dc.SelectObject(&local);
                 dc.MoveTo(0, 18);
                 dc.LineTo(10, 18);
             }
             dc.Rectangle(12, 12, 16, 16);
         },
         {{5, 18, kBlue}, {12, 12, kBlue}}},
        {"Rectangle and Ellipse keep inside their boxes",
         [&](CDC &dc) {
             dc.SelectObject(&red);
             // The outline covers 2..7 on each side, so (8, 8) is outside. The inside point (4, 4)
             // reads white.
             dc.Rectangle(2, 2, 8, 8);
             // The ellipse keeps inside its box. Its right edge is at x 17 and its bottom at y 17,
             // while x 18 and y 18 stay white.
             dc.Ellipse(10, 10, 18, 18);
         },
         {{2, 2, kRed},
          {7, 7, kRed},
          {8, 8, kWhite},
          {4, 4, kWhite},
          {17, 14, kRed},
          {18, 14, kWhite},
          {14, 17, kRed},
          {14, 18, kWhite}}},
    };
    for (const Case &c : cases) {
        // The picture is made anew for each case, so pens, clips and saved levels never leak
        // between cases.
        CImageDC dc(20, 20);
        ASSERT_TRUE(dc.IsValid());
        c.draw(dc);
        for (const Pixel &p : c.expected)
            EXPECT_EQ(dc.GetPixel(p.x, p.y), p.color)
                << c.name << " at (" << p.x << ", " << p.y << ")";
        // The copy shows what GetPixel reads.
        const QImage image = dc.GetImage();
        // RefFromColor turns the QImage's QColor into a COLORREF, so it can be compared with the
        // expected value.
        for (const Pixel &p : c.expected)
            EXPECT_EQ(RefFromColor(image.pixelColor(p.x, p.y)), p.color) << c.name;
    }
}

// A 510 x 250 picture reports its own size as the device's resolution. It refuses reads outside
// itself, and it round-trips through the system clipboard.
TEST_F(PaintTest, ImageDC_SizesPixelsAndClipboard)
{
    CImageDC dc(510, 250);
    ASSERT_TRUE(dc.IsValid());
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 510);
    EXPECT_EQ(dc.GetDeviceCaps(VERTRES), 250);
    EXPECT_GT(dc.GetDeviceCaps(LOGPIXELSY), 0);
    // x = -1 and x = 510 (one past the last column) both fall outside the picture and give
    // CLR_INVALID.
    EXPECT_EQ(dc.GetPixel(-1, 0), CLR_INVALID);
    EXPECT_EQ(dc.GetPixel(510, 0), CLR_INVALID);
    dc.FillSolidRect(QRect(0, 0, 510, 250), RGB(10, 20, 30));
    // The clipboard copy must keep both size and colour: (100, 100) is read back from the fill.
    ASSERT_TRUE(AfxSetClipboardImage(dc.GetImage()));
    const QImage back = QApplication::clipboard()->image();
    EXPECT_EQ(back.size(), QSize(510, 250));
    EXPECT_EQ(RefFromColor(back.pixelColor(100, 100)), RGB(10, 20, 30));

    // A picture past the bound, or of no size, is refused, and drawing on it does nothing.
    for (QSize size : {QSize(510, 1 << 20), QSize(0, 10), QSize(-5, 5)}) {
        // 510 x 1048576, a zero width and a negative width are all refused. Every drawing call on
        // such a picture must then be a no-op rather than a crash.
        CImageDC big(size.width(), size.height());
        EXPECT_FALSE(big.IsValid()) << size.width() << " x " << size.height();
        big.MoveTo(0, 0);
        big.LineTo(10, 10);
        big.TextOut(0, 0, "x");
        EXPECT_EQ(big.GetPixel(0, 0), CLR_INVALID);
        EXPECT_TRUE(big.GetImage().isNull());
    }
}

// A painted control that logs what reaches it.
class CRecordingCtrl : public CPaintedCtrl
{
public:
    // The notices in the order they arrive, including "layout" and "paint".
    std::vector<std::string> log;
    // True only while OnPaint runs, so OnLayout can tell whether it was called from inside a
    // paint.
    bool inPaint = false;
    // Sticky: once a layout runs during a paint it stays true, so a single check at the end covers
    // the whole test.
    bool layoutInPaint = false;

protected:
    // Formats a notice as "what x,y"; for example, At("down", (5,5)) gives "down 5,5".
    static std::string At(const char *what, QPoint p)
    {
        return std::string(what) + " " + std::to_string(p.x()) + "," + std::to_string(p.y());
    }
    void OnLayout() override
    {
        layoutInPaint = layoutInPaint || inPaint;
        log.push_back("layout");
    }
    void OnPaint(CDC &dc) override
    {
        inPaint = true;
        dc.FillSolidRect(GetClientRect(), kWhite);
        log.push_back("paint");
        inPaint = false;
    }
    void OnLButtonDown(UINT flags, QPoint p) override { log.push_back(At("down", p)); }
    void OnLButtonUp(UINT, QPoint p) override { log.push_back(At("up", p)); }
    void OnMouseMove(UINT flags, QPoint p) override
    {
        // A move with MK_LBUTTON in the flags is logged as a drag, which is how the Drag event
        // below is told from a plain Move.
        log.push_back(At((flags & MK_LBUTTON) ? "drag" : "move", p));
    }
    void OnLButtonDblClk(UINT, QPoint p) override { log.push_back(At("ldbl", p)); }
    void OnRButtonDblClk(UINT, QPoint p) override { log.push_back(At("rdbl", p)); }
    void OnClicked() override { log.push_back("click"); }
    void OnContextMenu(QPoint p) override { log.push_back(At("menu", p)); }
};

// The kinds of input Send can deliver to a widget.
enum class Ev {
    LPress,
    LRelease,
    LDouble,
    RPress,
    RRelease,
    RDouble,
    Move,
    Drag,
    KeyMenu,
    MouseMenu
};

// Builds the matching Qt event at widget point p, with the global point mapped from it. It
// delivers the event with sendEvent, which is synchronous, so the control's log is complete when
// Send returns.
void Send(QWidget &w, Ev ev, QPoint p)
{
    const QPointF local(p);
    const QPointF global(w.mapToGlobal(p));
    auto mouse = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, local, global, button, held, Qt::NoModifier);
        QApplication::sendEvent(&w, &event);
    };
    switch (ev) {
    case Ev::LPress:
        return mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
    case Ev::LRelease:
        // A release reports no button still held.
        return mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    case Ev::LDouble:
        return mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton);
    case Ev::RPress:
        return mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton);
    case Ev::RRelease:
        return mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton);
    case Ev::RDouble:
        return mouse(QEvent::MouseButtonDblClick, Qt::RightButton, Qt::RightButton);
    case Ev::Move:
        return mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
    case Ev::Drag:
        // A move with the left button held, so the control sees MK_LBUTTON.
        return mouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
    case Ev::KeyMenu: {
        // The event does carry a point, (0, 0). The test still expects "menu -1,-1", so a keyboard
        // menu must be reported without a position whatever the event holds.
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(0, 0), w.mapToGlobal(QPoint()));
        QApplication::sendEvent(&w, &event);
        return;
    }
    case Ev::MouseMenu: {
        // The notice is expected to carry the global position. menuAt is built from the control's
        // screen origin plus (7, 9) for this reason.
        QContextMenuEvent event(QContextMenuEvent::Mouse, p, global.toPoint());
        QApplication::sendEvent(&w, &event);
        return;
    }
    }
}

TEST_F(PaintTest, PaintedCtrl_MouseAndMenuNotices)
{
    CRecordingCtrl ctrl;
    ctrl.resize(200, 20);
    ctrl.move(30, 40);
    ctrl.show();
    // Showing posts layout and paint work; it is handled here so that it does not fill the first
    // case's log.
    testing_support::processEvents();
    const QPoint origin = ctrl.mapToGlobal(QPoint(0, 0));
    // For example, with the control's origin at (30, 40) on screen this is "menu 37,49". The real
    // origin depends on where the window lands.
    const std::string menuAt =
        "menu " + std::to_string(origin.x() + 7) + "," + std::to_string(origin.y() + 9);

    struct Step
    {
        Ev ev;
        QPoint at;
    };
    struct Case
    {
        const char *name;
        std::vector<Step> steps;
        std::vector<std::string> expected;
    };
    // The drag case releases at x 260 on a 200-wide control, so no "click" is expected. The right
    // double-click logs only "rdbl", since CRecordingCtrl does not log right presses or releases.
    const Case cases[] = {
        {"a click",
         {{Ev::LPress, {5, 5}}, {Ev::LRelease, {6, 5}}},
         {"down 5,5", "up 6,5", "click"}},
        {"a drag out of the control is no click",
         {{Ev::LPress, {50, 5}},
          {Ev::Drag, {80, 6}},
          {Ev::Drag, {260, 6}},
          {Ev::LRelease, {260, 6}}},
         {"down 50,5", "drag 80,6", "drag 260,6", "up 260,6"}},
        {"moves without a button", {{Ev::Move, {3, 4}}}, {"move 3,4"}},
        {"a left double-click",
         {{Ev::LPress, {9, 9}},
          {Ev::LRelease, {9, 9}},
          {Ev::LDouble, {9, 9}},
          {Ev::LRelease, {9, 9}}},
         {"down 9,9", "up 9,9", "click", "ldbl 9,9", "up 9,9"}},
        {"a right double-click",
         {{Ev::RPress, {12, 3}},
          {Ev::RRelease, {12, 3}},
          {Ev::RDouble, {12, 3}},
          {Ev::RRelease, {12, 3}}},
         {"rdbl 12,3"}},
        {"the context menu from the keyboard has no position", {{Ev::KeyMenu, {}}}, {"menu -1,-1"}},
        {"the context menu from the mouse has its screen position",
         {{Ev::MouseMenu, {7, 9}}},
         {menuAt}},
    };
    for (const Case &c : cases) {
        ctrl.log.clear();
        for (const Step &s : c.steps)
            Send(ctrl, s.ev, s.at);
        std::vector<std::string> notices;
        // Layout and paint notices can arrive at any time while events are handled, so they are
        // filtered out before comparing.
        for (const std::string &line : ctrl.log)
            if (line != "layout" && line != "paint")
                notices.push_back(line);
        EXPECT_EQ(notices, c.expected) << c.name;
    }
}

// Checks that every paint is preceded by a due layout, and that OnLayout is never called from
// inside OnPaint.
TEST_F(PaintTest, PaintedCtrl_LayoutRunsBeforePaintingAndNeverInIt)
{
    CRecordingCtrl ctrl;
    ctrl.resize(100, 50);
    ctrl.show();
    testing_support::processEvents();
    EXPECT_FALSE(ctrl.log.empty());
    EXPECT_EQ(ctrl.log.front(), "layout"); // shown: laid out before its first paint

    const std::vector<std::string> layoutThenPaint{"layout", "paint"};
    ctrl.log.clear();
    // A repaint through the event loop is expected to log exactly one layout followed by one
    // paint.
    ctrl.Invalidate();
    testing_support::processEvents();
    EXPECT_EQ(ctrl.log, layoutThenPaint);

    ctrl.log.clear();
    // The request is posted. RedrawWindow then paints at once and runs the due layout first. When
    // the posted request is later handled it finds nothing to do, so "layout" appears just once.
    ctrl.RequestLayout();
    ctrl.RedrawWindow(); // at once, the due layout first, no event loop needed
    EXPECT_EQ(ctrl.log, layoutThenPaint);
    testing_support::processEvents(); // the posted request finds nothing left to do
    EXPECT_EQ(std::count(ctrl.log.begin(), ctrl.log.end(), "layout"), 1);

    ctrl.log.clear();
    // A resize must lay out again before the next paint. layoutInPaint, sticky since the start,
    // shows no layout ran inside a paint anywhere in the test.
    ctrl.resize(120, 60);
    testing_support::processEvents();
    ASSERT_FALSE(ctrl.log.empty());
    EXPECT_EQ(ctrl.log.front(), "layout");
    EXPECT_FALSE(ctrl.layoutInPaint);
}

// Covers SetCursor's return of the previous cursor, capture seen through Qt's mouse grabber, and a
// second release.
TEST_F(PaintTest, PaintedCtrl_CaptureAndCursor)
{
    CRecordingCtrl ctrl;
    ctrl.resize(100, 20);
    ctrl.show();
    testing_support::processEvents();
    // SetCursor returns the cursor it replaces, an arrow here, so the caller can put it back.
    const QCursor before = ctrl.SetCursor(AfxLoadCursor(IDC_MOVEWINDOW));
    EXPECT_EQ(before.shape(), Qt::ArrowCursor);
    ctrl.SetCapture();
    EXPECT_TRUE(ctrl.HasCapture());
    EXPECT_EQ(QWidget::mouseGrabber(), &ctrl);
    ctrl.SetCursor(before);
    EXPECT_EQ(ctrl.cursor().shape(), Qt::ArrowCursor);
    ctrl.ReleaseCapture();
    EXPECT_FALSE(ctrl.HasCapture());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    ctrl.ReleaseCapture();                       // twice is harmless
    // The control has no frame around it, so GetTopLevelFrame returns null.
    EXPECT_EQ(ctrl.GetTopLevelFrame(), nullptr); // not inside a frame
}

// A picture of the tests: a 16 x 16 strip of two images, the second left empty.
QImage TwoImageStrip()
{
    // This gives a 32 x 16 strip. The callback is asked for each image index on a white ground,
    // and draws only in image 0, so image 1 stays white.
    return AfxImageStrip(16, 16, 2, QColor(255, 255, 255), [](QPainter &p, int i) {
        if (i == 0)
            AfxDrawPage(p, QRect(2, 1, 11, 14), QColor(250, 250, 235));
    });
}

void DrawTestIcon(QPainter &p)
{
    // The icon painter: a tile in one colour with a white wave across it.
    AfxDrawIconTile(p, QColor(30, 100, 200));
    p.setPen(QPen(Qt::white, 2));
    p.drawPath(AfxWavePath(6, 26, 17, 7, 1.5));
}

TEST_F(PaintTest, Resources_BitmapsCursorAndIcons)
{
    // Without an application there are no pictures.
    EXPECT_TRUE(AfxLoadBitmap(140).isNull());
    // Without an application there is also no icon.
    EXPECT_TRUE(AfxLoadIcon().isNull());

    CWinApp app("PaintTest");
    // Bitmap 140 is produced by calling TwoImageStrip, and icon 128 by calling DrawTestIcon.
    app.SetBitmap(140, &TwoImageStrip);
    app.SetIcon(128, &DrawTestIcon);
    const QImage strip = AfxLoadBitmap(140);
    ASSERT_EQ(strip.size(), QSize(32, 16));
    CImageList list;
    // Split into 16-wide images with white as the mask colour. The 32-wide strip gives two images.
    ASSERT_TRUE(list.Create(strip, 16, QColor(255, 255, 255)));
    EXPECT_EQ(list.GetImageCount(), 2);
    // x 20 lies in image 1, which is left white. x 2 is the left edge of the page drawn from x 2
    // in image 0.
    EXPECT_EQ(strip.pixelColor(20, 8), QColor(255, 255, 255)); // the empty image
    EXPECT_NE(strip.pixelColor(2, 8), QColor(255, 255, 255));  // the page's edge
    // An id that was never set gives a null picture.
    EXPECT_TRUE(AfxLoadBitmap(141).isNull());

    // The strip with white mapped to a colour keeps its ink.
    const QImage mapped = AfxLoadMappedBitmap(140, RGB(255, 255, 255), RGB(0, 128, 0));
    // White is replaced by green, so the empty image reads (0, 128, 0). The page's edge is not
    // white and keeps its ink.
    EXPECT_EQ(mapped.pixelColor(20, 8), QColor(0, 128, 0));
    EXPECT_NE(mapped.pixelColor(2, 8), QColor(0, 128, 0));

    const QCursor move = AfxLoadCursor(IDC_MOVEWINDOW);
    // The move cursor is a drawn bitmap with its hot spot at (16, 16). An unknown id such as 4321
    // falls back to the arrow.
    EXPECT_EQ(move.shape(), Qt::BitmapCursor);
    EXPECT_EQ(move.hotSpot(), QPoint(16, 16));
    EXPECT_EQ(AfxLoadCursor(4321).shape(), Qt::ArrowCursor);

    // With icon 128 set, the load without an id returns an icon. Id 130, never set, gives none.
    const QIcon icon = AfxLoadIcon();
    EXPECT_FALSE(icon.isNull());
    // Pixmaps come out at the sizes asked for, 32 and 64.
    EXPECT_EQ(icon.pixmap(32, 32).size(), QSize(32, 32));
    EXPECT_EQ(icon.pixmap(64, 64).size(), QSize(64, 64));
    EXPECT_TRUE(AfxLoadIcon(130).isNull());
}

// A small range bar and plot, painted as the plot panes paint: background, dotted grid, a
// curve of many LineTo segments, sample circles and the visible window over the whole range.
class CSamplePlot : public CPaintedCtrl
{
protected:
    // Paints like a plot pane: a black ground, then an 8-pixel range bar across the top in grey,
    // with the visible window in green over it.
    void OnPaint(CDC &dc) override
    {
        const QRect r = GetClientRect();
        dc.FillSolidRect(r, RGB(0, 0, 0));
        dc.FillSolidRect(QRect(0, 0, r.width(), 8), RGB(64, 64, 64));
        // For a width of 400 the window covers x 100..232. The screenshot test reads x 130 in it
        // and x 10 outside it.
        dc.FillSolidRect(QRect(r.width() / 4, 0, r.width() / 3, 8), RGB(0, 200, 0));
        CPen grid(PS_DOT, 1, RGB(128, 128, 128));
        dc.SelectObject(&grid);
        const int top = 12, bottom = r.height() - 1;
        for (int i = 0; i <= 4; ++i) {
            // With a height of 160, bottom is 159 and top is 12. The five dotted rows fall at y
            // 159, 123, 86, 49 and 12.
            const int y = bottom - i * (bottom - top) / 4;
            dc.MoveTo(0, y);
            dc.LineTo(r.width(), y);
        }
        for (int i = 0; i <= 10; ++i) {
            // The eleven dotted columns are spread over x 0..width-1; for a width of 400 they fall
            // at 0, 39, 79 … 399.
            const int x = i * (r.width() - 1) / 10;
            dc.MoveTo(x, top);
            dc.LineTo(x, bottom);
        }
        CPen wave(PS_SOLID, 1, RGB(0, 255, 0));
        dc.SelectObject(&wave);
        // 2000 samples across 400 pixels means i*400/2000 = i/5, so about five consecutive LineTo
        // segments share each x. This gives a curve of very many short segments.
        const int n = 2000;
        auto y = [&](int i) {
            return static_cast<int>((top + bottom) / 2 - std::sin(i * 0.01) * (bottom - top) * 0.4 -
                                    std::sin(i * 0.13) * 6);
        };
        dc.MoveTo(0, y(0));
        for (int i = 1; i < n; ++i)
            dc.LineTo(i * r.width() / n, y(i));
        // A small circle, 4 pixels across, is drawn every 200th sample, which gives ten circles.
        for (int i = 0; i < n; i += 200)
            dc.Ellipse(i * r.width() / n - 2, y(i) - 2, i * r.width() / n + 2, y(i) + 2);
        // Transparent mode keeps the label from painting a box over the grid.
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(255, 255, 255));
        dc.DrawText("Sample plot", QRect(4, top + 2, 200, 20), DT_LEFT | DT_SINGLELINE);
    }
};

TEST_F(PaintTest, Screenshot_OfAPaintedControl)
{
    CSamplePlot plot;
    plot.resize(400, 160);
    plot.show();
    testing_support::processEvents();
    // Returns the path of the saved picture, or empty when nothing could be saved.
    const QString path = testing_support::SaveScreenshot(&plot, "painted_control");
    ASSERT_FALSE(path.isEmpty());
    const QImage shot(path);
    ASSERT_EQ(shot.size(), QSize(400, 160));
    EXPECT_EQ(shot.pixelColor(130, 3), QColor(0, 200, 0)); // the visible window
    EXPECT_EQ(shot.pixelColor(10, 3), QColor(64, 64, 64)); // the whole range
}

// A view of two pages: a title, a framed plot whose curve is made of LineTo segments only, and
// the page number.
class CPagesView : public CView
{
public:
    // The page numbers OnPrint was called with, in call order.
    std::vector<int> printed;

protected:
    BOOL OnPreparePrinting(CPrintInfo *pInfo) override
    {
        // The page count is set before DoPreparePrinting, so the job knows it has two pages.
        pInfo->SetMaxPage(2);
        return DoPreparePrinting(pInfo);
    }
    void OnPrint(CDC *pDC, CPrintInfo *pInfo) override
    {
        printed.push_back(pInfo->m_nCurPage);
        // X and Y are device pixels per inch and W is the page width. They give one-inch side
        // margins at any printer resolution.
        const int X = pDC->GetDeviceCaps(LOGPIXELSX);
        const int Y = pDC->GetDeviceCaps(LOGPIXELSY);
        const int W = pDC->GetDeviceCaps(HORZRES);
        CFont title;
        title.CreatePointFont(120, "Arial", pDC);
        // The title font is selected only for the title, then the previous font goes back.
        CFont *old = pDC->SelectObject(&title);
        pDC->DrawText(QString("Test page %1").arg(pInfo->m_nCurPage),
                      QRect(X, Y / 2, W - 2 * X, Y / 2), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        pDC->SelectObject(old);
        // The plot starts 1.5 inches down and is 3 inches tall.
        const QRect plot(X, Y * 3 / 2, W - 2 * X, 3 * Y);
        // QRect's right() and bottom() are the last pixels inside, while Rectangle takes an end
        // that is excluded, hence the +1.
        pDC->Rectangle(plot.left(), plot.top(), plot.right() + 1, plot.bottom() + 1);
        CPen blue(PS_SOLID, 0, RGB(0, 0, 255));
        pDC->SelectObject(&blue);
        pDC->MoveTo(plot.left(), plot.center().y());
        // One LineTo every 3 device pixels. The wave's frequency grows with the page number, so
        // the two pages differ.
        for (int x = plot.left(); x <= plot.right(); x += 3)
            pDC->LineTo(x, plot.center().y() - static_cast<int>(std::sin((x - plot.left()) * 0.004 *
                                                                         pInfo->m_nCurPage) *
                                                                plot.height() * 0.4));
        // The lines are still collected when the page ends: the print loop must draw them.
    }
};

TEST_F(PaintTest, PrintedPages_BecomePictures)
{
    // The pages are turned into PNG pictures by pdftoppm, so the test is skipped without it.
    if (testing_support::PdfToPpmPath().isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed (poppler-utils; run scripts/setup.sh)";
    CPagesView view;
    const testing_support::PrintedPages pages =
        testing_support::PrintToPngPages(&view, "printed_test_page");
    ASSERT_TRUE(pages.ok()) << pages.error.toStdString();
    // OnPrint ran once for each page, in order.
    EXPECT_EQ(view.printed, (std::vector<int>{1, 2}));
    ASSERT_EQ(pages.pngs.size(), 2);
    const QImage first(pages.pngs[0]);
    ASSERT_FALSE(first.isNull());
    // Some blue of the curve made the page.
    int blue = 0;
    // Counts strongly blue pixels: blue over 180 with red and green under 120. More than 50 shows
    // the curve reached the picture.
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x) {
            const QColor c = first.pixelColor(x, y);
            blue += c.blue() > 180 && c.red() < 120 && c.green() < 120;
        }
    EXPECT_GT(blue, 50);
}

// A long job of blank pages, each taking a few milliseconds.
class CLongJobView : public CView
{
public:
    // 300 pages at 5 ms each give a job of at least 1.5 seconds, long enough for a progress dialog
    // to appear.
    int pages = 300;
    std::vector<int> printed;

protected:
    BOOL OnPreparePrinting(CPrintInfo *pInfo) override
    {
        pInfo->SetMaxPage(pages);
        return DoPreparePrinting(pInfo);
    }
    void OnPrint(CDC *, CPrintInfo *pInfo) override
    {
        printed.push_back(pInfo->m_nCurPage);
        QThread::msleep(5);
    }
};

// A job that lasts shows the page it prints, and Cancel ends it after the page in hand.
TEST_F(PaintTest, LongPrintJob_ShowsItsPageAndCancelStopsIt)
{
    CLongJobView view;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(testing_support::ScreenshotDir() + "/long-print-job.pdf");
    // The old output is removed first, so the check at the end reflects this run only.
    QFile::remove(printer.outputFileName());
    QString caption, label;
    QTimer watch;
    watch.setInterval(10);
    // Every 10 ms this looks for a visible progress dialog. The caption.isEmpty() guard makes it
    // act on the first one seen only: it records the dialog, saves a picture of it and cancels.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *progress = qobject_cast<QProgressDialog *>(w);
                progress && progress->isVisible() && caption.isEmpty()) {
                caption = progress->windowTitle();
                label = progress->labelText();
                testing_support::SaveScreenshot(progress, "print-progress");
                progress->cancel();
            }
    });
    watch.start();
    // A cancelled job still returns true from PrintToPrinter.
    ASSERT_TRUE(view.PrintToPrinter(printer));
    watch.stop();
    EXPECT_EQ(caption, "Printing");
    // The label names the current page out of the full 300, for example "Page 12 of 300".
    EXPECT_TRUE(QRegularExpression("^Page \\d+ of 300$").match(label).hasMatch())
        << label.toStdString();
    ASSERT_FALSE(view.printed.empty());
    EXPECT_LT(view.printed.size(), 300u);
    // The pages up to the cancel were drawn in order; the job itself is discarded.
    for (std::size_t i = 0; i < view.printed.size(); ++i)
        EXPECT_EQ(view.printed[i], int(i) + 1);
    // After the cancel, no output file is left behind.
    EXPECT_FALSE(QFileInfo::exists(printer.outputFileName()));
}

// A printer that cannot start the job says so, and no page is printed.
TEST_F(PaintTest, PrintJobThatCannotStart_SaysSo)
{
    CWinApp app("Prog");
    testing_support::RecordingMessageSink sink;
    app.SetMessageSink(&sink);
    CLongJobView view;
    view.pages = 2;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The folder does not exist, so the job cannot open its file. The test expects one message and
    // no OnPrint call.
    const QString path = "/nonexistent-folder/job.pdf";
    printer.setOutputFileName(path);
    view.PrintToPrinter(printer);
    EXPECT_TRUE(view.printed.empty());
    EXPECT_EQ(sink.texts(),
              (std::vector<std::string>{"Could not print to " + path.toStdString() + "."}));
}

// A job of a few pages with a line of text each, printed as fast as it goes.
class CManyPagesView : public CView
{
public:
    int pages = 3;

protected:
    BOOL OnPreparePrinting(CPrintInfo *pInfo) override
    {
        pInfo->SetMaxPage(pages);
        return DoPreparePrinting(pInfo);
    }
    void OnPrint(CDC *pDC, CPrintInfo *pInfo) override
    {
        // Each page gets one line of text, enough for a few pages to add up to several times the
        // 4096-byte limit below.
        pDC->TextOut(100, 100, QString("Page %1 of a long job").arg(pInfo->m_nCurPage));
    }
};

// A file-size limit for this process while it lives (SIGXFSZ ignored meanwhile): a write past
// it fails with EFBIG, as on a full disk. In the test's own process, since a forked child of a
// process that has painted cannot be relied on to paint.
class ScopedFileSizeLimit
{
public:
    // Saves the current limit and replaces the SIGXFSZ handler with "ignore", so an oversized
    // write fails instead of ending the process. It then lowers only the soft limit to bytes and
    // keeps the hard limit. m_set records whether setrlimit succeeded.
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        struct sigaction ignore
        {
        };
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, &m_handler);
        const rlimit limit{bytes, m_saved.rlim_max};
        m_set = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // Puts back the saved limit and the old SIGXFSZ handler, so later cases and tests write
    // without a limit.
    ~ScopedFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        ::sigaction(SIGXFSZ, &m_handler, nullptr);
    }
    // Not copyable: a copy would restore the saved limit and handler a second time.
    ScopedFileSizeLimit(const ScopedFileSizeLimit &) = delete;
    ScopedFileSizeLimit &operator=(const ScopedFileSizeLimit &) = delete;
    bool Set() const { return m_set; }

private:
    rlimit m_saved{};
    struct sigaction m_handler
    {
    };
    bool m_set = false;
};

// The messages, and whether a progress dialog was on the screen when one came (it would keep
// the message from being answered).
class ProgressWatchingSink : public testing_support::RecordingMessageSink
{
public:
    // Before recording a message, notes whether any visible progress dialog is on screen at that
    // moment.
    MessageAnswer show(std::string_view text, MessageIcon icon, MessageButtons buttons) override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<QProgressDialog *>(w) && w->isVisible())
                progressShown = true;
        return RecordingMessageSink::show(text, icon, buttons);
    }
    bool progressShown = false;
};

// A job to a file that cannot be written whole (a full disk, here a file-size limit) says so
// and leaves no file, or the old one as it was; the program goes on. A job long enough for its
// progress dialog says so once the dialog is gone.
TEST_F(PaintTest, PrintToFileThatCannotBeWrittenWhole_SaysSoAndLeavesNoFile)
{
    struct Case
    {
        const char *what;
        // 0 means no limit, so the print is expected to succeed.
        rlim_t limit;    // 0: none
        const char *old; // the file before, nullptr: none
        bool printed;
        bool slow; // long enough for the progress dialog
    };
    // A few pages make a document of several times the limit, which cuts it in its pages.
    constexpr rlim_t kLimit = 4096;
    // The three limited cases expect a failure message. "over an old file" must also leave
    // "%PDF-old" untouched. "without a limit" checks that the same job writes a whole PDF.
    const Case cases[] = {
        {"a new file", kLimit, nullptr, false, false},
        {"over an old file", kLimit, "%PDF-old", false, false},
        {"a long job", kLimit, nullptr, false, true},
        {"without a limit", 0, "%PDF-old", true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own folder, so the file counts and the old contents are per case.
        testing_support::TempDir dir;
        const std::string path = dir.file("job.pdf");
        if (c.old)
            dir.write("job.pdf", c.old);
        CWinApp app("Prog");
        ProgressWatchingSink sink;
        app.SetMessageSink(&sink);
        CManyPagesView view;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(path));
        std::optional<testing_support::ScopedSlowPrint> slow;
        if (c.slow)
            slow.emplace();
        {
            // The limit lives only inside this block. It is lifted before the file is read back
            // and before the next case runs.
            std::optional<ScopedFileSizeLimit> limit;
            if (c.limit != 0) {
                ASSERT_TRUE(limit.emplace(c.limit).Set());
            }
            // PrintToPrinter returns true even when the file could not be written; the failure
            // shows up only as the message.
            ASSERT_TRUE(view.PrintToPrinter(printer));
        }
        if (slow) {
            // For the slow case, the progress dialog must really have been shown, or the
            // progressShown check below would prove nothing.
            EXPECT_TRUE(slow->TakeProgressShown());
        }
        // The printer keeps the file the user chose.
        EXPECT_EQ(printer.outputFileName(), QString::fromStdString(path));
        const std::vector<std::string> failed{"Could not print to " + path + "."};
        // A failed job gives exactly one message naming the chosen path; a good job gives none.
        EXPECT_EQ(sink.texts(), c.printed ? std::vector<std::string>{} : failed);
        // The message came only after any progress dialog was gone.
        EXPECT_FALSE(sink.progressShown);
        if (c.printed) {
            const std::string pdf = testing_support::readFile(path);
            // Over 8192 bytes, twice the limit, so the limited cases really would have been cut.
            EXPECT_GT(pdf.size(), 2 * kLimit);
            EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
            // "%%EOF" within the last 16 bytes shows the PDF was written to its end.
            EXPECT_NE(pdf.find("%%EOF", pdf.size() - 16), std::string::npos);
        } else if (c.old) {
            EXPECT_TRUE(testing_support::readFile(path) == c.old);
        } else {
            EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path)));
        }
        // One entry when an old file or a printed file should remain, otherwise none. No partial
        // or side file may be left in the folder.
        EXPECT_EQ(testing_support::entriesIn(dir.path()), c.old || c.printed ? 1u : 0u);
    }
}

// The few pages of CManyPagesView, with the framework's Print and Print Preview commands.
class CCommandPagesView : public CManyPagesView
{
public:
    // EnableStandardPrinting is called in the constructor, so the view answers ID_FILE_PRINT and
    // ID_FILE_PRINT_PREVIEW in OnCmdMsg.
    CCommandPagesView() { EnableStandardPrinting(); }
};

// A program whose printer names a PDF file in a folder of its own, and a view that prints pages.
struct PrinterToAFile
{
    // Members are built in declaration order. dir must come before path, which names a file in it,
    // and app must come before printer, which refers to the app's printer.
    testing_support::TempDir dir;
    std::string path = dir.file("job.pdf");
    CWinApp app{"Prog"};
    testing_support::RecordingMessageSink sink;
    CCommandPagesView view;
    QPrinter &printer = app.GetPrinter();

    PrinterToAFile()
    {
        // The sink is attached before any command runs, so every message of the job is recorded.
        app.SetMessageSink(&sink);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(path));
    }
};

// Print Preview after a print to a PDF file shows the view's pages at once, with no message:
// the preview never writes the file the printer names, and the printer forgets the file once
// the job is done.
TEST_F(PaintTest, PrintPreviewAfterAPrintToAFile_ShowsThePagesAndWritesNoFile)
{
    struct Case
    {
        const char *what;
        bool print; // File > Print to the file first; else the file is only named
    };
    const Case cases[] = {
        {"after a print to the file", true},
        {"with a file named on the printer", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PrinterToAFile job;
        // A structured binding over the fixture's public members. printer stays a reference to the
        // app's printer.
        auto &[dir, path, app, sink, view, printer] = job;
        std::string printed;
        if (c.print) {
            // The print dialog shows the file, and the user prints.
            bool dialog = false;
            // Handles the next modal window: it records whether it was the print dialog, then
            // accepts it, which prints.
            testing_support::onNextModal([&](QWidget *modal) {
                dialog = modal->inherits("QPrintDialog");
                static_cast<QDialog *>(modal)->accept();
            });
            ASSERT_TRUE(view.OnCmdMsg(ID_FILE_PRINT, nullptr));
            EXPECT_TRUE(dialog);
            printed = testing_support::readFile(path);
            EXPECT_EQ(printed.substr(0, 5), "%PDF-");
            // Once the job is done, the printer no longer names the file.
            EXPECT_TRUE(printer.outputFileName().isEmpty())
                << printer.outputFileName().toStdString();
        }
        int pages = 0;
        // pages receives the number of pages the next preview shows.
        testing_support::countNextPreviewPages(pages);
        ASSERT_TRUE(view.OnCmdMsg(ID_FILE_PRINT_PREVIEW, nullptr));
        EXPECT_EQ(pages, view.pages);
        EXPECT_EQ(sink.texts(), std::vector<std::string>{});
        if (c.print) {
            // The preview must leave the printed file exactly as it was, byte for byte.
            EXPECT_TRUE(testing_support::readFile(path) == printed);
        } else {
            EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path)));
        }
        EXPECT_EQ(testing_support::entriesIn(dir.path()), c.print ? 1u : 0u);
    }
}

// The preview's own Print button prints: the print dialog comes up, and the job goes to the
// file chosen in it, which the printer then forgets.
TEST_F(PaintTest, PrintPreviewsPrintButton_PrintsToTheFileChosen)
{
    PrinterToAFile job;
    auto &[dir, path, app, sink, view, printer] = job;
    bool dialog = false;
    // Inside the preview, finds its "Print" action and arms a handler for the print dialog it
    // opens, then triggers the action.
    testing_support::onNextModal([&](QWidget *preview) {
        QAction *print = nullptr;
        for (QAction *action : preview->findChildren<QAction *>())
            if (action->text() == "Print")
                print = action;
        // ASSERT_NE returns only from this lambda, so a missing action shows as a failure without
        // triggering anything.
        ASSERT_NE(print, nullptr);
        testing_support::onNextModal([&](QWidget *modal) {
            dialog = modal->inherits("QPrintDialog");
            static_cast<QDialog *>(modal)->accept();
        });
        print->trigger();
    });
    ASSERT_TRUE(view.OnCmdMsg(ID_FILE_PRINT_PREVIEW, nullptr));
    EXPECT_TRUE(dialog);
    const std::string pdf = testing_support::readFile(path);
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_NE(pdf.find("%%EOF", pdf.size() - 16), std::string::npos);
    // The file was written whole, and afterwards the printer again names no file.
    EXPECT_TRUE(printer.outputFileName().isEmpty()) << printer.outputFileName().toStdString();
    EXPECT_EQ(sink.texts(), std::vector<std::string>{});
}

TEST_F(PaintTest, SysColors_ComeFromTheirPaletteRoles)
{
    // A palette of its own colour in every role, so that each index shows which role it reads.
    const QPalette saved = QApplication::palette();
    QPalette palette;
    const QPalette::ColorRole roles[] = {
        QPalette::Mid,    QPalette::Highlight,       QPalette::Midlight,   QPalette::Base,
        QPalette::Window, QPalette::HighlightedText, QPalette::WindowText, QPalette::Button,
        QPalette::Dark,   QPalette::ButtonText,
    };
    // Each role gets its own shade, starting at 10: red in the Active group and green in Disabled.
    // For example, Mid is (10,0,0) and Highlight is (20,0,0), so any colour read back identifies
    // its role and group.
    int shade = 10;
    for (QPalette::ColorRole role : roles) {
        palette.setColor(QPalette::Active, role, QColor(shade, 0, 0));
        palette.setColor(QPalette::Disabled, role, QColor(0, shade, 0));
        shade += 10;
    }
    // GetSysColor reads the application palette, so the test palette is installed here.
    QApplication::setPalette(palette);
    const struct
    {
        int index;
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
    } cases[] = {
        {COLOR_SCROLLBAR, QPalette::Active, QPalette::Mid},
        {COLOR_ACTIVECAPTION, QPalette::Active, QPalette::Highlight},
        {COLOR_INACTIVECAPTION, QPalette::Active, QPalette::Midlight},
        {COLOR_WINDOW, QPalette::Active, QPalette::Base},
        {COLOR_WINDOWTEXT, QPalette::Active, QPalette::WindowText},
        {COLOR_CAPTIONTEXT, QPalette::Active, QPalette::HighlightedText},
        {COLOR_HIGHLIGHT, QPalette::Active, QPalette::Highlight},
        {COLOR_BTNFACE, QPalette::Active, QPalette::Button},
        {COLOR_BTNSHADOW, QPalette::Active, QPalette::Dark},
        {COLOR_GRAYTEXT, QPalette::Disabled, QPalette::WindowText},
        {COLOR_BTNTEXT, QPalette::Active, QPalette::ButtonText},
        {1, QPalette::Active, QPalette::Window}, // no colour of its own
    };
    for (const auto &c : cases)
        EXPECT_EQ(GetSysColor(c.index), RefFromColor(palette.color(c.group, c.role))) << c.index;
    // EXPECT failures do not stop the test, so the saved palette is always restored for later
    // tests.
    QApplication::setPalette(saved);
}

} // namespace
