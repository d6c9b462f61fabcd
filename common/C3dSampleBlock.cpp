// Storing, growing and shrinking the samples of one channel or point, on the heap or in a slot of
// the file's sample arena.
#include "common/C3dSampleBlock.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace common {

// Copies into a fresh heap block even when other lies in an arena slot, sized to other's values
// rather than its capacity; an empty other leaves this block with no storage at all.
C3dSampleBlock::C3dSampleBlock(const C3dSampleBlock &other) : m_bInteger(other.m_bInteger)
{
    if (other.m_nSize == 0)
        return;
    Grow(other.m_nSize);
    // Grow kept the size at 0, so the size is set only once the values are in.
    std::memcpy(m_pValues, other.m_pValues, other.m_nSize * ValueBytes());
    m_nSize = other.m_nSize;
}

C3dSampleBlock &C3dSampleBlock::operator=(const C3dSampleBlock &other)
{
    if (this != &other) {
        // The copy is made first, so a failed allocation throws before this block is touched; the
        // noexcept move then frees the old storage and takes the copy's.
        C3dSampleBlock copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void C3dSampleBlock::Allocate(std::size_t count, bool integer)
{
    Free();
    m_bInteger = integer;
    if (count == 0)
        return;
    void *p = std::calloc(count, ValueBytes());
    if (!p)
        throw std::bad_alloc();
    m_pValues = p;
    m_nSize = m_nCapacity = count;
}

void C3dSampleBlock::Allocate(const std::shared_ptr<platform::SampleArena> &arena,
                              std::size_t count, bool integer)
{
    Free();
    m_bInteger = integer;
    if (count == 0)
        return;
    void *p = nullptr;
    // The check keeps count times the value size from wrapping; a null Take (no room left in the
    // arena) falls back to zeroed heap values through the other Allocate.
    if (arena && count <= SIZE_MAX / ValueBytes())
        p = arena->Take(count * ValueBytes());
    if (!p) {
        Allocate(count, integer);
        return;
    }
    m_pValues = p;
    m_nSize = m_nCapacity = count;
    m_pArena = arena;
}

void C3dSampleBlock::Free()
{
    // A slot gets back capacity times the value size, the amount Take gave it: capacity changes
    // only in Grow, which moves the values to the heap first.
    if (m_pArena)
        m_pArena->Release(m_pValues, m_nCapacity * ValueBytes());
    else
        std::free(m_pValues);
    m_pArena.reset();
    m_pValues = nullptr;
    m_nSize = m_nCapacity = 0;
}

void C3dSampleBlock::FreeWithArena()
{
    if (!m_pArena) {
        Free();
        return;
    }
    m_pArena.reset();
    m_pValues = nullptr;
    m_nSize = m_nCapacity = 0;
}

void C3dSampleBlock::Grow(std::size_t capacity)
{
    if (capacity > SIZE_MAX / ValueBytes())
        throw std::bad_alloc();
    // Every value of the new block is copied or stored before it is read: no clearing.
    void *p = std::malloc(std::max<std::size_t>(capacity, 1) * ValueBytes());
    if (!p)
        throw std::bad_alloc();
    if (m_nSize > 0)
        std::memcpy(p, m_pValues, m_nSize * ValueBytes());
    // Free zeroes the size, so it is kept across the call; Free also drops the arena, which leaves
    // the new values counted as heap values.
    const std::size_t size = m_nSize;
    Free();
    m_pValues = p;
    m_nSize = size;
    m_nCapacity = capacity;
}

void C3dSampleBlock::Reserve(std::size_t count)
{
    if (count > m_nCapacity)
        Grow(count);
}

void *C3dSampleBlock::Open(std::size_t pos, std::size_t count)
{
    if (count > SIZE_MAX / 2 - m_nSize)
        throw std::bad_alloc();
    const std::size_t size = m_nSize + count;
    if (size > m_nCapacity)
        Grow(std::max(size, 2 * m_nCapacity)); // as a vector grows: inserts stay linear
    auto *at = static_cast<std::byte *>(m_pValues) + pos * ValueBytes();
    // Shifts values pos to size-1 up by count: size 5, pos 2, count 3 moves values 2 to 4 into 5
    // to 7 and returns the gap at 2.
    std::memmove(at + count * ValueBytes(), at, (m_nSize - pos) * ValueBytes());
    m_nSize = size;
    return at;
}

void C3dSampleBlock::InsertWords(std::size_t pos, std::size_t count, std::uint16_t v)
{
    if (count == 0)
        return;
    auto *at = static_cast<std::uint16_t *>(Open(pos, count));
    std::fill(at, at + count, v);
}

void C3dSampleBlock::InsertReals(std::size_t pos, std::size_t count, float v)
{
    if (count == 0)
        return;
    auto *at = static_cast<float *>(Open(pos, count));
    std::fill(at, at + count, v);
}

void C3dSampleBlock::Erase(std::size_t pos, std::size_t count)
{
    if (count == 0)
        return;
    auto *at = static_cast<std::byte *>(m_pValues) + pos * ValueBytes();
    // The values after the erased range move down; storage and capacity stay, so a block in an
    // arena keeps its slot.
    std::memmove(at, at + count * ValueBytes(), (m_nSize - pos - count) * ValueBytes());
    m_nSize -= count;
}

} // namespace common
