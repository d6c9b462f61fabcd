// Force-platform forces, centres of pressure and free moments, on synthetic plates whose loads
// are known exactly (a force applied at a chosen point of the top surface and a free moment),
// for types 2, 3 and 4, and on the two plates of a real file.
#include "kestrum/ForcePlates.h"
#include "kestrum/tests/CC3dFileFixture.h"

#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>

using namespace kestrum;
using namespace kestrum_test;

namespace {

// A load in plate axes (z pointing down into the plate): force F at (px, py) on the top
// surface, h above the transducer origin, and a free moment tz about the vertical.
struct Load
{
    float fx, fy, fz, px, py, tz;
};

struct Moments
{
    float mx, my, mz;
};

Moments MomentsAtOrigin(const Load &l, float h)
{
    // r = (px, py, -h); M = r x F + (0, 0, tz)
    return {l.py * l.fz + h * l.fy, -h * l.fx - l.px * l.fz, l.px * l.fy - l.py * l.fx + l.tz};
}

constexpr float kCx = 300.0f, kCy = 700.0f;

// A real file with one plate of the type, constant channels over 8 samples (2 frames of 4),
// offsets 0 and scales 1, corners axis-aligned around (kCx, kCy) with orientation +1.
void Plate(CC3dFile &f, int type, const std::vector<float> &channels,
           const std::vector<float> &origin)
{
    NewFile(f, false, static_cast<int>(channels.size()), 4, 2);
    PutReals(f, "ANALOG", "OFFSET", std::vector<float>(channels.size(), 0.0f));
    for (std::size_t c = 0; c < channels.size(); ++c)
        FillChannel(f, static_cast<int>(c), [&](std::size_t) { return channels[c]; });
    PutInts(f, "FORCE_PLATFORM", "USED", {1});
    PutInts(f, "FORCE_PLATFORM", "TYPE", {type});
    std::vector<int> numbers(channels.size());
    for (std::size_t c = 0; c < channels.size(); ++c)
        numbers[c] = static_cast<int>(c) + 1;
    PutInts(f, "FORCE_PLATFORM", "CHANNEL", numbers);
    PutReals(f, "FORCE_PLATFORM", "ORIGIN", origin);
    PutReals(f, "FORCE_PLATFORM", "CORNERS",
             {kCx + 250, kCy + 300, 0, kCx - 250, kCy + 300, 0, kCx - 250, kCy - 300, 0, kCx + 250,
              kCy - 300, 0});
    f.AssignForcePlateChannels();
}

struct Results
{
    float f[3], cop[2], tz;
};

Results Compute(const CC3dFile &f, bool eight)
{
    Results r{};
    float v[8];
    using Op = int (*)(const CC3dFile &, int, float *, std::int64_t, std::int64_t);
    const Op six[] = {ComputeForceX, ComputeForceY, ComputeForceZ,
                      ComputeCopX,   ComputeCopY,   &ComputeFreeMoment};
    const Op ate[] = {ComputeForceX8, ComputeForceY8, ComputeForceZ8,
                      ComputeCopX8,   ComputeCopY8,   &ComputeFreeMoment8};
    float *out[] = {&r.f[0], &r.f[1], &r.f[2], &r.cop[0], &r.cop[1], &r.tz};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ((eight ? ate : six)[i](f, 0, v, 0, 8), 1) << i;
        *out[i] = v[7];
    }
    return r;
}

// Tolerances of single-precision arithmetic (looser where a matrix mixes moments of 1e5 in).
void ExpectLoad(const Results &r, const Load &l, float force = 1e-3f, float cop = 1e-2f,
                float moment = 1e-2f)
{
    EXPECT_NEAR(r.f[0], l.fx, force);
    EXPECT_NEAR(r.f[1], l.fy, force);
    EXPECT_NEAR(r.f[2], l.fz, force);
    EXPECT_NEAR(r.cop[0], kCx + l.px, cop);
    EXPECT_NEAR(r.cop[1], kCy + l.py, cop);
    EXPECT_NEAR(r.tz, l.tz, moment);
}

const Load kLoads[] = {
    {0, 0, -800, 0, 0, 0},
    {40, -25, -700, 60, -110, 3.5f},
    {-120, 80, -950, -200, 240, -12},
};

} // namespace

