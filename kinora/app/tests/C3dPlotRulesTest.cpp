// The plot rules as tables: value ranges, the y mapping, the zoom steps, the layout and the
// trackbar's range, both axes' labels, the event marks, the camera rows and the printed pages.
#include "kinora/app/C3dPlotRules.h"

#include "testing/KinoraC3dTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kinora;

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Six pixels a character, as the tests' fixed text metrics.
int SixPerChar(const std::string &text)
{
    return int(text.size()) * 6;
}

TEST(C3dPlotRules, ChannelRange_OwnUserScaledAndZoomed)
{
    CAnalog a;
    a.m_fMin = -100;
    a.m_fMax = 300;
    a.m_fOffset = 100;
    a.m_fScale = 0.5f;
    a.m_fScaledMin = -100; // (-100 - 100) x 0.5
    a.m_fScaledMax = 100;
    struct Case
    {
        bool user;
        float userMin, userMax;
        bool scale;
        float zoom;
        double bottom, top;
    } cases[] = {
        {false, 0, 0, false, 1, -100, 300}, // raw
        {false, 0, 0, true, 1, -100, 100},  // scaled
        {false, 0, 0, false, 2, 0, 200},    // zoom 2: half the range about the middle
        {true, 0, 200, false, 2, 0, 200},   // a user range ignores the zoom
        {true, 0, 200, true, 1, -50, 50},   // and is shown in scaled units
        {true, 200, 0, false, 1, 0, 200},   // an inverted one is swapped
    };
    for (const Case &c : cases) {
        a.m_bUserRange = c.user;
        a.m_fUserMin = c.userMin;
        a.m_fUserMax = c.userMax;
        const ValueRange r = ChannelRange(a, c.scale, c.zoom);
        EXPECT_DOUBLE_EQ(r.bottom, c.bottom) << c.user << c.scale << c.zoom;
        EXPECT_DOUBLE_EQ(r.top, c.top) << c.user << c.scale << c.zoom;
    }
    // A negative scale swaps the scaled ends.
    a.m_bUserRange = false;
    a.m_fScaledMin = 100;
    a.m_fScaledMax = -100;
    EXPECT_DOUBLE_EQ(ChannelRange(a, true, 1).bottom, -100);
}

TEST(C3dPlotRules, ChannelRangeUnits_BothWaysWithOneRuleForScaleZero)
{
    const float kFloatMax = std::numeric_limits<float>::max();
    struct Case
    {
        float offset, scale;
        bool scaleData;
        double rawMin, rawMax;     // kept in the channel
        double shownMin, shownMax; // entered and shown
    } cases[] = {
        {0, 1, true, -2, 3, -2, 3},         {100, 0.5f, true, 0, 200, -50, 50}, // offset then scale
        {100, 0.5f, false, 0, 200, 0, 200}, // Scale Data off: raw
        {10, -2, true, 0, 20, -20, 20},     // a negative scale turns the ends round
        {10, 0, true, 0, 20, -10, 10},      // a scale of 0 counts as 1
        {0, 1e-6f, true, -1e6, 1e6, -1, 1}, // a tiny scale: large raw values
        {5, 0.25f, true, 5, 5, 0, 0},       // a flat range stays flat
    };
    for (const Case &c : cases) {
        CAnalog a;
        a.m_fOffset = c.offset;
        a.m_fScale = c.scale;
        const UnitRange shown = ChannelRangeToShown(a, c.scaleData, c.rawMin, c.rawMax);
        EXPECT_NEAR(shown.minimum, c.shownMin, 1e-6) << c.offset << " " << c.scale;
        EXPECT_NEAR(shown.maximum, c.shownMax, 1e-6) << c.offset << " " << c.scale;
        const auto raw = ChannelRangeToRaw(a, c.scaleData, c.shownMin, c.shownMax);
        ASSERT_TRUE(raw) << c.offset << " " << c.scale;
        EXPECT_NEAR(raw->minimum, c.rawMin, 1e-6 * std::fabs(c.rawMin) + 1e-9) << c.scale;
        EXPECT_NEAR(raw->maximum, c.rawMax, 1e-6 * std::fabs(c.rawMax) + 1e-9) << c.scale;
        // The plot shows the user range as the dialog gives it.
        a.m_bUserRange = true;
        a.m_fUserMin = float(c.rawMin);
        a.m_fUserMax = float(c.rawMax);
        const ValueRange plotted = ChannelRange(a, c.scaleData, 4);
        EXPECT_NEAR(plotted.bottom, c.shownMin, 1e-6) << c.scale;
        EXPECT_NEAR(plotted.top, c.shownMax, 1e-6) << c.scale;
    }
    // A range whose raw ends a float cannot hold, or that is no number, does not convert.
    CAnalog tiny;
    tiny.m_fScale = 1e-40f;
    EXPECT_FALSE(ChannelRangeToRaw(tiny, true, -1e3, 1e3));
    EXPECT_TRUE(ChannelRangeToRaw(tiny, false, -1e3, 1e3));
    CAnalog one;
    one.m_fScale = 1;
    EXPECT_FALSE(ChannelRangeToRaw(one, true, kNaN, 1));
    EXPECT_FALSE(ChannelRangeToRaw(one, true, 0, kInf));
    EXPECT_TRUE(ChannelRangeToRaw(one, true, -kFloatMax, kFloatMax));
}

