// Helpers of the engine's tests: opening built bytes, and small files of known content.
#pragma once

#include "kestrum/CC3dFile.h"

#include "testing/C3dBuilder.h"

#include <cstddef>
#include <span>
#include <string>

namespace kestrum_test {

inline std::span<const std::byte> AsBytes(const std::string &bytes)
{
    return {reinterpret_cast<const std::byte *>(bytes.data()), bytes.size()};
}

inline int OpenBytes(kestrum::CC3dFile &file, const std::string &bytes, int mode = 3,
                     const std::string &name = "test.c3d")
{
    return file.OpenMemory(AsBytes(bytes), name, mode);
}

} // namespace kestrum_test
