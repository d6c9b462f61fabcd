// Feeds arbitrary bytes to the viewer's C3D reader: it must fail or succeed, never misbehave.
#include "kinora/models/CC3d.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    kinora::CC3d c3d;
    c3d.OpenBytes(std::as_bytes(std::span<const std::uint8_t>(data, size)));
    return 0;
}
