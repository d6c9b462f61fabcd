// Times Kinora's C3D reader on two large generated files (1,300 points x 17,000 frames of PC
// floats, then the same with 64 analog channels at 10 samples a frame) read from the page cache,
// with the peak memory the read takes.
#include "bench/KinoraBench.h"
#include "kinora/models/CC3d.h"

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

constexpr int kRuns = 3;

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

// In a child process of its own, so that its peak memory is this file's alone.
int readAndReport(const std::string &path, double megabytes)
{
    const long before = maxRssKiB();
    std::vector<double> opens, derived;
    for (int run = 0; run < kRuns; ++run) {
        kinora::CC3d c3d;
        if (!kinora_bench::TimedOpen(c3d, path, opens))
            return 1;
        // The derived values again on their own, to tell them from the read itself.
        const auto again = Clock::now();
        using kinora::CC3dTestAccess;
        CC3dTestAccess::DetectSignedData(c3d);
        CC3dTestAccess::LoadAnalogScaling(c3d);
        CC3dTestAccess::CalcAnalogStatistics(c3d);
        CC3dTestAccess::CalcPointStatistics(c3d);
        derived.push_back(seconds(again));
    }
    const long growth = maxRssKiB() - before;
    const double open = *std::min_element(opens.begin(), opens.end());
    const double calc = *std::min_element(derived.begin(), derived.end());
    const double read = std::max(open - calc, 1e-9);
    print(platform::formatv("  Open (read + derived values): %.3f s, %.0f MB/s\n", open,
                            megabytes / open));
    print(platform::formatv("  Read alone: %.3f s, %.0f MB/s; derived values: %.3f s\n", read,
                            megabytes / read, calc));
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
