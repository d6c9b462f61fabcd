// Times each step of opening a large C3D file as a user meets it: in a process of its own, started
// afresh every run, so that the memory a step takes comes new from the system (a warm process that
// reuses its memory hides that cost). It makes a 356 MB PC float file (1,300 points and 8 analog
// channels at 4 samples, 17,000 frames) and a small one in a temporary folder, reads both once into
// the page cache, then runs every step several times as a child process and reports medians of the
// child's whole run, of the step's own time inside it, and of the child's peak memory
// (ru_maxrss), with the best whole run and the step's warm in-process time beside them:
//   the floors: a plain read of the file into ordinary pages and into huge-page memory;
//   the engine's Open through IC3D;  Kinora's reader alone;
//   Kinora from launch to the first painted table of the C3D window, on the large file and on
//   the small one.
// bench_fresh_process [runs] [folder]
#include "testing/C3dBuilder.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Run
{
    bool ok = false;
    double wall = 0;   // the child's whole run, spawn to exit
    double inside = 0; // the step's own time, as the child reports it
    double peak = 0;   // ru_maxrss of the child, bytes
};

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Starts the program with the arguments, waits for it (at most two minutes) and reads what it
// reports.
Run spawnStep(const std::vector<std::string> &args)
{
    Run run;
    int out[2];
    if (pipe(out) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // What the programs say on the side (Qt's notes on the offscreen platform) stays out of the
    // table.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const auto start = Clock::now();
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        return run;
    }
    std::string text;
    char buffer[256];
    for (;;) {
        pollfd wait{out[0], POLLIN, 0};
        const int ready = poll(&wait, 1, 120000);
        if (ready <= 0) {
            kill(child, SIGKILL);
            break;
        }
        const ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        text.append(buffer, std::size_t(got));
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    run.wall = std::chrono::duration<double>(Clock::now() - start).count();
    run.peak = double(usage.ru_maxrss) * 1024;
    const std::size_t at = text.find("seconds ");
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && at != std::string::npos;
    if (run.ok)
        run.inside = std::atof(text.c_str() + at + 8);
    return run;
}

struct Step
{
    const char *title;
    std::vector<std::string> args;
    bool warm; // the step also runs several times in one process
    std::vector<Run> runs;
    double warmSeconds = 0;

    double wall() const { return median(pick(&Run::wall)); }
    double inside() const { return median(pick(&Run::inside)); }
    double peak() const { return median(pick(&Run::peak)); }
    std::vector<double> pick(double Run::*field) const
    {
        std::vector<double> v;
        for (const Run &r : runs)
            v.push_back(r.*field);
        return v;
    }
};

// Every step once a round, round after round, each round starting one step later, so that the
// state of the machine's memory falls on every step alike: which pages the kernel has at hand
// depends on what ran just before (a huge page is quick to have where a step before freed one,
// slow where ordinary pages split the free memory), and on what else runs on the machine.
bool measure(std::vector<Step> &steps, int rounds)
{
    for (int round = 0; round < rounds; ++round)
        for (std::size_t i = 0; i < steps.size(); ++i) {
            Step &step = steps[(i + std::size_t(round)) % steps.size()];
            const Run r = spawnStep(step.args);
            if (!r.ok) {
                std::printf("  %s failed\n", step.title);
                return false;
            }
            step.runs.push_back(r);
        }
    for (Step &step : steps)
        if (step.warm) {
            std::vector<std::string> again = step.args;
            again.push_back("5");
            const Run r = spawnStep(again);
            step.warmSeconds = r.ok ? r.inside : 0;
        }
    return true;
}

void report(const Step &step, double fileBytes)
{
    const std::vector<double> walls = step.pick(&Run::wall);
    std::printf("  %-36s %7.3f s %7.3f s %7.3f s  %5.0f MB %4.2f x file", step.title, step.wall(),
                *std::min_element(walls.begin(), walls.end()), step.inside(), step.peak() / 1e6,
                step.peak() / fileBytes);
    if (step.warm)
        std::printf("  %7.3f s", step.warmSeconds);
    std::printf("\n");
}

// Reads a file once so that the steps find it in the page cache.
void warmCache(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> buffer(std::size_t(8) << 20);
    while (in.read(buffer.data(), std::streamsize(buffer.size())) || in.gcount() > 0) {
    }
}

std::string beside(const char *self, const char *name)
{
    return (std::filesystem::absolute(self).parent_path() / name).string();
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::string folder;
    bool made = false;
    if (argc > 2) {
        folder = argv[2];
        std::filesystem::create_directories(folder);
    } else {
        folder = (std::filesystem::temp_directory_path() / "kvq-fresh-XXXXXX").string();
        if (!mkdtemp(folder.data())) {
            std::printf("cannot create a temporary folder\n");
            return 1;
        }
        made = true;
    }
    using testing_support::C3dBuilder;
    C3dBuilder large = C3dBuilder::largePointFile();
    large.analogChannels = 8;
    large.samplesPerFrame = 4;
    large.records.clear();
    large.addStandardParameters();
    C3dBuilder small = large;
    small.points = 20;
    small.lastFrame = 100;
    small.records.clear();
    small.addStandardParameters();
    const std::string big = folder + "/big.c3d", little = folder + "/small.c3d";
    for (const auto &[path, builder] : {std::pair{big, &large}, std::pair{little, &small}}) {
        std::error_code ec;
        if (!std::filesystem::exists(path, ec) && !builder->writeFile(path)) {
            std::printf("cannot write %s\n", path.c_str());
            return 1;
        }
        warmCache(path);
    }
    const double bytes = double(std::filesystem::file_size(big));
    // Kinora reads and writes its profile in a folder of its own, and shows no window on screen.
    setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);

    std::FILE *modes = std::fopen("/sys/kernel/mm/transparent_hugepage/enabled", "r");
    char thp[128] = "unknown";
    if (modes) {
        if (!std::fgets(thp, sizeof thp, modes))
            std::strcpy(thp, "unknown\n");
        std::fclose(modes);
    }
    std::printf("Fresh-process benchmark: %.1f MB file (1,300 points, 8 channels x 4 samples, "
                "17,000 frames, PC floats), %d runs, medians; huge pages: %s",
                bytes / 1e6, runs, thp);

    const std::string step = beside(argv[0], "bench_fresh_step");
    const std::string kinora = beside(argv[0], "bench_fresh_kinora");
    std::vector<Step> steps = {
        {"plain read, ordinary pages", {step, "read-plain", big}, true, {}},
        {"plain read, huge pages", {step, "read-huge", big}, true, {}},
        {"engine: IC3D::Open", {step, "engine", big}, true, {}},
        {"Kinora's reader: CC3d::Open", {step, "kinora-reader", big}, true, {}},
        {"kinora big.c3d to its first table", {kinora, big}, false, {}},
        {"kinora small.c3d to its first table", {kinora, little}, false, {}},
    };
    std::printf("  %-36s %9s %9s %9s  %19s  %9s\n", "step", "process", "best", "inside",
                "peak memory", "warm");
    const bool ok = measure(steps, runs);
    if (ok) {
        for (const Step &s : steps)
            report(s, bytes);
        const Step &plain = steps[0], &huge = steps[1], &engine = steps[2], &reader = steps[3],
                   &window = steps[4], &launch = steps[5];
        auto best = [](const Step &one) {
            const std::vector<double> walls = one.pick(&Run::wall);
            return *std::min_element(walls.begin(), walls.end());
        };
        auto ratio = [&](const char *what, const Step &a, const Step &b, const char *target) {
            std::printf("  %-44s %5.2f  best %5.2f%s\n", what, a.wall() / b.wall(),
                        best(a) / best(b), target);
        };
        std::printf("Ratios of whole processes (medians, and best runs):\n");
        ratio("engine / plain read into huge pages", engine, huge, "  (target 1.3 or less)");
        ratio("engine / plain read into ordinary pages", engine, plain, "");
        ratio("Kinora's reader / plain read into huge pages", reader, huge, "");
        ratio("Kinora's reader / plain read, ordinary pages", reader, plain, "");
        ratio("kinora big.c3d window / reader alone", window, reader, "  (target 1.5 or less)");
        std::printf("  %-44s %5.2f  (target 1.05 or less)\n", "engine peak memory / file",
                    engine.peak() / bytes);
        std::printf("  %-44s %5.2f\n", "Kinora's reader peak memory / file", reader.peak() / bytes);
        std::printf("  %-44s %5.3f s\n", "kinora big.c3d window - small.c3d window",
                    window.wall() - launch.wall());
    }
    if (made)
        std::filesystem::remove_all(folder);
    return ok ? 0 : 1;
}
