// The samples of one analog channel or one 3-D point: the common sample block, allocated once at
// its full size, read by the viewer as signed words or floats with every index checked.
#pragma once

#include "common/C3dSampleBlock.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace kinora {

class SampleBlock : public common::C3dSampleBlock
{
public:
    SampleBlock() = default;
    SampleBlock(const SampleBlock &) = delete;
    SampleBlock &operator=(const SampleBlock &) = delete;
    // A block handed on keeps its values where they are; the one it came from is left empty.
    SampleBlock(SampleBlock &&) noexcept = default;
    SampleBlock &operator=(SampleBlock &&) noexcept = default;
    // A slot's pages go back to the system with the arena as a whole, when its last block goes.
    ~SampleBlock() { FreeWithArena(); }

    // Allocates count zeroed values on the heap (fresh pages are zero already, so values the
    // file does not fill cost no memory until used); false, and nothing held, when memory is
    // short.
    bool allocate(std::size_t count, bool integer)
    {
        return held([&] { Allocate(count, integer); });
    }
    // The same in a slot of a file's sample arena, which reads as zero until written, or on the
    // heap when the arena has no room left.
    bool allocate(const std::shared_ptr<platform::SampleArena> &arena, std::size_t count,
                  bool integer)
    {
        return held([&] { Allocate(arena, count, integer); });
    }
    void free() { FreeWithArena(); }
    std::size_t size() const { return Size(); }
    bool isInteger() const { return Words() && IsInteger(); }
    bool inArena() const { return InArena(); }
    std::int16_t *words()
    {
        return isInteger() ? reinterpret_cast<std::int16_t *>(Words()) : nullptr;
    }
    float *reals() { return isReal() ? Reals() : nullptr; }
    const std::int16_t *words() const
    {
        return isInteger() ? reinterpret_cast<const std::int16_t *>(Words()) : nullptr;
    }
    const float *reals() const { return isReal() ? Reals() : nullptr; }
    // Value i as stored; 0 past the end or in the other kind of block.
    std::int16_t word(std::size_t i) const
    {
        return isInteger() && i < Size() ? static_cast<std::int16_t>(Word(i)) : 0;
    }
    float real(std::size_t i) const { return isReal() && i < Size() ? Real(i) : 0.0f; }

private:
    bool isReal() const { return Reals() && !IsInteger(); }
    template <typename Allocation> bool held(Allocation allocation)
    {
        try {
            allocation();
            return true;
        } catch (const std::bad_alloc &) {
            return false;
        }
    }
};

} // namespace kinora
