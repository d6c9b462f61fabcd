// The centres of pressure of a plate of type 2, 3 or 4, in its own axes and in the lab's, and
// its free moment about its normal, from its six or eight scaled channels, gated where the
// vertical force is low. All arithmetic is in single precision.
#include "kestrum/ForcePlates.h"

#include "kestrum/CC3dFileText.h"
#include "kestrum/ForcePlatesSteps.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kestrum {

using plates::Gate;
using plates::Guarded;
using plates::kMinRotation;
using plates::PairSum;
using plates::PlateAxes;
using plates::PlateFrame;
using plates::Radians;
using plates::ReadPlateChannels;
using plates::VerticalForce;
using plates::Zero;

namespace {

constexpr float kMinFz = 0.0001f;

// The rotation angle of an axis when it reaches the threshold, else 0 (no angle counts as 0).
float UsedAngle(int ok, float angle)
{
    return ok && angle >= kMinRotation ? angle : 0.0f;
}

} // namespace

// Centre of pressure in plate coordinates of a six- or eight-channel plate, not yet gated.
// Unrotated (rotate false) for a plate taken in its own axes.
static bool UngatedLocalCop(const CC3dFile &file, int plate, int axis, std::int64_t first,
                            std::int64_t count, std::vector<float> &out, bool rotate = true)
{
    // X needs Fx, Fy, Fz and My (components 0, 1, 2, 4); Y needs Fx, Fy, Fz and Mx (0 to 3).
    std::vector<float> fx, fy, fz, m;
    if (!ReadPlateChannel(file, plate, 0, first, count, fx) ||
        !ReadPlateChannel(file, plate, 1, first, count, fy) ||
        !ReadPlateChannel(file, plate, 2, first, count, fz) ||
        !ReadPlateChannel(file, plate, axis == 0 ? 4 : 3, first, count, m))
        return false;
    float cx = 0, cy = 0, angle = 0;
    const int ok = GetPlateGeometry(file, plate, axis, cx, cy, angle);
    const float r = rotate ? Radians(UsedAngle(ok, angle)) : 0.0f;
    const float h = std::fabs(GetForcePlateOrigin(file, plate, 2));
    out.assign(static_cast<std::size_t>(count), 0.0f);
    for (std::int64_t i = 0; i < count; ++i) {
        if (std::fabs(fz[i]) < kMinFz)
            continue;
        if (axis == 0)
            out[i] = (-h * (fx[i] * std::cos(r) + fy[i] * std::sin(r)) - m[i]) / fz[i];
        else
            out[i] = (m[i] - h * (fy[i] * std::cos(r) - fx[i] * std::sin(r))) / fz[i];
    }
    return true;
}

// The first n values of an eight-channel plate's ORIGIN: a, b (the sensors' x and y offsets) and
// az, each read as text with 3 decimals; false when ORIGIN is missing or a text is empty.
static bool EightChannelOrigin(const CC3dFile &file, int plate, int n, float *o)
{
    const CParam *origin = file.FindParam("FORCE_PLATFORM", "ORIGIN");
    if (!origin)
        return false;
    for (int k = 0; k < n; ++k) {
        const std::int64_t e = 3 * static_cast<std::int64_t>(plate) + k;
        const std::string t = e <= 0x7FFFFFFF
                                  ? file.FormatParameterValue(*origin, static_cast<int>(e), 3)
                                  : std::string();
        if (t.empty())
            return false;
        o[k] = static_cast<float>(text::RealValue(t));
    }
    return true;
}

static bool UngatedLocalCop8(const CC3dFile &file, int plate, int axis, std::int64_t first,
                             std::int64_t count, std::vector<float> &out)
{
    float o[3];
    if (!EightChannelOrigin(file, plate, 3, o))
        return false;
    const float a = o[0], b = o[1], h = std::fabs(o[2]);
    std::vector<float> horizontal, fz;
    std::vector<std::vector<float>> z(4);
    if (!PairSum(file, plate, axis == 0 ? 0 : 2, first, count, horizontal))
        return false;
    for (int k = 0; k < 4; ++k)
        if (!ReadPlateChannel(file, plate, 4 + k, first, count, z[k]))
            return false;
    out.assign(static_cast<std::size_t>(count), 0.0f);
    for (std::int64_t i = 0; i < count; ++i) {
        const float sum = z[0][i] + z[1][i] + z[2][i] + z[3][i];
        if (std::fabs(sum) < kMinFz)
            continue;
        if (axis == 0) // My = a (-fz1 + fz2 + fz3 - fz4)
            out[i] = (-h * horizontal[i] - a * (-z[0][i] + z[1][i] + z[2][i] - z[3][i])) / sum;
        else // Mx = b (fz1 + fz2 - fz3 - fz4)
            out[i] = (b * (z[0][i] + z[1][i] - z[2][i] - z[3][i]) - h * horizontal[i]) / sum;
    }
    return true;
}

