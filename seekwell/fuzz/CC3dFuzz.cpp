// Fuzzes the finder's C3D reader over bytes in memory and over a file.
#include "seekwell/CC3d.h"

#include "testing/FuzzInputFile.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static testing_support::FuzzInputFile input;
    seekwell::CC3d c3d;
    if (c3d.OpenBytes(std::as_bytes(std::span(data, size))))
        c3d.GetParameterIndex("POINT", "LABELS");
    if (input.write(data, size)) {
        seekwell::CC3d fromFile;
        fromFile.m_strFileName = input.path();
        if (fromFile.Open())
            fromFile.GetParameterIndex("POINT", "LABELS");
    }
    return 0;
}
