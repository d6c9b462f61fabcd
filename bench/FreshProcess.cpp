// Times opening C3D files of the sizes a lab meets as a user meets them: each in a process of its
// own, started afresh every run, so that the memory a step takes comes new from the system (a
// warm process that reuses its memory hides that cost). It makes, in a temporary folder, PC float
// files of 3.5 MB, 35 MB and 355 MB (1,300 points, 8 analog channels at 4 samples; 170, 1,700 and
// 17,000 frames), the large one again in DEC floats and as PC integers (177 MB), reads them once
// into the page cache, then times every comparison as interleaved pairs of fresh processes (see
// bench/PairedRuns.h): the ratio of each pair, their median and the middle half of them, and both
// sides' median times, the floor's beside the step's:
//   the engine's Open through IC3D against a plain read of the file into huge-page memory, as
//   the engine stores it: for the 3.5 MB file on one thread (a read into ordinary pages beside
//   it), for the others by as many workers as the engine's own read of them takes
//   (kC3dMaxWorkers, no more than the processors), the same read on one thread beside it;
//   the engine's Open of the DEC file against its Open of the PC one (the steps' own times);
//   the engine's Open and Close together against its Open alone (the steps' own times);
//   Kinora from launch to the first painted table of the C3D window against Kinora's reader
//   alone, and that reader against the workers' huge-page read (the one-thread read beside it);
// and the engine's peak memory against each file's size.
// bench_fresh_process [pairs (at least; 15 unless given)] [folder]
#include "bench/PairedRuns.h"
#include "common/C3dFrames.h"
#include "platform/base/Processors.h"
#include "testing/C3dBuilder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using paired_runs::Pairs;
using paired_runs::Run;

// Pairs are added until a comparison's runs took this long, so that the quick ones steady.
constexpr double kPairSeconds = 4;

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

struct Trial
{
    const char *name;
    const char *title;
    testing_support::C3dBuilder builder;
    std::string path;
    double bytes = 0;
};

testing_support::C3dBuilder trialFile(std::uint16_t frames, testing_support::C3dProcessor processor,
                                      bool integer)
{
    using testing_support::C3dBuilder;
    C3dBuilder b = C3dBuilder::largePointFile();
    b.processor = processor;
    b.analogChannels = 8;
    b.samplesPerFrame = 4;
    b.lastFrame = frames;
    b.scale = integer ? 0.1f : -0.1f;
    b.records.clear();
    b.addStandardParameters();
    return b;
}

} // namespace

