// Times CC3dFile::SaveFile writing the large synthetic file (1,300 points and 64 analog channels
// at 10 samples a frame, 17,000 frames) in each processor format (float data): to the
// page cache (no flush), and with the flush to the device that a real save does.
#include "bench/KestrumBench.h"

#include "kestrum/CC3dFile.h"

#include <algorithm>

int main(int argc, char **argv)
{
    using namespace kestrum_bench;
    const std::string dir = Folder(argc, argv);
    const std::string path =
        LargeFile(dir, "large-analog.c3d", testing_support::C3dBuilder::largeAnalogFile());
    Warm(path);
    kestrum::CC3dFile f;
    if (f.Open(path, 3) != 0) {
        std::printf("open failed\n");
        return 1;
    }
    const std::string target = dir + "/saved.c3d";
    for (int format : {1, 2, 3}) {
        for (bool sync : {false, true}) {
            double best = 1e30;
            for (int run = 0; run < (sync ? 1 : 3); ++run) {
                const auto start = std::chrono::steady_clock::now();
                if (f.SaveFile(target, format, true, sync) != 0) {
                    std::printf("save failed\n");
                    return 1;
                }
                best = std::min(best, Seconds(start));
            }
            const double mb = static_cast<double>(std::filesystem::file_size(target)) / 1e6;
            std::printf("format %d %s: %.1f MB in %8.2f ms  %7.0f MB/s\n", format,
                        sync ? "flushed   " : "page cache", mb, best * 1e3, mb / best);
        }
    }
    std::filesystem::remove(target);
    return 0;
}