TEST(CC3dFileForces, TypeTwo_GivesTheAppliedLoad_WhateverTheOriginSign)
{
    for (float z0 : {40.0f, -40.0f})
        for (const Load &l : kLoads) {
            SCOPED_TRACE(testing::Message() << "z0 " << z0 << " px " << l.px);
            const Moments m = MomentsAtOrigin(l, std::fabs(z0));
            CC3dFile f;
            Plate(f, 2, {l.fx, l.fy, l.fz, m.mx, m.my, m.mz}, {0, 0, z0});
            ExpectLoad(Compute(f, false), l);
        }
}

TEST(CC3dFileForces, TypeFour_AppliesTheCalibrationMatrixFirst)
{
    // M is upper triangular with a unit diagonal: the stored channels r solve M r = loads.
    auto m = [](int row, int col) {
        return col > row ? 0.1f * static_cast<float>(col - row) : (col == row ? 1.0f : 0.0f);
    };
    for (const Load &l : kLoads) {
        const Moments mo = MomentsAtOrigin(l, 40.0f);
        const float load[6] = {l.fx, l.fy, l.fz, mo.mx, mo.my, mo.mz};
        std::vector<float> raw(6);
        for (int i = 5; i >= 0; --i) {
            raw[i] = load[i];
            for (int j = i + 1; j < 6; ++j)
                raw[i] -= m(i, j) * raw[j];
        }
        CC3dFile f;
        Plate(f, 4, raw, {0, 0, -40});
        CParam cal("CAL_MATRIX", 0, PARAM_REAL, {6, 6});
        for (int row = 0; row < 6; ++row)
            for (int col = 0; col < 6; ++col)
                cal.SetReal(row + 6 * col, m(row, col));
        PutParam(f, "FORCE_PLATFORM", std::move(cal));
        f.AssignForcePlateChannels();
        ExpectLoad(Compute(f, false), l, 0.05f, 0.05f, 0.5f);
    }
}

TEST(CC3dFileForces, TypeThree_GivesTheAppliedLoad)
{
    const float a = 210, b = 350;
    for (float az : {-53.0f, 53.0f})
        for (const Load &l : kLoads) {
            SCOPED_TRACE(testing::Message() << "az " << az << " px " << l.px);
            const Moments m = MomentsAtOrigin(l, std::fabs(az));
            // Vertical sensors at (a, b), (-a, b), (-a, -b), (a, -b) carry Mx and My; the
            // horizontal pairs carry Mz.
            const float s = l.fz, x = m.mx / b, y = m.my / a, d = m.mz / (2 * b);
            const std::vector<float> channels = {l.fx / 2 - d,    l.fx / 2 + d,    l.fy / 2,
                                                 l.fy / 2,        (s + x - y) / 4, (s + x + y) / 4,
                                                 (s - x + y) / 4, (s - x - y) / 4};
            CC3dFile f;
            Plate(f, 3, channels, {a, b, az});
            ExpectLoad(Compute(f, true), l);
        }
}

TEST(CC3dFileForces, Rotation_FollowsTheCornerAngle)
{
    struct Case
    {
        float dy;
        bool forces, cop;
    };
    // Corner 2 raised by dy over an edge of 500: 1.99 degrees rotates nothing, 3 degrees both.
    for (const Case c : {Case{500 * std::tan(1.99f * 3.14159265f / 180), false, false},
                         Case{500 * std::tan(3.0f * 3.14159265f / 180), true, true}}) {
        const Load l = {100, 0, -800, 0, 0, 0};
        const Moments m = MomentsAtOrigin(l, 0);
        CC3dFile f;
        Plate(f, 2, {l.fx, l.fy, l.fz, m.mx, m.my, m.mz}, {0, 0, 0});
        PutReals(f, "FORCE_PLATFORM", "CORNERS",
                 {250, 0, 0, -250, c.dy, 0, -250, -300, 0, 250, -300, 0});
        float v[8];
        ASSERT_EQ(ComputeForceX(f, 0, v, 0, 8), 1);
        float cx, cy, angle;
        ASSERT_EQ(GetPlateGeometryX(f, 0, cx, cy, angle), 1);
        EXPECT_NEAR(v[7], c.forces ? 100 * std::cos(angle * 3.14159265f / 180) : 100, 1e-3);
    }
}

