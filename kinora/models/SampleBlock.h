// The samples of one analog channel or one 3-D point: one contiguous block of 16-bit words (an
// integer file) or of floats (a float file), allocated once at its full size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace kinora {

class SampleBlock
{
public:
    // Allocates count zeroed values (fresh pages are zero already, so values the file does not
    // fill cost no memory until used); false, and nothing held, when memory is short.
    bool allocate(std::size_t count, bool integer)
    {
        free();
        const std::size_t size = integer ? sizeof(std::int16_t) : sizeof(float);
        void *block = std::calloc(count == 0 ? 1 : count, size);
        if (!block)
            return false;
        if (integer)
            m_words.reset(static_cast<std::int16_t *>(block));
        else
            m_reals.reset(static_cast<float *>(block));
        m_size = count;
        return true;
    }
    void free()
    {
        m_words.reset();
        m_reals.reset();
        m_size = 0;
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
    struct Free
    {
        void operator()(void *p) const { std::free(p); }
    };
    std::unique_ptr<std::int16_t[], Free> m_words;
    std::unique_ptr<float[], Free> m_reals;
    std::size_t m_size = 0;
};

} // namespace kinora