int main(int argc, char **argv)
{
    const int count = argc > 1 ? std::max(2, std::atoi(argv[1])) : 15;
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
    using testing_support::C3dProcessor;
    std::vector<Trial> trials = {
        {"t3.c3d", "3.5 MB float", trialFile(170, C3dProcessor::Pc, false), {}, 0},
        {"t35.c3d", "35 MB float", trialFile(1700, C3dProcessor::Pc, false), {}, 0},
        {"t355.c3d", "355 MB float", trialFile(17000, C3dProcessor::Pc, false), {}, 0},
        {"t355dec.c3d", "355 MB DEC float", trialFile(17000, C3dProcessor::Dec, false), {}, 0},
        {"t177int.c3d", "177 MB integer", trialFile(17000, C3dProcessor::Pc, true), {}, 0},
    };
    for (Trial &t : trials) {
        t.path = folder + "/" + t.name;
        std::error_code ec;
        if (!std::filesystem::exists(t.path, ec) && !t.builder.writeFile(t.path)) {
            std::printf("cannot write %s\n", t.path.c_str());
            return 1;
        }
        warmCache(t.path);
        t.bytes = double(std::filesystem::file_size(t.path));
    }
    // Kinora reads and writes its profile in a folder of its own, and shows no window on screen.
    setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);

    std::FILE *modes = std::fopen("/sys/kernel/mm/transparent_hugepage/enabled", "r");
    char thp[128] = "unknown\n";
    if (modes) {
        if (!std::fgets(thp, sizeof thp, modes))
            std::strcpy(thp, "unknown\n");
        std::fclose(modes);
    }
    const paired_runs::LoadAverage load = paired_runs::loadAverage();
    std::printf("Fresh-process benchmark: %d or more interleaved pairs a ratio (as many as fill "
                "%.0f s); load average %.2f %.2f %.2f; huge pages: %s",
                count, kPairSeconds, load.one, load.five, load.fifteen, thp);
    std::printf("  floors read into huge pages; of %llu MB of data or more by %zu workers (as "
                "the engine); a second floor and the ratio to it under the line\n",
                static_cast<unsigned long long>(common::kC3dWorkerBytes >> 20),
                std::min(common::kC3dMaxWorkers, platform::usableProcessors()));
    paired_runs::printHeading("ratio (whole processes unless said)", "step", "floor");

    const std::string step = beside(argv[0], "bench_fresh_step");
    const std::string kinora = beside(argv[0], "bench_fresh_kinora");
    auto args = [&](const char *what, const Trial &t) {
        return std::vector<std::string>{step, what, t.path};
    };
    const Trial &t3 = trials[0], &t35 = trials[1], &t355 = trials[2], &dec = trials[3],
                &integer = trials[4];
    bool ok = true;
    std::vector<std::pair<const Trial *, double>> peaks;
    auto compare = [&](const std::string &what, const std::vector<std::string> &a,
                       const std::vector<std::string> &b, double Run::*field, const char *target,
                       const Trial *peakOf, const std::vector<std::string> &beside = {},
                       const char *besideName = "") {
        if (!ok)
            return;
        const Pairs p = paired_runs::runPairs(a, b, count, field, kPairSeconds, beside);
        if (!p.ok) {
            std::printf("  %s failed: %s\n", what.c_str(), p.why.c_str());
            ok = false;
            return;
        }
        paired_runs::printPairs(what.c_str(), p, field, target, besideName);
        std::fflush(stdout);
        if (peakOf)
            peaks.emplace_back(peakOf, p.aPeak());
    };
    // The floors read as the engine does: into huge pages (its store is advised so from 2 MB
    // on), by its workers where its data section is large enough for them (kC3dWorkerBytes). A
    // read into ordinary pages, each faulted in on its own, is no floor.
    const char *oneThread = "engine / huge-page read on one thread";
    compare("engine / huge-page read, " + std::string(t3.title), args("engine", t3),
            args("read-huge", t3), &Run::wall, "<= 1.3", &t3, args("read-plain", t3),
            "engine / plain read into ordinary pages");
    compare("engine / workers' huge-page read, " + std::string(t35.title), args("engine", t35),
            args("read-huge-workers", t35), &Run::wall, "<= 1.3", &t35, args("read-huge", t35),
            oneThread);
    compare("engine / workers' huge-page read, " + std::string(t355.title), args("engine", t355),
            args("read-huge-workers", t355), &Run::wall, "<= 1.3", &t355, args("read-huge", t355),
            oneThread);
    compare("engine / workers' huge-page read, " + std::string(dec.title), args("engine", dec),
            args("read-huge-workers", dec), &Run::wall, "<= 1.3", &dec, args("read-huge", dec),
            oneThread);
    // The DEC decode against the float path: the same layout of values, the engine's whole open.
    compare("engine DEC / engine PC, " + std::string(t355.title) + " (own times)",
            args("engine", dec), args("engine", t355), &Run::inside, "<= 1.05", nullptr);
    compare("engine / workers' huge-page read, " + std::string(integer.title),
            args("engine", integer), args("read-huge-workers", integer), &Run::wall, "<= 1.5",
            &integer, args("read-huge", integer), oneThread);
    compare("open+close / open (own times), " + std::string(t355.title), args("engine-close", t355),
            args("engine", t355), &Run::inside, "<= 1.1", nullptr);
    compare("open+close / open (own times), " + std::string(integer.title),
            args("engine-close", integer), args("engine", integer), &Run::inside, "<= 1.1",
            nullptr);
    compare("Kinora's reader / workers' huge-page read, " + std::string(t355.title),
            args("kinora-reader", t355), args("read-huge-workers", t355), &Run::wall, "", nullptr,
            args("read-huge", t355), "Kinora's reader / huge-page read on one thread");
    if (std::filesystem::exists(kinora))
        compare("kinora FILE to first table / reader, " + std::string(t355.title),
                {kinora, t355.path}, args("kinora-reader", t355), &Run::wall, "<= 1.3", nullptr);
    if (ok) {
        std::printf("Engine peak memory (median ru_maxrss) against the file:\n");
        for (const auto &[t, peak] : peaks)
            std::printf("  %-20s %7.1f MB  %5.3f x file%s\n", t->title, peak / 1e6, peak / t->bytes,
                        t->bytes > 36e6 ? "  (target 1.05 or less)" : "");
    }
    if (made)
        std::filesystem::remove_all(folder);
    return ok ? 0 : 1;
}
