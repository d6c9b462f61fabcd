// Mapping, slicing and returning the memory of a sample arena.
#include "platform/base/SampleArena.h"

#include <atomic>
#include <cstdint>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

namespace platform {

std::shared_ptr<SampleArena> SampleArena::Create(std::size_t bytes)
{
    if (bytes == 0)
        bytes = 1;
    if (bytes > SIZE_MAX / 2)
        throw std::bad_alloc();
    const std::size_t capacity = (bytes + kPageBytes - 1) / kPageBytes * kPageBytes;
    // Mapped one huge page larger, so that a 2 MB boundary lies within it: the kernel backs only
    // aligned 2 MB ranges with huge pages. What lies before and after it goes back at once.
    const std::size_t mapped = capacity + kPageBytes;
    void *p = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    auto *start = static_cast<std::byte *>(p);
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(start);
    auto *base = start + ((kPageBytes - at % kPageBytes) % kPageBytes);
    if (base > start)
        munmap(start, std::size_t(base - start));
    if (std::byte *end = base + capacity; end < start + mapped)
        munmap(end, std::size_t(start + mapped - end));
    // Advice only: a kernel without huge pages (or with them off) maps ordinary ones. Samples of
    // less than a huge page keep ordinary pages: a whole huge page would hold mostly nothing.
    const bool huge = bytes >= kPageBytes && madvise(base, capacity, MADV_HUGEPAGE) == 0;
    try {
        return std::shared_ptr<SampleArena>(new SampleArena(base, capacity, huge));
    } catch (...) {
        munmap(base, capacity);
        throw;
    }
}

SampleArena::~SampleArena()
{
    munmap(m_pBase, m_nCapacity);
}

void *SampleArena::Take(std::size_t bytes)
{
    const std::size_t size = SlotBytes(bytes == 0 ? 1 : bytes);
    if (size < bytes || size > m_nCapacity - m_nUsed)
        return nullptr;
    void *slot = m_pBase + m_nUsed;
    m_nUsed += size;
    return slot;
}

void SampleArena::Release(void *slot, std::size_t bytes)
{
    // Only the ordinary pages that lie wholly within the slot: its neighbours share the others.
    static const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t from = reinterpret_cast<std::uintptr_t>(slot);
    const std::uintptr_t first = (from + page - 1) / page * page;
    const std::uintptr_t last = (from + bytes) / page * page;
    if (!Holds(slot) || last <= first)
        return;
    // The pages read as zero again if touched; no slot is handed out twice, so none is.
    madvise(reinterpret_cast<void *>(first), last - first, MADV_DONTNEED);
}

void SampleArena::FaultIn(std::byte *from, std::size_t bytes)
{
    // A store to each page, which faults it in under the lock of the arena's mapping alone.
    // MADV_POPULATE_WRITE would take fewer faults but holds the lock of the whole address space
    // for as long as it clears its pages (milliseconds a share): every thread of the program
    // that maps or grows memory meanwhile waits for it, and the faults of the other shares wait
    // behind them. The store adds nothing to the byte it writes, so what a slot holds stays.
    static const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(from);
    for (std::uintptr_t p = at; p < at + bytes; p = (p / page + 1) * page)
        std::atomic_ref<unsigned char>(*reinterpret_cast<unsigned char *>(p))
            .fetch_or(0, std::memory_order_relaxed);
}

} // namespace platform
