// Times Find over a folder tree of 2,000 C3D files: copies of the corpus files and generated
// files of several shapes, in subfolders of a temporary folder. Find (the walk, reading each
// file's header, events and parameter section, and testing the filter) is set against the
// least any finder has to do: reading each file's header block and parameter section bytes.
// Then the same two as whole processes, each a fresh start of this program, over a tree of
// 2,000 generated files: Find against a bare scan (the same walk, then 512 bytes and the
// parameter blocks of each file), as a user starting a search would see them.
#include "seekwell/AnalyzeFiles.h"
#include "seekwell/CFRecords.h"
#include "seekwell/CollectC3dFiles.h"

#include "platform/base/FileIO.h"
#include "platform/base/Progress.h"
#include "testing/C3dBuilder.h"
#include "testing/TestSupport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kFiles = 2000;
constexpr int kRuns = 5;
constexpr int kProcessRuns = 20; // a process run is short, and the machine's load varies

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A generated file: n points, some analog channels, a force-platform group on every third.
testing_support::C3dBuilder Generated(int index)
{
    using testing_support::C3dBuilder;
    C3dBuilder b(static_cast<testing_support::C3dProcessor>(1 + index % 3));
    b.points = static_cast<std::uint16_t>(10 + index % 40);
    b.analogChannels = static_cast<std::uint16_t>(index % 5 == 0 ? 0 : 8 + index % 24);
    b.samplesPerFrame = b.analogChannels ? 10 : 0;
    b.lastFrame = 50;
    b.addStandardParameters();
    if (index % 3 == 0) {
        b.addGroup(3, "FORCE_PLATFORM", "force platforms");
        b.addIntParam(3, "USED", {2});
        b.addIntParam(3, "TYPE", {2, 2});
    }
    return b;
}

// Reads the header block and the parameter section of a C3D file as bytes (what any reader
// of the finder must at least read); false when the file is too short.
bool ReadHeaderAndParameters(const std::string &path, std::string &buffer)
{
    platform::FileReader file;
    if (file.open(path) != platform::FileError::None)
        return false;
    unsigned char header[512];
    if (!file.readAt(0, header, sizeof header))
        return false;
    const unsigned block = header[0];
    if (block < 2)
        return true;
    unsigned char first[4];
    const std::uint64_t at = (std::uint64_t(block) - 1) * 512;
    if (!file.readAt(at, first, sizeof first))
        return false;
    const std::size_t size = std::size_t(first[2] ? first[2] : 1) * 512;
    buffer.resize(size);
    return file.readAt(at, buffer.data(), std::min<std::uint64_t>(size, file.size() - at));
}

const std::vector<std::string> kLines = {";Force files", "HEADER , analog, >= 16",
                                         "GROUP, FORCE_PLATFORM , 1",
                                         "PARAM_DATA, POINT , LABELS , L* , -3, 1"};

// The child processes: Find over a folder, or the bare scan over the same walk. Each prints
// what it found so that nothing of the work can be left out.
int RunFind(const std::string &folder)
{
    std::vector<std::string> paths;
    seekwell::CollectC3dFiles(folder, paths, true);
    std::size_t matches = 0;
    seekwell::AnalyzeFiles(paths, kLines, platform::silentProgress(),
                           [&](seekwell::CFRecords &&) { ++matches; });
    std::printf("%zu of %zu files match\n", matches, paths.size());
    return 0;
}

int RunScan(const std::string &folder)
{
    std::vector<std::string> paths;
    seekwell::CollectC3dFiles(folder, paths, true);
    std::string buffer;
    std::size_t read = 0, sum = 0;
    for (const std::string &path : paths)
        if (ReadHeaderAndParameters(path, buffer)) {
            ++read;
            sum += buffer.size();
        }
    std::printf("%zu of %zu files read, %zu parameter bytes\n", read, paths.size(), sum);
    return 0;
}

