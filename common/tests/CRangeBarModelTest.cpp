// The range strip's model: scale and window edges, presses, and drag steps to either end.
#include "common/CRangeBarModel.h"

#include <gtest/gtest.h>

using common::CRangeBarModel;

namespace {

CRangeBarModel Model(int lower, int upper)
{
    CRangeBarModel model;
    model.SetRange(lower, upper);
    return model;
}

TEST(CRangeBarModel, LayoutTable)
{
    const struct
    {
        int lower, upper, width, first, last;
        bool laidOut;
        int left, right, minSpan;
    } cases[] = {
        {0, 100, 50, 0, 100, true, 0, 50, 2},      // 101 samples on 50 pixels: 2 per pixel
        {0, 100, 200, 10, 60, true, 20, 120, 1},   // 2 pixels per sample: span 1
        {0, 99, 33, 0, 99, true, 0, 33, 3},        // 1/s = 3
        {0, 1000, 300, 100, 200, true, 30, 60, 3}, // 3.33 samples per pixel: whole part
        {0, 7, 300, 3, 5, true, 128, 214, 1},      // edges truncated, not rounded
        {0, 0, 300, 0, 0, false, 0, 0, 0},         // no range
        {5, 5, 300, 5, 5, false, 0, 0, 0},         // a record of one sample
        {0, 100, 0, 0, 100, false, 0, 0, 0},       // a bar of no width
        {0, 100, -4, 0, 100, false, 0, 0, 0},
    };
    for (const auto &c : cases) {
        CRangeBarModel model = Model(c.lower, c.upper);
        const auto layout = model.LayoutWindow(c.width, c.first, c.last);
        ASSERT_EQ(layout.has_value(), c.laidOut) << c.upper << " on " << c.width;
        if (!layout)
            continue;
        EXPECT_EQ(layout->left, c.left) << c.upper << " on " << c.width;
        EXPECT_EQ(layout->right, c.right) << c.upper << " on " << c.width;
        EXPECT_EQ(layout->minSpan, c.minSpan) << c.upper << " on " << c.width;
        EXPECT_EQ(model.GetLeft(), static_cast<float>(c.left));
        EXPECT_EQ(model.GetRight(), static_cast<float>(c.right));
    }
}

TEST(CRangeBarModel, PressTable)
{
    // 101 samples on a 100 x 8 bar (one pixel a sample, upper 100), window 20..40.
    const struct
    {
        int x, y, first, last, count;
        bool drags;
        float grab;
    } cases[] = {
        {30, 4, 20, 40, 101, true, 0.5f},
        {20, 0, 20, 40, 101, true, 0.0f}, // left edge belongs to the window
        {40, 4, 20, 40, 101, false, 0},   // right edge does not
        {19, 4, 20, 40, 101, false, 0},
        {30, 8, 20, 40, 101, false, 0}, // below the bar
        {30, -1, 20, 40, 101, false, 0},
        {50, 4, 0, 100, 101, false, 0}, // the whole record is shown
        {30, 4, 30, 30, 101, false, 0}, // an empty window is never hit
        {30, 4, 20, 40, 0, false, 0},   // no samples
    };
    for (const auto &c : cases) {
        CRangeBarModel model = Model(0, 100);
        EXPECT_EQ(model.Press(c.x, c.y, 100, 8, c.first, c.last, c.count), c.drags)
            << c.x << "," << c.y;
        EXPECT_EQ(model.IsDragging(), c.drags);
        if (c.drags) {
            EXPECT_FLOAT_EQ(model.GetGrab(), c.grab);
        }
    }
}

TEST(CRangeBarModel, PressWithoutScaleStartsNothing)
{
    CRangeBarModel oneSample = Model(0, 0);
    EXPECT_FALSE(oneSample.Press(0, 0, 100, 8, 0, 0, 1));
    CRangeBarModel noWidth = Model(0, 100);
    EXPECT_FALSE(noWidth.Press(0, 0, 0, 8, 20, 40, 101));
}

TEST(CRangeBarModel, DragStepTable)
{
    // 101 samples (0..100) on a 100-pixel bar; window 20..40 grabbed in its middle.
    const struct
    {
        int x;
        CRangeBarModel::Step::Kind kind;
        int first, last;
    } cases[] = {
        {50, CRangeBarModel::Step::Moved, 40, 60},
        {35, CRangeBarModel::Step::Moved, 25, 45},
        {95, CRangeBarModel::Step::Moved, 80, 100},  // stops at the right end, width kept
        {100, CRangeBarModel::Step::Moved, 80, 100}, // the right edge itself is on the bar
        {89, CRangeBarModel::Step::Moved, 79, 100},  // last 99 is within one: snaps to 100
        {88, CRangeBarModel::Step::Moved, 78, 98},
        {5, CRangeBarModel::Step::Moved, 0, 20}, // stops at sample 0, width kept
        {0, CRangeBarModel::Step::Moved, 0, 20},
        {101, CRangeBarModel::Step::Ended, 0, 0}, // off the bar sideways
        {-1, CRangeBarModel::Step::Ended, 0, 0},
    };
    for (const auto &c : cases) {
        CRangeBarModel model = Model(0, 100);
        ASSERT_TRUE(model.Press(30, 4, 100, 8, 20, 40, 101));
        const CRangeBarModel::Step step = model.MoveTo(c.x, 100, 20, 40, 101);
        EXPECT_EQ(step.kind, c.kind) << c.x;
        EXPECT_EQ(model.IsDragging(), c.kind == CRangeBarModel::Step::Moved) << c.x;
        if (step.kind == CRangeBarModel::Step::Moved) {
            EXPECT_EQ(step.first, c.first) << c.x;
            EXPECT_EQ(step.last, c.last) << c.x;
        }
    }
}

TEST(CRangeBarModel, DragOnAFractionalScaleReachesBothEnds)
{
    // 8 samples on 300 pixels: s = 42.86, where R / s comes out just below 7.
    CRangeBarModel model = Model(0, 7);
    ASSERT_TRUE(model.Press(150, 1, 300, 8, 3, 5, 8));
    const CRangeBarModel::Step right = model.MoveTo(300, 300, 3, 5, 8);
    ASSERT_EQ(right.kind, CRangeBarModel::Step::Moved);
    EXPECT_EQ(right.last, 7);
    EXPECT_EQ(right.first, 5);
    const CRangeBarModel::Step left = model.MoveTo(0, 300, right.first, right.last, 8);
    ASSERT_EQ(left.kind, CRangeBarModel::Step::Moved);
    EXPECT_EQ(left.first, 0);
}

TEST(CRangeBarModel, MovesWithoutDragOrScaleAreHarmless)
{
    CRangeBarModel model = Model(0, 100);
    EXPECT_EQ(model.MoveTo(50, 100, 20, 40, 101).kind, CRangeBarModel::Step::Ignored);
    ASSERT_TRUE(model.Press(30, 4, 100, 8, 20, 40, 101));
    // The bar lost its width mid-drag: the drag ends instead of dividing by zero.
    EXPECT_EQ(model.MoveTo(0, 0, 20, 40, 101).kind, CRangeBarModel::Step::Ended);
    EXPECT_FALSE(model.Release());
}

TEST(CRangeBarModel, SecondDragGrabsTheWindowWhereItWasLastPainted)
{
    CRangeBarModel model = Model(0, 100);
    model.LayoutWindow(100, 20, 40);
    ASSERT_TRUE(model.Press(30, 4, 100, 8, 20, 40, 101));
    const CRangeBarModel::Step step = model.MoveTo(70, 100, 20, 40, 101);
    ASSERT_EQ(step.kind, CRangeBarModel::Step::Moved);
    model.LayoutWindow(100, step.first, step.last); // the repaint during the drag
    EXPECT_EQ(model.GetLeft(), 60.0f);
    EXPECT_TRUE(model.Release());
    // A press at the window's new place takes hold; one at the old place misses.
    EXPECT_FALSE(model.Press(25, 4, 100, 8, step.first, step.last, 101));
    EXPECT_TRUE(model.Press(65, 4, 100, 8, step.first, step.last, 101));
    EXPECT_FLOAT_EQ(model.GetGrab(), 0.25f);
}

} // namespace