TEST(CC3dFileForces, Orientation_FromTheCorners)
{
    struct Case
    {
        std::vector<float> corners;
        int x, y;
    };
    const Case cases[] = {
        {{0, 0, 0, 500, 0, 0, 500, 600, 0, 0, 600, 0}, -1, -1},
        {{0, 0, 0, -500, 0, 0, -500, -600, 0, 0, -600, 0}, 1, 1},
    };
    for (const Case &c : cases) {
        CC3dFile f;
        Plate(f, 2, {0, 0, -1, 0, 0, 0}, {0, 0, 0});
        PutReals(f, "FORCE_PLATFORM", "CORNERS", c.corners);
        EXPECT_EQ(GetPlateOrientation(f, 0, 0), c.x);
        EXPECT_EQ(GetPlateOrientation(f, 0, 1), c.y);
        EXPECT_EQ(GetPlateOrientation(f, 0, 2), 1);
    }
    CC3dFile f;
    Plate(f, 2, {0, 0, -1, 0, 0, 0}, {0, 0, 0});
    RemoveParam(f, "FORCE_PLATFORM", "CORNERS");
    EXPECT_EQ(GetPlateOrientation(f, 0, 0), 1);
    float v[8];
    ASSERT_EQ(ComputeCopX(f, 0, v, 0, 8), 1); // no corners: relative to (0, 0), unrotated
    EXPECT_NEAR(v[7], 0.0f, 1e-6);
}

TEST(CC3dFileForces, Gate_ClearsSamplesNearLowVerticalForce)
{
    CC3dFile f;
    const Load l = {0, 0, -800, 50, 0, 0};
    const Moments m = MomentsAtOrigin(l, 0);
    Plate(f, 2, {0, 0, 0, 0, m.my, 0}, {0, 0, 0});
    // Fz rising 0, 10, 20, ... over the 8 samples: peak 70, samples below 21 are 0, 1, 2.
    FillChannel(f, 2, [](std::size_t i) { return -10.0f * static_cast<float>(i); });
    FillChannel(f, 4,
                [](std::size_t i) { return 50.0f * 10.0f * static_cast<float>(i); }); // My = -px Fz
    float v[8];
    ASSERT_EQ(ComputeCopX(f, 0, v, 0, 8), 1);
    EXPECT_NEAR(v[0], kCx, 1e-3);      // Fz below 1e-4: the plate centre
    EXPECT_NEAR(v[3], kCx + 50, 1e-2); // samples 0 to 4 are never cleared
    EXPECT_NEAR(v[4], kCx + 50, 1e-2);
    EXPECT_NEAR(v[5], kCx, 1e-3); // within six samples of sample 2
    EXPECT_NEAR(v[7], kCx, 1e-3);
    float z[8];
    ASSERT_EQ(ComputeForceZ(f, 0, z, 0, 8), 1);
    EXPECT_FLOAT_EQ(z[7], -70.0f); // forces are never gated
}

TEST(CC3dFileForces, MissingChannelsAndTypes_Fail)
{
    CC3dFile f;
    NewFile(f, false, 14, 1, 2);
    PutInts(f, "FORCE_PLATFORM", "USED", {2});
    PutInts(f, "FORCE_PLATFORM", "TYPE", {2, 3});
    std::vector<int> channels(14);
    for (int i = 0; i < 14; ++i)
        channels[i] = i + 1;
    PutInts(f, "FORCE_PLATFORM", "CHANNEL", channels);
    PutReals(f, "FORCE_PLATFORM", "ORIGIN", {0, 0, 0, 1, 1, 1});
    f.AssignForcePlateChannels();
    EXPECT_EQ(GetForcePlateCount(f), 2);
    EXPECT_EQ(GetForcePlateChannel(f, 1, 0), 6); // a type-3 plate after a type-2 one
    EXPECT_EQ(GetForcePlateChannel(f, 1, 7), 13);
    EXPECT_EQ(GetForcePlateChannel(f, 1, 8), -1);
    float v[2];
    EXPECT_EQ(ComputeForceZ8(f, 1, v, 0, 2), 1);
    PutReals(f, "FORCE_PLATFORM", "ORIGIN", {0, 0, 0, 1, 1}); // az of plate 1 missing
    EXPECT_EQ(ComputeCopX8(f, 1, v, 0, 2), 0);
    EXPECT_FLOAT_EQ(GetForcePlateOrigin(f, 1, 2), -1.0f);
    PutInts(f, "FORCE_PLATFORM", "TYPE", {5, 3}); // a bad type before the plate
    EXPECT_EQ(GetForcePlateChannel(f, 1, 0), -1);
    EXPECT_EQ(ComputeForceZ8(f, 1, v, 0, 2), 0);
    PutInts(f, "FORCE_PLATFORM", "CHANNEL", {1, 2, 30, 4, 5, 6});
    PutInts(f, "FORCE_PLATFORM", "TYPE", {2});
    EXPECT_EQ(ComputeForceZ(f, 0, v, 0, 2), 0); // channel 30 does not exist
    EXPECT_EQ(ComputeForceX(f, 0, v, 0, 2), 1);
}

