// Times reading every point coordinate and analog sample of the large synthetic C3D file (1,300
// points x 17,000 frames, 64 channels at 10 samples a frame) through IC3D's array methods, and
// compares it with the engine's own read of the same file.
#include "bench/KestrumBench.h"
#include "bench/PairedRuns.h"
#include "kestrum/CC3dFile.h"
#include "kestrum/IC3D.h"
#include "platform/base/NumberText.h"
#include "platform/com/Bstr.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"
#include "testing/C3dBuilder.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace platform::com;

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

void print(const std::string &line)
{
    std::fputs(line.c_str(), stdout);
    // Flushed so each line appears before the long steps that follow it.
    std::fflush(stdout);
}

// Sums what comes back so the work cannot be dropped.
double consume(const Variant &v)
{
    // Reads the result as an array of VARIANTs: VT_I2 elements are summed through iVal and every
    // other element as a float. The sum feeds the printed checksum.
    const auto *e = static_cast<const VARIANT *>(v.get()->parray->pvData);
    const std::size_t n = safeArrayElementCount(v.get()->parray);
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i)
        sum += e[i].vt == VT_I2 ? e[i].iVal : e[i].fltVal;
    return sum;
}

// Counts are read before the clock starts, so only the array calls are timed: one call per
// coordinate of each point and one per analog channel.
double readThroughArrays(kestrum::IC3D *c3d, double &checksum)
{
    INT points = 0, channels = 0;
    c3d->GetNumber3DPoints(&points);
    c3d->GetAnalogChannels(&channels);
    const auto start = Clock::now();
    for (INT p = 0; p < points; ++p) {
        for (INT cord = 0; cord < 3; ++cord) {
            Variant v;
            // For 1,300 points this makes 3,900 point calls, and then one call per channel for 64
            // channels.
            c3d->GetPointDataEx(p, cord, -1, -1, 1, v.get());
            checksum += consume(v);
        }
    }
    for (INT ch = 0; ch < channels; ++ch) {
        Variant v;
        c3d->GetAnalogDataEx(ch, -1, -1, 0, 0, 1, 0, v.get());
        checksum += consume(v);
    }
    return seconds(start);
}

} // namespace

int main()
{
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("kestrum_arrays_" + platform::formatInt(getpid()) + ".c3d"))
                                 .string();
    print("Writing the large synthetic file ...\n");
    if (!testing_support::C3dBuilder::largeAnalogFile().writeFile(path)) {
        print("Could not write " + path + "\n");
        return 1;
    }
    // Megabytes here are 2^20 bytes.
    const double mb = double(std::filesystem::file_size(path)) / (1 << 20);
    kestrum::IC3D *c3d = kestrum_bench::CreateC3D(KESTRUM_LIBRARY_PATH);
    if (!c3d) {
        print("Could not load libkestrum.so\n");
        return 1;
    }
    constexpr int kRuns = 7;
    // Starting at 1e9 lets the first run set each minimum.
    double engineBest = 1e9, openBest = 1e9, arraysBest = 1e9, checksum = 0;
    std::vector<double> ratios; // the arrays against the engine's read, run by run
    for (int run = 0; run < kRuns; ++run) {
        double engineTime = 0;
        {
            // The engine object is destroyed at the end of this block, before the IC3D object
            // opens the same file.
            kestrum::CC3dFile engine;
            const auto start = Clock::now();
            if (engine.Open(path, 3) != 0) {
                print("The engine could not read the file\n");
                return 1;
            }
            engineTime = seconds(start);
            engineBest = std::min(engineBest, engineTime);
        }
        BstrHolder name(bstrFromUtf8(path));
        // ret starts at 1, so the check below fails unless Open writes 0.
        INT ret = 1;
        const auto start = Clock::now();
        // Open is timed apart from the array reads, and it only counts toward openBest.
        c3d->Open(name.get(), 3, &ret);
        openBest = std::min(openBest, seconds(start));
        if (ret != 0) {
            print("The object could not open the file\n");
            return 1;
        }
        const double arrays = readThroughArrays(c3d, checksum);
        arraysBest = std::min(arraysBest, arrays);
        // Each ratio pairs this run's array time with this same run's engine time, not with the
        // best times.
        ratios.push_back(arrays / engineTime);
        // Closed every run, so the next run reopens the file from scratch.
        c3d->Close();
    }
    c3d->Release();
    std::filesystem::remove(path);
    print(platform::formatv("File: %.0f MB, 1300 points x 17000 frames, 64 channels x 10 samples"
                            " a frame (best of %d runs)\n",
                            mb, kRuns));
    print(platform::formatv("Engine read (CC3dFile::Open, mode 3):        %.3f s\n", engineBest));
    print(platform::formatv("IC3D::Open, mode 3:                          %.3f s\n", openBest));
    // The headline ratio divides the best times, while the spread comes from the per-run ratios.
    print(platform::formatv("All data through GetPointDataEx/GetAnalogDataEx: %.3f s (%.2f x the"
                            " engine's read; %s)\n",
                            arraysBest, arraysBest / engineBest,
                            paired_runs::ratioSpread(ratios).c_str()));
    print(platform::formatv("Open and arrays together:                    %.3f s (%.2f x)\n",
                            openBest + arraysBest, (openBest + arraysBest) / engineBest));
    // Printing the checksum keeps the summed reads in use.
    print(platform::formatv("(checksum %.1f)\n", checksum));
    return 0;
}
