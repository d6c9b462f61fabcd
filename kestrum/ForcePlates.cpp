// Forces, centres of pressure and free moments of the force plates of types 2, 3 and 4, from
// the FORCE_PLATFORM group (USED, TYPE, CHANNEL, ORIGIN, CORNERS) and the scaled channels with
// the FORCE_PLATFORM:ZERO baseline. All arithmetic is in single precision.
//
// Plate axes follow the force-plate convention (z pointing down into the plate), so the top
// surface lies |ORIGIN z| above the transducer origin, at z = -|ORIGIN z|, whichever sign a
// file gives ORIGIN z. A force F applied at (px, py, -h) gives about the origin
//   Mx = py Fz + h Fy,   My = -h Fx - px Fz,   Mz = px Fy - py Fx + Tz,
// hence px = (-h Fx - My) / Fz, py = (Mx - h Fy) / Fz and the free moment Tz = Mz - px Fy + py Fx.
//
// A plate lying level in a lab whose vertical is Z, with its x and y axes those of the lab turned
// about the vertical (corners 1 to 4 counter-clockwise seen from above), is described well enough
// by a rotation angle per axis and a sign per axis, read from the corners' x and y: those rules
// stand for such plates. Any other plate (a lab whose vertical is Y, a tilted plate, or a plate
// whose axes are mirrored against the lab's, plate z pointing down against lab Z) gets its axes
// from its four corners in three dimensions: x from the edge 2-3 towards the edge 1-4, y from the
// edge 3-4 towards the edge 1-2 and z = x cross y. Its forces are then the plate's force turned
// into the lab's axes, its centre of pressure is the point of the top surface where the force acts,
// in lab coordinates, and its free moment is the moment about the plate's normal, signed along the
// lab axis that normal lies closest to. ORIGIN of a six-channel plate is the centre of the top
// surface relative to the transducer origin in plate axes when its z is negative (the surface |z|
// above the origin); a positive z marks the opposite vector, from the surface to the transducer,
// which some systems store, and x and y are then negated with it. Both kinds of rule (per axis
// and in three dimensions) take the centre of pressure from the surface centre so found, so that a
// plate gives the same point whichever order its corners are listed in. An eight-channel plate's
// origin lies under the centre, |az| below the surface.
#include "kestrum/ForcePlates.h"

#include "kestrum/CC3dFileText.h"

#include "platform/base/Convert.h"

#include <cmath>
#include <limits>
#include <new>

