// Fuzzes the finder's C3D reader over bytes in memory and over a file, and a read that keeps only
// what a search asks for against the whole read: both must take or refuse the same bytes and find
// the same records.
#include "seekwell/CC3d.h"

#include "testing/FuzzInputFile.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static testing_support::FuzzInputFile input;
    static const seekwell::ReadScope scope{
        true, {"ANALOG"}, {{"POINT", "LABELS"}, {"POINT", "USED"}}};
    const auto bytes = std::as_bytes(std::span(data, size));
    seekwell::CC3d c3d, scoped;
    const bool whole = c3d.OpenBytes(bytes);
    if (whole != scoped.OpenBytes(bytes, scope))
        __builtin_trap();
    if (whole && ((c3d.GetParameterIndex("POINT", "LABELS") < 0) !=
                      (scoped.GetParameterIndex("POINT", "LABELS") < 0) ||
                  (c3d.GetParameterIndex("POINT", "USED") < 0) !=
                      (scoped.GetParameterIndex("POINT", "USED") < 0) ||
                  (c3d.GetGroupIndex("ANALOG") < 0) != (scoped.GetGroupIndex("ANALOG") < 0) ||
                  c3d.GetEvents().size() != scoped.GetEvents().size()))
        __builtin_trap();
    if (input.write(data, size)) {
        seekwell::CC3d fromFile;
        fromFile.SetFileName(input.path());
        if (fromFile.Open())
            fromFile.GetParameterIndex("POINT", "LABELS");
    }
    return 0;
}
