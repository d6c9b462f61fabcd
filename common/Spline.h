// Cubic spline through sample points with given first derivatives at both ends (the plots draw
// smooth curves with it, gap filling and resampling use it).
#pragma once

#include "platform/base/Message.h"

#include <span>

namespace common {

// Arrays x, y and y2 are indexed from 1 to n: x[1] is the first point, and x, y, y2 must each
// hold n + 1 elements (element 0 unused). Positions must increase strictly.
// Fills y2[1..n] with the second derivatives. With n of 1 the curve is the constant y[1]
// (y2[1] = 0); with n below 1 nothing is done. Returns false when the work array cannot be
// allocated ("Mem", y2 unchanged) or two neighbouring positions are equal (y2 all 0, so the
// curve is drawn as straight pieces).
bool ComputeSpline(const float *x, const float *y, int n, float yp1, float ypn, float *y2,
                   platform::MessageSink &messages = platform::silentMessages());
// The value at position X (positions outside x[1]..x[n] extrapolate the end piece). With n of
// 1 the value is y[1]. Returns false, with value unchanged, when n is below 1 or the bracketing
// positions are equal ("Bad interpolation").
bool InterpolateSpline(const float *x, const float *y, const float *y2, int n, float X,
                       float &value, platform::MessageSink &messages = platform::silentMessages());

// The same for arrays that start at 0 (point 1 is element 0): pass these instead of shifting a
// pointer before the start of an array. n is the size of x; y and y2 must be at least as long.
bool ComputeSpline(std::span<const float> x, std::span<const float> y, float yp1, float ypn,
                   std::span<float> y2,
                   platform::MessageSink &messages = platform::silentMessages());
bool InterpolateSpline(std::span<const float> x, std::span<const float> y,
                       std::span<const float> y2, float X, float &value,
                       platform::MessageSink &messages = platform::silentMessages());

} // namespace common
