// Fixtures of the finder's tests: small C3D files from the shared byte builder, read in memory.
#pragma once

#include "seekwell/CC3d.h"
#include "testing/C3dBuilder.h"

#include <string>
#include <vector>

namespace seekwell_test {

using testing_support::C3dBuilder;
using testing_support::C3dProcessor;

// Reads bytes with the finder's reader.
bool readBytes(seekwell::CC3d &c3d, const std::string &bytes);

// Opens the file of the shared corpus (for example "c3d/Vicon.c3d") in c3d, its path in path.
// False when the file is missing (the test is then skipped, or failed under CI) or does not open
// (a failed test): the calling test ends there.
bool openCorpusFile(const char *file, seekwell::CC3d &c3d, std::string &path);

// A file without frame data: groups POINT (1) with USED, RATE and LABELS (the labels given,
// blank-padded to 4 characters) and ANALOG (2) with USED; as many points as labels.
C3dBuilder standardFixture(std::vector<std::string> labels = {"LFHD", "RFHD", "LBHD"},
                           std::uint16_t analogChannels = 16, float rate = 60.0f);

// An empty file of the format: no records, no frames.
C3dBuilder emptyFixture(C3dProcessor processor = C3dProcessor::Pc);

} // namespace seekwell_test
