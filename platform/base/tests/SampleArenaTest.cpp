// The sample arena: aligned to a huge page, slots that read as zero and never overlap, room that
// runs out as nullptr, memory that goes back to the system, a mapping too large as bad_alloc,
// memory faulted in ahead of its stores.
#include "platform/base/SampleArena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

using platform::SampleArena;

namespace {

// Every page of [p, p + bytes) is mapped in this process.
bool Mapped(const void *p, std::size_t bytes)
{
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t from = reinterpret_cast<std::uintptr_t>(p) / page * page;
    std::vector<unsigned char> resident((bytes + page - 1) / page + 1);
    return mincore(reinterpret_cast<void *>(from), bytes, resident.data()) == 0;
}

} // namespace

TEST(SampleArena, SlotsAreAlignedZeroAndApart)
{
    const auto arena = SampleArena::Create(3 * 1000 + 1);
    EXPECT_EQ(arena->Capacity(), SampleArena::kPageBytes);
    struct Case
    {
        std::size_t bytes;
        std::size_t usedAfter;
    };
    const Case cases[] = {{1000, 1024}, {64, 1088}, {0, 1152}, {1, 1216}};
    std::vector<unsigned char *> slots;
    for (const Case &c : cases) {
        auto *slot = static_cast<unsigned char *>(arena->Take(c.bytes));
        ASSERT_NE(slot, nullptr) << c.bytes;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(slot) % SampleArena::kSlotAlignment, 0u);
        EXPECT_EQ(arena->Used(), c.usedAfter) << c.bytes;
        for (std::size_t i = 0; i < c.bytes; ++i)
            ASSERT_EQ(slot[i], 0) << c.bytes;
        std::memset(slot, 0xAB, c.bytes);
        slots.push_back(slot);
    }
    // The first slot starts the arena, on a huge-page boundary.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(slots[0]) % SampleArena::kPageBytes, 0u);
    EXPECT_EQ(slots[1][0], 0xAB);
    EXPECT_EQ(slots[0][999], 0xAB);
    EXPECT_EQ(slots[0][1000], 0); // the alignment gap after the first slot was never written
}

TEST(SampleArena, RoomThatRunsOutGivesNoSlot)
{
    const auto arena = SampleArena::Create(SampleArena::kPageBytes);
    EXPECT_NE(arena->Take(SampleArena::kPageBytes - 64), nullptr);
    EXPECT_EQ(arena->Take(65), nullptr);
    EXPECT_NE(arena->Take(64), nullptr);
    EXPECT_EQ(arena->Take(1), nullptr);
    EXPECT_EQ(arena->Take(SIZE_MAX), nullptr);
}

TEST(SampleArena, ReleasedSlotGivesBackItsPagesOnly)
{
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const auto arena = SampleArena::Create(8 * page);
    auto *before = static_cast<unsigned char *>(arena->Take(100));
    auto *slot = static_cast<unsigned char *>(arena->Take(5 * page));
    auto *after = static_cast<unsigned char *>(arena->Take(100));
    std::memset(before, 1, 100);
    std::memset(slot, 2, 5 * page);
    std::memset(after, 3, 100);
    arena->Release(slot, 5 * page);
    // The neighbours keep their values; the whole pages of the slot read as zero again.
    EXPECT_EQ(before[99], 1);
    EXPECT_EQ(after[0], 3);
    EXPECT_EQ(slot[0], 2); // shares its page with the slot before it
    EXPECT_EQ(slot[2 * page], 0);
    EXPECT_EQ(slot[5 * page - 1], 2); // shares its page with the slot after it
}

TEST(SampleArena, MappingGoesWithTheLastOwner)
{
    auto arena = SampleArena::Create(5 * SampleArena::kPageBytes);
    void *slot = arena->Take(5 * SampleArena::kPageBytes);
    ASSERT_NE(slot, nullptr);
    std::memset(slot, 1, 5 * SampleArena::kPageBytes);
    EXPECT_TRUE(Mapped(slot, 5 * SampleArena::kPageBytes));
    auto owner = arena; // as a buffer holds its arena
    arena.reset();
    EXPECT_TRUE(Mapped(slot, 5 * SampleArena::kPageBytes));
    owner.reset();
    EXPECT_FALSE(Mapped(slot, 4096));
}

TEST(SampleArena, MappingTooLargeIsBadAlloc)
{
    EXPECT_THROW(SampleArena::Create(SIZE_MAX), std::bad_alloc);
    EXPECT_THROW(SampleArena::Create(SIZE_MAX / 2 + 1), std::bad_alloc);
    EXPECT_THROW(SampleArena::Create(std::size_t(1) << 60), std::bad_alloc);
}

TEST(SampleArena, AdvisedAsHugePagesWhereTheKernelHasThem)
{
    std::ifstream modes("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string line;
    if (!std::getline(modes, line))
        GTEST_SKIP() << "this kernel has no transparent huge pages";
    const auto arena = SampleArena::Create(SampleArena::kPageBytes);
    EXPECT_TRUE(arena->HugePages()) << line;
}

TEST(SampleArena, FaultedInMemoryIsThereAndKeepsWhatItHeld)
{
    const std::size_t bytes = 3 * SampleArena::kPageBytes;
    const auto arena = SampleArena::Create(bytes);
    auto *slot = static_cast<unsigned char *>(arena->Take(bytes));
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    slot[100] = 7;
    slot[page] = 9; // where the fault-in writes first on that page
    std::vector<unsigned char> resident(bytes / page);
    ASSERT_EQ(mincore(slot, bytes, resident.data()), 0);
    EXPECT_EQ(resident.back() & 1, 0); // not touched yet
    SampleArena::FaultIn(reinterpret_cast<std::byte *>(slot) + 50, bytes - 50);
    ASSERT_EQ(mincore(slot, bytes, resident.data()), 0);
    for (std::size_t i = 0; i < resident.size(); ++i)
        ASSERT_EQ(resident[i] & 1, 1) << "page " << i;
    EXPECT_EQ(slot[100], 7);
    EXPECT_EQ(slot[page], 9);
    EXPECT_EQ(slot[99], 0);
    EXPECT_EQ(slot[bytes - 1], 0);
}