// Runs this program afresh with the mode and folder; the seconds from start to exit, or a
// negative figure when the child could not run or failed.
double TimeChild(const char *mode, const std::string &folder)
{
    std::string self = "/proc/self/exe", modeArg = mode, folderArg = folder;
    char *argv[] = {self.data(), modeArg.data(), folderArg.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return -1.0;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1.0;
    return secondsSince(start);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--find") == 0)
        return RunFind(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--scan") == 0)
        return RunScan(argv[2]);

    const std::string corpus = testing_support::corpusFolder() + "/c3d";
    std::vector<std::string> originals;
    if (fs::is_directory(corpus))
        for (const auto &entry : fs::directory_iterator(corpus))
            if (entry.path().extension() == ".c3d")
                originals.push_back(entry.path().string());
    std::sort(originals.begin(), originals.end());

    testing_support::TempDir dir;
    const int copies = originals.empty() ? 0 : kFiles / 2;
    std::uint64_t bytes = 0;
    for (int i = 0; i < kFiles; ++i) {
        const std::string folder = dir.path() + "/trial" + std::to_string(i / 100);
        fs::create_directories(folder);
        const std::string path = folder + "/walk" + std::to_string(i) + ".c3d";
        if (i < copies)
            fs::copy_file(originals[static_cast<std::size_t>(i) % originals.size()], path);
        else if (!Generated(i).writeFile(path)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        bytes += fs::file_size(path);
        if (i % 7 == 0) // other files in the archive that Find passes over
            dir.write("trial" + std::to_string(i / 100) + "/notes" + std::to_string(i) + ".txt",
                      "x");
    }
    std::printf("%d C3D files (%d copies of %zu corpus files, %d generated), %.1f MB\n", kFiles,
                copies, originals.size(), kFiles - copies, static_cast<double>(bytes) / 1048576.0);

    const std::vector<std::string> &lines = kLines;
    double bestFind = 1e9, bestRaw = 1e9, bestWalk = 1e9;
    std::size_t found = 0, files = 0;
    for (int run = 0; run < kRuns; ++run) {
        auto start = Clock::now();
        std::vector<std::string> paths;
        seekwell::CollectC3dFiles(dir.path(), paths, true);
        bestWalk = std::min(bestWalk, secondsSince(start));
        std::size_t matches = 0;
        seekwell::AnalyzeFiles(paths, lines, platform::silentProgress(),
                               [&](seekwell::CFRecords &&) { ++matches; });
        bestFind = std::min(bestFind, secondsSince(start));
        found = matches;
        files = paths.size();

        start = Clock::now();
        std::string buffer;
        std::size_t read = 0;
        for (const std::string &path : paths)
            read += ReadHeaderAndParameters(path, buffer) ? 1 : 0;
        bestRaw = std::min(bestRaw, secondsSince(start));
        if (read != paths.size())
            std::fprintf(stderr, "only %zu of %zu files read\n", read, paths.size());
    }
    std::printf("walk: %zu files in %.1f ms\n", files, bestWalk * 1000);
    std::printf("Find (walk + read + filter, %zu matches): %.1f ms, %.0f files/s\n", found,
                bestFind * 1000, static_cast<double>(files) / bestFind);
    std::printf("header + parameter bytes only: %.1f ms, %.0f files/s\n", bestRaw * 1000,
                static_cast<double>(files) / bestRaw);
    std::printf("Find takes %.2f times the time of the bare reads (best of %d runs)\n",
                bestFind / bestRaw, kRuns);

    // Whole processes over generated files only.
    testing_support::TempDir generated;
    std::uint64_t generatedBytes = 0;
    for (int i = 0; i < kFiles; ++i) {
        const std::string folder = generated.path() + "/trial" + std::to_string(i / 100);
        fs::create_directories(folder);
        const std::string path = folder + "/walk" + std::to_string(i) + ".c3d";
        if (!Generated(i).writeFile(path)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        generatedBytes += fs::file_size(path);
    }
    double bestFindProcess = 1e9, bestScanProcess = 1e9;
    for (int run = 0; run < kProcessRuns; ++run) {
        const double find = TimeChild("--find", generated.path());
        const double scan = TimeChild("--scan", generated.path());
        if (find < 0 || scan < 0) {
            std::fprintf(stderr, "a child process failed\n");
            return 1;
        }
        bestFindProcess = std::min(bestFindProcess, find);
        bestScanProcess = std::min(bestScanProcess, scan);
    }
    std::printf("whole processes over %d generated files (%.1f MB):\n", kFiles,
                static_cast<double>(generatedBytes) / 1048576.0);
    std::printf("  Find: %.1f ms; bare scan (walk, 512 bytes and the parameter blocks a file): "
                "%.1f ms\n",
                bestFindProcess * 1000, bestScanProcess * 1000);
    std::printf("  Find takes %.2f times the time of the bare scan (best of %d runs)\n",
                bestFindProcess / bestScanProcess, kProcessRuns);
    return 0;
}