TEST(C3dPlotRules, PointRangeUnits_BothWaysWithOneRuleForScaleZero)
{
    const float kFloatMax = std::numeric_limits<float>::max();
    struct Case
    {
        float fileScale; // 0 or more: an integer file
        bool scaleData;
        double realMin, realMax;   // kept in the point
        double shownMin, shownMax; // entered and shown
    } cases[] = {
        {0.5f, true, -5, 5, -5, 5},             // Scale Data on: real units
        {0.5f, false, -5, 5, -10, 10},          // off: the stored coordinates
        {0, false, -5, 5, -5, 5},               // a scale of 0 counts as 1
        {-0.0f, false, -5, 5, -5, 5},           // and so does -0, which makes an integer file
        {-0.25f, false, -5, 5, -5, 5},          // a negative scale makes a float file: real units
        {-0.25f, true, -5, 5, -5, 5},           //
        {0.1f, false, 7, 7, 70, 70},            // a flat range stays flat
        {100, false, -1e30, 1e30, -1e28, 1e28}, // large but within a float
    };
    for (const Case &c : cases) {
        CC3d c3d;
        CC3dTestAccess::Header(c3d).m_bIntegerData = c.fileScale >= 0;
        CC3dTestAccess::Header(c3d).m_fScale = c.fileScale;
        const UnitRange shown = PointRangeToShown(c3d, c.scaleData, c.realMin, c.realMax);
        EXPECT_NEAR(shown.minimum, c.shownMin, 1e-6 * std::fabs(c.shownMin)) << c.fileScale;
        EXPECT_NEAR(shown.maximum, c.shownMax, 1e-6 * std::fabs(c.shownMax)) << c.fileScale;
        const auto real = PointRangeToRaw(c3d, c.scaleData, c.shownMin, c.shownMax);
        ASSERT_TRUE(real) << c.fileScale << " " << c.scaleData;
        EXPECT_NEAR(real->minimum, c.realMin, 1e-6 * std::fabs(c.realMin)) << c.fileScale;
        EXPECT_NEAR(real->maximum, c.realMax, 1e-6 * std::fabs(c.realMax)) << c.fileScale;
        // The plot shows the user range as the dialog gives it.
        CVideo p;
        p.m_bUserRange = true;
        p.m_fUserRange[1][0] = float(c.realMin);
        p.m_fUserRange[1][1] = float(c.realMax);
        const ValueRange plotted = PointRange(c3d, p, PLOT_Y, c.scaleData, 4);
        EXPECT_NEAR(plotted.bottom, c.shownMin, 1e-6 * std::fabs(c.shownMin)) << c.fileScale;
        EXPECT_NEAR(plotted.top, c.shownMax, 1e-6 * std::fabs(c.shownMax)) << c.fileScale;
    }
    // An entry whose real value a float cannot hold, or that is no number, does not convert.
    const struct Refused
    {
        float fileScale;
        bool scaleData;
        double shownMin, shownMax;
        bool converts;
    } refused[] = {
        {10, false, -1, 3e38, false}, // 3e39 in real units
        {10, false, -3e38, 1, false},
        {10, true, -3e38, 3e38, true},   // Scale Data on: as entered
        {-10, false, -3e38, 3e38, true}, // a float file: as entered
        {1, false, -kFloatMax, kFloatMax, true},
        {1, false, kNaN, 1, false},
        {1, true, 0, kInf, false},
        {1, true, -kInf, 0, false},
        {std::numeric_limits<float>::infinity(), false, 0, 1, false}, // 0 x infinity is no number
    };
    for (const Refused &c : refused) {
        CC3d c3d;
        CC3dTestAccess::Header(c3d).m_bIntegerData = c.fileScale >= 0;
        CC3dTestAccess::Header(c3d).m_fScale = c.fileScale;
        EXPECT_EQ(PointRangeToRaw(c3d, c.scaleData, c.shownMin, c.shownMax).has_value(), c.converts)
            << c.fileScale << " " << c.scaleData << " " << c.shownMin << " " << c.shownMax;
    }
}

