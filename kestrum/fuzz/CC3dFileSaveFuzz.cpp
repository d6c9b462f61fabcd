// Reads arbitrary bytes as a C3D file, saves it in the processor format the input's last byte
// names (1 PC, 2 DEC, 3 SGI) and reads the saved file back: it must open, with the counts and the
// values the engine held. The file read back keeps its samples in an arena (the threshold of
// large files set to nothing), the first read on the heap.
#include "kestrum/CC3dFile.h"
#include "kestrum/tests/CC3dFileTestAccess.h"

#include "testing/FuzzInputFile.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// In the target's own folder, removed at exit.
const std::string &SavePath()
{
    static const std::string path = testing_support::fuzzFolder() + "/save.c3d";
    return path;
}

// A DEC float holds neither very large nor very small magnitudes, nor NaN or infinities.
bool Portable(float v)
{
    const float a = std::fabs(v);
    return std::isfinite(v) && (a == 0.0f || (a > 1e-37f && a < 1e37f));
}

void Same(const kestrum::CSampleBuffer &a, const kestrum::CSampleBuffer &b)
{
    if (a.IsInteger() != b.IsInteger() || a.Size() != b.Size())
        __builtin_trap();
    for (std::size_t i = 0; i < a.Size(); ++i) {
        if (a.IsInteger() ? a.Word(i) != b.Word(i) : Portable(a.Real(i)) && a.Real(i) != b.Real(i))
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte *>(data), size);
    kestrum::CC3dFile file;
    if (file.OpenMemory(bytes, "fuzz.c3d", 3) != 0)
        return 0;
    const int format = data[size - 1] % 3 + 1;
    if (file.SaveFile(SavePath(), format, false, false) != 0)
        return 0;
    kestrum::CC3dFile back;
    kestrum::CC3dFileTestAccess::SetSampleArenaThreshold(back, 0);
    if (back.Open(SavePath(), 3) != 0)
        __builtin_trap();
    if (back.GetPoints3d().size() != file.GetPoints3d().size() ||
        back.GetAnalog().size() != file.GetAnalog().size() ||
        back.GetFrameCount() != file.GetFrameCount() || back.GetAVRatio() != file.GetAVRatio() ||
        back.GetParams().size() != file.GetParams().size() ||
        back.GetEvents().size() != file.GetEvents().size() || back.GetFileType() != format)
        __builtin_trap();
    for (std::size_t p = 0; p < file.GetPoints3d().size(); ++p)
        Same(file.GetPoints3d()[p].GetData(), back.GetPoints3d()[p].GetData());
    for (std::size_t c = 0; c < file.GetAnalog().size(); ++c)
        Same(file.GetAnalog()[c].GetData(), back.GetAnalog()[c].GetData());
    return 0;
}
