// Times Gaitsmith's averaging of 200 files of one patient, each with 100 numeric sections of 101
// rows x 3 values (left and right curves), read, grouped, averaged and written as one file,
// against reading the same files, parsing their numbers (from_chars into a vector reserved for
// them) and writing the averaged file's bytes with fsync and rename, in interleaved pairs of fresh
// processes (bench/PairedRuns.h), with the averaging's peak memory against the files' size.
// bench_gaitsmith_average [pairs]
#include "gaitsmith/CGcdAverage.h"

#include "bench/GcdBench.h"
#include "bench/PairedRuns.h"

#include "platform/base/FileIO.h"
#include "platform/base/Message.h"
#include "platform/base/NumberText.h"
#include "platform/base/Progress.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Each input holds 100 sections x 101 rows x 3 values, 30,300 numbers, so the 200 files give the
// floor 6,060,000 numbers to parse.
constexpr int kFiles = 200;
constexpr int kSections = 100;
constexpr int kRows = 101;

// Each value comes from one step of a linear congruential generator: (seed >> 8) % 360000 / 1000 -
// 180 lies in -180.000..179.999. For example, 200000 gives 200.000 - 180 = 20.000, written with
// three decimals.
std::string generate(unsigned seed)
{
    std::string text = "#!DST-2.0 GCD-1.0 generated trial\r\n$REFERENCE\r\n";
    text += platform::formatv("trial%u.gcd\r\n", seed);
    for (int s = 0; s < kSections; ++s) {
        // Even sections get Left names and odd sections get Right names, so s = 0 gives
        // "!LeftVariable0-3" and s = 1 gives "!RightVariable1-3".
        text += platform::formatv(s % 2 ? "!RightVariable%d-3\r\n" : "!LeftVariable%d-3\r\n", s);
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < 3; ++c) {
                seed = seed * 1103515245u + 12345u;
                text += platform::formatFixed(
                    (static_cast<int>(seed >> 8) % 360000) / 1000.0 - 180.0, 3);
                // The first two values of a row are followed by a space and the third ends the row
                // with CRLF.
                text += c < 2 ? " " : "\r\n";
            }
        }
    }
    return text;
}

// Names are fixed (trial000.gcd to trial199.gcd), so the generating, averaging and floor processes
// all derive the same list from the folder alone.
std::vector<std::string> inputsOf(const fs::path &folder)
{
    std::vector<std::string> paths;
    for (int i = 0; i < kFiles; ++i)
        paths.push_back((folder / platform::formatv("trial%03d.gcd", i)).string());
    return paths;
}

int generateFiles(const fs::path &folder)
{
    fs::create_directories(folder);
    // Seeds 1 to 200 give each file different numbers, and every run gets the same numbers.
    unsigned seed = 1;
    for (const std::string &path : inputsOf(folder)) {
        // The first failed save stops generation, and the files already written stay until main
        // removes the folder.
        if (platform::saveFileAtomically(path, generate(seed++), false) !=
            platform::FileError::None)
            return 1;
    }
    // Reports in the same "seconds" form that a measuring child prints.
    std::printf("seconds 0\n");
    return 0;
}

