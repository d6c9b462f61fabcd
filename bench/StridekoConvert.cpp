// Times Strideko's conversion of a spreadsheet into one GCD file per gait cycle at two sizes, the
// second ten times the first (ten times the cycles, rows and files), each run a fresh process, in
// interleaved pairs (bench/PairedRuns.h). The conversion's work grows with its input, so the
// ratio of the two times is its floor: 10, where nothing grows faster than the files written
// (a folder listed per file saved, say).
// bench_strideko_convert [pairs] [cycles of the smaller spreadsheet]
#include "strideko/CGcdConversion.h"
#include "strideko/CMappingSet.h"
#include "strideko/CSKXls.h"
#include "strideko/CStridekoLog.h"
#include "strideko/ConversionProgress.h"

#include "bench/PairedRuns.h"
#include "platform/base/NumberText.h"
#include "testing/TestSupport.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// An export of cycles gait cycles per side, 100 frames each, both sides' events and cadences,
// and four curves; lines end in CR LF.
std::string Walk(int cycles)
{
    std::string text;
    auto line = [&](const std::string &l) { text += l + "\r\n"; };
    auto events = [&](const char *name, int first) {
        std::string l = name;
        for (int k = 0; k <= cycles; ++k)
            l += platform::formatv("\t%d", first + 100 * k);
        line(l);
    };
    auto values = [&](const char *name, double value) {
        std::string l = name;
        for (int k = 0; k < cycles; ++k)
            l += platform::formatv("\t%.2f", value + 0.001 * (k % 50));
        line(l);
    };
    line("Version\t2");
    line("Subject\tTest Person");
    values("L_CADENCE", 0.95);
    values("R_CADENCE", 0.94);
    events("LHS", 10);
    events("LTO", 72);
    events("RHS", 60);
    events("RTO", 22);
    values("L_Speed", 1.1);
    line("Frame\tL_GRF_VRT\tR_GRF_VRT\tL_Knee_Angle\tR Knee Angle\tPelvis_Lat_Tilt");
    const int rows = 100 * cycles + 120;
    for (int r = 0; r < rows; ++r) {
        const double t = (r % 100) / 100.0;
        line(platform::formatv("%d\t%d\t%d\t%.6f\t%.6f\t%.3f", r, (r % 100) < 62 ? 50 : 0,
                               ((r + 50) % 100) < 62 ? 40 : 0, 10 + 40 * t * t, 5 + 30 * t,
                               2.5 * t));
    }
    return text;
}

constexpr const char *kMappings =
    "[Angles]\r\nPoints=51\r\ndim1=2\r\nvar1=Knee_Angle|1.00000000\r\n"
    "var2=Pelvis_Lat_Tilt|-1.00000000\r\n"
    "[Speed]\r\nPoints=51\r\nvar1=Speed|2\r\n";

// The child: converts folder/walk.xls (written by the parent) and prints its own time.
int RunConvert(const std::string &folder)
{
    strideko::CSKXls xls;
    if (!xls.Open(folder + "/walk.xls"))
        return 1;
    strideko::CMappingSet mappings;
    mappings.SetPath(folder + "/xls2gcd.ini");
    if (!mappings.Load())
        return 2;
    strideko::CStridekoLog log;
    strideko::NoConversionProgress progress;
    const auto start = Clock::now();
    strideko::CGcdConversion conversion(mappings, log, progress);
    if (conversion.ConvertToGcd(xls) != 0)
        return 3;
    std::printf("seconds %.6f\n", std::chrono::duration<double>(Clock::now() - start).count());
    return 0;
}

bool WriteFile(const std::string &path, const std::string &bytes)
{
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--convert") == 0)
        return RunConvert(argv[2]);
    const int count = argc > 1 ? std::max(2, std::atoi(argv[1])) : 9;
    const int cycles = argc > 2 ? std::max(10, std::atoi(argv[2])) : 100;

    testing_support::TempDir small, large;
    if (!WriteFile(small.file("walk.xls"), Walk(cycles)) ||
        !WriteFile(large.file("walk.xls"), Walk(10 * cycles)) ||
        !WriteFile(small.file("xls2gcd.ini"), kMappings) ||
        !WriteFile(large.file("xls2gcd.ini"), kMappings))
        return 1;
    double load[3] = {};
    if (getloadavg(load, 3) != 3)
        load[0] = load[1] = load[2] = 0;
    std::printf("Strideko's conversion of 10x the spreadsheet against 1x (%d and %d cycles per "
                "side, a GCD file each), %d interleaved pairs of fresh processes; load average "
                "%.2f %.2f %.2f\n",
                cycles, 10 * cycles, count, load[0], load[1], load[2]);
    paired_runs::printHeading("ratio", "10x", "1x");
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    for (const auto &[field, kind] : {std::pair{&paired_runs::Run::inside, "own times"},
                                      std::pair{&paired_runs::Run::wall, "whole processes"}}) {
        const paired_runs::Pairs p = paired_runs::runPairs(
            {self, "--convert", large.path()}, {self, "--convert", small.path()}, count, field);
        if (!p.ok) {
            std::fprintf(stderr, "a child process failed\n");
            return 1;
        }
        paired_runs::printPairs(("10x / 1x (" + std::string(kind) + ")").c_str(), p, field,
                                "<= 10.5");
    }
    return 0;
}
