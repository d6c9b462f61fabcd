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
int GetPlateGeometryX(const CC3dFile &file, int plate, float &cx, float &cy, float &angle);
int GetPlateGeometryY(const CC3dFile &file, int plate, float &cx, float &cy, float &angle);
int GetPlateOrientation(const CC3dFile &file, int plate, int axis);
int ComputeForceX(const CC3dFile &file, int plate, float *out, std::int64_t first,
                  std::int64_t count);
int ComputeForceY(const CC3dFile &file, int plate, float *out, std::int64_t first,
                  std::int64_t count);
int ComputeForceZ(const CC3dFile &file, int plate, float *out, std::int64_t first,
                  std::int64_t count);
int ComputeForceX8(const CC3dFile &file, int plate, float *out, std::int64_t first,
                   std::int64_t count);
int ComputeForceY8(const CC3dFile &file, int plate, float *out, std::int64_t first,
                   std::int64_t count);
int ComputeForceZ8(const CC3dFile &file, int plate, float *out, std::int64_t first,
                   std::int64_t count);
int ComputeLocalCopX(const CC3dFile &file, int plate, float *out, std::int64_t first,
                     std::int64_t count);
int ComputeLocalCopY(const CC3dFile &file, int plate, float *out, std::int64_t first,
                     std::int64_t count);
int ComputeLocalCopX8(const CC3dFile &file, int plate, float *out, std::int64_t first,
                      std::int64_t count);
int ComputeLocalCopY8(const CC3dFile &file, int plate, float *out, std::int64_t first,
                      std::int64_t count);
int ApplyForceGate(const CC3dFile &file, int plate, float *out, std::int64_t first,
                   std::int64_t count);
int ApplyForceGate8(const CC3dFile &file, int plate, float *out, std::int64_t first,
                    std::int64_t count);
int ComputeCopX(const CC3dFile &file, int plate, float *out, std::int64_t first,
                std::int64_t count);
int ComputeCopY(const CC3dFile &file, int plate, float *out, std::int64_t first,
                std::int64_t count);
int ComputeCopX8(const CC3dFile &file, int plate, float *out, std::int64_t first,
                 std::int64_t count);
int ComputeCopY8(const CC3dFile &file, int plate, float *out, std::int64_t first,
                 std::int64_t count);
int ComputeFreeMoment(const CC3dFile &file, int plate, float *out, std::int64_t first,
                      std::int64_t count);
int ComputeFreeMoment8(const CC3dFile &file, int plate, float *out, std::int64_t first,
                       std::int64_t count);

// The scaled values (ZERO baseline) of one component of a plate; false when its channel is
// missing or cannot be read.
bool ReadPlateChannel(const CC3dFile &file, int plate, int component, std::int64_t first,
                      std::int64_t count, std::vector<float> &values);

} // namespace kestrum
