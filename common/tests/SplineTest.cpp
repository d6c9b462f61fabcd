// The clamped cubic spline: knots reproduced, a cubic reproduced exactly (it is its own clamped
// spline), end slopes as asked, extrapolation, and the small and broken inputs.
#include "common/Spline.h"

#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using common::ComputeSpline;
using common::InterpolateSpline;

namespace {

// Points held from element 1, as the spline's callers hold them (element 0 is a sentinel that
// must never be read into a result nor written).
struct Curve
{
    std::vector<float> x{std::numeric_limits<float>::quiet_NaN()};
    std::vector<float> y{std::numeric_limits<float>::quiet_NaN()};
    std::vector<float> y2;
    int n() const { return static_cast<int>(x.size()) - 1; }

    Curve(std::vector<float> xs, const std::function<double(double)> &f)
    {
        for (float v : xs) {
            x.push_back(v);
            y.push_back(static_cast<float>(f(v)));
        }
        y2.assign(x.size(), 12345.0f);
    }
    bool compute(float slope1, float slopeN)
    {
        return ComputeSpline(x.data(), y.data(), n(), slope1, slopeN, y2.data());
    }
    float at(float X) const
    {
        float v = std::numeric_limits<float>::quiet_NaN();
        EXPECT_TRUE(InterpolateSpline(x.data(), y.data(), y2.data(), n(), X, v));
        return v;
    }
    // First derivative of the spline at X, from the piece [lo, lo + 1].
    double slopeAt(int lo, double X) const
    {
        const double h = x[lo + 1] - x[lo];
        const double a = (x[lo + 1] - X) / h;
        const double b = (X - x[lo]) / h;
        return (y[lo + 1] - y[lo]) / h - (3 * a * a - 1) / 6 * h * y2[lo] +
               (3 * b * b - 1) / 6 * h * y2[lo + 1];
    }
};

double cubic(double v)
{
    return v * v * v - 2 * v * v + 0.5 * v + 1;
}

double cubicSlope(double v)
{
    return 3 * v * v - 4 * v + 0.5;
}

} // namespace

TEST(Spline, Interpolate_ReproducesEveryKnot)
{
    const std::vector<std::vector<float>> spacings = {
        {1, 2, 3}, {1, 2, 4, 8}, {0, 0.1f, 0.15f, 3, 3.5f, 10}, {-5, -1, 0, 200}, {0, 1}};
    for (const auto &xs : spacings) {
        Curve c(xs, [](double v) { return std::sin(v) * 10 + v; });
        ASSERT_TRUE(c.compute(0, 0));
        for (int i = 1; i <= c.n(); ++i)
            EXPECT_NEAR(c.at(c.x[i]), c.y[i], 1e-4 * (1 + std::fabs(c.y[i]))) << "knot " << i;
        EXPECT_EQ(c.y2[0], 12345.0f); // element 0 untouched
    }
}

TEST(Spline, Interpolate_ReproducesACubicWithItsEndSlopes)
{
    // A clamped spline through samples of a cubic, given the cubic's end slopes, is that cubic;
    // outside the knots the end pieces extrapolate it too.
    Curve c({0, 0.5f, 1.75f, 2, 3.5f}, cubic);
    ASSERT_TRUE(c.compute(static_cast<float>(cubicSlope(0)), static_cast<float>(cubicSlope(3.5))));
    for (float X : {0.25f, 0.6f, 1.0f, 1.9f, 2.75f, 3.4f, -0.5f, 4.0f})
        EXPECT_NEAR(c.at(X), cubic(X), 2e-4 * (1 + std::fabs(cubic(X)))) << "at " << X;
}

TEST(Spline, Compute_GivesTheAskedEndSlopes)
{
    struct Case
    {
        std::vector<float> xs;
        float slope1;
        float slopeN;
    } const cases[] = {
        {{1, 2, 4, 8}, 0, 0}, {{1, 2, 4, 8}, 1.5f, -2}, {{0, 3}, 0, 0}, {{0, 1, 1.5f}, -1, 4}};
    for (const Case &k : cases) {
        Curve c(k.xs, [](double v) { return v * v / 3 - v; });
        ASSERT_TRUE(c.compute(k.slope1, k.slopeN));
        EXPECT_NEAR(c.slopeAt(1, c.x[1]), k.slope1, 1e-4);
        EXPECT_NEAR(c.slopeAt(c.n() - 1, c.x[c.n()]), k.slopeN, 1e-4);
    }
}

