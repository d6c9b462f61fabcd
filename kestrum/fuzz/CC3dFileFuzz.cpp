// Reads arbitrary bytes as a C3D file in every open mode, and saves what a full read produced.
#include "kestrum/CC3dFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte *>(data), size);
    for (int mode : {1, 2, 3}) {
        kestrum::CC3dFile file;
        if (file.OpenMemory(bytes, "fuzz.c3d", mode) == 0 && mode == 3) {
            std::vector<float> values(16);
            for (int c = 0; c < file.m_nAnalogChannels && c < 4; ++c)
                file.GetAnalogValues(c, 0, std::min<std::int64_t>(16, file.GetAnalogSampleCount()),
                                     true, true, 1.0f, 0.0f, false, values.data());
        }
    }
    return 0;
}