TEST(C3dPlotRules, PointRange_PlotsFactorsAndUserRange)
{
    CC3d c3d;
    CVideo p;
    p.m_fMin[0] = -10;
    p.m_fMax[0] = 10;
    p.m_fMax[3] = 4;
    p.m_fUserRange[0][0] = -5;
    p.m_fUserRange[0][1] = 5;
    struct Case
    {
        bool integer;
        float fileScale;
        bool scale;
        bool user;
        int plot;
        float zoom;
        double bottom, top;
    } cases[] = {
        {false, -1, true, false, PLOT_X, 1, -10, 10},
        {true, 0.5f, true, false, PLOT_X, 1, -5, 5},    // integer file, Scale on: x 0.5
        {true, 0.5f, false, false, PLOT_X, 1, -10, 10}, // Scale off: as stored
        {true, 0.5f, false, true, PLOT_X, 1, -10, 10},  // user range in real units / 0.5
        {true, 0.0f, false, true, PLOT_X, 1, -5, 5},    // scale 0: divided by 1
        {false, -1, true, true, PLOT_X, 4, -5, 5},      // zoom ignored with a user range
        {false, -1, true, false, PLOT_X, 2, -5, 5},
        {false, -1, true, false, PLOT_RESIDUAL, 2, -0.5, 4}, // never zoomed
        {false, -1, true, false, PLOT_MASK, 5, -1, 7},
    };
    for (const Case &c : cases) {
        CC3dTestAccess::Header(c3d).m_bIntegerData = c.integer;
        CC3dTestAccess::Header(c3d).m_fScale = c.fileScale;
        p.m_bUserRange = c.user;
        const ValueRange r = PointRange(c3d, p, c.plot, c.scale, c.zoom);
        EXPECT_DOUBLE_EQ(r.bottom, c.bottom) << c.integer << c.scale << c.user << c.plot;
        EXPECT_DOUBLE_EQ(r.top, c.top) << c.integer << c.scale << c.user << c.plot;
        EXPECT_TRUE(std::isfinite(r.bottom) && std::isfinite(r.top));
    }
    // The tree's printout uses the point's own range.
    p.m_bUserRange = true;
    CC3dTestAccess::Header(c3d).m_bIntegerData = false;
    EXPECT_DOUBLE_EQ(PointRange(c3d, p, PLOT_X, true, 1, false).top, 10);
}

