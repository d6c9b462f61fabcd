// Times Find over folder trees of 2,000 C3D files (or as many as the second argument says), as a
// user starting a search meets it: each run a fresh start of this program, Find and the floor in
// interleaved pairs (bench/PairedRuns.h), the ratio taken pair by pair. Find walks the tree, reads
// each file's header, events and parameter section and tests the filter; the floor is the least any
// finder has to do, done the plain way: a folder listing of its own (readdir, every *.c3d), then
// for each file its header block and its parameter section bytes. One tree holds copies of the
// corpus files and generated files of several shapes, the other generated files only.
// bench_seekwell_find [pairs] [files]; bench_seekwell_find --make folder [files] leaves a
// generated tree there, and --find folder / --scan folder time one run over it.
#include "seekwell/AnalyzeFiles.h"
#include "seekwell/CFRecords.h"
#include "seekwell/CollectC3dFiles.h"

#include "bench/PairedRuns.h"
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

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

int g_files = 2000;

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

// Every *.c3d file under folder (any case of the extension), by a plain recursive listing.
void ListC3dFiles(const std::string &folder, std::vector<std::string> &paths)
{
    DIR *dir = opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent *entry = readdir(dir)) {
        const char *name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        std::string path = folder + "/" + name;
        unsigned char type = entry->d_type;
        if (type == DT_UNKNOWN) {
            struct stat st
            {
            };
            type = stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? DT_DIR : DT_REG;
        }
        const std::size_t length = std::strlen(name);
        if (type == DT_DIR)
            ListC3dFiles(path, paths);
        else if (length > 4 && strcasecmp(name + length - 4, ".c3d") == 0)
            paths.push_back(std::move(path));
    }
    closedir(dir);
}

// Reads the header block and the parameter section of a C3D file as bytes (what any reader
// of the finder must at least read), with plain pread calls; false when the file is too short.
bool ReadHeaderAndParameters(const std::string &path, std::string &buffer)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    unsigned char header[512];
    bool ok = pread(fd, header, sizeof header, 0) == ssize_t(sizeof header);
    const unsigned block = header[0];
    if (ok && block >= 2) {
        unsigned char first[4];
        const off_t at = off_t(block - 1) * 512;
        ok = pread(fd, first, sizeof first, at) == ssize_t(sizeof first);
        if (ok) {
            buffer.resize(std::size_t(first[2] ? first[2] : 1) * 512);
            ok = pread(fd, buffer.data(), buffer.size(), at) > 0;
        }
    }
    close(fd);
    return ok;
}

const std::vector<std::string> kLines = {";Force files", "HEADER , analog, >= 16",
                                         "GROUP, FORCE_PLATFORM , 1",
                                         "PARAM_DATA, POINT , LABELS , L* , -3, 1"};

// The child processes: Find over a folder, or the bare scan with its own listing. Each prints
// its own time and what it found, so that nothing of the work can be left out.
int RunFind(const std::string &folder)
{
    const auto start = Clock::now();
    std::vector<std::string> paths;
    seekwell::CollectC3dFiles(folder, paths, true);
    std::size_t matches = 0;
    seekwell::AnalyzeFiles(paths, kLines, platform::silentProgress(),
                           [&](seekwell::CFRecords &&) { ++matches; });
    std::printf("seconds %.6f\n%zu of %zu files match\n", secondsSince(start), matches,
                paths.size());
    return 0;
}

int RunScan(const std::string &folder)
{
    const auto start = Clock::now();
    std::vector<std::string> paths;
    ListC3dFiles(folder, paths);
    std::string buffer;
    std::size_t read = 0, sum = 0;
    for (const std::string &path : paths)
        if (ReadHeaderAndParameters(path, buffer)) {
            ++read;
            sum += buffer.size();
        }
    std::printf("seconds %.6f\n%zu of %zu files read, %zu parameter bytes\n", secondsSince(start),
                read, paths.size(), sum);
    return read == paths.size() ? 0 : 1;
}

