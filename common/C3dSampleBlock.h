// The samples of one analog channel or one 3-D point of a C3D file, stored as the frame data hold
// them: 16-bit words in an integer file, 32-bit floats in a real file. Contiguous, zero-filled
// when created. The viewer's and the engine's channels and points hold them (kinora::SampleBlock,
// kestrum::C3dSampleBlock).
#pragma once

#include "platform/base/SampleArena.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace common {

// The values live on the heap (calloc: pages fresh from the system are not written again) or in
// a slot of the file's sample arena, which a fresh mapping has zeroed already. A buffer that
// must grow beyond its slot moves to the heap with its values; one that shrinks stays where it
// is. Growing keeps the elements already there; new room holds nothing until a value is stored.
class C3dSampleBlock
{
public:
    C3dSampleBlock() = default;
    C3dSampleBlock(const C3dSampleBlock &other);
    C3dSampleBlock(C3dSampleBlock &&other) noexcept { Take(other); }
    C3dSampleBlock &operator=(const C3dSampleBlock &other);
    C3dSampleBlock &operator=(C3dSampleBlock &&other) noexcept
    {
        if (this != &other) {
            Free();
            Take(other);
        }
        return *this;
    }
    ~C3dSampleBlock() { Free(); }

    // count zero values on the heap; throws std::bad_alloc when the memory cannot be had.
    void Allocate(std::size_t count, bool integer);
    // count zero values in a slot of arena; on the heap when the arena has no room left for
    // them. Throws std::bad_alloc when the memory cannot be had.
    void Allocate(const std::shared_ptr<platform::SampleArena> &arena, std::size_t count,
                  bool integer);
    void Free();
    // As Free, but a slot's pages are not returned on their own: for the buffers of an arena
    // that goes back to the system as a whole right after (a file that closes), which a page
    // by page release would only slow down. Heap values are freed as by Free.
    void FreeWithArena();

    // Room for count values, so that growing to them cannot fail; throws std::bad_alloc.
    void Reserve(std::size_t count);

    bool IsInteger() const { return m_bInteger; }
    std::size_t Size() const { return m_nSize; }
    // The values are in a slot of a sample arena (rather than on the heap).
    bool InArena() const { return m_pArena != nullptr; }
    // The arena of the slot; none for values on the heap.
    const std::shared_ptr<platform::SampleArena> &Arena() const { return m_pArena; }

    std::uint16_t *Words() { return static_cast<std::uint16_t *>(m_pValues); }
    const std::uint16_t *Words() const { return static_cast<const std::uint16_t *>(m_pValues); }
    float *Reals() { return static_cast<float *>(m_pValues); }
    const float *Reals() const { return static_cast<const float *>(m_pValues); }
    // The values of either kind, for the frame codec.
    void *Values() { return m_pValues; }

    std::uint16_t Word(std::size_t i) const { return Words()[i]; }
    float Real(std::size_t i) const { return Reals()[i]; }
    void SetWord(std::size_t i, std::uint16_t v) { Words()[i] = v; }
    void SetReal(std::size_t i, float v) { Reals()[i] = v; }

    // The raw value: a word read signed or unsigned, or the float as stored.
    float Raw(std::size_t i, bool bSigned) const
    {
        if (!m_bInteger)
            return Real(i);
        return bSigned ? static_cast<float>(static_cast<std::int16_t>(Word(i)))
                       : static_cast<float>(Word(i));
    }

    // Inserts count copies of a value at pos (a word pattern in an integer buffer); throws
    // std::bad_alloc, changing nothing, when the buffer must grow and cannot.
    void InsertWords(std::size_t pos, std::size_t count, std::uint16_t v);
    void InsertReals(std::size_t pos, std::size_t count, float v);
    void Erase(std::size_t pos, std::size_t count);

private:
    std::size_t ValueBytes() const { return m_bInteger ? 2 : 4; }
    // Moves the values to a heap block of capacity values.
    void Grow(std::size_t capacity);
    // Opens count values at pos, growing when needed; returns the first of them.
    void *Open(std::size_t pos, std::size_t count);
    void Take(C3dSampleBlock &other) noexcept
    {
        m_bInteger = other.m_bInteger;
        m_pValues = other.m_pValues;
        m_nSize = other.m_nSize;
        m_nCapacity = other.m_nCapacity;
        m_pArena = std::move(other.m_pArena);
        other.m_pValues = nullptr;
        other.m_nSize = other.m_nCapacity = 0;
    }

    bool m_bInteger = true;
    void *m_pValues = nullptr;
    std::size_t m_nSize = 0;                         // values
    std::size_t m_nCapacity = 0;                     // values the storage holds
    std::shared_ptr<platform::SampleArena> m_pArena; // the arena of the slot, or none: the heap
};

} // namespace common
