// One anonymous mapping for the samples of one file: mapped at once for all of them, aligned to
// 2 MB and advised as huge pages where it holds 2 MB or more, handed out in slots, and returned
// to the system as a whole when the last slot's owner lets it go.
//
// Why: the samples of a large file are written once by the decoder, right after they are
// allocated. Heap blocks of that size are cleared by the allocator first (the stores are then
// written twice), and ordinary 4 KB pages cost the kernel a fault each on first touch; a fresh
// mapping is zero already and, with huge pages, faults once a 2 MB page. Where the kernel gives
// no huge pages the mapping is an ordinary one: same values, only slower.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace platform {

// The readers put the samples of every file in an arena; they let their callers set a threshold
// of sample bytes below which a file's samples stay on the heap (tests compare the two). This is
// the threshold callers take for the large files only.
constexpr std::size_t kSampleArenaThreshold = std::size_t(8) << 20;

class SampleArena
{
public:
    static constexpr std::size_t kPageBytes = std::size_t(2) << 20; // a huge page
    static constexpr std::size_t kSlotAlignment = 64;               // a cache line

    // An arena with room for slots of bytes in all (see SlotBytes); throws std::bad_alloc when
    // the mapping cannot be had, as an allocation that fails does.
    static std::shared_ptr<SampleArena> Create(std::size_t bytes);

    // The room a slot of bytes takes in an arena.
    static std::size_t SlotBytes(std::size_t bytes)
    {
        if (bytes > SIZE_MAX / 2)
            return SIZE_MAX / 2; // more than any arena holds
        return (bytes + kSlotAlignment - 1) / kSlotAlignment * kSlotAlignment;
    }

    SampleArena(const SampleArena &) = delete;
    SampleArena &operator=(const SampleArena &) = delete;
    ~SampleArena();

    // A slot of bytes that reads as zero until written; nullptr when the arena has no such room
    // left. Slots are never handed out twice.
    void *Take(std::size_t bytes);
    // A slot its owner no longer uses: its whole pages go back to the system now rather than at
    // the arena's end (a buffer that grew out of the arena, a deleted channel).
    void Release(void *slot, std::size_t bytes);

    std::size_t Capacity() const { return m_nCapacity; }
    std::size_t Used() const { return m_nUsed; }
    // The memory of the slots handed out so far, from the arena's start (aligned to a huge page).
    std::span<std::byte> Slots() const { return {m_pBase, m_nUsed}; }
    // The kernel took the advice to back the arena with huge pages (it may still not have them);
    // never for an arena made for less than a huge page.
    bool HugePages() const { return m_bHugePages; }
    bool Holds(const void *p) const
    {
        return static_cast<const std::byte *>(p) >= m_pBase &&
               static_cast<const std::byte *>(p) < m_pBase + m_nCapacity;
    }

    // Has the kernel back bytes at from (in an arena's slots) with memory now, as first stores
    // would, leaving what they hold as it is. Workers that then write the same memory from several
    // threads each fault in a share of their own first, so that no two of them fault the same huge
    // page at once (each would clear a page for it, and all but one would be thrown away).
    static void FaultIn(std::byte *from, std::size_t bytes);

private:
    SampleArena(std::byte *base, std::size_t capacity, bool hugePages)
        : m_pBase(base), m_nCapacity(capacity), m_bHugePages(hugePages)
    {}

    std::byte *m_pBase;
    std::size_t m_nCapacity;
    std::size_t m_nUsed = 0;
    bool m_bHugePages;
};

} // namespace platform
