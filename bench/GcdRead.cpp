// Times the three DST/GCD readers (Kinora's, Stavlo's, Gaitsmith's) on a generated 50 MB GCD
// file against a from_chars loop over the same numbers, each run in a fresh process so that its
// peak memory (ru_maxrss) is its own. Prints medians of several runs, the ratios to the loop and
// the peak memory against the file's size.
#include "gaitsmith/CGcd.h"
#include "kinora/models/CGcd.h"
#include "stavlo/CGcd.h"

#include "bench/GcdBench.h"

#include "platform/base/FileIO.h"
#include "platform/base/Message.h"
#include "platform/base/Progress.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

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
    std::vector<float> values;
    const char *p = bytes.data();
    const char *const end = p + bytes.size();
    while (p < end) {
        const char *lineEnd = static_cast<const char *>(std::memchr(p, '\n', end - p));
        if (!lineEnd)
            lineEnd = end;
        if (*p != '!' && *p != '$' && *p != '#') {
            while (p < lineEnd) {
                while (p < lineEnd && (*p == ' ' || *p == '\t' || *p == '\r'))
                    ++p;
                if (p == lineEnd)
                    break;
                float value = 0.0f;
                const auto result = std::from_chars(p, lineEnd, value);
                values.push_back(value);
                p = result.ptr == p ? p + 1 : result.ptr;
            }
        }
        p = lineEnd + 1;
    }
    return static_cast<long>(values.size());
}

template <class File> long readWith(File &gcd, const std::string &path)
{
    gcd.m_strFileName = path;
    return gcd.Open() ? static_cast<long>(gcd.m_arSections.size()) : -1;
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
        gcd.m_bQuiet = false;
        count = readWith(gcd, path);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("%.6f %ld\n", seconds, count);
    return count < 0 ? 1 : 0;
}

struct Run
{
    double seconds = 0.0;    // wall time of the read, measured in the child
    double cpuSeconds = 0.0; // user and system time of the whole child
    double peakMb = 0.0;
};

bool runChild(const std::string &self, const std::string &mode, const std::string &path, Run &run)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<std::string> args{self, "--child", mode, path};
    std::vector<char *> argv;
    for (std::string &arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    std::string out;
    char buffer[256];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    if (spawned != 0)
        return false;
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    run.seconds = std::strtod(out.c_str(), nullptr);
    run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB
    const auto cpu = [](const timeval &t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    run.cpuSeconds = cpu(usage.ru_utime) + cpu(usage.ru_stime);
    return true;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0.0 : (n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0);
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
    std::printf("%zu\n", text.size());
    return 0;
}

int main(int argc, char **argv)
{
    if (argc == 4 && std::string_view(argv[1]) == "--child")
        return std::string_view(argv[2]) == "generate" ? generateFile(argv[3])
                                                       : child(argv[2], argv[3]);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("kvq-gcd-bench-" + std::to_string(getpid()) + ".gcd"))
                                 .string();
    Run generated;
    if (!runChild(self, "generate", path, generated)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    // The generating child prints the file's size where the others print their time.
    const double fileMb = static_cast<double>(std::filesystem::file_size(path)) / (1 << 20);
    const std::vector<std::string> modes{"from_chars", "kinora", "stavlo", "gaitsmith"};
    std::vector<std::vector<double>> seconds(modes.size()), cpus(modes.size()), peaks(modes.size());
    Run idle;
    std::vector<double> idlePeaks;
    // Runs interleaved, so that a change in the machine's load touches every reader alike.
    for (int run = 0; run < runs; ++run) {
        if (runChild(self, "none", path, idle))
            idlePeaks.push_back(idle.peakMb);
        for (std::size_t m = 0; m < modes.size(); ++m) {
            Run one;
            if (!runChild(self, modes[m], path, one)) {
                std::fprintf(stderr, "%s failed\n", modes[m].c_str());
                std::filesystem::remove(path);
                return 1;
            }
            seconds[m].push_back(one.seconds);
            cpus[m].push_back(one.cpuSeconds);
            peaks[m].push_back(one.peakMb);
        }
    }
    std::filesystem::remove(path);
    const double loop = median(seconds[0]);
    const double loopCpu = median(cpus[0]);
    std::printf("GCD read: %.1f MB file, medians of %d fresh processes each (an idle process "
                "peaks at %.1f MB); CPU is the whole child's user and system time\n",
                fileMb, runs, median(idlePeaks));
    for (std::size_t m = 0; m < modes.size(); ++m) {
        const double time = median(seconds[m]);
        const double cpu = median(cpus[m]);
        const double peak = median(peaks[m]);
        std::printf("  %-10s read %.3f s = %.2fx loop   CPU %.3f s = %.2fx loop   peak %.1f MB = "
                    "%.2fx file\n",
                    modes[m].c_str(), time, time / loop, cpu, cpu / loopCpu, peak, peak / fileMb);
    }
    return 0;
}
