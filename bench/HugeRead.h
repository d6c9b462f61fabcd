// The floors of the C3D reading benchmarks: a file read into memory the allocator takes fresh
// from the system, or into an anonymous mapping advised as huge pages (as the readers' sample
// arenas are) by one thread or by several, each a run of the file into its own share.
#pragma once

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace huge_read {

// Reads bytes from..upto of the open file into memory at to; false when it cannot.
inline bool readRange(int fd, std::byte *to, std::size_t from, std::size_t upto)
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
inline bool readInto(const std::string &path, std::byte *to, std::size_t size)
{
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = readRange(fd, to, 0, size);
    close(fd);
    return ok;
}

inline std::size_t fileSize(const std::string &path)
{
    struct stat st
    {
    };
    return stat(path.c_str(), &st) == 0 ? std::size_t(st.st_size) : 0;
}

// A plain read into memory the allocator takes fresh from the system.
inline bool readPlain(const std::string &path)
{
    const std::size_t size = fileSize(path);
    std::unique_ptr<std::byte[]> memory(new std::byte[size]);
    return readInto(path, memory.get(), size);
}

// The same into an anonymous mapping aligned to 2 MB and advised as huge pages, by workers
// threads (1: this one alone), each a run of the file into its share of the mapping on huge-page
// bounds, so that no two fault in the same huge page.
inline bool readHuge(const std::string &path, std::size_t workers)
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

} // namespace huge_read