TEST(CC3dFileForces, RealTypeThreePlates_MatchAComputationFromTheBytes)
{
    std::string path;
    ASSERT_NO_FATAL_FAILURE(testing_support::corpusFile("c3d/FP_Type3.c3d", path));
    if (path.empty())
        return;
    const std::string bytes = testing_support::readFile(path);
    CC3dFile f;
    ASSERT_EQ(f.Open(path, 3), 0);
    auto f32 = [&](std::size_t at) {
        std::uint32_t u = 0;
        for (int k = 3; k >= 0; --k)
            u = (u << 8) | static_cast<unsigned char>(bytes[at + k]);
        return std::bit_cast<float>(u);
    };
    // 34 points, 16 channels, 4 samples a frame, floats from block 15; ANALOG:OFFSET 0 and
    // FORCE_PLATFORM:ZERO (0, 0) unusable, so a channel's value is raw x its SCALE.
    const int scale = f.GetParameterIndex("ANALOG", "SCALE");
    ASSERT_GE(scale, 0);
    auto channel = [&](int frame, int sample, int c) {
        const std::size_t at =
            14 * 512u + frame * (34 * 4 + 64) * 4u + (34 * 4 + sample * 16 + c) * 4u;
        return f32(at) * f.GetParams()[scale].GetReal(c);
    };
    const double a = 210, b = 350, az = -53; // ORIGIN of both plates
    // Both plates lie in a Z-up lab with x along lab y and z down against lab z (their corners
    // run clockwise seen from above): the vertical force and the free moment change sign in lab
    // axes, and the centre of pressure swaps its axes about the centre of the corners.
    const int corners = f.GetParameterIndex("FORCE_PLATFORM", "CORNERS");
    ASSERT_GE(corners, 0);
    for (int plate = 0; plate < 2; ++plate) {
        float fz[8], lx[8], ly[8], tz[8], copX[8], copY[8];
        ASSERT_EQ(ComputeForceZ8(f, plate, fz, 0, 8), 1);
        ASSERT_EQ(ComputeLocalCopX8(f, plate, lx, 0, 8), 1);
        ASSERT_EQ(ComputeLocalCopY8(f, plate, ly, 0, 8), 1);
        ASSERT_EQ(ComputeFreeMoment8(f, plate, tz, 0, 8), 1);
        ASSERT_EQ(ComputeCopX8(f, plate, copX, 0, 8), 1);
        ASSERT_EQ(ComputeCopY8(f, plate, copY, 0, 8), 1);
        double cx = 0, cy = 0;
        for (int i = 0; i < 4; ++i) {
            cx += f.GetParams()[corners].GetReal(12 * plate + 3 * i) / 4;
            cy += f.GetParams()[corners].GetReal(12 * plate + 3 * i + 1) / 4;
        }
        for (int s = 0; s < 8; ++s) {
            double c[8];
            for (int k = 0; k < 8; ++k)
                c[k] = channel(s / 4, s % 4, 8 * plate + k);
            const double z = c[4] + c[5] + c[6] + c[7];
            EXPECT_NEAR(fz[s], -z, 1e-2 + 1e-5 * std::fabs(z));
            if (plate == 1)
                continue; // unloaded: its centre of pressure is noise over noise
            const double fx = c[0] + c[1], fy = c[2] + c[3];
            const double my = a * (-c[4] + c[5] + c[6] - c[7]),
                         mx = b * (c[4] + c[5] - c[6] - c[7]);
            const double px = (az * fx - my) / z, py = (mx + az * fy) / z;
            const double mz = b * (c[1] - c[0]) + a * (c[2] - c[3]);
            EXPECT_NEAR(lx[s], px, 0.05);
            EXPECT_NEAR(ly[s], py, 0.05);
            EXPECT_NEAR(tz[s], -(mz - fy * px + fx * py), 0.5);
            // The corners are square to the lab within 0.2 degrees.
            EXPECT_NEAR(copX[s], cx + py, 1.0);
            EXPECT_NEAR(copY[s], cy + px, 1.0);
        }
    }
}

