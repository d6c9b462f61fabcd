// The forces, centres of pressure and free moments of a file's force plates, computed from its
// FORCE_PLATFORM group and its scaled analog channels; the file is only read. Plates count from
// 0; the computing operations return 1, or 0 with the output zeroed.
#pragma once

#include "kestrum/CC3dFile.h"

#include <cstdint>
#include <vector>

namespace kestrum {

int GetForcePlateCount(const CC3dFile &file);
int GetForcePlateChannel(const CC3dFile &file, int plate, int component);
float GetForcePlateOrigin(const CC3dFile &file, int plate, int k);
int GetPlateOrientation(const CC3dFile &file, int plate, int axis);
int ComputeFreeMoment(const CC3dFile &file, int plate, float *out, std::int64_t first,
                      std::int64_t count);
int ComputeFreeMoment8(const CC3dFile &file, int plate, float *out, std::int64_t first,
                       std::int64_t count);

// The centre of a plate's corners and the rotation angle of an axis (0 x, from the edge 1-2;
// 1 y, from the edge 2-3): 1, or 0 when the corners cannot be read.
int GetPlateGeometry(const CC3dFile &file, int plate, int axis, float &cx, float &cy, float &angle);

// What a plate computation gives.
enum class PlateQuantity : std::uint8_t {
    Force,     // the force along a lab axis (0 x, 1 y, 2 z)
    LocalCop,  // the centre of pressure along a plate axis (0 x, 1 y), in plate coordinates, gated
    Cop,       // the centre of pressure along a lab axis (0 x, 1 y), gated
    ForceGate, // what out holds, with the samples near low vertical force cleared (no axis)
};

// A quantity of a six-channel (eight false) or eight-channel plate: 1, or 0 with the output
// zeroed (the gate leaves the output as it is when the vertical force cannot be read).
int ComputePlateQuantity(PlateQuantity quantity, int axis, bool eight, const CC3dFile &file,
                         int plate, float *out, std::int64_t first, std::int64_t count);

using PlateComputation = int (*)(const CC3dFile &file, int plate, float *out, std::int64_t first,
                                 std::int64_t count);
using PlateGeometryAlong = int (*)(const CC3dFile &file, int plate, float &cx, float &cy,
                                   float &angle);

namespace plates {

using enum PlateQuantity;

template <PlateQuantity Quantity, int Axis, bool Eight>
int Compute(const CC3dFile &file, int plate, float *out, std::int64_t first, std::int64_t count)
{
    return ComputePlateQuantity(Quantity, Axis, Eight, file, plate, out, first, count);
}

template <int Axis>
int Geometry(const CC3dFile &file, int plate, float &cx, float &cy, float &angle)
{
    return GetPlateGeometry(file, plate, Axis, cx, cy, angle);
}

} // namespace plates

// The operations that differ only in their axis and the plate's channel count, by name.
// clang-format off
inline constexpr PlateComputation ComputeForceX     = &plates::Compute<plates::Force,     0, false>;
inline constexpr PlateComputation ComputeForceY     = &plates::Compute<plates::Force,     1, false>;
inline constexpr PlateComputation ComputeForceZ     = &plates::Compute<plates::Force,     2, false>;
inline constexpr PlateComputation ComputeForceX8    = &plates::Compute<plates::Force,     0, true>;
inline constexpr PlateComputation ComputeForceY8    = &plates::Compute<plates::Force,     1, true>;
inline constexpr PlateComputation ComputeForceZ8    = &plates::Compute<plates::Force,     2, true>;
inline constexpr PlateComputation ComputeLocalCopX  = &plates::Compute<plates::LocalCop,  0, false>;
inline constexpr PlateComputation ComputeLocalCopY  = &plates::Compute<plates::LocalCop,  1, false>;
inline constexpr PlateComputation ComputeLocalCopX8 = &plates::Compute<plates::LocalCop,  0, true>;
inline constexpr PlateComputation ComputeLocalCopY8 = &plates::Compute<plates::LocalCop,  1, true>;
inline constexpr PlateComputation ApplyForceGate    = &plates::Compute<plates::ForceGate, 0, false>;
inline constexpr PlateComputation ApplyForceGate8   = &plates::Compute<plates::ForceGate, 0, true>;
inline constexpr PlateComputation ComputeCopX       = &plates::Compute<plates::Cop,       0, false>;
inline constexpr PlateComputation ComputeCopY       = &plates::Compute<plates::Cop,       1, false>;
inline constexpr PlateComputation ComputeCopX8      = &plates::Compute<plates::Cop,       0, true>;
inline constexpr PlateComputation ComputeCopY8      = &plates::Compute<plates::Cop,       1, true>;
inline constexpr PlateGeometryAlong GetPlateGeometryX = &plates::Geometry<0>;
inline constexpr PlateGeometryAlong GetPlateGeometryY = &plates::Geometry<1>;
// clang-format on

// Whether the channels that every computation of a result reads are there: those of the force
// along axis (moments false), or those of the vertical force, which every centre of pressure and
// free moment reads (moments true). A caller checks it before it makes the result's array, so
// that a file whose analog channels are gone is refused before its sample count is allocated.
bool PlateChannelsPresent(const CC3dFile &file, int plate, bool eight, bool moments, int axis);

// The scaled values (ZERO baseline) of one component of a plate; false when its channel is
// missing or cannot be read.
bool ReadPlateChannel(const CC3dFile &file, int plate, int component, std::int64_t first,
                      std::int64_t count, std::vector<float> &values);

} // namespace kestrum