// A tree of g_files C3D files in subfolders of 100, with other files between them; copies of
// the originals for the first half when there are any. Its size in bytes, 0 when it failed.
std::uint64_t MakeTree(const std::string &root, const std::vector<std::string> &originals)
{
    const int copies = originals.empty() ? 0 : g_files / 2;
    std::uint64_t bytes = 0;
    for (int i = 0; i < g_files; ++i) {
        const std::string folder = root + "/trial" + std::to_string(i / 100);
        fs::create_directories(folder);
        const std::string path = folder + "/walk" + std::to_string(i) + ".c3d";
        if (i < copies)
            fs::copy_file(originals[static_cast<std::size_t>(i) % originals.size()], path);
        else if (!Generated(i).writeFile(path)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 0;
        }
        bytes += fs::file_size(path);
        if (i % 7 == 0) { // other files in the archive that Find passes over
            std::FILE *f =
                std::fopen((folder + "/notes" + std::to_string(i) + ".txt").c_str(), "w");
            if (f) {
                std::fputs("x", f);
                std::fclose(f);
            }
        }
    }
    return bytes;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--find") == 0)
        return RunFind(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--scan") == 0)
        return RunScan(argv[2]);
    // A generated tree left in place, for a look at Find with other tools (strace -c).
    if (argc >= 3 && std::strcmp(argv[1], "--make") == 0) {
        if (argc > 3)
            g_files = std::max(100, std::atoi(argv[3]));
        return MakeTree(argv[2], {}) > 0 ? 0 : 1;
    }
    const int count = argc > 1 ? std::max(2, std::atoi(argv[1])) : 15;
    if (argc > 2)
        g_files = std::max(100, std::atoi(argv[2]));

    const std::string corpus = testing_support::corpusFolder() + "/c3d";
    std::vector<std::string> originals;
    if (fs::is_directory(corpus))
        for (const auto &entry : fs::directory_iterator(corpus))
            if (entry.path().extension() == ".c3d")
                originals.push_back(entry.path().string());
    std::sort(originals.begin(), originals.end());

    testing_support::TempDir mixed, generated;
    const std::uint64_t mixedBytes = MakeTree(mixed.path(), originals);
    const std::uint64_t generatedBytes = MakeTree(generated.path(), {});
    if (mixedBytes == 0 || generatedBytes == 0)
        return 1;
    double load[3] = {};
    if (getloadavg(load, 3) != 3)
        load[0] = load[1] = load[2] = 0;
    std::printf("Find against a bare scan with its own listing, %d interleaved pairs of fresh "
                "processes; load average %.2f %.2f %.2f\n",
                count, load[0], load[1], load[2]);
    paired_runs::printHeading("ratio", "Find", "floor");
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const struct
    {
        std::string title;
        std::string folder;
    } trees[] = {
        {"mixed tree", mixed.path()},
        {"generated tree", generated.path()},
    };
    std::printf("  mixed tree: %d files, %zu corpus files copied for the first half, %.0f MB; "
                "generated tree: %d files, %.0f MB\n",
                g_files, originals.size(), double(mixedBytes) / 1e6, g_files,
                double(generatedBytes) / 1e6);
    if (originals.empty())
        std::printf("  (no corpus here: the first tree is generated files only)\n");
    for (const auto &tree : trees)
        for (const auto &[field, kind] : {std::pair{&paired_runs::Run::wall, "whole processes"},
                                          std::pair{&paired_runs::Run::inside, "own times"}}) {
            const paired_runs::Pairs p = paired_runs::runPairs(
                {self, "--find", tree.folder}, {self, "--scan", tree.folder}, count, field);
            if (!p.ok) {
                std::fprintf(stderr, "a child process failed\n");
                return 1;
            }
            paired_runs::printPairs(
                ("Find / scan (" + std::string(kind) + "), " + tree.title).c_str(), p, field,
                "<= 1.3");
        }
    return 0;
}
