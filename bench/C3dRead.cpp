// Times Kinora's C3D reader on two large generated files (1,300 points x 17,000 frames of PC
// floats, then the same with 64 analog channels at 10 samples a frame) read from the page cache,
// against the floor of the same file read into huge pages by the reader's workers (interleaved
// runs in one fresh process a file, the ratio run by run with the middle half of the ratios),
// with the peak memory the read takes.
#include "bench/HugeRead.h"
#include "bench/KinoraBench.h"
#include "bench/PairedRuns.h"
#include "common/C3dFrames.h"
#include "kinora/models/CC3d.h"
#include "platform/base/Processors.h"

#include "platform/base/NumberText.h"
#include "testing/C3dBuilder.h"
#include "testing/KinoraC3dTestAccess.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kPairs = 15;

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

long maxRssKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void print(const std::string &text)
{
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

// In a child process of its own, so that its peak memory is this file's alone. The reader's Open
// (read and derived values) and its floor, the file read into huge pages by as many workers as
// the reader's own read of it takes, in turn, the ratio taken pair by pair; then the steps that
// give the derived values in passes of their own (which the open no longer runs: its workers
// gather the ranges while they decode), timed on their own against the open.
int readAndReport(const std::string &path, double megabytes)
{
    const long before = maxRssKiB();
    const std::size_t workers = std::min(common::kC3dMaxWorkers, platform::usableProcessors());
    std::vector<double> opens, floors, ratios, passes, passRatios;
    // The reader's model is gone before the floor runs, so that the peak is the larger of the
    // two alone.
    auto readerRun = [&]() {
        kinora::CC3d c3d;
        if (!kinora_bench::TimedOpen(c3d, path, opens))
            return false;
        const auto again = Clock::now();
        using kinora::CC3dTestAccess;
        CC3dTestAccess::DetectSignedData(c3d);
        CC3dTestAccess::LoadAnalogScaling(c3d);
        CC3dTestAccess::CalcAnalogStatistics(c3d);
        CC3dTestAccess::CalcPointStatistics(c3d);
        passes.push_back(seconds(again));
        passRatios.push_back(passes.back() / opens.back());
        return true;
    };
    auto floorRun = [&]() {
        const auto start = Clock::now();
        if (!huge_read::readHuge(path, workers))
            return false;
        floors.push_back(seconds(start));
        return true;
    };
    for (int run = 0; run < kPairs; ++run) {
        if (!(run % 2 == 0 ? readerRun() && floorRun() : floorRun() && readerRun()))
            return 1;
        ratios.push_back(opens.back() / floors.back());
    }
    const long growth = maxRssKiB() - before;
    const double open = paired_runs::median(opens), floor = paired_runs::median(floors);
    print(platform::formatv("  Open (read and derived values): %.3f s, %.0f MB/s (median of %d)\n",
                            open, megabytes / open, kPairs));
    print(platform::formatv("  floor, a read into huge pages by %zu workers: %.3f s, %.0f MB/s\n",
                            workers, floor, megabytes / floor));
    print(platform::formatv("  Open / floor: %s (target 1.3)\n",
                            paired_runs::ratioSpread(ratios).c_str()));
    print(platform::formatv("  the derived values' passes of their own: %.3f s; / Open: %s\n",
                            paired_runs::median(passes),
                            paired_runs::ratioSpread(passRatios).c_str()));
    print(platform::formatv("  peak memory growth: %.1f MB = %.2f x the file\n",
                            static_cast<double>(growth) / 1024.0,
                            static_cast<double>(growth) / 1024.0 / megabytes));
    return 0;
}

bool benchmark(const char *title, const testing_support::C3dBuilder &builder,
               const std::string &path)
{
    print(platform::formatv("%s\n", title));
    const auto start = Clock::now();
    if (!builder.writeFile(path)) {
        print("  cannot write the file\n");
        return false;
    }
    const double megabytes = double(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
    print(platform::formatv("  %.1f MB written in %.2f s\n", megabytes, seconds(start)));
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0)
        std::_Exit(readAndReport(path, megabytes));
    int status = 0;
    waitpid(child, &status, 0);
    std::filesystem::remove(path);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

int main()
{
    std::string folder = (std::filesystem::temp_directory_path() / "kvq-c3d-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        print("cannot create a temporary folder\n");
        return 1;
    }
    print(platform::formatv("CC3d read benchmark (%ld processors online)\n",
                            sysconf(_SC_NPROCESSORS_ONLN)));
    using testing_support::C3dBuilder;
    bool ok = benchmark("1,300 points x 17,000 frames, float, PC", C3dBuilder::largePointFile(),
                        folder + "/points.c3d");
    ok = benchmark("the same with 64 analog channels x 10 samples a frame",
                   C3dBuilder::largeAnalogFile(), folder + "/analog.c3d") &&
         ok;
    std::filesystem::remove_all(folder);
    return ok ? 0 : 1;
}
