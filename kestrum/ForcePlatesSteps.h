// The steps the force-plate computations share across their files: a plate's axes from its
// corners, its channels read together, its vertical force, the gate on low vertical force, and
// the guard that turns memory that cannot be had into a failed computation.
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
#pragma once

#include "kestrum/CC3dFile.h"
#include "kestrum/ForcePlates.h"

#include <cstdint>
#include <new>
#include <vector>

namespace kestrum::plates {

constexpr float kMinRotation = 2.0f; // degrees

inline float Radians(float degrees)
{
    return degrees * 0.0055555557f * 3.1415926535f;
}

inline void Zero(float *out, std::int64_t count)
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

// A plate's axes in lab coordinates, from its corners in three dimensions.
struct PlateAxes
{
    float r[3][3] = {};    // r[lab axis][plate axis]
    float centre[3] = {};  // centre of the top surface
    float normalUp = 1.0f; // plate z along the lab axis it lies closest to
};

// True with the plate's axes when its corners show that the per-axis angles and signs cannot
// describe it (not level in a Z-up lab, or mirrored); false for such plates and no corners.
bool PlateFrame(const CC3dFile &file, int plate, PlateAxes &axes);

// The scaled, zero-based channel values of a plate's first n components over the samples asked
// for; false when a channel is missing or cannot be read.
bool ReadPlateChannels(const CC3dFile &file, int plate, int n, std::int64_t first,
                       std::int64_t count, std::vector<std::vector<float>> &values);
// Sum of two components (a and a + 1) of an eight-channel plate.
bool PairSum(const CC3dFile &f, int plate, int a, std::int64_t first, std::int64_t count,
             std::vector<float> &sum);

// Fz of a six-channel plate, or the sum of its four vertical components of an eight-channel one.
bool VerticalForce(const CC3dFile &file, int plate, bool eight, std::int64_t first,
                   std::int64_t count, std::vector<float> &fz);
// Clears output sample i (from 5 on) when any of the samples i - 5 to i has |Fz| below 0.3 of
// the largest |Fz| of the run.
void Gate(const std::vector<float> &fz, float *out, std::int64_t count);

// The computations ComputePlateQuantity guards, of a six- or eight-channel plate: the force along
// a lab axis, the gated centre of pressure in plate coordinates and in the lab, and the gate
// applied to what out holds.
int ForceAlong(const CC3dFile &file, int plate, int axis, bool eight, float *out,
               std::int64_t first, std::int64_t count);
int GatedLocalCop(const CC3dFile &file, int plate, int axis, bool eight, float *out,
                  std::int64_t first, std::int64_t count);
int CopAlong(const CC3dFile &file, int plate, int axis, bool eight, float *out, std::int64_t first,
             std::int64_t count);
int GateByVerticalForce(const CC3dFile &file, int plate, bool eight, float *out, std::int64_t first,
                        std::int64_t count);

} // namespace kestrum::plates
