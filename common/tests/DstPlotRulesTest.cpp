// The DST plot views' shared rules, with each program's parameters.
#include "common/DstPlotRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace common;

TEST(DstPlotRules, ValidateWindow_WholeSectionAndEachEnd)
{
    const struct
    {
        SampleWindow window;
        int samples;
        SampleWindow whole; // WindowRepair::WholeSection
        SampleWindow each;  // WindowRepair::EachEnd
    } cases[] = {
        {{24, 75}, 100, {24, 75}, {24, 75}}, // valid: kept by both
        {{-3, 30}, 51, {0, 50}, {0, 30}},    // first below 0
        {{60, 70}, 51, {0, 50}, {0, 50}},    // both past the end
        {{10, 5}, 51, {0, 50}, {10, 50}},    // last below first
        {{24, 75}, 10, {0, 9}, {0, 9}},      // first past the end
        {{4, 9}, 6, {0, 5}, {4, 5}},         // last past the end
        {{5, 5}, 10, {0, 9}, {0, 9}},        // no width
        {{9, 9}, 10, {0, 9}, {0, 9}},        // no width at the end
        {{0, 1}, 2, {0, 1}, {0, 1}},         // the smallest window
        {{0, 9}, 1, {0, 0}, {0, 0}},         // fewer than two samples
        {{0, 0}, 0, {0, 0}, {0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.window.first) + ".." + std::to_string(c.window.last) +
                     " of " + std::to_string(c.samples));
        EXPECT_EQ(ValidateWindow(c.window, c.samples, WindowRepair::WholeSection), c.whole);
        EXPECT_EQ(ValidateWindow(c.window, c.samples, WindowRepair::EachEnd), c.each);
    }
}

TEST(DstPlotRules, HorizontalZoom_InKeepsTheMiddleHalf_OutDoublesTowardTheEnds)
{
    const struct
    {
        bool in;
        SampleWindow window;
        int samplesOrMin;
        std::optional<SampleWindow> result;
        bool changed;
    } cases[] = {
        {true, {0, 99}, 1, SampleWindow{24, 75}, true},
        {true, {0, 100}, 1, SampleWindow{25, 75}, true},
        {true, {25, 75}, 1, SampleWindow{37, 63}, true},
        {true, {0, 2}, 1, SampleWindow{0, 2}, false}, // a quarter of 2 is 0
        {true, {0, 1}, 1, std::nullopt, false},       // span below 2
        {true, {0, 99}, 60, std::nullopt, false},     // narrower than the bar allows
        {false, {24, 75}, 100, SampleWindow{12, 87}, true},
        {false, {4, 96}, 100, SampleWindow{2, 99}, true}, // within 2 of the end: the end
        {false, {3, 96}, 100, SampleWindow{0, 99}, true}, // 1 goes to 0
        {false, {1, 99}, 100, SampleWindow{0, 99}, true},
        {false, {0, 99}, 100, std::nullopt, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.in ? "in " : "out ") + std::to_string(c.window.first) + ".." +
                     std::to_string(c.window.last));
        EXPECT_EQ(c.in ? ZoomInHorizontally(c.window, c.samplesOrMin)
                       : ZoomOutHorizontally(c.window, c.samplesOrMin),
                  c.result);
        int first = c.window.first;
        int last = c.window.last;
        EXPECT_EQ(c.in ? ZoomInHorizontally(first, last, c.samplesOrMin)
                       : ZoomOutHorizontally(first, last, c.samplesOrMin),
                  c.changed);
        const SampleWindow after = c.result.value_or(c.window);
        EXPECT_EQ((SampleWindow{first, last}), after);
    }
}

TEST(DstPlotRules, VerticalZoom_FromOneToTheBoundsInBothArithmetics)
{
    for (const ZoomSteps steps : {ZoomSteps::FloatSums, ZoomSteps::WholeTenths}) {
        SCOPED_TRACE(steps == ZoomSteps::FloatSums ? "float sums" : "whole tenths");
        std::vector<float> in;
        for (float z = 1.0f; CanZoomInVertically(z, steps) && in.size() < 50;)
            in.push_back(z = ZoomInVertically(z, steps));
        ASSERT_EQ(in.size(), 9u);
        for (std::size_t i = 0; i < in.size(); ++i)
            EXPECT_FLOAT_EQ(in[i], float(i + 2));
        std::vector<float> out;
        for (float z = 1.0f; CanZoomOutVertically(z, steps) && out.size() < 50;)
            out.push_back(z = ZoomOutVertically(z, steps));
        ASSERT_EQ(out.size(), 9u);
        for (std::size_t i = 0; i < out.size(); ++i)
            EXPECT_NEAR(out[i], 0.9 - 0.1 * double(i), 1e-5);
        EXPECT_FLOAT_EQ(ZoomInVertically(10.0f, steps), 10.0f);
        EXPECT_FLOAT_EQ(ZoomOutVertically(3.0f, steps), 2.0f);
        EXPECT_FLOAT_EQ(ZoomOutVertically(2.0f, steps), 1.0f);
        EXPECT_NEAR(ZoomOutVertically(1.5f, steps), 1.4f, 1e-6);
    }
    // Whole tenths land exactly on the lower bound; float sums end near it.
    EXPECT_EQ(ZoomOutVertically(0.2f, ZoomSteps::WholeTenths), 0.1f);
    EXPECT_FALSE(CanZoomOutVertically(0.1f, ZoomSteps::WholeTenths));
    EXPECT_FALSE(CanZoomOutVertically(0.1f, ZoomSteps::FloatSums));
    // Mixed use leaves float sums off the tenths, and tenths round them back.
    EXPECT_NEAR(ZoomInVertically(0.5f, ZoomSteps::FloatSums), 0.6f, 1e-6);
    EXPECT_FLOAT_EQ(ZoomInVertically(1.05f, ZoomSteps::FloatSums), 2.05f);
    EXPECT_FLOAT_EQ(ZoomInVertically(1.05f, ZoomSteps::WholeTenths), 2.1f);
}

TEST(DstPlotRules, Columns_AllEveryColumnAndBack)
{
    const struct
    {
        int column, columns, valid, next, previous;
    } cases[] = {
        {-1, 3, -1, 0, 2},
        {0, 3, 0, 1, -1},
        {1, 3, 1, 2, 0},
        {2, 3, 2, -1, 1},
        {-1, 2, -1, 0, 1},
        // A column remembered from a wider section counts as all.
        {2, 2, -1, 0, 1},
        {5, 3, -1, 0, 2},
        {0, 1, 0, -1, -1},
        {-4, 3, -1, 0, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.column) + " of " + std::to_string(c.columns));
        EXPECT_EQ(ValidColumn(c.column, c.columns), c.valid);
        EXPECT_EQ(NextColumn(c.column, c.columns), c.next);
        EXPECT_EQ(PreviousColumn(c.column, c.columns), c.previous);
    }
}
