// Times Stavlo's save of a generated 50 MB GCD file (CGcd::Save over an existing file) against
// writing the same bytes with fsync and rename, in interleaved pairs of fresh processes
// (bench/PairedRuns.h): the file unchanged, one section changed (one value set) and, for
// comparison, every numeric section changed (all lines formatted anew); beside each pair, the
// save layer (platform::saveFileAtomically) writing the same bytes alone, so that what the save
// layer adds to a plain write stands apart from what the editor adds to it. The file is read
// before the timed step in every program: the ratio is that of the saves alone.
// bench_stavlo_save [pairs]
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

#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// One measurement in this (fresh) process: prints seconds.
int child(std::string_view mode, const std::string &path)
{
    const std::string target = path + "." + std::string(mode);
    double seconds = 0;
    if (mode == "floor" || mode == "layer") {
        std::string bytes;
        if (platform::readWholeFile(path, bytes) != platform::FileError::None)
            return 1;
        const auto start = Clock::now();
        if (mode == "layer"
                ? platform::saveFileAtomically(target, bytes) != platform::FileError::None
                : !gcd_bench::WriteSyncRename(target, bytes))
            return 1;
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
    } else {
        stavlo::CGcd gcd(platform::silentMessages(), platform::silentProgress());
        gcd.SetFileName(path);
        if (!gcd.Open())
            return 1;
        std::size_t changed = 0;
        for (std::size_t i = 0; i < gcd.GetSections().size(); ++i) {
            stavlo::CGcdData &section = *gcd.GetSections()[i];
            const bool change =
                mode == "all" || (mode == "one" && i == gcd.GetSections().size() / 2);
            if (!change || section.IsText() || section.GetRows() == 0)
                continue;
            section.SetValue(0, 0, "12.5");
            section.CalcRanges();
            ++changed;
        }
        if (mode != "unchanged" && changed == 0)
            return 1;
        const auto start = Clock::now();
        if (!gcd.Save(target))
            return 1;
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
    }
    std::printf("seconds %.6f\n", seconds);
    return 0;
}

int generateFile(const std::string &path)
{
    const std::string text = gcd_bench::GenerateGcd();
    if (platform::saveFileAtomically(path, text, false) != platform::FileError::None)
        return 1;
    std::printf("seconds 0\n");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::string_view(argv[1]) == "--child")
        return std::string_view(argv[2]) == "generate" ? generateFile(argv[3])
                                                       : child(argv[2], argv[3]);
    const int count = argc > 1 ? std::max(2, std::atoi(argv[1])) : 11;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("kvq-stavlo-save-" + std::to_string(getpid()) + ".gcd"))
                                 .string();
    if (!paired_runs::spawnStep({self, "--child", "generate", path}).ok) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    const double fileBytes = static_cast<double>(std::filesystem::file_size(path));
    // Each target exists before its first timed save, as a file saved again does.
    for (const char *mode : {"floor", "layer", "unchanged", "one", "all"})
        paired_runs::spawnStep({self, "--child", mode, path});
    double load[3] = {};
    if (getloadavg(load, 3) != 3)
        load[0] = load[1] = load[2] = 0;
    std::printf("Stavlo save: %.1f MB GCD file saved over an existing file, against write + "
                "fsync + rename of the same bytes; %d interleaved pairs of fresh processes, the "
                "ratio of the saves' own times pair by pair; load average %.2f %.2f %.2f\n",
                fileBytes / 1e6, count, load[0], load[1], load[2]);
    paired_runs::printHeading("ratio", "save", "floor");
    bool ok = true;
    const struct
    {
        const char *mode, *what, *target;
    } cases[] = {{"unchanged", "unchanged file / write+fsync+rename", "<= 1.5"},
                 {"one", "one section changed / write+fsync+rename", "<= 2"},
                 {"all", "every section changed / write+fsync+rename", ""}};
    for (const auto &c : cases) {
        const paired_runs::Pairs p = paired_runs::runPairs(
            {self, "--child", c.mode, path}, {self, "--child", "floor", path}, count,
            &paired_runs::Run::inside, 0, {self, "--child", "layer", path});
        if (!p.ok) {
            std::fprintf(stderr, "%s failed\n", c.mode);
            ok = false;
            break;
        }
        paired_runs::printPairs(c.what, p, &paired_runs::Run::inside, c.target,
                                "the same / the save layer writing the bytes alone");
        gcd_bench::PrintRatioRange(p);
    }
    for (const char *mode : {"floor", "layer", "unchanged", "one", "all"})
        std::filesystem::remove(path + "." + mode);
    std::filesystem::remove(path);
    return ok ? 0 : 1;
}