TEST(Spline, Compute_SymmetricPeakWithFlatEnds)
{
    Curve c({1, 2, 3}, [](double v) { return v == 2 ? 1.0 : 0.0; });
    ASSERT_TRUE(c.compute(0, 0));
    EXPECT_FLOAT_EQ(c.y2[1], c.y2[3]);
    EXPECT_FLOAT_EQ(c.y2[1], 6.0f);
    EXPECT_FLOAT_EQ(c.y2[2], -6.0f);
    EXPECT_FLOAT_EQ(c.at(2), 1.0f);
    EXPECT_FLOAT_EQ(c.at(1.5f), 0.5f);
    EXPECT_FLOAT_EQ(c.at(2.5f), 0.5f);
}

TEST(Spline, SmallCounts_AreHandledSoundly)
{
    // Two points with the line's own slope at both ends: the line itself.
    Curve two({2, 6}, [](double v) { return 3 * v - 1; });
    ASSERT_TRUE(two.compute(3, 3));
    for (float X : {2.0f, 3.0f, 6.0f, 10.0f})
        EXPECT_NEAR(two.at(X), 3 * X - 1, 1e-4);

    // One point: a constant curve.
    Curve one({4}, [](double) { return 7.5; });
    ASSERT_TRUE(one.compute(0, 0));
    EXPECT_EQ(one.y2[1], 0.0f);
    EXPECT_EQ(one.at(-100), 7.5f);
    EXPECT_EQ(one.at(4), 7.5f);

    // No points: nothing is computed, the value stays, and nothing is shown.
    testing_support::RecordingMessageSink sink;
    Curve none({}, [](double) { return 0.0; });
    EXPECT_FALSE(ComputeSpline(none.x.data(), none.y.data(), 0, 0, 0, none.y2.data(), sink));
    float value = -1;
    EXPECT_FALSE(
        InterpolateSpline(none.x.data(), none.y.data(), none.y2.data(), 0, 1, value, sink));
    EXPECT_FALSE(
        InterpolateSpline(none.x.data(), none.y.data(), none.y2.data(), -3, 1, value, sink));
    EXPECT_EQ(value, -1);
    EXPECT_TRUE(sink.entries.empty());
}

TEST(Spline, EqualPositions_ReportBadInterpolationAndNeverGiveNaN)
{
    testing_support::RecordingMessageSink sink;
    Curve c({1, 2, 2, 3}, [](double v) { return v; });
    EXPECT_FALSE(ComputeSpline(c.x.data(), c.y.data(), c.n(), 0, 0, c.y2.data(), sink));
    for (int i = 1; i <= c.n(); ++i)
        EXPECT_EQ(c.y2[i], 0.0f);
    float value = -1;
    EXPECT_TRUE(InterpolateSpline(c.x.data(), c.y.data(), c.y2.data(), c.n(), 1.5f, value, sink));
    EXPECT_FLOAT_EQ(value, 1.5f); // straight pieces where the spline cannot be made
    EXPECT_TRUE(sink.entries.empty());

    // Two equal positions bracketing the request.
    Curve same({1, 1}, [](double v) { return v; });
    same.y2 = {0, 0, 0};
    value = -1;
    EXPECT_FALSE(
        InterpolateSpline(same.x.data(), same.y.data(), same.y2.data(), 2, 1, value, sink));
    EXPECT_EQ(value, -1);
    EXPECT_EQ(sink.texts(), std::vector<std::string>{"Bad interpolation"});
}

TEST(Spline, ZeroBasedOverloads_MatchThePointFromOneForm)
{
    Curve c({0, 1, 3, 4, 7}, [](double v) { return std::cos(v); });
    ASSERT_TRUE(c.compute(0.5f, -0.25f));
    const std::vector<float> x(c.x.begin() + 1, c.x.end());
    const std::vector<float> y(c.y.begin() + 1, c.y.end());
    std::vector<float> y2(x.size());
    ASSERT_TRUE(ComputeSpline(x, y, 0.5f, -0.25f, y2));
    EXPECT_TRUE(std::equal(y2.begin(), y2.end(), c.y2.begin() + 1));
    for (float X : {-1.0f, 0.5f, 2.0f, 6.9f, 8.0f}) {
        float v = 0;
        ASSERT_TRUE(InterpolateSpline(x, y, y2, X, v));
        EXPECT_EQ(v, c.at(X));
    }
    std::vector<float> shortY2(2);
    EXPECT_FALSE(ComputeSpline(x, y, 0, 0, shortY2)); // arrays of different sizes are refused
}
