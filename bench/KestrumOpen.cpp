// Times CC3dFile::Open on the large synthetic files (1,300 points x 17,000 frames, floats, PC;
// and the same with 64 analog channels at 10 samples a frame) in each open mode, from the page
// cache, with the peak memory the full read adds.
#include "bench/KestrumBench.h"

#include "kestrum/CC3dFile.h"

#include <algorithm>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The resident memory a full open adds, measured in a fresh child process so that memory the
// allocator kept from earlier runs does not hide it.
double PeakOfOpen(const std::string &path)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        malloc_trim(0); // give back what earlier runs left in the heap
        const std::uint64_t before = kestrum_bench::Memory("VmRSS");
        kestrum_bench::ResetPeak();
        kestrum::CC3dFile f;
        f.Open(path, 3);
        const double added = static_cast<double>(kestrum_bench::Memory("VmHWM") - before);
        (void)!write(fds[1], &added, sizeof added);
        _exit(0);
    }
    double added = -1;
    (void)!read(fds[0], &added, sizeof added);
    waitpid(child, nullptr, 0);
    close(fds[0]);
    close(fds[1]);
    return added;
}

} // namespace

int main(int argc, char **argv)
{
    using namespace kestrum_bench;
    const std::string dir = Folder(argc, argv);
    const struct
    {
        const char *name;
        testing_support::C3dBuilder builder;
    } files[] = {
        {"large-points.c3d", testing_support::C3dBuilder::largePointFile()},
        {"large-analog.c3d", testing_support::C3dBuilder::largeAnalogFile()},
    };
    for (const auto &file : files) {
        const std::string path = LargeFile(dir, file.name, file.builder);
        const double mb = static_cast<double>(Warm(path)) / 1e6;
        std::printf("%s: %.1f MB\n", file.name, mb);
        for (int mode : {1, 2, 3}) {
            double best = 1e30;
            for (int run = 0; run < (mode == 3 ? 5 : 20); ++run) {
                const auto start = std::chrono::steady_clock::now();
                kestrum::CC3dFile f;
                const int result = f.Open(path, mode);
                const double s = Seconds(start);
                if (result != 0) {
                    std::printf("  open failed: %d\n", result);
                    return 1;
                }
                best = std::min(best, s);
            }
            const double peak = mode == 3 ? PeakOfOpen(path) : 0.0;
            if (mode == 3)
                std::printf(
                    "  mode 3: %8.2f ms  %7.0f MB/s  peak memory added %.0f MB = %.2f x file\n",
                    best * 1e3, mb / best, peak / 1e6, peak / 1e6 / mb);
            else
                std::printf("  mode %d: %8.3f ms\n", mode, best * 1e3);
        }
    }
    return 0;
}