TEST(C3dPlotRules, MapY_FlatRangeClampingAndNonNumbers)
{
    const struct
    {
        double v;
        ValueRange range;
        double y;
    } cases[] = {
        {0, {0, 10}, 100},       {10, {0, 10}, 0},    {5, {0, 10}, 50},
        {20, {0, 10}, 0},        {-5, {0, 10}, 100}, // outside: clamped to the edges
        {3, {3, 3}, 0},          {4, {3, 3}, 0},      {2, {3, 3}, 100}, // flat: top edge
        {kNaN, {0, 10}, 100},    {kInf, {0, 10}, 0},  {-kInf, {0, 10}, 100},
        {5, {-kInf, kInf}, 100}, {5, {0, kInf}, 100}, {5, {kNaN, kNaN}, 100},
    };
    for (const auto &c : cases) {
        const double y = MapY(c.v, c.range, 0, 100);
        EXPECT_TRUE(std::isfinite(y));
        EXPECT_DOUBLE_EQ(y, c.y) << c.v << " in " << c.range.bottom << ".." << c.range.top;
    }
    // First point: to the pane, then to its plot; further points the other way round.
    EXPECT_DOUBLE_EQ(LimitY(-20, -50, 100, 80, true), 0);
    EXPECT_DOUBLE_EQ(LimitY(90, -50, 100, 80, true), 80);
    EXPECT_DOUBLE_EQ(LimitY(90, -50, 100, 80, false), 80);
    EXPECT_DOUBLE_EQ(LimitY(kNaN, 0, 100, 80, false), 80);
}

