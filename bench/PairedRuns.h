// Timing two programs against each other as whole fresh processes, in interleaved pairs: A B,
// then B A, then A B ..., the ratio taken pair by pair. What the machine does meanwhile (other
// work, the free huge pages left by the run before) then falls on both sides of a pair alike,
// and the spread of the per-pair ratios (the middle half of them, from the lower to the upper
// quartile) shows how far a single figure can be trusted: where it is wider than a fifth of the
// median, the line says so, as a second run may then give a ratio more than 20% away. Short
// programs run more pairs (as many as fill a few seconds), so that their median steadies. A
// third program may run beside each pair (a second floor), its time and the ratio to it printed
// under the pair's line. ratioSpread does the same for a step and its floor timed in one process.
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
#include <utility>
#include <vector>

extern char **environ;

namespace paired_runs {

struct Run
{
    bool ok = false;
    double wall = 0;   // the child's whole run, spawn to exit, seconds
    double inside = 0; // the step's own time, as the child reports it
    double peak = 0;   // ru_maxrss of the child, bytes
    std::string why;   // when not ok: how the child ended and the first line of its errors
};

// The value at q (0 the lowest, 0.5 the median, 1 the highest), between the two nearest values.
inline double quantile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const double at = q * double(v.size() - 1);
    const std::size_t below = std::size_t(at);
    if (below + 1 >= v.size())
        return v.back();
    return v[below] + (v[below + 1] - v[below]) * (at - double(below));
}

inline double median(std::vector<double> v)
{
    return quantile(std::move(v), 0.5);
}

// The system's load averages over 1, 5 and 15 minutes, for the heading (0 where unknown).
struct LoadAverage
{
    double one = 0, five = 0, fifteen = 0;
};

inline LoadAverage loadAverage()
{
    LoadAverage load;
    if (std::FILE *f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf %lf %lf", &load.one, &load.five, &load.fifteen) != 3)
            load = {};
        std::fclose(f);
    }
    return load;
}

// The child's side: prints "seconds S", the time since start, and ends the process at once.
[[noreturn]] inline void reportSecondsAndExit(std::chrono::steady_clock::time_point start)
{
    const double s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("seconds %.6f\n", s);
    std::fflush(stdout);
    std::_Exit(0);
}

