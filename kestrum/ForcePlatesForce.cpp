// The forces of a plate of type 2, 3 or 4 along the lab's axes, from its six or eight scaled
// channels: turned by the axis angles, or by the plate's axes in three dimensions, and the gate
// that clears samples near low vertical force. All arithmetic is in single precision.
#include "kestrum/ForcePlates.h"

#include "kestrum/ForcePlatesSteps.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kestrum {

using plates::Gate;
using plates::kMinRotation;
using plates::PairSum;
using plates::PlateAxes;
using plates::PlateFrame;
using plates::Radians;
using plates::VerticalForce;
using plates::Zero;

namespace {

constexpr float kGateFraction = 0.3f;

} // namespace

// Force component k (0 x, 1 y, 2 z) of a plate in its own axes.
static bool PlateForce(const CC3dFile &file, int plate, int k, bool eight, std::int64_t first,
                       std::int64_t count, std::vector<float> &f)
{
    if (k == 2)
        return VerticalForce(file, plate, eight, first, count, f);
    return eight ? PairSum(file, plate, 2 * k, first, count, f)
                 : ReadPlateChannel(file, plate, k, first, count, f);
}

// The force of a plate taken in its own axes along a lab axis.
static int FrameForce(const CC3dFile &file, int plate, int axis, bool eight, const PlateAxes &frame,
                      float *out, std::int64_t first, std::int64_t count)
{
    Zero(out, count);
    std::vector<float> f[3];
    for (int k = 0; k < 3; ++k)
        if (!PlateForce(file, plate, k, eight, first, count, f[k]))
            return 0;
    const float *r = frame.r[axis];
    for (std::int64_t i = 0; i < count; ++i)
        out[i] = r[0] * f[0][i] + r[1] * f[1][i] + r[2] * f[2][i];
    return 1;
}

// The horizontal force along an axis (0 X, 1 Y): c0 or c1 of a six-channel plate, c0 + c1 or
// c2 + c3 of an eight-channel one; turned by the axis angle once it reaches 2 degrees, which
// needs the other axis's force too.
static int HorizontalForce(const CC3dFile &file, int plate, int axis, bool eight, float *out,
                           std::int64_t first, std::int64_t count)
{
    PlateAxes frame;
    if (PlateFrame(file, plate, frame))
        return FrameForce(file, plate, axis, eight, frame, out, first, count);
    Zero(out, count);
    auto force = [&](int a, std::vector<float> &v) {
        return eight ? PairSum(file, plate, 2 * a, first, count, v)
                     : ReadPlateChannel(file, plate, a, first, count, v);
    };
    std::vector<float> own, other;
    if (!force(axis, own))
        return 0;
    float cx = 0, cy = 0, angle = 0;
    const int ok = GetPlateGeometry(file, plate, axis, cx, cy, angle);
    if (!ok || !(angle >= kMinRotation)) {
        std::copy(own.begin(), own.end(), out);
        return 1;
    }
    if (!force(1 - axis, other))
        return 0;
    const float r = Radians(angle);
    const float sign = axis == 0 ? 1.0f : -1.0f;
    for (std::int64_t i = 0; i < count; ++i)
        out[i] = own[i] * std::cos(r) + sign * other[i] * std::sin(r);
    return 1;
}

bool plates::VerticalForce(const CC3dFile &file, int plate, bool eight, std::int64_t first,
                           std::int64_t count, std::vector<float> &fz)
{
    if (!eight)
        return ReadPlateChannel(file, plate, 2, first, count, fz);
    std::vector<float> b;
    if (!PairSum(file, plate, 4, first, count, fz) || !PairSum(file, plate, 6, first, count, b))
        return false;
    for (std::int64_t i = 0; i < count; ++i)
        fz[i] += b[i];
    return true;
}

static int VerticalForceOut(const CC3dFile &file, int plate, bool eight, float *out,
                            std::int64_t first, std::int64_t count)
{
    PlateAxes frame;
    if (PlateFrame(file, plate, frame))
        return FrameForce(file, plate, 2, eight, frame, out, first, count);
    Zero(out, count);
    std::vector<float> fz;
    if (!VerticalForce(file, plate, eight, first, count, fz))
        return 0;
    std::copy(fz.begin(), fz.end(), out);
    return 1;
}

void plates::Gate(const std::vector<float> &fz, float *out, std::int64_t count)
{
    float peak = 0.0f;
    for (float v : fz)
        peak = std::fmax(peak, std::fabs(v));
    const float limit = kGateFraction * peak;
    int lowInWindow = 0;
    for (std::int64_t i = 0; i < count; ++i) {
        lowInWindow += std::fabs(fz[i]) < limit ? 1 : 0;
        if (i >= 6)
            lowInWindow -= std::fabs(fz[i - 6]) < limit ? 1 : 0;
        if (i >= 5 && lowInWindow > 0)
            out[i] = 0.0f;
    }
}

// The gate of a six- or eight-channel plate over what out holds.
int plates::GateByVerticalForce(const CC3dFile &file, int plate, bool eight, float *out,
                                std::int64_t first, std::int64_t count)
{
    std::vector<float> fz;
    if (!VerticalForce(file, plate, eight, first, count, fz))
        return 0;
    Gate(fz, out, count);
    return 1;
}

int plates::ForceAlong(const CC3dFile &file, int plate, int axis, bool eight, float *out,
                       std::int64_t first, std::int64_t count)
{
    return axis == 2 ? VerticalForceOut(file, plate, eight, out, first, count)
                     : HorizontalForce(file, plate, axis, eight, out, first, count);
}

} // namespace kestrum
