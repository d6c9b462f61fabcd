// Fuzzes the finder's C3D reader over bytes in memory.
#include "seekwell/CC3d.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    seekwell::CC3d c3d;
    if (c3d.OpenBytes(std::as_bytes(std::span(data, size))))
        c3d.GetParameterIndex("POINT", "LABELS");
    return 0;
}
