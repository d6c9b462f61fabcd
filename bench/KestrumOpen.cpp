// Times CC3dFile::Open on the large synthetic files (1,300 points x 17,000 frames, floats, PC;
// and the same with 64 analog channels at 10 samples a frame) in each open mode, from the page
// cache, against the floor of the bytes that mode reads (the header block; the blocks before the
// data section; the whole file into huge pages by the engine's workers), the two in turn and the
// ratio taken run by run, with the peak memory the full read adds.
#include "bench/HugeRead.h"
#include "bench/KestrumBench.h"
#include "bench/PairedRuns.h"

#include "common/C3dFrames.h"
#include "kestrum/CC3dFile.h"
#include "platform/base/Processors.h"

#include <algorithm>
#include <vector>

#include <fcntl.h>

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

// The floor of a mode: the file opened and the bytes the mode reads read in one call (the header
// block; everything before the data section, which word 9 of the header names) and closed; the
// whole file into huge pages by the engine's workers for mode 3.
bool ReadFloor(const std::string &path, int mode)
{
    if (mode == 3)
        return huge_read::readHuge(path,
                                   std::min(common::kC3dMaxWorkers, platform::usableProcessors()));
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    std::vector<unsigned char> bytes(512);
    bool ok = pread(fd, bytes.data(), 512, 0) == 512;
    if (ok && mode == 2) {
        const std::size_t dataBlock = bytes[16] | std::size_t(bytes[17]) << 8;
        const std::size_t before = dataBlock > 1 ? (dataBlock - 1) * 512 : 512;
        bytes.resize(before);
        ok = pread(fd, bytes.data(), before, 0) == ssize_t(before);
    }
    close(fd);
    return ok;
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
            std::vector<double> opens, floors, ratios;
            for (int run = 0; run < (mode == 3 ? 11 : 41); ++run) {
                double open = 0, floor = 0;
                for (int side = 0; side < 2; ++side) {
                    const auto start = std::chrono::steady_clock::now();
                    // Open first in the even runs, the floor first in the odd ones.
                    if ((side == 1) == (run % 2 == 0)) {
                        if (!ReadFloor(path, mode)) {
                            std::printf("  the floor's read failed\n");
                            return 1;
                        }
                        floor = Seconds(start);
                    } else {
                        kestrum::CC3dFile f;
                        const int result = f.Open(path, mode);
                        open = Seconds(start);
                        if (result != 0) {
                            std::printf("  open failed: %d\n", result);
                            return 1;
                        }
                    }
                }
                opens.push_back(open);
                floors.push_back(floor);
                ratios.push_back(open / floor);
            }
            const double step = paired_runs::median(opens), base = paired_runs::median(floors);
            std::printf("  mode %d: %8.3f ms, floor %8.3f ms; open / floor: %s\n", mode, step * 1e3,
                        base * 1e3, paired_runs::ratioSpread(ratios).c_str());
            if (mode == 3) {
                const double peak = PeakOfOpen(path);
                std::printf("          %7.0f MB/s  peak memory added %.0f MB = %.2f x file\n",
                            mb / step, peak / 1e6, peak / 1e6 / mb);
            }
        }
    }
    return 0;
}