// Starts the program with the arguments (argv[0] a path), waits for it (at most two minutes) and
// reads what it reports on its standard output; its errors go to a file of their own, whose first
// line (the cause; later lines, Qt's, only say what followed) is kept when the run fails.
inline Run spawnStep(const std::vector<std::string> &args)
{
    using Clock = std::chrono::steady_clock;
    Run run;
    int out[2];
    if (pipe(out) != 0) {
        run.why = "no pipe";
        return run;
    }
    char errorsPath[] = "/tmp/kvq-bench-stderr-XXXXXX";
    const int errors = mkstemp(errorsPath);
    if (errors >= 0)
        unlink(errorsPath);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (errors >= 0)
        posix_spawn_file_actions_adddup2(&actions, errors, STDERR_FILENO);
    else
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
        if (errors >= 0)
            close(errors);
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        run.why = "cannot start it";
        return run;
    }
    std::string text;
    char buffer[256];
    bool timedOut = false;
    for (;;) {
        pollfd wait{out[0], POLLIN, 0};
        if (poll(&wait, 1, 120000) <= 0) {
            kill(child, SIGKILL);
            timedOut = true;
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
    else if (timedOut)
        run.why = "no output for two minutes";
    else if (WIFSIGNALED(status))
        run.why = "killed by signal " + std::to_string(WTERMSIG(status));
    else if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        run.why = "exit status " + std::to_string(WEXITSTATUS(status));
    else
        run.why = "no time printed";
    if (errors >= 0) {
        if (!run.ok && lseek(errors, 0, SEEK_SET) == 0) {
            const ssize_t got = read(errors, buffer, sizeof buffer);
            if (got > 0) {
                const std::string said(buffer, std::size_t(got));
                run.why += ": " + said.substr(0, said.find('\n'));
            }
        }
        close(errors);
    }
    return run;
}

struct Pairs
{
    std::vector<Run> a, b;
    std::vector<double> ratios;       // a / b pair by pair, of the chosen time
    std::vector<Run> beside;          // the third program's runs, one a pair, when there is one
    std::vector<double> besideRatios; // a / beside pair by pair
    bool ok = false;
    std::string why; // when not ok: which program's run failed (the first to) and how

    double ratio() const { return median(ratios); }
    double lowerQuartile() const { return quantile(ratios, 0.25); }
    double upperQuartile() const { return quantile(ratios, 0.75); }
    // The middle half of the ratios is wider than a fifth of their median.
    bool wide() const { return upperQuartile() - lowerQuartile() > 0.2 * ratio(); }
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

// At least count pairs of a and b, more while all the pairs' runs so far took less than
// minSeconds (at most 16 times count), the order alternated (a first in the even pairs); the
// ratio of each pair from field (the whole run or the step's own time). A program beside (when
// not empty) runs once a pair too, before the pair or after it in turn.
inline Pairs runPairs(const std::vector<std::string> &a, const std::vector<std::string> &b,
                      int count, double Run::*field, double minSeconds = 0,
                      const std::vector<std::string> &beside = {})
{
    Pairs pairs;
    double spent = 0;
    for (int i = 0; i < count || (spent < minSeconds && i < 16 * count); ++i) {
        Run ra, rb, rc;
        if (!beside.empty() && i % 2 == 0)
            rc = spawnStep(beside);
        if (i % 2 == 0) {
            ra = spawnStep(a);
            rb = spawnStep(b);
        } else {
            rb = spawnStep(b);
            ra = spawnStep(a);
        }
        if (!beside.empty() && i % 2 == 1)
            rc = spawnStep(beside);
        if (!ra.ok || !rb.ok || (!beside.empty() && !rc.ok)) {
            const bool aFailed = !ra.ok, bFailed = !aFailed && !rb.ok;
            const Run &failed = aFailed ? ra : bFailed ? rb : rc;
            const std::string &path = (aFailed ? a : bFailed ? b : beside).front();
            pairs.why = path.substr(path.rfind('/') + 1) + " (pair " + std::to_string(i + 1) +
                        "): " + failed.why;
            return pairs;
        }
        spent += ra.wall + rb.wall + rc.wall;
        pairs.a.push_back(ra);
        pairs.b.push_back(rb);
        pairs.ratios.push_back(rb.*field > 0 ? ra.*field / (rb.*field) : 0);
        if (!beside.empty()) {
            pairs.beside.push_back(rc);
            pairs.besideRatios.push_back(rc.*field > 0 ? ra.*field / (rc.*field) : 0);
        }
    }
    pairs.ok = true;
    return pairs;
}

// Ratios of runs made in one process, a step against its floor run by run: the median, the middle
// half of them (the first run, on memory new from the system, often lies outside it), how many,
// and "wide" where the middle half is wider than a fifth of the median (a second run may then
// give a ratio more than 20% away).
inline std::string ratioSpread(const std::vector<double> &ratios)
{
    if (ratios.empty())
        return "no runs";
    const double r = median(ratios);
    const double lo = quantile(ratios, 0.25), hi = quantile(ratios, 0.75);
    char text[128];
    std::snprintf(text, sizeof text, "run by run %.2f, middle half %.2f-%.2f of %zu runs%s", r, lo,
                  hi, ratios.size(), hi - lo > 0.2 * r ? ", wide" : "");
    return text;
}

// The heading of printPairs' lines, the step's and the floor's columns named.
inline void printHeading(const char *what, const char *step, const char *floor)
{
    std::printf("  %-56s %5s  %11s  %-7s %10s  %14s  %s\n", what, "median", "middle half", "target",
                step, floor, "pairs");
}

// One line: what, the median ratio with the middle half of the ratios, the target, both sides'
// median times, the number of pairs and "wide" where the middle half is wider than a fifth of
// the median; under it, when a program ran beside, its median time and the ratio to it.
inline void printPairs(const char *what, const Pairs &p, double Run::*field, const char *target,
                       const char *besideName = "")
{
    std::printf("  %-56s %5.2f  (%4.2f-%4.2f)  %-7s %8.4f s  floor %8.4f s  %3zu%s\n", what,
                p.ratio(), p.lowerQuartile(), p.upperQuartile(), target, p.aTime(field),
                p.bTime(field), p.ratios.size(), p.wide() ? "  wide" : "");
    if (!p.besideRatios.empty()) {
        const double r = median(p.besideRatios);
        const double lo = quantile(p.besideRatios, 0.25), hi = quantile(p.besideRatios, 0.75);
        std::printf("    %-54s %5.2f  (%4.2f-%4.2f)  %-7s %8s    %-5s %8.4f s%s\n", besideName, r,
                    lo, hi, "", "", "", median(Pairs::pick(p.beside, field)),
                    hi - lo > 0.2 * r ? "       wide" : "");
    }
}

} // namespace paired_runs