int plates::GatedLocalCop(const CC3dFile &file, int plate, int axis, bool eight, float *out,
                          std::int64_t first, std::int64_t count)
{
    Zero(out, count);
    std::vector<float> v;
    if (!(eight ? UngatedLocalCop8(file, plate, axis, first, count, v)
                : UngatedLocalCop(file, plate, axis, first, count, v)))
        return 0;
    std::copy(v.begin(), v.end(), out);
    return eight ? ApplyForceGate8(file, plate, out, first, count)
                 : ApplyForceGate(file, plate, out, first, count);
}

// Where the top surface's centre lies from the transducer origin, in plate x and y, for a
// six-channel plate: ORIGIN x and y as stored when ORIGIN z is negative; negated with z
// when z is positive, since such a file gives the vector from the surface to the transducer.
static void SurfaceCentreOffset(const CC3dFile &file, int plate, float &ox, float &oy)
{
    ox = oy = 0.0f;
    const CParam *origin = file.FindParam("FORCE_PLATFORM", "ORIGIN");
    if (!origin || 3 * static_cast<std::int64_t>(plate) + 1 >= origin->GetElementCount())
        return;
    ox = GetForcePlateOrigin(file, plate, 0);
    oy = GetForcePlateOrigin(file, plate, 1);
    if (GetForcePlateOrigin(file, plate, 2) > 0.0f) {
        ox = -ox;
        oy = -oy;
    }
}

// Centre of pressure on the top surface relative to its centre, in plate axes, gated (gated
// samples and those without vertical force give the centre itself).
static bool SurfaceCop(const CC3dFile &file, int plate, int axis, bool eight, bool rotate,
                       std::int64_t first, std::int64_t count, std::vector<float> &out)
{
    std::vector<float> fz;
    const bool local = eight ? UngatedLocalCop8(file, plate, axis, first, count, out)
                             : UngatedLocalCop(file, plate, axis, first, count, out, rotate);
    if (!local || !VerticalForce(file, plate, eight, first, count, fz))
        return false;
    // The local centre of pressure is taken from the transducer origin; the surface's centre
    // lies ORIGIN x, y from it (an eight-channel plate's origin lies under the centre).
    float offset[2] = {0.0f, 0.0f};
    if (!eight)
        SurfaceCentreOffset(file, plate, offset[0], offset[1]);
    for (std::int64_t i = 0; i < count; ++i)
        out[i] = std::fabs(fz[i]) < kMinFz ? 0.0f : out[i] - offset[axis];
    Gate(fz, out.data(), count);
    return true;
}

// The lab centre of pressure of a plate taken in its own axes.
static int FrameCop(const CC3dFile &file, int plate, int axis, bool eight, const PlateAxes &frame,
                    float *out, std::int64_t first, std::int64_t count)
{
    Zero(out, count);
    std::vector<float> lx, ly;
    if (!SurfaceCop(file, plate, 0, eight, false, first, count, lx) ||
        !SurfaceCop(file, plate, 1, eight, false, first, count, ly))
        return 0;
    const float *r = frame.r[axis];
    for (std::int64_t i = 0; i < count; ++i)
        out[i] = frame.centre[axis] + r[0] * lx[i] + r[1] * ly[i];
    return 1;
}