namespace kestrum {

namespace {

constexpr float kDegrees = 0.31830988619288864f * 180.0f; // radians to degrees: x 180 / pi
constexpr float kGateFraction = 0.3f;
constexpr float kMinFz = 0.0001f;
constexpr float kMinRotation = 2.0f; // degrees

float Radians(float degrees)
{
    return degrees * 0.0055555557f * 3.1415926535f;
}

// Element as an integer: a character value's leading integer, byte and integer read signed, a
// real cut toward zero. False past the end.
bool IntegerElement(const CParam &p, int e, int &value)
{
    if (e < 0 || e >= p.m_nElements)
        return false;
    if (p.m_nType == PARAM_CHAR)
        value = e < static_cast<int>(p.m_arStrings.size()) ? text::IntValue(p.m_arStrings[e]) : 0;
    else if (p.m_nType == PARAM_BYTE)
        value = static_cast<std::int8_t>(p.GetByte(e));
    else if (p.m_nType == PARAM_INTEGER)
        value = static_cast<std::int16_t>(p.GetWord(e));
    else
        value = platform::saturatingCast<int>(p.GetReal(e));
    return true;
}

struct Corners
{
    float x[5] = {}, y[5] = {}, z[5] = {}; // corners 1 to 4
};

float Mid(float a, float b)
{
    return std::fmin(a, b) + std::fabs(a - b) / 2.0f;
}

// atan(|num| / |den|) in degrees; 90 for a zero denominator, NaN (no angle) for 0 / 0.
float Angle(float num, float den)
{
    num = std::fabs(num);
    den = std::fabs(den);
    if (den == 0.0f)
        return num == 0.0f ? std::numeric_limits<float>::quiet_NaN() : 90.0f;
    return std::atan(num / den) * kDegrees;
}

// A plate's axes in lab coordinates, from its corners in three dimensions.
struct PlateAxes
{
    float r[3][3] = {};    // r[lab axis][plate axis]
    float centre[3] = {};  // centre of the top surface
    float normalUp = 1.0f; // plate z along the lab axis it lies closest to
};

} // namespace

// The steps of the computations.
// Force platforms: the scaled, zero-based channel values of a plate's first n components
// over the samples asked for; false when a channel is missing or cannot be read.
static bool ReadPlateChannels(const CC3dFile &file, int plate, int n, std::int64_t first,
                              std::int64_t count, std::vector<std::vector<float>> &values);
// Centre of pressure in plate coordinates of a six- or eight-channel plate, not yet gated.
// Unrotated (rotate false) for a plate taken in its own axes.
static bool LocalCop(const CC3dFile &file, int plate, int axis, std::int64_t first,
                     std::int64_t count, std::vector<float> &out, bool rotate = true);
static bool LocalCop8(const CC3dFile &file, int plate, int axis, std::int64_t first,
                      std::int64_t count, std::vector<float> &out);
// The lab centre of pressure from the local one: rotated, signed and moved to the centre.
static bool VerticalForce(const CC3dFile &file, int plate, bool eight, std::int64_t first,
                          std::int64_t count, std::vector<float> &fz);
static int VerticalForceOut(const CC3dFile &file, int plate, bool eight, float *out,
                            std::int64_t first, std::int64_t count);
static int HorizontalForce(const CC3dFile &file, int plate, int axis, bool eight, float *out,
                           std::int64_t first, std::int64_t count);
static int GatedLocalCop(const CC3dFile &file, int plate, int axis, bool eight, float *out,
                         std::int64_t first, std::int64_t count);
static int LabCop(const CC3dFile &file, int plate, int axis, bool eight, float *out,
                  std::int64_t first, std::int64_t count);
// Where the top surface's centre lies from the transducer origin, in plate x and y, for a
// six-channel plate: ORIGIN x and y as stored when ORIGIN z is negative; negated with z
// when z is positive, since such a file gives the vector from the surface to the transducer.
static void SurfaceCentreOffset(const CC3dFile &file, int plate, float &ox, float &oy);
// Centre of pressure on the top surface relative to its centre, in plate axes, gated (gated
// samples and those without vertical force give the centre itself).
static bool SurfaceCop(const CC3dFile &file, int plate, int axis, bool eight, bool rotate,
                       std::int64_t first, std::int64_t count, std::vector<float> &out);

// True with the plate's axes when its corners show that the per-axis angles and signs cannot
// describe it (not level in a Z-up lab, or mirrored); false for such plates and no corners.
static bool PlateFrame(const CC3dFile &file, int plate, PlateAxes &axes);
// Force component k (0 x, 1 y, 2 z) of a plate in its own axes.
static bool PlateForce(const CC3dFile &file, int plate, int k, bool eight, std::int64_t first,
                       std::int64_t count, std::vector<float> &f);
static int FrameForce(const CC3dFile &file, int plate, int axis, bool eight, const PlateAxes &frame,
                      float *out, std::int64_t first, std::int64_t count);
static int FrameCop(const CC3dFile &file, int plate, int axis, bool eight, const PlateAxes &frame,
                    float *out, std::int64_t first, std::int64_t count);

int GetForcePlateCount(const CC3dFile &file)
{
    const CParam *used = file.FindParam("FORCE_PLATFORM", "USED");
    int n = 0;
    if (!used || !IntegerElement(*used, 0, n))
        return 0;
    return n;
}

int GetForcePlateChannel(const CC3dFile &file, int plate, int component)
{
    const CParam *channel = file.FindParam("FORCE_PLATFORM", "CHANNEL");
    const CParam *type = file.FindParam("FORCE_PLATFORM", "TYPE");
    if (!channel || !type || plate < 0)
        return -1;
    std::int64_t index = component;
    for (int k = 0; k < plate; ++k) {
        const std::string t = file.FormatParameterValue(*type, k, 0);
        const int v = t.empty() ? 0 : text::IntValue(t);
        if (v < 1 || v > 4)
            return -1;
        index += v == 3 ? 8 : 6;
    }
    int c = 0;
    if (index < 0 || index > 0x7FFFFFFF || !IntegerElement(*channel, static_cast<int>(index), c))
        return -1;
    return c - 1;
}

float GetForcePlateOrigin(const CC3dFile &file, int plate, int k)
{
    const CParam *origin = file.FindParam("FORCE_PLATFORM", "ORIGIN");
    if (!origin)
        return 0.0f;
    const std::int64_t e = 3 * static_cast<std::int64_t>(plate) + k;
    if (e < 0 || e >= origin->m_nElements)
        return origin->m_nType == PARAM_CHAR ? 0.0f : -1.0f;
    const int i = static_cast<int>(e);
    switch (origin->m_nType) {
    case PARAM_CHAR:
        return i < static_cast<int>(origin->m_arStrings.size())
                   ? static_cast<float>(text::RealValue(origin->m_arStrings[i]))
                   : 0.0f;
    case PARAM_BYTE:
        return static_cast<std::int8_t>(origin->GetByte(i));
    case PARAM_INTEGER:
        return static_cast<std::int16_t>(origin->GetWord(i));
    default:
        return origin->GetReal(i);
    }
}

// The four corners of a plate, each value read as text with 3 decimals. 0: CORNERS missing or a
// character parameter; -1: a text is empty; 1: read.
static int ReadCorners(const CC3dFile &f, const CParam *corners, int plate, Corners &c)
{
    if (!corners || corners->m_nType == PARAM_CHAR)
        return 0;
    for (int i = 1; i <= 4; ++i) {
        const std::int64_t e = 12 * static_cast<std::int64_t>(plate) + 3 * (i - 1);
        if (e < 0 || e + 1 > 0x7FFFFFFF)
            return -1;
        const std::string tx = f.FormatParameterValue(*corners, static_cast<int>(e), 3);
        const std::string ty = f.FormatParameterValue(*corners, static_cast<int>(e + 1), 3);
        if (tx.empty() || ty.empty())
            return -1;
        c.x[i] = static_cast<float>(text::RealValue(tx));
        c.y[i] = static_cast<float>(text::RealValue(ty));
        const std::string tz = f.FormatParameterValue(*corners, static_cast<int>(e + 2), 3);
        c.z[i] = tz.empty() ? 0.0f : static_cast<float>(text::RealValue(tz));
    }
    return 1;
}

bool PlateFrame(const CC3dFile &file, int plate, PlateAxes &axes)
{
    Corners c;
    if (ReadCorners(file, file.FindParam("FORCE_PLATFORM", "CORNERS"), plate, c) != 1)
        return false;
    double p[5][3];
    for (int i = 1; i <= 4; ++i) {
        p[i][0] = c.x[i];
        p[i][1] = c.y[i];
        p[i][2] = c.z[i];
    }
    double ex[3], ey[3], ez[3];
    for (int k = 0; k < 3; ++k) {
        ex[k] = p[1][k] + p[4][k] - p[2][k] - p[3][k];
        ey[k] = p[1][k] + p[2][k] - p[3][k] - p[4][k];
    }
    auto cross = [](const double *a, const double *b, double *r) {
        r[0] = a[1] * b[2] - a[2] * b[1];
        r[1] = a[2] * b[0] - a[0] * b[2];
        r[2] = a[0] * b[1] - a[1] * b[0];
    };
    auto normalise = [](double *v) {
        const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        if (!(n > 1e-6))
            return false;
        for (int k = 0; k < 3; ++k)
            v[k] /= n;
        return true;
    };
    cross(ex, ey, ez);
    if (!normalise(ex) || !normalise(ez))
        return false; // corners in a line or on one point: no axes
    // Level in a Z-up lab and not mirrored: the plate's normal within 2 degrees of lab +Z.
    if (ez[2] >= std::cos(kMinRotation * 3.14159265358979 / 180.0))
        return false;
    cross(ez, ex, ey);
    for (int k = 0; k < 3; ++k) {
        axes.r[k][0] = static_cast<float>(ex[k]);
        axes.r[k][1] = static_cast<float>(ey[k]);
        axes.r[k][2] = static_cast<float>(ez[k]);
        axes.centre[k] = static_cast<float>((p[1][k] + p[2][k] + p[3][k] + p[4][k]) / 4.0);
    }
    int up = 0;
    for (int k = 1; k < 3; ++k)
        if (std::fabs(ez[k]) > std::fabs(ez[up]))
            up = k;
    axes.normalUp = static_cast<float>(ez[up]);
    return true;
}

int GetPlateGeometryX(const CC3dFile &file, int plate, float &cx, float &cy, float &angle)
{
    Corners c;
    if (ReadCorners(file, file.FindParam("FORCE_PLATFORM", "CORNERS"), plate, c) != 1)
        return 0;
    cx = (Mid(c.x[1], c.x[2]) + Mid(c.x[3], c.x[4])) / 2.0f;
    cy = (Mid(c.y[1], c.y[4]) + Mid(c.y[3], c.y[2])) / 2.0f;
    angle = Angle(c.y[1] - c.y[2], c.x[1] - c.x[2]);
    return 1;
}

int GetPlateGeometryY(const CC3dFile &file, int plate, float &cx, float &cy, float &angle)
{
    Corners c;
    if (ReadCorners(file, file.FindParam("FORCE_PLATFORM", "CORNERS"), plate, c) != 1)
        return 0;
    cx = (Mid(c.x[1], c.x[2]) + Mid(c.x[3], c.x[4])) / 2.0f;
    cy = (Mid(c.y[1], c.y[4]) + Mid(c.y[3], c.y[2])) / 2.0f;
    angle = Angle(c.x[2] - c.x[3], c.y[2] - c.y[3]);
    return 1;
}

int GetPlateOrientation(const CC3dFile &file, int plate, int axis)
{
    Corners c;
    const int r = ReadCorners(file, file.FindParam("FORCE_PLATFORM", "CORNERS"), plate, c);
    if (r == 0 || (axis != 0 && axis != 1))
        return 1;
    if (r < 0)
        return 0;
    if (axis == 0) {
        if (std::fabs(c.x[1] - c.x[2]) >= 10.0f)
            return c.x[1] > c.x[2] ? 1 : -1;
        return c.x[1] > c.x[4] ? 1 : -1;
    }
    if (std::fabs(c.y[2] - c.y[3]) >= 10.0f)
        return c.y[2] > c.y[3] ? 1 : -1;
    return c.y[1] > c.y[2] ? 1 : -1;
}

bool ReadPlateChannels(const CC3dFile &file, int plate, int n, std::int64_t first,
                       std::int64_t count, std::vector<std::vector<float>> &values)
{
    values.assign(static_cast<std::size_t>(n), {});
    for (int k = 0; k < n; ++k)
        if (!ReadPlateChannel(file, plate, k, first, count, values[k]))
            return false;
    return true;
}

bool ReadPlateChannel(const CC3dFile &file, int plate, int component, std::int64_t first,
                      std::int64_t count, std::vector<float> &values)
{
    const int c = GetForcePlateChannel(file, plate, component);
    if (c < 0 || c >= file.GetAnalogChannels() || count < 0)
        return false;
    values.assign(static_cast<std::size_t>(count), 0.0f);
    return file.GetAnalogValues(c, first, count, true, true, 0.0f, 0.0f, false, values.data()) == 0;
}

namespace {

void Zero(float *out, std::int64_t count)
{
    for (std::int64_t i = 0; i < count; ++i)
        out[i] = 0.0f;
}

// Runs a computation whose temporary arrays may not fit in memory: that fails it (0, the output
// zeroed) instead of letting the exception leave the engine.
template <typename F> int Guarded(float *out, std::int64_t count, F compute)
{
    try {
        return compute();
    } catch (const std::bad_alloc &) {
        Zero(out, count);
        return 0;
    }
}

// The rotation angle of an axis when it reaches the threshold, else 0 (no angle counts as 0).
float UsedAngle(int ok, float angle)
{
    return ok && angle >= kMinRotation ? angle : 0.0f;
}

// Clears output sample i (from 5 on) when any of the samples i - 5 to i has |Fz| below 0.3 of
// the largest |Fz| of the run.
void Gate(const std::vector<float> &fz, float *out, std::int64_t count)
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

} // namespace

// Sum of two components of an eight-channel plate.
static bool PairSum(const CC3dFile &f, int plate, int a, std::int64_t first, std::int64_t count,
                    std::vector<float> &sum)
{
    std::vector<float> second;
    if (!ReadPlateChannel(f, plate, a, first, count, sum) ||
        !ReadPlateChannel(f, plate, a + 1, first, count, second))
        return false;
    for (std::int64_t i = 0; i < count; ++i)
        sum[i] += second[i];
    return true;
}

// The horizontal force along an axis (0 X, 1 Y): c0 or c1 of a six-channel plate, c0 + c1 or
// c2 + c3 of an eight-channel one; turned by the axis angle once it reaches 2 degrees, which
// needs the other axis's force too.
int HorizontalForce(const CC3dFile &file, int plate, int axis, bool eight, float *out,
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
    const int ok = axis == 0 ? GetPlateGeometryX(file, plate, cx, cy, angle)
                             : GetPlateGeometryY(file, plate, cx, cy, angle);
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

bool VerticalForce(const CC3dFile &file, int plate, bool eight, std::int64_t first,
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

int VerticalForceOut(const CC3dFile &file, int plate, bool eight, float *out, std::int64_t first,
                     std::int64_t count)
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

bool PlateForce(const CC3dFile &file, int plate, int k, bool eight, std::int64_t first,
                std::int64_t count, std::vector<float> &f)
{
    if (k == 2)
        return VerticalForce(file, plate, eight, first, count, f);
    return eight ? PairSum(file, plate, 2 * k, first, count, f)
                 : ReadPlateChannel(file, plate, k, first, count, f);
}

int FrameForce(const CC3dFile &file, int plate, int axis, bool eight, const PlateAxes &frame,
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

int ComputeForceX(const CC3dFile &file, int plate, float *out, std::int64_t first,
                  std::int64_t count)
{
    return Guarded(out, count,
                   [&] { return HorizontalForce(file, plate, 0, false, out, first, count); });
}

int ComputeForceY(const CC3dFile &file, int plate, float *out, std::int64_t first,
                  std::int64_t count)
{
    return Guarded(out, count,
                   [&] { return HorizontalForce(file, plate, 1, false, out, first, count); });
}

int ComputeForceZ(const CC3dFile &file, int plate, float *out, std::int64_t first,
                  std::int64_t count)
{
    return Guarded(out, count,
                   [&] { return VerticalForceOut(file, plate, false, out, first, count); });
}

int ComputeForceX8(const CC3dFile &file, int plate, float *out, std::int64_t first,
                   std::int64_t count)
{
    return Guarded(out, count,
                   [&] { return HorizontalForce(file, plate, 0, true, out, first, count); });
}

int ComputeForceY8(const CC3dFile &file, int plate, float *out, std::int64_t first,
                   std::int64_t count)
{
    return Guarded(out, count,
                   [&] { return HorizontalForce(file, plate, 1, true, out, first, count); });
}

int ComputeForceZ8(const CC3dFile &file, int plate, float *out, std::int64_t first,
                   std::int64_t count)
{
    return Guarded(out, count,
                   [&] { return VerticalForceOut(file, plate, true, out, first, count); });
}

int ApplyForceGate(const CC3dFile &file, int plate, float *out, std::int64_t first,
                   std::int64_t count)
{
    return Guarded(out, count, [&]() -> int {
        std::vector<float> fz;
        if (!VerticalForce(file, plate, false, first, count, fz))
            return 0;
        Gate(fz, out, count);
        return 1;
    });
}

int ApplyForceGate8(const CC3dFile &file, int plate, float *out, std::int64_t first,
                    std::int64_t count)
{
    return Guarded(out, count, [&]() -> int {
        std::vector<float> fz;
        if (!VerticalForce(file, plate, true, first, count, fz))
            return 0;
        Gate(fz, out, count);
        return 1;
    });
}

bool LocalCop(const CC3dFile &file, int plate, int axis, std::int64_t first, std::int64_t count,
              std::vector<float> &out, bool rotate)
{
    // X needs Fx, Fy, Fz and My (components 0, 1, 2, 4); Y needs Fx, Fy, Fz and Mx (0 to 3).
    std::vector<float> fx, fy, fz, m;
    if (!ReadPlateChannel(file, plate, 0, first, count, fx) ||
        !ReadPlateChannel(file, plate, 1, first, count, fy) ||
        !ReadPlateChannel(file, plate, 2, first, count, fz) ||
        !ReadPlateChannel(file, plate, axis == 0 ? 4 : 3, first, count, m))
        return false;
    float cx = 0, cy = 0, angle = 0;
    const int ok = axis == 0 ? GetPlateGeometryX(file, plate, cx, cy, angle)
                             : GetPlateGeometryY(file, plate, cx, cy, angle);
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

bool LocalCop8(const CC3dFile &file, int plate, int axis, std::int64_t first, std::int64_t count,
               std::vector<float> &out)
{
    // ORIGIN of an eight-channel plate: a, b (the sensors' x and y offsets) and az.
    const CParam *origin = file.FindParam("FORCE_PLATFORM", "ORIGIN");
    if (!origin)
        return false;
    float o[3];
    for (int k = 0; k < 3; ++k) {
        const std::int64_t e = 3 * static_cast<std::int64_t>(plate) + k;
        const std::string t = e <= 0x7FFFFFFF
                                  ? file.FormatParameterValue(*origin, static_cast<int>(e), 3)
                                  : std::string();
        if (t.empty())
            return false;
        o[k] = static_cast<float>(text::RealValue(t));
    }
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

int GatedLocalCop(const CC3dFile &file, int plate, int axis, bool eight, float *out,
                  std::int64_t first, std::int64_t count)
{
    Zero(out, count);
    std::vector<float> v;
    if (!(eight ? LocalCop8(file, plate, axis, first, count, v)
                : LocalCop(file, plate, axis, first, count, v)))
        return 0;
    std::copy(v.begin(), v.end(), out);
    return eight ? ApplyForceGate8(file, plate, out, first, count)
                 : ApplyForceGate(file, plate, out, first, count);
}

int ComputeLocalCopX(const CC3dFile &file, int plate, float *out, std::int64_t first,
                     std::int64_t count)
{
    return Guarded(out, count,
                   [&] { return GatedLocalCop(file, plate, 0, false, out, first, count); });
}

int ComputeLocalCopY(const CC3dFile &file, int plate, float *out, std::int64_t first,
                     std::int64_t count)
{
    return Guarded(out, count,
                   [&] { return GatedLocalCop(file, plate, 1, false, out, first, count); });
}

int ComputeLocalCopX8(const CC3dFile &file, int plate, float *out, std::int64_t first,
                      std::int64_t count)
{
    return Guarded(out, count,
                   [&] { return GatedLocalCop(file, plate, 0, true, out, first, count); });
}

int ComputeLocalCopY8(const CC3dFile &file, int plate, float *out, std::int64_t first,
                      std::int64_t count)
{
    return Guarded(out, count,
                   [&] { return GatedLocalCop(file, plate, 1, true, out, first, count); });
}

void SurfaceCentreOffset(const CC3dFile &file, int plate, float &ox, float &oy)
{
    ox = oy = 0.0f;
    const CParam *origin = file.FindParam("FORCE_PLATFORM", "ORIGIN");
    if (!origin || 3 * static_cast<std::int64_t>(plate) + 1 >= origin->m_nElements)
        return;
    ox = GetForcePlateOrigin(file, plate, 0);
    oy = GetForcePlateOrigin(file, plate, 1);
    if (GetForcePlateOrigin(file, plate, 2) > 0.0f) {
        ox = -ox;
        oy = -oy;
    }
}

bool SurfaceCop(const CC3dFile &file, int plate, int axis, bool eight, bool rotate,
                std::int64_t first, std::int64_t count, std::vector<float> &out)
{
    std::vector<float> fz;
    const bool local = eight ? LocalCop8(file, plate, axis, first, count, out)
                             : LocalCop(file, plate, axis, first, count, out, rotate);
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

int LabCop(const CC3dFile &file, int plate, int axis, bool eight, float *out, std::int64_t first,
           std::int64_t count)
{
    PlateAxes frame;
    if (PlateFrame(file, plate, frame))
        return FrameCop(file, plate, axis, eight, frame, out, first, count);
    Zero(out, count);
    std::vector<float> own, other;
    if (!SurfaceCop(file, plate, axis, eight, true, first, count, own))
        return 0;
    float cx = 0, cy = 0, angle = 0;
    const int ok = axis == 0 ? GetPlateGeometryX(file, plate, cx, cy, angle)
                             : GetPlateGeometryY(file, plate, cx, cy, angle);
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

int FrameCop(const CC3dFile &file, int plate, int axis, bool eight, const PlateAxes &frame,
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

int ComputeCopX(const CC3dFile &file, int plate, float *out, std::int64_t first, std::int64_t count)
{
    return Guarded(out, count, [&] { return LabCop(file, plate, 0, false, out, first, count); });
}

int ComputeCopY(const CC3dFile &file, int plate, float *out, std::int64_t first, std::int64_t count)
{
    return Guarded(out, count, [&] { return LabCop(file, plate, 1, false, out, first, count); });
}

int ComputeCopX8(const CC3dFile &file, int plate, float *out, std::int64_t first,
                 std::int64_t count)
{
    return Guarded(out, count, [&] { return LabCop(file, plate, 0, true, out, first, count); });
}

int ComputeCopY8(const CC3dFile &file, int plate, float *out, std::int64_t first,
                 std::int64_t count)
{
    return Guarded(out, count, [&] { return LabCop(file, plate, 1, true, out, first, count); });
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
        const CParam *origin = file.FindParam("FORCE_PLATFORM", "ORIGIN");
        if (!origin)
            return 0;
        float o[2];
        for (int k = 0; k < 2; ++k) {
            const std::string t = file.FormatParameterValue(*origin, 3 * plate + k, 3);
            if (t.empty())
                return 0;
            o[k] = static_cast<float>(text::RealValue(t));
        }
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
