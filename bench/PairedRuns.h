// Timing two programs against each other as whole fresh processes, in interleaved pairs: A B,
// then B A, then A B ..., the ratio taken pair by pair. What the machine does meanwhile (other
// work, the free huge pages left by the run before) then falls on both sides of a pair alike,
// and the spread of the per-pair ratios shows how far a single figure can be trusted.
//
// Each program prints "seconds S" (its own time for the step, inside the process); the runner
// also takes the whole run, spawn to exit, and the child's peak memory (ru_maxrss).
#pragma once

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
#include <string>
#include <vector>

extern char **environ;

namespace paired_runs {

struct Run
{
    bool ok = false;
    double wall = 0;   // the child's whole run, spawn to exit, seconds
    double inside = 0; // the step's own time, as the child reports it
    double peak = 0;   // ru_maxrss of the child, bytes
};

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Starts the program with the arguments (argv[0] a path), waits for it (at most two minutes) and
// reads what it reports on its standard output; its errors go to /dev/null.
inline Run spawnStep(const std::vector<std::string> &args)
{
    using Clock = std::chrono::steady_clock;
    Run run;
    int out[2];
    if (pipe(out) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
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
        if (poll(&wait, 1, 120000) <= 0) {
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

struct Pairs
{
    std::vector<Run> a, b;
    std::vector<double> ratios; // a / b pair by pair, of the chosen time
    bool ok = false;

    double ratio() const { return median(ratios); }
    double lowest() const
    {
        return ratios.empty() ? 0 : *std::min_element(ratios.begin(), ratios.end());
    }
    double highest() const
    {
        return ratios.empty() ? 0 : *std::max_element(ratios.begin(), ratios.end());
    }
    static std::vector<double> pick(const std::vector<Run> &runs, double Run::*field)
    {
        std::vector<double> v;
        for (const Run &r : runs)
            v.push_back(r.*field);
        return v;
    }
    double aTime(double Run::*field) const { return median(pick(a, field)); }
    double bTime(double Run::*field) const { return median(pick(b, field)); }
    double aPeak() const { return median(pick(a, &Run::peak)); }
};

// count pairs of a and b, the order alternated (a first in the even pairs); the ratio of each
// pair from field (the whole run or the step's own time).
inline Pairs runPairs(const std::vector<std::string> &a, const std::vector<std::string> &b,
                      int count, double Run::*field)
{
    Pairs pairs;
    for (int i = 0; i < count; ++i) {
        Run ra, rb;
        if (i % 2 == 0) {
            ra = spawnStep(a);
            rb = spawnStep(b);
        } else {
            rb = spawnStep(b);
            ra = spawnStep(a);
        }
        if (!ra.ok || !rb.ok)
            return pairs;
        pairs.a.push_back(ra);
        pairs.b.push_back(rb);
        pairs.ratios.push_back(rb.*field > 0 ? ra.*field / (rb.*field) : 0);
    }
    pairs.ok = true;
    return pairs;
}

// One line: what, the median ratio with its spread, the target, and both sides' median times.
inline void printPairs(const char *what, const Pairs &p, double Run::*field, const char *target)
{
    std::printf("  %-52s %5.2f  (%4.2f-%4.2f)  %-7s %8.4f s  floor %8.4f s\n", what, p.ratio(),
                p.lowest(), p.highest(), target, p.aTime(field), p.bTime(field));
}

} // namespace paired_runs