TEST(C3dPlotRules, VerticalZoom_StepsAndLimits)
{
    float z = 1.0f;
    std::vector<float> up;
    while (CanZoomIn(z)) {
        z = ZoomInStep(z);
        up.push_back(z);
    }
    EXPECT_EQ(up, (std::vector<float>{2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(ZoomInStep(10.0f), 10.0f);
    z = 1.0f;
    std::vector<float> down;
    while (CanZoomOut(z)) {
        z = ZoomOutStep(z);
        down.push_back(z);
    }
    const double expected[] = {0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3, 0.2, 0.1};
    ASSERT_EQ(down.size(), 9u);
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_NEAR(down[i], expected[i], 1e-5) << i;
    EXPECT_FALSE(CanZoomOut(down.back())); // the last step ends at or below 0.1
    EXPECT_EQ(ZoomOutStep(2.0f), 1.0f);
    EXPECT_NEAR(ZoomOutStep(1.0f), 0.9f, 1e-6);
    EXPECT_NEAR(ZoomInStep(0.5f), 0.6f, 1e-6);
}

TEST(C3dPlotRules, HorizontalZoom_InAndOut)
{
    const struct
    {
        bool in;
        int first, last, minSpan, length;
        int newFirst, newLast;
        bool changed;
    } cases[] = {
        {true, 0, 99, 1, 100, 24, 75, true},
        {true, 10, 12, 1, 100, 10, 12, false}, // span 2: unchanged
        {true, 10, 13, 1, 100, 10, 13, false}, // span 3
        {true, 10, 11, 1, 100, 10, 11, false}, // span 1
        {true, 0, 99, 60, 100, 0, 99, false},  // would fall below the minimum span
        {false, 24, 75, 1, 100, 12, 87, true},
        {false, 1, 97, 1, 100, 0, 99, true},
        {false, 0, 99, 1, 100, 0, 99, false},
        {false, 3, 50, 1, 100, 0, 74, true}, // 3 / 2 = 1 goes to 0
    };
    for (const auto &c : cases) {
        int first = c.first, last = c.last;
        const bool changed = c.in ? ZoomInHorizontally(first, last, c.minSpan)
                                  : ZoomOutHorizontally(first, last, c.length);
        EXPECT_EQ(first, c.newFirst) << c.first << ".." << c.last;
        EXPECT_EQ(last, c.newLast) << c.first << ".." << c.last;
        EXPECT_EQ(changed, c.changed) << c.first << ".." << c.last;
    }
}

TEST(C3dPlotRules, Layout_TrackbarRangeAndPosition)
{
    const struct
    {
        double pane;
        int plots;
        float size;
        double h;
        bool scroll;
        int max;
    } cases[] = {
        {400, 1, 2, 400, false, 0}, // one plot fills the pane
        {100, 1, 2, 192, true, 92}, // shorter than 2 inches at 96 dpi
        {1000, 5, 2, 197.6, false, 0}, {500, 5, 2, 192, true, 472}, // 5 x 192 + 12 - 500
        {0, 5, 0, 0, true, 12},                                     // no room at all: only the gaps
    };
    for (const auto &c : cases) {
        const PlotLayout l = LayoutPlots(c.pane, c.plots, c.size, 96);
        EXPECT_NEAR(l.plotHeight, c.h, 1e-9) << c.pane;
        EXPECT_EQ(l.showScroll, c.scroll) << c.pane;
        EXPECT_EQ(l.scrollMax, c.max) << c.pane;
    }
    const PlotLayout tall = LayoutPlots(500, 5, 2, 96);
    EXPECT_EQ(ScrollPosAfterLayout(tall, 100), 100);
    EXPECT_EQ(ScrollPosAfterLayout(tall, 473), 0);                        // beyond the new maximum
    EXPECT_EQ(ScrollPosAfterLayout(LayoutPlots(2000, 5, 2, 96), 100), 0); // fits: top
    // Plots 3 pixels apart, moved up by the trackbar.
    EXPECT_EQ(PlotTop(1, 192, 0), 195);
    EXPECT_EQ(PlotBottom(1, 192, 0), 387);
    EXPECT_EQ(PlotTop(2, 192.5, 100), 291);
}

TEST(C3dPlotRules, FrameLabels_CountClampingOverlapAndOneFrame)
{
    struct Case
    {
        double F, L;
        int first, last, width;
        std::vector<std::string> texts; // the drawn ones
        std::size_t count;
    } cases[] = {
        // Every frame while at most 11 show, else 11 spread from the first to the last.
        {1, 5, 1, 5, 400, {"1", "2", "3", "4", "5"}, 5},
        {1,
         101,
         1,
         101,
         500,
         {"1", "11", "21", "31", "41", "51", "61", "71", "81", "91", "101"},
         11},
        // Limited to the file's frame range (a channel's fractional ends).
        {1, 1.5, 1, 1, 300, {"1"}, 1},
        // Less than two frames visible: one label, no division by zero.
        {7.2, 7.9, 1, 100, 300, {"7"}, 1},
        // Narrow: labels that would overlap the last drawn one are left out.
        {1000, 1010, 1000, 1010, 40, {"1000"}, 11},
    };
    for (const Case &c : cases) {
        const auto labels = FrameLabels(c.F, c.L, c.first, c.last, 0, c.width, 3, 16, SixPerChar);
        EXPECT_EQ(labels.size(), c.count) << c.F;
        std::vector<std::string> drawn;
        for (const auto &l : labels) {
            if (l.drawn)
                drawn.push_back(l.text);
            EXPECT_GE(l.left, 0);
            EXPECT_LE(l.right, c.width);
        }
        EXPECT_EQ(drawn, c.texts) << c.F;
    }
    EXPECT_TRUE(FrameLabels(1, 5, 1, 5, 0, 0, 3, 16, SixPerChar).empty()); // no width
    // A channel at 10 samples a frame from frame 1: samples 0..99 are frames 1..10.9.
    CC3d c3d;
    CC3dTestAccess::Header(c3d).m_nAVRatio = 10;
    CC3dTestAccess::Header(c3d).m_nFirstFrame = 1;
    double F = 0, L = 0;
    VisibleFrames(c3d, true, 0, 99, F, L);
    EXPECT_DOUBLE_EQ(F, 1);
    EXPECT_DOUBLE_EQ(L, 10.9);
    CC3dTestAccess::Header(c3d).m_nAVRatio = 0;
    VisibleFrames(c3d, true, 5, 9, F, L);
    EXPECT_DOUBLE_EQ(F, 5);
    VisibleFrames(c3d, false, 5, 9, F, L);
    EXPECT_DOUBLE_EQ(F, 6);
}

TEST(C3dPlotRules, ValueLabels_OverlapPaneAndKinds)
{
    struct Case
    {
        ValueRange range;
        int plot;
        bool point;
        int top, bottom;
        double pane;
        std::vector<std::string> drawn;
    } cases[] = {
        {{0, 4}, 0, false, 0, 200, 200, {"0.00", "1.00", "2.00", "3.00", "4.00"}},
        // 40 pixels high with 13-pixel labels: every second one.
        {{0, 4}, 0, false, 0, 40, 40, {"0.00", "2.00", "4.00"}},
        // Partly above the pane: considered but not drawn.
        {{0, 4}, 0, false, -60, 140, 300, {"0.00", "1.00", "2.00"}},
        {{-0.5, 3.5}, PLOT_RESIDUAL, true, 0, 200, 200, {"-1.00", "0.50", "1.50", "2.50", "3.50"}},
        {{-1, 7}, PLOT_MASK, true, 0, 400, 400, {"1", "2", "3", "4", "5", "6", "7"}},
        // Flat: both labels show the same value.
        {{3, 3}, 0, false, 0, 200, 200, {"3.00", "3.00", "3.00", "3.00", "3.00"}},
    };
    for (const Case &c : cases) {
        std::vector<std::string> drawn;
        for (const auto &l :
             ValueLabels(c.range, c.plot, c.point, c.top, c.bottom, c.pane, 13, SixPerChar, 60))
            if (l.drawn) {
                drawn.push_back(l.text);
                EXPECT_GE(l.top, 0);
                EXPECT_LE(l.bottom, c.pane);
            }
        EXPECT_EQ(drawn, c.drawn) << c.top << ".." << c.bottom;
    }
}

TEST(C3dPlotRules, Events_PensPositionsAndVisibility)
{
    const struct
    {
        const char *label;
        int pen;
    } pens[] = {{"LHS", 0}, {"lto", 0}, {"RHS", 1}, {"rto", 1}, {"", 2}, {"XYZ", 2}, {" L", 2}};
    for (const auto &c : pens)
        EXPECT_EQ(EventPen(c.label), c.pen) << c.label;

    CC3d c3d;
    CC3dTestAccess::Header(c3d).m_nAVRatio = 10;
    CC3dTestAccess::Header(c3d).m_fFrameRate = 100;
    CC3dTestAccess::Header(c3d).m_nFirstFrame = 1;
    CEvent e;
    e.m_fTime = 0.5f;
    EXPECT_DOUBLE_EQ(EventPosition(c3d, e, true), 500);
    EXPECT_DOUBLE_EQ(EventPosition(c3d, e, false), 50);
    CC3dTestAccess::Header(c3d).m_nFirstFrame = 11;
    EXPECT_DOUBLE_EQ(EventPosition(c3d, e, false), 40);

    const struct
    {
        double u;
        int first, last;
        double d;
        std::optional<int> x;
    } xs[] = {
        {500, 0, 999, 1, 500},
        {500, 400, 600, 5, 500},
        {399, 400, 600, 5, std::nullopt},
        {601, 400, 600, 5, std::nullopt},
        {kNaN, 0, 999, 1, std::nullopt},
        {kInf, 0, 999, 1, std::nullopt},
        {10.5, 10, 20, 3, 1},
    };
    for (const auto &c : xs)
        EXPECT_EQ(EventX(c.u, c.first, c.last, c.d), c.x) << c.u;
}

TEST(C3dPlotRules, MaskRowsAndResidualBars)
{
    // Camera 0 sees frames 10-20 and 40-50; camera 2 only frame 5; the others never.
    std::vector<std::string> masks(60, "0000000");
    for (int i = 10; i <= 20; ++i)
        masks[std::size_t(i)][0] = '1';
    for (int i = 40; i <= 50; ++i)
        masks[std::size_t(i)][0] = '1';
    masks[5][2] = '1';
    const auto rows = MaskRows(masks, 2.0, 100);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].camera, 0);
    EXPECT_DOUBLE_EQ(rows[0].fromX, 120); // one unbroken line from frame 10 to 50
    EXPECT_DOUBLE_EQ(rows[0].toX, 200);
    EXPECT_EQ(rows[1].camera, 2);
    EXPECT_DOUBLE_EQ(rows[1].fromX, rows[1].toX);

    EXPECT_DOUBLE_EQ(ResidualBarValue(-1.0f), -0.5); // invalid frame: a bar to the bottom
    EXPECT_DOUBLE_EQ(ResidualBarValue(0.0f), 0.0);
    EXPECT_DOUBLE_EQ(ResidualBarValue(2.5f), 2.5);
}

TEST(C3dPlotRules, PrintedPages)
{
    const struct
    {
        int vertRes, dpi;
        int perPage;
        int pages;
    } cases[] = {
        {1100, 100, 4, 2}, // (1100 - 200) / 225 = 4: two pages
        {3300, 300, 4, 2}, {2000, 100, 8, 1},
        {650, 100, 2, 3},  {400, 100, 1, 5}, // shorter than 4.25 inches: still one plot a page
        {100, 100, 1, 5},  {1000, 0, 1, 5},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(PlotsPerPage(c.vertRes, c.dpi), c.perPage) << c.vertRes;
        EXPECT_EQ(PrintPageCount(false, c.vertRes, c.dpi), c.pages) << c.vertRes;
        EXPECT_EQ(PrintPageCount(true, c.vertRes, c.dpi), 1);
    }
    // Circles on the printed samples, from the plot view and the tree alike: only when the
    // samples lie more than 0.1 inch apart.
    const struct
    {
        double d;
        int dpiX;
        bool circles;
    } marks[] = {
        {10.5, 100, true}, {10.0, 100, false}, {2.0, 100, false}, // more than, not at 0.1 inch
        {60.1, 600, true}, {60.0, 600, false}, {5.0, 600, false},
        {1.0, 600, false}, // a single frame (d = 1) on a printer
        {0.0, 100, false},
    };
    for (const auto &c : marks)
        EXPECT_EQ(PrintedSampleCircles(c.d, c.dpiX), c.circles) << c.d << " at " << c.dpiX;

    // Letter at 100 dpi: four plots, then one tall one.
    const PrintLayout four = LayoutPrintedPlots(850, 1100, 100, 100, 4);
    EXPECT_DOUBLE_EQ(four.left, 150);
    EXPECT_DOUBLE_EQ(four.width, 650);
    EXPECT_DOUBLE_EQ(four.height, 150); // (1100 - 200 - 300) / 4
    EXPECT_EQ(four.tops, (std::vector<double>{100, 325, 550, 775}));
    const PrintLayout one = LayoutPrintedPlots(850, 1100, 100, 100, 1);
    EXPECT_DOUBLE_EQ(one.height, 825);
    // Narrow or short pages keep the smallest plot.
    const PrintLayout small = LayoutPrintedPlots(200, 300, 100, 100, 4);
    EXPECT_DOUBLE_EQ(small.width, 300);
    EXPECT_DOUBLE_EQ(small.height, 150);
}

} // namespace
