// The samples of one analog channel or one 3-D point: one contiguous block of 16-bit words (an
// integer file) or of floats (a float file), allocated once at its full size.
#pragma once

#include "platform/base/SampleArena.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>

namespace kinora {

class SampleBlock
{
public:
    SampleBlock() = default;
    SampleBlock(const SampleBlock &) = delete;
    SampleBlock &operator=(const SampleBlock &) = delete;
    // A block handed on keeps its values where they are; the one it came from is left empty.
    SampleBlock(SampleBlock &&other) noexcept
        : m_values(std::exchange(other.m_values, nullptr)), m_size(std::exchange(other.m_size, 0)),
          m_integer(other.m_integer), m_arena(std::move(other.m_arena))
    {}
    SampleBlock &operator=(SampleBlock &&other) noexcept
    {
        if (this != &other) {
            free();
            m_values = std::exchange(other.m_values, nullptr);
            m_size = std::exchange(other.m_size, 0);
            m_integer = other.m_integer;
            m_arena = std::move(other.m_arena);
        }
        return *this;
    }
    ~SampleBlock() { free(); }

    // Allocates count zeroed values on the heap (fresh pages are zero already, so values the
    // file does not fill cost no memory until used); false, and nothing held, when memory is
    // short.
    bool allocate(std::size_t count, bool integer)
    {
        free();
        const std::size_t size = integer ? sizeof(std::int16_t) : sizeof(float);
        void *block = std::calloc(count == 0 ? 1 : count, size);
        if (!block)
            return false;
        hold(block, count, integer);
        return true;
    }
    // The same in a slot of a file's sample arena, which reads as zero until written, or on the
    // heap when the arena has no room left.
    bool allocate(const std::shared_ptr<platform::SampleArena> &arena, std::size_t count,
                  bool integer)
    {
        free();
        const std::size_t size = integer ? sizeof(std::int16_t) : sizeof(float);
        void *slot = arena && count <= SIZE_MAX / size ? arena->Take(count * size) : nullptr;
        if (!slot)
            return allocate(count, integer);
        hold(slot, count, integer);
        m_arena = arena;
        return true;
    }
    void free()
    {
        if (!m_arena)
            std::free(m_values);
        m_arena.reset(); // the arena goes back to the system with its last block
        m_values = nullptr;
        m_size = 0;
    }
    std::size_t size() const { return m_size; }
    bool isInteger() const { return m_values && m_integer; }
    bool inArena() const { return m_arena != nullptr; }
    std::int16_t *words() { return isInteger() ? static_cast<std::int16_t *>(m_values) : nullptr; }
    float *reals() { return isReal() ? static_cast<float *>(m_values) : nullptr; }
    const std::int16_t *words() const
    {
        return isInteger() ? static_cast<const std::int16_t *>(m_values) : nullptr;
    }
    const float *reals() const { return isReal() ? static_cast<const float *>(m_values) : nullptr; }
    // Value i as stored; 0 past the end or in the other kind of block.
    std::int16_t word(std::size_t i) const
    {
        return isInteger() && i < m_size ? static_cast<const std::int16_t *>(m_values)[i] : 0;
    }
    float real(std::size_t i) const
    {
        return isReal() && i < m_size ? static_cast<const float *>(m_values)[i] : 0.0f;
    }

private:
    bool isReal() const { return m_values && !m_integer; }
    void hold(void *values, std::size_t count, bool integer)
    {
        m_values = values;
        m_size = count;
        m_integer = integer;
    }

    void *m_values = nullptr;
    std::size_t m_size = 0;
    bool m_integer = true;
    std::shared_ptr<platform::SampleArena> m_arena; // the arena of the block, or none: the heap
};

} // namespace kinora
