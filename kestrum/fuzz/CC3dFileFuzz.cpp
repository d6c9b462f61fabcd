// Reads arbitrary bytes as a C3D file in every open mode, from memory and from a file, and reads
// values of what a full read produced. Frames a header promises beyond the input may take memory in
// proportion to the input only, so that a mutated header costs no more than the input. Reads from
// memory keep their samples in an arena (the threshold of large files set to nothing), reads from
// the file on the heap, so that both stores are exercised.
#include "kestrum/CC3dFile.h"
#include "kestrum/tests/CC3dFileTestAccess.h"

#include "testing/FuzzInputFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

void readValues(const kestrum::CC3dFile &file)
{
    std::vector<float> values(16);
    for (int c = 0; c < file.GetAnalogChannels() && c < 4; ++c)
        file.GetAnalogValues(c, 0, std::min<std::int64_t>(16, file.GetAnalogSampleCount()), true,
                             true, 1.0f, 0.0f, false, values.data());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static testing_support::FuzzInputFile input;
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte *>(data), size);
    for (int mode : {1, 2, 3}) {
        kestrum::CC3dFile file;
        kestrum::CC3dFileTestAccess::SetMissingDataAllowance(file, size);
        kestrum::CC3dFileTestAccess::SetSampleArenaThreshold(file, 0);
        if (file.OpenMemory(bytes, "fuzz.c3d", mode) == 0 && mode == 3)
            readValues(file);
    }
    if (input.write(data, size)) {
        kestrum::CC3dFile file;
        kestrum::CC3dFileTestAccess::SetMissingDataAllowance(file, size);
        kestrum::CC3dFileTestAccess::SetSampleArenaThreshold(file, SIZE_MAX);
        if (file.Open(input.path(), 3) == 0)
            readValues(file);
    }
    return 0;
}
