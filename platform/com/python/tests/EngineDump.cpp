// Writes what the C3D engine reads from a file, for the script bridge's tests to compare with:
// the counts, then every point coordinate (scaled, then as stored) and every analog sample
// (scaled, then as stored), as little-endian 4-byte values.
//   kvq_com_python_dump <file.c3d> <out.bin>
#include "kestrum/CC3dFile.h"

#include <cstdint>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: kvq_com_python_dump <file.c3d> <out.bin>\n");
        return 2;
    }
    kestrum::CC3dFile file;
    if (const int code = file.Open(argv[1], 3); code != 0) {
        std::fprintf(stderr, "the engine could not read %s (%d)\n", argv[1], code);
        return 1;
    }
    std::FILE *out = std::fopen(argv[2], "wb");
    if (!out)
        return 1;
    const auto points = static_cast<std::int32_t>(file.GetPoints3d().size());
    const std::int32_t frames = file.GetFrameCount();
    const auto channels = static_cast<std::int32_t>(file.GetAnalog().size());
    const auto samples = static_cast<std::int32_t>(std::int64_t(frames) * file.GetAVRatio());
    const std::int32_t header[] = {points, frames, channels, samples, file.IsIntegerData() ? 1 : 0};
    std::fwrite(header, sizeof header, 1, out);
    std::vector<float> values;
    for (const bool scaled : {true, false}) {
        for (std::int32_t p = 0; p < points; ++p) {
            for (int cord = 0; cord < 3; ++cord) {
                values.resize(std::size_t(frames));
                for (std::int32_t f = 0; f < frames; ++f)
                    values[std::size_t(f)] = file.GetPoints3d()[std::size_t(p)].GetValue(
                        std::size_t(f), cord, file.GetScale(), file.IsIntegerData(), scaled);
                std::fwrite(values.data(), sizeof(float), values.size(), out);
            }
        }
    }
    for (const bool scaled : {true, false}) {
        for (std::int32_t ch = 0; ch < channels; ++ch) {
            values.assign(std::size_t(samples), 0.0f);
            file.GetAnalogValues(ch, 0, samples, scaled, false, 1.0f, 0.0f, false, values.data());
            std::fwrite(values.data(), sizeof(float), values.size(), out);
        }
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
