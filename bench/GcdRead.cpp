// Times the three DST/GCD readers (Kinora's, Stavlo's, Gaitsmith's) on a generated 50 MB GCD
// file against a plain parse of the same numbers (the file read whole, from_chars into a vector
// reserved for them all), each run in a fresh process so that its peak memory (ru_maxrss) is its
// own, each reader and the parse in interleaved pairs (bench/PairedRuns.h): the ratio of the
// reads' own times pair by pair, its median and spread, both times, and the peak memory against
// the file's size.
// bench_gcd_read [pairs]
#include "gaitsmith/CGcd.h"
#include "kinora/models/CGcd.h"
#include "stavlo/CGcd.h"

#include "bench/GcdBench.h"
#include "bench/PairedRuns.h"

#include "platform/base/FileIO.h"
#include "platform/base/Message.h"
#include "platform/base/Progress.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace {

// Stands in for the progress dialog: keeps what it is told so the calls cannot be optimised
// away, as cheaply as a dialog that only repaints when its position changes.
class CountingProgress : public platform::ProgressSink
{
public:
    void beginProgress(int, int upper, int, bool, std::string_view) override { m_upper = upper; }
    void setProgressRange(int, int) override {}
    void setProgressPos(int pos) override
    {
        ++calls;
        m_pos = pos;
    }
    void stepProgress() override {}
    void setProgressText(std::string_view text) override
    {
        ++calls;
        m_last.assign(text);
    }
    bool isProgressCancelled() override
    {
        ++calls;
        return false;
    }
    void endProgress() override {}
    long calls = 0;

private:
    int m_upper = 0;
    int m_pos = 0;
    std::string m_last;
};

using Clock = std::chrono::steady_clock;

// The file read whole, then every number of its body lines converted by from_chars and kept.
long fromCharsLoop(const std::string &path)
{
    std::string bytes;
    if (platform::readWholeFile(path, bytes) != platform::FileError::None)
        return -1;
    // At most one number every two bytes: room for all of them, so the vector never moves.
    std::vector<float> values;
    values.reserve(bytes.size() / 2 + 1);
    gcd_bench::ParseNumbers(bytes, values);
    return static_cast<long>(values.size());
}

template <class File> long readWith(File &gcd, const std::string &path)
{
    gcd.SetFileName(path);
    return gcd.Open() ? static_cast<long>(gcd.GetSections().size()) : -1;
}

// One measurement in this (fresh) process: prints seconds and the count read.
int child(std::string_view mode, const std::string &path)
{
    CountingProgress progress;
    long count = -1;
    const auto start = Clock::now();
    if (mode == "none") {
        count = 0;
    } else if (mode == "from_chars") {
        count = fromCharsLoop(path);
    } else if (mode == "kinora") {
        kinora::CGcd gcd(platform::silentMessages(), progress);
        count = readWith(gcd, path);
    } else if (mode == "stavlo") {
        stavlo::CGcd gcd(platform::silentMessages(), progress);
        count = readWith(gcd, path);
    } else if (mode == "gaitsmith") {
        gaitsmith::CGcd gcd(platform::silentMessages(), progress);
        gcd.SetQuiet(false);
        count = readWith(gcd, path);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("seconds %.6f\ncount %ld\n", seconds, count);
    return count < 0 ? 1 : 0;
}

} // namespace

// Writes the generated file in a process of its own: a child inherits its parent's peak memory
// across exec, so the parent never holds the 50 MB.
int generateFile(const std::string &path)
{
    const std::string text = gcd_bench::GenerateGcd();
    if (platform::saveFileAtomically(path, text, false) != platform::FileError::None) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    std::printf("seconds 0\nbytes %zu\n", text.size());
    return 0;
}

int main(int argc, char **argv)
{
    if (argc == 4 && std::string_view(argv[1]) == "--child")
        return std::string_view(argv[2]) == "generate" ? generateFile(argv[3])
                                                       : child(argv[2], argv[3]);
    const int count = argc > 1 ? std::max(2, std::atoi(argv[1])) : 7;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("kvq-gcd-bench-" + std::to_string(getpid()) + ".gcd"))
                                 .string();
    if (!paired_runs::spawnStep({self, "--child", "generate", path}).ok) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    const double fileBytes = static_cast<double>(std::filesystem::file_size(path));
    double load[3] = {};
    if (getloadavg(load, 3) != 3)
        load[0] = load[1] = load[2] = 0;
    std::printf("GCD read: %.1f MB file; each reader against a reserved from_chars parse of the "
                "same numbers, %d interleaved pairs of fresh processes, the ratio of the reads' "
                "own times pair by pair; load average %.2f %.2f %.2f\n",
                fileBytes / 1e6, count, load[0], load[1], load[2]);
    paired_runs::printHeading("ratio", "read", "floor");
    const paired_runs::Run idle = paired_runs::spawnStep({self, "--child", "none", path});
    bool ok = true;
    std::vector<std::pair<std::string, double>> peaks;
    for (const char *mode : {"kinora", "stavlo", "gaitsmith"}) {
        const paired_runs::Pairs p = paired_runs::runPairs({self, "--child", mode, path},
                                                           {self, "--child", "from_chars", path},
                                                           count, &paired_runs::Run::inside);
        if (!p.ok) {
            std::fprintf(stderr, "%s failed\n", mode);
            ok = false;
            break;
        }
        paired_runs::printPairs((std::string(mode) + " / from_chars parse").c_str(), p,
                                &paired_runs::Run::inside,
                                std::string_view(mode) == "stavlo" ? "<= 1.1" : "");
        gcd_bench::PrintRatioRange(p);
        peaks.emplace_back(mode, p.aPeak());
    }
    std::filesystem::remove(path);
    if (ok) {
        std::printf("Peak memory (median ru_maxrss; an idle process %.1f MB):\n", idle.peak / 1e6);
        for (const auto &[mode, peak] : peaks)
            std::printf("  %-10s %7.1f MB = %.2fx file\n", mode.c_str(), peak / 1e6,
                        peak / fileBytes);
    }
    return ok ? 0 : 1;
}