namespace {

// A plate whose axes are given in lab coordinates (columns x, y and z of the plate), its top
// surface centred on `centre`, and a load known in lab terms: the force and the point of the
// surface where it acts, relative to the surface centre in plate x and y.
struct FramedCase
{
    const char *name;
    float axes[3][3]; // axes[lab][plate]
    float centre[3];
    float origin[3]; // ORIGIN: six-channel (x, y, z) or eight-channel (a, b, az)
    bool eight;
    Load load;      // in plate axes: force, point on the surface, free moment about plate z
    float momentUp; // the lab sign of a free moment about plate z
};

std::vector<float> Corners(const FramedCase &c)
{
    const float local[4][2] = {{250, 300}, {-250, 300}, {-250, -300}, {250, -300}};
    std::vector<float> v;
    for (const auto &p : local)
        for (int k = 0; k < 3; ++k)
            v.push_back(c.centre[k] + c.axes[k][0] * p[0] + c.axes[k][1] * p[1]);
    return v;
}

// The stored channels of the load, with the surface |z| above the transducer origin and, for a
// six-channel plate, its centre at ORIGIN (x, y) from it, or at (-x, -y) when ORIGIN z is
// positive (the vector then runs from the surface to the transducer).
std::vector<float> Channels(const FramedCase &c)
{
    const Load &l = c.load;
    const float h = std::fabs(c.origin[2]);
    const float sign = c.origin[2] > 0 ? -1.0f : 1.0f;
    const float ox = c.eight ? 0 : sign * c.origin[0], oy = c.eight ? 0 : sign * c.origin[1];
    const Load atOrigin = {l.fx, l.fy, l.fz, l.px + ox, l.py + oy, l.tz};
    const Moments m = MomentsAtOrigin(atOrigin, h);
    if (!c.eight)
        return {l.fx, l.fy, l.fz, m.mx, m.my, m.mz};
    const float a = c.origin[0], b = c.origin[1];
    const float s = l.fz, x = m.mx / b, y = m.my / a, d = m.mz / (2 * b);
    return {l.fx / 2 - d,    l.fx / 2 + d,    l.fy / 2,        l.fy / 2,
            (s + x - y) / 4, (s + x + y) / 4, (s - x + y) / 4, (s - x - y) / 4};
}

} // namespace

