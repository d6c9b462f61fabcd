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

// Reads bytes from..upto of the open file into memory at to; false when it cannot.
bool readRange(int fd, std::byte *to, std::size_t from, std::size_t upto)
{
    std::size_t done = from;
    while (done < upto) {
        const ssize_t got =
            pread(fd, to + (done - from), std::min<std::size_t>(upto - done, 1 << 30), off_t(done));
        if (got <= 0)
            break;
        done += std::size_t(got);
    }
    return done == upto;
}

// Reads the whole file into memory at to; false when it cannot.
bool readInto(const std::string &path, std::byte *to, std::size_t size)
{
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = readRange(fd, to, 0, size);
    close(fd);
    return ok;
}

std::size_t fileSize(const std::string &path)
{
    struct stat st
    {
    };
    return stat(path.c_str(), &st) == 0 ? std::size_t(st.st_size) : 0;
}

// A plain read into memory the allocator takes fresh from the system.
bool readPlain(const std::string &path)
{
    const std::size_t size = fileSize(path);
    std::unique_ptr<std::byte[]> memory(new std::byte[size]);
    return readInto(path, memory.get(), size);
}

// The same into an anonymous mapping aligned to 2 MB and advised as huge pages, by workers
// threads (1: this one alone), each a run of the file into its share of the mapping on huge-page
// bounds, so that no two fault in the same huge page.
bool readHuge(const std::string &path, std::size_t workers)
{
    constexpr std::size_t huge = std::size_t(2) << 20;
    const std::size_t size = fileSize(path);
    const std::size_t whole = (size + huge - 1) / huge * huge;
    const std::size_t mapped = whole + huge;
    void *p = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return false;
    auto *base = reinterpret_cast<std::byte *>((reinterpret_cast<std::uintptr_t>(p) + huge - 1) /
                                               huge * huge);
    // Whole huge pages: advice that ends inside one leaves that page's tail to small pages.
    madvise(base, whole, MADV_HUGEPAGE);
    bool ok = false;
    if (workers <= 1) {
        ok = readInto(path, base, size);
    } else if (const int fd = open(path.c_str(), O_RDONLY); fd >= 0) {
        std::vector<char> done(workers, 0);
        auto work = [&](std::size_t w) {
            const std::size_t from = w == 0 ? 0 : size / workers * w / huge * huge;
            const std::size_t upto =
                w + 1 == workers ? size : size / workers * (w + 1) / huge * huge;
            done[w] = readRange(fd, base + from, from, upto);
        };
        std::vector<std::thread> threads;
        for (std::size_t w = 1; w < workers; ++w)
            threads.emplace_back(work, w);
        work(0);
        for (std::thread &t : threads)
            t.join();
        close(fd);
        ok = std::all_of(done.begin(), done.end(), [](char d) { return d != 0; });
    }
    munmap(p, mapped);
    return ok;
}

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