// One measurement in this (fresh) process: prints seconds.
int child(std::string_view mode, const fs::path &folder)
{
    const std::vector<std::string> paths = inputsOf(folder);
    double seconds = 0;
    if (mode == "floor") {
        // The averaged file's bytes, written as the averaging writes them.
        std::string output;
        // The averaged file is read before the clock starts, so only reading, parsing and writing
        // the inputs are timed. This needs an earlier averaging run, which main makes.
        if (platform::readWholeFile((folder / "average.gcd").string(), output) !=
            platform::FileError::None)
            return 1;
        const auto start = Clock::now();
        std::vector<std::vector<float>> numbers;
        for (const std::string &path : paths) {
            std::string bytes;
            if (platform::readWholeFile(path, bytes) != platform::FileError::None)
                return 1;
            std::vector<float> &values = numbers.emplace_back();
            // At most one number every two bytes, so the vector never reallocates while parsing.
            values.reserve(bytes.size() / 2 + 1);
            gcd_bench::ParseNumbers(bytes, values);
        }
        // Writes beside average.gcd under another name, so the file that later floor runs read is
        // not replaced by this write.
        if (!gcd_bench::WriteSyncRename((folder / "floor.gcd").string(), output))
            return 1;
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
    } else {
        gaitsmith::AverageOptions options;
        options.bReference = true;
        const auto start = Clock::now();
        // Silent message and progress sinks keep reporting out of the timing, and a failed
        // averaging exits with 1.
        if (!gaitsmith::AverageFiles(paths, (folder / "average.gcd").string(), options,
                                     platform::silentMessages(), platform::silentProgress()))
            return 1;
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
    }
    std::printf("seconds %.6f\n", seconds);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // "--child generate <folder>" writes the inputs. Any other mode that is not "floor" runs the
    // averaging.
    if (argc == 4 && std::string_view(argv[1]) == "--child")
        return std::string_view(argv[2]) == "generate" ? generateFiles(argv[3])
                                                       : child(argv[2], argv[3]);
    // Defaults to 11 pairs and never goes below 2, so a non-numeric argument (atoi gives 0) also
    // means 2.
    const int count = argc > 1 ? std::max(2, std::atoi(argv[1])) : 11;
    // Children re-run this same executable, located through /proc/self/exe.
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    // The process id keeps concurrent runs from sharing a folder.
    const fs::path folder =
        fs::temp_directory_path() / ("bench-gaitsmith-" + std::to_string(getpid()));
    // The averaged file is there before the first floor writes its bytes.
    if (!paired_runs::spawnStep({self, "--child", "generate", folder.string()}).ok ||
        !paired_runs::spawnStep({self, "--child", "average", folder.string()}).ok) {
        std::fprintf(stderr, "cannot prepare %s\n", folder.c_str());
        fs::remove_all(folder);
        return 1;
    }
    // The total input size feeds the MB in the heading and the memory ratio at the end.
    std::uintmax_t bytes = 0;
    for (const std::string &path : inputsOf(folder))
        bytes += fs::file_size(path);
    double load[3] = {};
    // If fewer than three load samples come back, all three are printed as zero.
    if (getloadavg(load, 3) != 3)
        load[0] = load[1] = load[2] = 0;
    std::printf("Gaitsmith averaging: %d files x %d sections x %d rows x 3 values (%.1f MB input, "
                "%.1f KB output), against read + from_chars parse + write, fsync and rename of "
                "the output; %d interleaved pairs of fresh processes; load average %.2f %.2f "
                "%.2f\n",
                kFiles, kSections, kRows, static_cast<double>(bytes) / 1e6,
                static_cast<double>(fs::file_size(folder / "average.gcd")) / 1e3, count, load[0],
                load[1], load[2]);
    paired_runs::printHeading("ratio", "average", "floor");
    const paired_runs::Pairs p = paired_runs::runPairs(
        {self, "--child", "average", folder.string()}, {self, "--child", "floor", folder.string()},
        count, &paired_runs::Run::inside);
    // The folder is removed before p.ok is checked, so a failed run also leaves no files behind.
    fs::remove_all(folder);
    if (!p.ok) {
        std::fprintf(stderr, "averaging failed\n");
        return 1;
    }
    paired_runs::printPairs("average / read+parse+write", p, &paired_runs::Run::inside, "<= 1.5");
    gcd_bench::PrintRatioRange(p);
    // For example, a 60 MB peak over 30 MB of input prints 2.00x.
    std::printf("Peak memory of the averaging (median ru_maxrss): %.1f MB = %.2fx the files\n",
                p.aPeak() / 1e6, p.aPeak() / static_cast<double>(bytes));
    return 0;
}
