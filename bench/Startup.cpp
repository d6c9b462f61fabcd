// Times each program's start-up, with no file, to its first idle moment after its window is
// painted, against a minimal Qt Widgets program (an application and an empty main window)
// doing the same, as interleaved pairs of fresh processes (bench/PairedRuns.h), whole runs from
// spawn to exit. Under X: on the display of the environment, or on an Xvfb of its own when there
// is none (offscreen when no Xvfb can be started; the line says which). Each program gets a
// profile folder of its own, empty, as on a first start (nothing is written: each run ends at
// its first idle moment).
// bench_startup [pairs (at least; 15 unless given)]
#include "bench/PairedRuns.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Pairs are added until a comparison's runs took this long, so that the quick ones steady.
constexpr double kPairSeconds = 4;

std::string beside(const char *self, const char *name)
{
    return (std::filesystem::absolute(self).parent_path() / name).string();
}

// An Xvfb of our own on the first free display; its process id, 0 when none started.
pid_t startXvfb(std::string &display)
{
    int fds[2];
    if (pipe(fds) != 0)
        return 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args = {"/usr/bin/Xvfb", "-displayfd", fd,  "-nolisten",
                                     "tcp",           "-screen",    "0", "1600x1200x24"};
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return 0;
    }
    char number[32] = {};
    const ssize_t got = read(fds[0], number, sizeof number - 1);
    close(fds[0]);
    if (got <= 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return 0;
    }
    display = ":" + std::string(number, std::size_t(got));
    while (!display.empty() && (display.back() == '\n' || display.back() == ' '))
        display.pop_back();
    return pid;
}

} // namespace

int main(int argc, char **argv)
{
    const int count = argc > 1 ? std::max(2, std::atoi(argv[1])) : 15;
    std::string folder = (std::filesystem::temp_directory_path() / "kvq-startup-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        std::printf("cannot create a temporary folder\n");
        return 1;
    }
    setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (folder + "/machine").c_str(), 1);
    pid_t xvfb = 0;
    std::string where;
    const char *shown = getenv("DISPLAY");
    if (shown && *shown && !getenv("QT_QPA_PLATFORM")) {
        where = std::string("X display ") + shown;
    } else if (std::string display; !getenv("QT_QPA_PLATFORM") && (xvfb = startXvfb(display))) {
        setenv("DISPLAY", display.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        where = "an Xvfb of its own on " + display;
    } else {
        if (!getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        where = std::string("platform ") + getenv("QT_QPA_PLATFORM") + " (not X)";
    }
    const paired_runs::LoadAverage load = paired_runs::loadAverage();
    std::printf("Start-up benchmark: to the first idle moment after the window's first paint, "
                "%d or more interleaved pairs a ratio (as many as fill %.0f s); on %s; load "
                "average %.2f %.2f %.2f\n",
                count, kPairSeconds, where.c_str(), load.one, load.five, load.fifteen);
    paired_runs::printHeading("ratio to a minimal Qt Widgets program (whole processes)", "step",
                              "floor");
    const std::vector<std::string> floor = {beside(argv[0], "bench_startup_floor")};
    const struct
    {
        const char *title, *step;
    } programs[] = {
        {"Kinora", "bench_startup_kinora"},       {"Stavlo", "bench_startup_stavlo"},
        {"Gaitsmith", "bench_startup_gaitsmith"}, {"Strideko", "bench_startup_strideko"},
        {"Seekwell", "bench_startup_seekwell"},
    };
    // A program that cannot reach the display (seen now and then on a loaded machine, the
    // server on its own there) has its pairs run again, at most twice, on a server started anew
    // when it is ours; the line under the figure says so. Any other failure ends the comparison.
    auto lostDisplay = [](const paired_runs::Pairs &pairs) {
        return pairs.why.find("could not connect to display") != std::string::npos;
    };
    bool ok = true;
    for (const auto &p : programs) {
        const std::string what = std::string(p.title) + " start-up to first idle";
        std::vector<std::string> lost;
        paired_runs::Pairs pairs;
        for (int attempt = 0;; ++attempt) {
            pairs = paired_runs::runPairs({beside(argv[0], p.step)}, floor, count,
                                          &paired_runs::Run::wall, kPairSeconds);
            if (pairs.ok || !lostDisplay(pairs) || attempt == 2)
                break;
            std::string note = pairs.why;
            if (xvfb) {
                int status = 0;
                if (waitpid(xvfb, &status, WNOHANG) == xvfb) {
                    note += "; the Xvfb had ended";
                } else {
                    kill(xvfb, SIGTERM);
                    waitpid(xvfb, nullptr, 0);
                }
                std::string display;
                xvfb = startXvfb(display);
                if (!xvfb) {
                    std::printf("  %s failed: %s; no Xvfb could be started again\n", what.c_str(),
                                note.c_str());
                    std::filesystem::remove_all(folder);
                    return 1;
                }
                setenv("DISPLAY", display.c_str(), 1);
                note += "; Xvfb started again on " + display;
            }
            lost.push_back(note);
        }
        if (!pairs.ok) {
            std::printf("  %s failed: %s\n", what.c_str(), pairs.why.c_str());
            ok = false;
            continue;
        }
        paired_runs::printPairs(what.c_str(), pairs, &paired_runs::Run::wall, "<= 1.2");
        for (const std::string &note : lost)
            std::printf("    (run again: %s)\n", note.c_str());
        std::fflush(stdout);
    }
    if (xvfb) {
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
    }
    std::filesystem::remove_all(folder);
    return ok ? 0 : 1;
}
