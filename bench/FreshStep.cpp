// One step of the fresh-process benchmarks (bench_fresh_process starts it, once a run):
//   bench_fresh_step read-plain FILE [repeats]   read the file into freshly allocated memory
//   bench_fresh_step read-huge FILE [repeats]    the same into an anonymous mapping advised as
//                                                huge pages, on one thread
//   bench_fresh_step read-huge-workers FILE [repeats]  the same by as many workers as the
//                                                engine's large reads use, each a run of the
//                                                file into a share of the mapping
//   bench_fresh_step engine FILE [repeats]       IC3D::Open (mode 3) of libkestrum.so, the
//                                                object made as a client makes it (closed
//                                                after the time is taken)
//   bench_fresh_step engine-close FILE [repeats] the same Open and the Close after it, timed
//                                                together
//   bench_fresh_step kinora-reader FILE [repeats]  Kinora's CC3d::Open (read and derived values)
// It prints "seconds S" (the step's own time, the median of the repeats after the first when
// there are several: the warm in-process figure) and "first S" (the first repeat's time).
#include "bench/HugeRead.h"
#include "bench/KestrumBench.h"
#include "common/C3dFrames.h"
#include "kestrum/IC3D.h"
#include "kinora/models/CC3d.h"
#include "platform/base/Processors.h"
#include "platform/com/Bstr.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace platform::com;

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

using huge_read::readHuge;
using huge_read::readPlain;

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(
            stderr,
            "usage: %s read-plain|read-huge|read-huge-workers|engine|engine-close|kinora-reader "
            "FILE [repeats]\n",
            argv[0]);
        return 2;
    }
    const std::string step = argv[1], path = argv[2];
    const int repeats = argc > 3 ? std::max(1, std::atoi(argv[3])) : 1;
    kestrum::IC3D *c3d = nullptr;
    if ((step == "engine" || step == "engine-close") &&
        !(c3d = kestrum_bench::CreateC3D(KESTRUM_LIBRARY_PATH))) {
        std::fprintf(stderr, "could not load %s\n", KESTRUM_LIBRARY_PATH);
        return 1;
    }
    std::vector<double> times;
    for (int run = 0; run < repeats; ++run) {
        bool ok = false;
        const auto start = Clock::now();
        if (step == "read-plain") {
            ok = readPlain(path);
        } else if (step == "read-huge") {
            ok = readHuge(path, 1);
        } else if (step == "read-huge-workers") {
            // As many as the engine's reads of large data sections take.
            ok = readHuge(path, std::min(common::kC3dMaxWorkers, platform::usableProcessors()));
        } else if (step == "engine" || step == "engine-close") {
            BstrHolder name(bstrFromUtf8(path));
            INT ret = 1;
            ok = SUCCEEDED(c3d->Open(name.get(), 3, &ret)) && ret == 0;
            if (step == "engine")
                times.push_back(seconds(start));
            c3d->Close();
            if (step == "engine-close")
                times.push_back(seconds(start));
        } else if (step == "kinora-reader") {
            kinora::CC3d file;
            file.SetFileName(path);
            ok = file.Open();
            times.push_back(seconds(start));
        } else {
            std::fprintf(stderr, "unknown step %s\n", step.c_str());
            return 2;
        }
        if (times.size() == std::size_t(run))
            times.push_back(seconds(start));
        if (!ok) {
            std::fprintf(stderr, "%s failed on %s\n", step.c_str(), path.c_str());
            return 1;
        }
    }
    if (c3d)
        c3d->Release();
    std::vector<double> warm(times.begin() + (times.size() > 1 ? 1 : 0), times.end());
    std::sort(warm.begin(), warm.end());
    std::printf("seconds %.6f\nfirst %.6f\n", warm[warm.size() / 2], times.front());
    return 0;
}
