// The clamped cubic spline: the tridiagonal system of the second derivatives solved by one
// sweep down and one back, in extended precision with results stored as floats.
#include "common/Spline.h"

#include <new>
#include <vector>

namespace common {

namespace {

using Real = long double;

// 0-based arrays of n points; element k is point k + 1.
bool computeSpline(const float *x, const float *y, int n, float yp1, float ypn, float *y2,
                   platform::MessageSink &messages)
{
    // An empty span reaches here with n 0 and is refused without touching y2.
    if (n < 1)
        return false;
    // A single point has no interval to fit, so its second derivative is 0 and the curve is the
    // constant y[0].
    if (n == 1) {
        y2[0] = 0.0f;
        return true;
    }
    for (int i = 0; i + 1 < n; ++i) {
        if (!(x[i + 1] != x[i])) {
            // Equal positions would divide by zero and spread NaN over the whole curve: the
            // curve becomes straight pieces instead.
            for (int k = 0; k < n; ++k)
                y2[k] = 0.0f;
            return false;
        }
    }
    std::vector<float> u;
    std::vector<float> d2;
    // On a failed allocation "Mem" goes to the sink and the function returns before y2 is touched.
    try {
        u.assign(static_cast<std::size_t>(n), 0.0f);
        d2.assign(static_cast<std::size_t>(n), 0.0f);
    } catch (const std::bad_alloc &) {
        messages.show("Mem");
        return false;
    }
    // The first row clamps the start slope: d2[0] = -0.5 and u[0] = 3/h0 x ((y1 - y0)/h0 - yp1).
    // With x 0, 1, y 0, 1 and yp1 = 0 this gives u[0] = 3.
    d2[0] = -0.5f;
    u[0] = static_cast<float>((Real(3) / (Real(x[1]) - x[0])) *
                              ((Real(y[1]) - y[0]) / (Real(x[1]) - x[0]) - yp1));
    for (int i = 1; i < n - 1; ++i) {
        // sig is the left interval's share of the two around point i (x 0, 1, 3 give sig = 1/3). p
        // is the elimination pivot, and d2[i] holds the factor that ties point i to point i + 1 in
        // the back sweep.
        const Real sig = (Real(x[i]) - x[i - 1]) / (Real(x[i + 1]) - x[i - 1]);
        const Real p = sig * d2[i - 1] + 2;
        d2[i] = static_cast<float>((sig - 1) / p);
        const Real slopes = (Real(y[i + 1]) - y[i]) / (Real(x[i + 1]) - x[i]) -
                            (Real(y[i]) - y[i - 1]) / (Real(x[i]) - x[i - 1]);
        // u[i] holds the right-hand side: six times the change of slope across point i over the
        // span of both intervals, reduced by the previous row. Each step computes in long double
        // but stores a float, so rounding happens between steps.
        u[i] = static_cast<float>((6 * slopes / (Real(x[i + 1]) - x[i - 1]) - sig * u[i - 1]) / p);
    }
    // The last row clamps the end slope ypn the same way the first row clamps yp1, and it is
    // solved directly for the last second derivative.
    const Real qn = 0.5L;
    const Real un = (Real(3) / (Real(x[n - 1]) - x[n - 2])) *
                    (ypn - (Real(y[n - 1]) - y[n - 2]) / (Real(x[n - 1]) - x[n - 2]));
    d2[n - 1] = static_cast<float>((un - qn * u[n - 2]) / (qn * d2[n - 2] + 1));
    // Back substitution runs from the end to the start: each second derivative is its factor times
    // the next one, plus its right-hand side.
    for (int k = n - 2; k >= 0; --k)
        d2[k] = static_cast<float>(Real(d2[k]) * d2[k + 1] + u[k]);
    // Written only now, so a failure above leaves the caller's second derivatives unchanged.
    for (int k = 0; k < n; ++k)
        y2[k] = d2[k];
    return true;
}

bool interpolateSpline(const float *x, const float *y, const float *y2, int n, float X,
                       float &value, platform::MessageSink &messages)
{
    if (n < 1)
        return false;
    if (n == 1) {
        value = y[0];
        return true;
    }
    // Bisection narrows lo and hi until they are neighbours around X. For n = 5 and X between x[2]
    // and x[3], mid 2 sets lo = 2 and mid 3 sets hi = 3. An X outside the range ends in the first
    // or last piece, which is then extrapolated.
    int lo = 0;
    int hi = n - 1;
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        if (X < x[mid])
            hi = mid;
        else
            lo = mid;
    }
    const Real h = Real(x[hi]) - x[lo];
    // Equal bracketing positions would divide by zero, so the message is shown and value keeps its
    // old content.
    if (h == 0) {
        messages.show("Bad interpolation");
        return false;
    }
    // a and b weight the two ends and sum to 1. At the midpoint a = b = 0.5, each cubic factor a^3
    // - a is -0.375, and the correction is -0.375 (y2[lo] + y2[hi]) h^2 / 6.
    const Real a = (Real(x[hi]) - X) / h;
    const Real b = (X - Real(x[lo])) / h;
    value = static_cast<float>(a * y[lo] + b * y[hi] +
                               ((a * a * a - a) * y2[lo] + (b * b * b - b) * y2[hi]) * (h * h) / 6);
    return true;
}

} // namespace

bool ComputeSpline(const float *x, const float *y, int n, float yp1, float ypn, float *y2,
                   platform::MessageSink &messages)
{
    if (n < 1 || !x || !y || !y2)
        return false;
    // The caller's arrays start at 1, so each pointer moves up by one; point 1 then becomes
    // element 0 of the shared worker.
    return computeSpline(x + 1, y + 1, n, yp1, ypn, y2 + 1, messages);
}

bool InterpolateSpline(const float *x, const float *y, const float *y2, int n, float X,
                       float &value, platform::MessageSink &messages)
{
    if (n < 1 || !x || !y || !y2)
        return false;
    return interpolateSpline(x + 1, y + 1, y2 + 1, n, X, value, messages);
}

bool ComputeSpline(std::span<const float> x, std::span<const float> y, float yp1, float ypn,
                   std::span<float> y2, platform::MessageSink &messages)
{
    // n comes from x, and y and y2 must be at least as long. Sizes beyond the int range are
    // refused because the worker counts in int.
    if (y.size() < x.size() || y2.size() < x.size() || x.size() > 0x7FFFFFFF)
        return false;
    return computeSpline(x.data(), y.data(), static_cast<int>(x.size()), yp1, ypn, y2.data(),
                         messages);
}

bool InterpolateSpline(std::span<const float> x, std::span<const float> y,
                       std::span<const float> y2, float X, float &value,
                       platform::MessageSink &messages)
{
    if (y.size() < x.size() || y2.size() < x.size() || x.size() > 0x7FFFFFFF)
        return false;
    return interpolateSpline(x.data(), y.data(), y2.data(), static_cast<int>(x.size()), X, value,
                             messages);
}

} // namespace common