// The lab centre of pressure from the local one: rotated, signed and moved to the centre.
int plates::CopAlong(const CC3dFile &file, int plate, int axis, bool eight, float *out,
                     std::int64_t first, std::int64_t count)
{
    PlateAxes frame;
    if (PlateFrame(file, plate, frame))
        return FrameCop(file, plate, axis, eight, frame, out, first, count);
    Zero(out, count);
    std::vector<float> own, other;
    if (!SurfaceCop(file, plate, axis, eight, true, first, count, own))
        return 0;
    float cx = 0, cy = 0, angle = 0;
    const int ok = GetPlateGeometry(file, plate, axis, cx, cy, angle);
    if (!ok)
        cx = cy = 0.0f;
    if (ok && angle > kMinRotation) {
        if (!SurfaceCop(file, plate, 1 - axis, eight, true, first, count, other))
            return 0;
        const float r = Radians(angle);
        for (std::int64_t i = 0; i < count; ++i)
            own[i] = axis == 0 ? own[i] * std::cos(r) + other[i] * std::sin(r)
                               : own[i] * std::cos(r) - other[i] * std::sin(r);
    }
    const int s = GetPlateOrientation(file, plate, axis);
    const float centre = axis == 0 ? cx : cy;
    for (std::int64_t i = 0; i < count; ++i)
        out[i] = s == 1 ? centre + own[i] : (s == -1 ? centre - own[i] : own[i]);
    return 1;
}

int ComputeFreeMoment(const CC3dFile &file, int plate, float *out, std::int64_t first,
                      std::int64_t count)
{
    return Guarded(out, count, [&]() -> int {
        Zero(out, count);
        std::vector<std::vector<float>> c;
        if (!ReadPlateChannels(file, plate, 6, first, count, c))
            return 0;
        // A plate in its own axes turns nothing: the moment about its normal, signed along the lab.
        PlateAxes frame;
        const bool own = PlateFrame(file, plate, frame);
        float cx = 0, cy = 0, ax = 0, ay = 0;
        const float tx =
            own ? 0.0f : Radians(UsedAngle(GetPlateGeometryX(file, plate, cx, cy, ax), ax));
        const float ty =
            own ? 0.0f : Radians(UsedAngle(GetPlateGeometryY(file, plate, cx, cy, ay), ay));
        const float up = own ? frame.normalUp : 1.0f;
        const float h = std::fabs(GetForcePlateOrigin(file, plate, 2));
        for (std::int64_t i = 0; i < count; ++i) {
            const float fx = c[0][i], fy = c[1][i], fz = c[2][i];
            const float mx = c[3][i], my = c[4][i], mz = c[5][i];
            const float px = std::fabs(fz) < 0.00001f
                                 ? 0.0f
                                 : (-h * (fx * std::cos(tx) + fy * std::sin(tx)) - my) / fz;
            const float py = std::fabs(fz) < kMinFz
                                 ? 0.0f
                                 : (mx - h * (fy * std::cos(ty) - fx * std::sin(ty))) / fz;
            // Tz = Mz - px Fy + py Fx, about the centre of pressure in plate coordinates.
            out[i] = up * (mz + (fx * std::cos(ty) + fy * std::sin(ty)) * py -
                           (fy * std::cos(tx) - fx * std::sin(tx)) * px);
        }
        return ApplyForceGate(file, plate, out, first, count);
    });
}

int ComputeFreeMoment8(const CC3dFile &file, int plate, float *out, std::int64_t first,
                       std::int64_t count)
{
    return Guarded(out, count, [&]() -> int {
        Zero(out, count);
        float o[2];
        if (!EightChannelOrigin(file, plate, 2, o))
            return 0;
        std::vector<std::vector<float>> c;
        if (!ReadPlateChannels(file, plate, 4, first, count, c))
            return 0;
        std::vector<float> lx(static_cast<std::size_t>(count)), ly(static_cast<std::size_t>(count));
        if (!ComputeLocalCopX8(file, plate, lx.data(), first, count) ||
            !ComputeLocalCopY8(file, plate, ly.data(), first, count))
            return 0;
        const float a = o[0], b = o[1];
        PlateAxes frame;
        const float up = PlateFrame(file, plate, frame) ? frame.normalUp : 1.0f;
        for (std::int64_t i = 0; i < count; ++i) {
            const float mz = b * (c[1][i] - c[0][i]) + a * (c[2][i] - c[3][i]);
            out[i] = up * (mz - (c[2][i] + c[3][i]) * lx[i] + (c[0][i] + c[1][i]) * ly[i]);
        }
        return ApplyForceGate8(file, plate, out, first, count);
    });
}

} // namespace kestrum
