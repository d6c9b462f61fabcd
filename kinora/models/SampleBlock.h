// The samples of one analog channel or one 3-D point: one contiguous block of 16-bit words (an
// integer file) or of floats (a float file), allocated once at its full size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace kinora {

class SampleBlock
{
public:
    // Allocates count values without filling them (the reader writes or zeroes every one);
    // false, and nothing held, when memory is short.
    bool allocate(std::size_t count, bool integer)
    {
        free();
        if (integer)
            m_words.reset(new (std::nothrow) std::int16_t[count]);
        else
            m_reals.reset(new (std::nothrow) float[count]);
        if (!m_words && !m_reals)
            return false;
        m_size = count;
        return true;
    }
    void free()
    {
        m_words.reset();
        m_reals.reset();
        m_size = 0;
    }
    // Zeroes values [from, to).
    void clear(std::size_t from, std::size_t to)
    {
        if (from >= to || to > m_size)
            return;
        if (m_words)
            std::memset(m_words.get() + from, 0, (to - from) * sizeof(std::int16_t));
        if (m_reals)
            std::memset(m_reals.get() + from, 0, (to - from) * sizeof(float));
    }

    std::size_t size() const { return m_size; }
    bool isInteger() const { return m_words != nullptr; }
    std::int16_t *words() { return m_words.get(); }
    float *reals() { return m_reals.get(); }
    const std::int16_t *words() const { return m_words.get(); }
    const float *reals() const { return m_reals.get(); }
    // Value i as stored; 0 past the end or in the other kind of block.
    std::int16_t word(std::size_t i) const { return m_words && i < m_size ? m_words[i] : 0; }
    float real(std::size_t i) const { return m_reals && i < m_size ? m_reals[i] : 0.0f; }

private:
    std::unique_ptr<std::int16_t[]> m_words;
    std::unique_ptr<float[]> m_reals;
    std::size_t m_size = 0;
};

} // namespace kinora
