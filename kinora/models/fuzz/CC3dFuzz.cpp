// Feeds arbitrary bytes to the viewer's C3D reader, from memory and from a file: it must fail or
// succeed, never misbehave. Frames a header promises beyond the input may take memory in
// proportion to the input only, so that a mutated header costs no more than the input. Reads from
// memory keep their samples in an arena (the threshold of large files set to nothing), reads from
// the file on the heap, so that both stores are exercised.
#include "kinora/models/CC3d.h"

#include "testing/FuzzInputFile.h"
#include "testing/KinoraC3dTestAccess.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static testing_support::FuzzInputFile file;
    using kinora::CC3dTestAccess;
    kinora::CC3d c3d;
    CC3dTestAccess::SetMissingDataAllowance(c3d, size);
    CC3dTestAccess::SetSampleArenaThreshold(c3d, 0);
    c3d.OpenBytes(std::as_bytes(std::span<const std::uint8_t>(data, size)));
    if (file.write(data, size)) {
        kinora::CC3d fromFile;
        CC3dTestAccess::SetMissingDataAllowance(fromFile, size);
        CC3dTestAccess::SetSampleArenaThreshold(fromFile, SIZE_MAX);
        fromFile.SetFileName(file.path());
        fromFile.Open();
    }
    return 0;
}
