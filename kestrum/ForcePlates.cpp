// A force plate's FORCE_PLATFORM parameters (USED, TYPE, CHANNEL, ORIGIN), its scaled channels
// with the FORCE_PLATFORM:ZERO baseline, and its geometry from CORNERS: the centre, the rotation
// angle and sign of each axis, and the axes in three dimensions of a plate those cannot describe.
#include "kestrum/ForcePlates.h"

#include "kestrum/CC3dFileText.h"
#include "kestrum/ForcePlatesSteps.h"

#include "platform/base/Convert.h"

#include <cmath>
#include <limits>

namespace kestrum {

namespace {

constexpr float kDegrees = 0.31830988619288864f * 180.0f; // radians to degrees: x 180 / pi

// Element as an integer: a character value's leading integer, byte and integer read signed, a
// real cut toward zero. False past the end.
bool IntegerElement(const CParam &p, int e, int &value)
{
    if (e < 0 || e >= p.GetElementCount())
        return false;
    // A byte is read signed here, so a stored 255 gives -1.
    if (p.GetType() == PARAM_CHAR)
        value = text::IntValue(p.GetStrings()[e]);
    else if (p.GetType() == PARAM_BYTE)
        value = static_cast<std::int8_t>(p.GetByte(e));
    else if (p.GetType() == PARAM_INTEGER)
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
    // This is the midpoint whatever the order: Mid(6, 2) = 2 + 2 = 4.
    return std::fmin(a, b) + std::fabs(a - b) / 2.0f;
}

// atan(|num| / |den|) in degrees; 90 for a zero denominator, NaN (no angle) for 0 / 0.
float Angle(float num, float den)
{
    num = std::fabs(num);
    den = std::fabs(den);
    // Angle(3, 3) is 45; Angle(5, 0) is 90.
    if (den == 0.0f)
        return num == 0.0f ? std::numeric_limits<float>::quiet_NaN() : 90.0f;
    return std::atan(num / den) * kDegrees;
}

} // namespace

int GetForcePlateCount(const CC3dFile &file)
{
    const CParam *used = file.FindParam("FORCE_PLATFORM", "USED");
    int n = 0;
    // With no USED parameter, or an empty one, the plate count is 0.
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
    // Each earlier plate takes 8 CHANNEL entries when its TYPE is 3, else 6. For plate 2 behind
    // types 2 and 3, component c is at entry c + 14. Any TYPE outside 1..4 stops the search with
    // -1.
    for (int k = 0; k < plate; ++k) {
        const std::string t = file.FormatParameterValue(*type, k, 0);
        const int v = t.empty() ? 0 : text::IntValue(t);
        if (v < 1 || v > 4)
            return -1;
        index += v == 3 ? 8 : 6;
    }
    int c = 0;
    // The index is kept in 64 bits so that a long run of earlier plates cannot overflow before
    // this range check.
    if (index < 0 || index > 0x7FFFFFFF || !IntegerElement(*channel, static_cast<int>(index), c))
        return -1;
    // CHANNEL counts from 1; the result counts from 0, so 0 or a missing entry gives a negative
    // value.
    return c - 1;
}

float GetForcePlateOrigin(const CC3dFile &file, int plate, int k)
{
    const CParam *origin = file.FindParam("FORCE_PLATFORM", "ORIGIN");
    if (!origin)
        return 0.0f;
    // ORIGIN holds three values per plate.
    const std::int64_t e = 3 * static_cast<std::int64_t>(plate) + k;
    if (e < 0 || e >= origin->GetElementCount())
        return origin->GetType() == PARAM_CHAR ? 0.0f : -1.0f;
    const int i = static_cast<int>(e);
    switch (origin->GetType()) {
    case PARAM_CHAR:
        return static_cast<float>(text::RealValue(origin->GetStrings()[i]));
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
    if (!corners || corners->GetType() == PARAM_CHAR)
        return 0;
    for (int i = 1; i <= 4; ++i) {
        // CORNERS holds 12 values per plate: x, y, z of corners 1 to 4. An empty z is taken as 0
        // instead of failing.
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

bool plates::PlateFrame(const CC3dFile &file, int plate, PlateAxes &axes)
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
        // ex runs from the 2-3 side to the 1-4 side and ey from the 3-4 side to the 1-2 side, each
        // twice the distance between edge midpoints. Corners (1,1,0), (-1,1,0), (-1,-1,0),
        // (1,-1,0) give ex (4,0,0) and ey (0,4,0).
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
        // Written as !(n > 1e-6), the test also rejects a NaN length.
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
    // ey is rebuilt from ez and ex so the three columns are at right angles even when the corners
    // do not form a rectangle.
    cross(ez, ex, ey);
    for (int k = 0; k < 3; ++k) {
        axes.r[k][0] = static_cast<float>(ex[k]);
        axes.r[k][1] = static_cast<float>(ey[k]);
        axes.r[k][2] = static_cast<float>(ez[k]);
        axes.centre[k] = static_cast<float>((p[1][k] + p[2][k] + p[3][k] + p[4][k]) / 4.0);
    }
    // normalUp is the signed component of the normal that has the largest magnitude.
    int up = 0;
    for (int k = 1; k < 3; ++k)
        if (std::fabs(ez[k]) > std::fabs(ez[up]))
            up = k;
    axes.normalUp = static_cast<float>(ez[up]);
    return true;
}

int GetPlateGeometry(const CC3dFile &file, int plate, int axis, float &cx, float &cy, float &angle)
{
    Corners c;
    if (ReadCorners(file, file.FindParam("FORCE_PLATFORM", "CORNERS"), plate, c) != 1)
        return 0;
    // cx averages the midpoints of edges 1-2 and 3-4, and cy those of edges 1-4 and 3-2.
    cx = (Mid(c.x[1], c.x[2]) + Mid(c.x[3], c.x[4])) / 2.0f;
    cy = (Mid(c.y[1], c.y[4]) + Mid(c.y[3], c.y[2])) / 2.0f;
    // Axis 0 takes its angle from edge 1-2, any other axis from edge 2-3. Both angles are
    // unsigned; the sign comes from GetPlateOrientation.
    angle = axis == 0 ? Angle(c.y[1] - c.y[2], c.x[1] - c.x[2])
                      : Angle(c.x[2] - c.x[3], c.y[2] - c.y[3]);
    return 1;
}

int GetPlateOrientation(const CC3dFile &file, int plate, int axis)
{
    Corners c;
    const int r = ReadCorners(file, file.FindParam("FORCE_PLATFORM", "CORNERS"), plate, c);
    // With no CORNERS, a character CORNERS, or an axis other than 0 and 1, the sign is 1. Only an
    // empty corner text gives 0.
    if (r == 0 || (axis != 0 && axis != 1))
        return 1;
    if (r < 0)
        return 0;
    if (axis == 0) {
        // Edge 1-2 decides when its x ends differ by 10 or more: 300 against 0 gives 1. Otherwise
        // corner 4 is compared in its place.
        if (std::fabs(c.x[1] - c.x[2]) >= 10.0f)
            return c.x[1] > c.x[2] ? 1 : -1;
        return c.x[1] > c.x[4] ? 1 : -1;
    }
    if (std::fabs(c.y[2] - c.y[3]) >= 10.0f)
        return c.y[2] > c.y[3] ? 1 : -1;
    return c.y[1] > c.y[2] ? 1 : -1;
}

int ComputePlateQuantity(PlateQuantity quantity, int axis, bool eight, const CC3dFile &file,
                         int plate, float *out, std::int64_t first, std::int64_t count)
{
    return plates::Guarded(out, count, [&] {
        // An unlisted quantity gives 0.
        switch (quantity) {
        case PlateQuantity::Force:
            return plates::ForceAlong(file, plate, axis, eight, out, first, count);
        case PlateQuantity::LocalCop:
            return plates::GatedLocalCop(file, plate, axis, eight, out, first, count);
        case PlateQuantity::Cop:
            return plates::CopAlong(file, plate, axis, eight, out, first, count);
        case PlateQuantity::ForceGate:
            return plates::GateByVerticalForce(file, plate, eight, out, first, count);
        }
        return 0;
    });
}

bool plates::ReadPlateChannels(const CC3dFile &file, int plate, int n, std::int64_t first,
                               std::int64_t count, std::vector<std::vector<float>> &values)
{
    // Every slot is reset first. A failure stops the loop, leaving the channels after it empty.
    values.assign(static_cast<std::size_t>(n), {});
    for (int k = 0; k < n; ++k)
        if (!ReadPlateChannel(file, plate, k, first, count, values[k]))
            return false;
    return true;
}

bool PlateChannelsPresent(const CC3dFile &file, int plate, bool eight, bool moments, int axis)
{
    // Six channels: Fx, Fy, Fz as components 0 to 2; eight: the X pair 0-1, the Y pair 2-3 and
    // the four vertical forces 4-7.
    const int vertical = eight ? 4 : 2;
    // Example: eight channels, axis 1, no moments gives components 2 to 3. Six channels with
    // moments, or along axis 2, gives component 2 alone; eight gives components 4 to 7.
    int from = moments || axis == 2 ? vertical : (eight ? 2 * axis : axis);
    const int to = moments || axis == 2 ? (eight ? 7 : 2) : (eight ? from + 1 : from);
    for (; from <= to; ++from) {
        const int c = GetForcePlateChannel(file, plate, from);
        if (c < 0 || c >= file.GetAnalogChannels())
            return false;
    }
    return true;
}

bool ReadPlateChannel(const CC3dFile &file, int plate, int component, std::int64_t first,
                      std::int64_t count, std::vector<float> &values)
{
    const int c = GetForcePlateChannel(file, plate, component);
    if (c < 0 || c >= file.GetAnalogChannels() || count < 0)
        return false;
    // The buffer is zero-filled to count before the read, and the result is true only when the
    // read returns 0.
    values.assign(static_cast<std::size_t>(count), 0.0f);
    return file.GetAnalogValues(c, first, count, true, true, 0.0f, 0.0f, false, values.data()) == 0;
}

bool plates::PairSum(const CC3dFile &f, int plate, int a, std::int64_t first, std::int64_t count,
                     std::vector<float> &sum)
{
    std::vector<float> second;
    if (!ReadPlateChannel(f, plate, a, first, count, sum) ||
        !ReadPlateChannel(f, plate, a + 1, first, count, second))
        return false;
    // Both channels were read over the same frames, so the two vectors have equal length here.
    for (std::int64_t i = 0; i < count; ++i)
        sum[i] += second[i];
    return true;
}

} // namespace kestrum