TEST(CC3dFileForces, PlatesInTheirOwnAxes_GiveTheLoadInLabAxes)
{
    const Load load = {40, -25, -700, 60, -110, 3.5f};
    const FramedCase cases[] = {
        // Level in a Z-up lab, axes the lab's: the per-axis rules, which leave ORIGIN x, y aside.
        {"z up", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {600, 250, 0}, {0, 0, -40}, false, load, 1},
        // Plate x along lab y, y along lab x, z down against lab z.
        {"mirrored",
         {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
         {600, 250, 0},
         {1.5f, -2, -40},
         false,
         load,
         -1},
        {"mirrored, eight channels",
         {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
         {900, 300, -5},
         {210, 350, -53},
         true,
         load,
         -1},
        // A Y-up lab: plate z down along lab -Y, plate x along lab X, plate y along lab Z.
        {"y up",
         {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
         {400, 0, 900},
         {1.5f, -2, 40},
         false,
         load,
         -1},
        // The same turned a quarter about the vertical: plate x along lab Z, y along lab -X.
        {"y up, turned",
         {{0, -1, 0}, {0, 0, -1}, {1, 0, 0}},
         {400, 0, 900},
         {0, 0, -40},
         false,
         load,
         -1},
        {"y up, eight channels",
         {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
         {400, 0, 900},
         {210, 350, -53},
         true,
         load,
         -1},
    };
    for (const FramedCase &c : cases) {
        SCOPED_TRACE(c.name);
        CC3dFile f;
        Plate(f, c.eight ? 3 : 2, Channels(c), {c.origin[0], c.origin[1], c.origin[2]});
        PutReals(f, "FORCE_PLATFORM", "CORNERS", Corners(c));
        const Results r = Compute(f, c.eight);
        const float local[3] = {c.load.fx, c.load.fy, c.load.fz};
        const float at[2] = {c.load.px, c.load.py};
        for (int k = 0; k < 3; ++k) {
            float force = 0;
            for (int j = 0; j < 3; ++j)
                force += c.axes[k][j] * local[j];
            EXPECT_NEAR(r.f[k], force, 1e-3) << "force " << k;
        }
        for (int k = 0; k < 2; ++k)
            EXPECT_NEAR(r.cop[k], c.centre[k] + c.axes[k][0] * at[0] + c.axes[k][1] * at[1], 1e-2)
                << "centre of pressure " << k;
        EXPECT_NEAR(r.tz, c.momentUp * c.load.tz, 1e-2);
    }
}

// A six-channel plate whose ORIGIN has non-zero x and y, stored either way (z negative: from the
// transducer to the surface centre; z positive: the opposite vector), under a known load: the
// centre of pressure is the point of application whatever the order of the corners, level
// (corners counter-clockwise from above, the per-axis rules) or mirrored (clockwise, the plate's
// own axes). The channels come from the physics: the transducer reads F and (P - T) x F.
TEST(CC3dFileForces, OriginXY_GivesThePointOfApplication_WhateverTheCornerOrderAndOriginSign)
{
    const Load load = {35, -20, -750, 80, -125, 2.0f};
    // The surface centre from the transducer origin, in plate axes (z down, the surface above).
    const float toCentre[3] = {1.6f, -1.2f, -41.0f};
    struct Order
    {
        const char *name;
        float axes[3][3];
    };
    const Order orders[] = {
        {"level", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
        {"level, turned half", {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}},
        {"mirrored", {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}},
        {"mirrored, turned half", {{0, -1, 0}, {-1, 0, 0}, {0, 0, -1}}},
    };
    for (const Order &o : orders)
        for (float sign : {1.0f, -1.0f}) {
            SCOPED_TRACE(testing::Message() << o.name << ", ORIGIN z " << sign * toCentre[2]);
            FramedCase c{o.name, {}, {450, 820, 0}, {}, false, load, 1};
            std::memcpy(c.axes, o.axes, sizeof c.axes);
            for (int k = 0; k < 3; ++k)
                c.origin[k] = sign * toCentre[k];
            // The physics by hand: P on the surface, T at the plate's origin.
            const float p[3] = {toCentre[0] + load.px, toCentre[1] + load.py, toCentre[2]};
            const float f[3] = {load.fx, load.fy, load.fz};
            const float m[3] = {p[1] * f[2] - p[2] * f[1], p[2] * f[0] - p[0] * f[2],
                                p[0] * f[1] - p[1] * f[0] + load.tz};
            const std::vector<float> channels = {f[0], f[1], f[2], m[0], m[1], m[2]};
            const std::vector<float> helper = Channels(c); // the other tables' fixture agrees
            for (std::size_t k = 0; k < channels.size(); ++k)
                EXPECT_NEAR(helper[k], channels[k], 1e-3) << "channel " << k;
            CC3dFile file;
            Plate(file, 2, channels, {c.origin[0], c.origin[1], c.origin[2]});
            PutReals(file, "FORCE_PLATFORM", "CORNERS", Corners(c));
            const Results r = Compute(file, false);
            for (int k = 0; k < 2; ++k)
                EXPECT_NEAR(r.cop[k], c.centre[k] + c.axes[k][0] * load.px + c.axes[k][1] * load.py,
                            1e-2)
                    << "centre of pressure " << k;
        }
}
