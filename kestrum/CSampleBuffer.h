// The samples of one analog channel or one 3-D point, stored as the frame data hold them: 16-bit
// words in an integer file, 32-bit floats in a real file. Contiguous, zero-filled when created.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

namespace kestrum {

// Storage that comes zeroed from the allocator (calloc: pages fresh from the system are not
// written again) and elements that a size-only resize leaves as they are, so that a buffer
// made at its full size is touched first by whoever fills it. Only CSampleBuffer::Allocate
// grows a buffer without a value, and only from empty, where the storage is the zeroed block.
template <class T> struct ZeroedAllocator
{
    using value_type = T;
    ZeroedAllocator() = default;
    template <class U> ZeroedAllocator(const ZeroedAllocator<U> &) noexcept {}
    T *allocate(std::size_t n)
    {
        if (void *p = std::calloc(n == 0 ? 1 : n, sizeof(T)))
            return static_cast<T *>(p);
        throw std::bad_alloc();
    }
    void deallocate(T *p, std::size_t) noexcept { std::free(p); }
    template <class U> void construct(U *p) noexcept { ::new (static_cast<void *>(p)) U; }
    template <class U, class... A> void construct(U *p, A &&...args)
    {
        ::new (static_cast<void *>(p)) U(std::forward<A>(args)...);
    }
    template <class U> bool operator==(const ZeroedAllocator<U> &) const noexcept { return true; }
};

// Sets the process's allocator, once, to keep the memory of freed sample buffers for new ones
// rather than return it to the system at every close (see the .cpp).
void KeepSampleMemory();

class CSampleBuffer
{
public:
    // count zero values; throws std::bad_alloc when the memory cannot be had.
    void Allocate(std::size_t count, bool integer)
    {
        KeepSampleMemory();
        Free(); // from empty, so that the values are the zeroed block
        m_bInteger = integer;
        if (integer)
            m_words.resize(count);
        else
            m_reals.resize(count);
    }
    void Free()
    {
        decltype(m_words)().swap(m_words);
        decltype(m_reals)().swap(m_reals);
    }

    // Room for count values, so that growing to them cannot fail; throws std::bad_alloc.
    void Reserve(std::size_t count)
    {
        if (m_bInteger)
            m_words.reserve(count);
        else
            m_reals.reserve(count);
    }

    bool IsInteger() const { return m_bInteger; }
    std::size_t Size() const { return m_bInteger ? m_words.size() : m_reals.size(); }

    std::uint16_t *Words() { return m_words.data(); }
    const std::uint16_t *Words() const { return m_words.data(); }
    float *Reals() { return m_reals.data(); }
    const float *Reals() const { return m_reals.data(); }

    std::uint16_t Word(std::size_t i) const { return m_words[i]; }
    float Real(std::size_t i) const { return m_reals[i]; }
    void SetWord(std::size_t i, std::uint16_t v) { m_words[i] = v; }
    void SetReal(std::size_t i, float v) { m_reals[i] = v; }

    // The raw value: a word read signed or unsigned, or the float as stored.
    float Raw(std::size_t i, bool bSigned) const
    {
        if (!m_bInteger)
            return m_reals[i];
        return bSigned ? static_cast<float>(static_cast<std::int16_t>(m_words[i]))
                       : static_cast<float>(m_words[i]);
    }

    // Inserts count copies of a value at pos (a word pattern in an integer buffer).
    void InsertWords(std::size_t pos, std::size_t count, std::uint16_t v)
    {
        m_words.insert(m_words.begin() + static_cast<std::ptrdiff_t>(pos), count, v);
    }
    void InsertReals(std::size_t pos, std::size_t count, float v)
    {
        m_reals.insert(m_reals.begin() + static_cast<std::ptrdiff_t>(pos), count, v);
    }
    void Erase(std::size_t pos, std::size_t count)
    {
        if (m_bInteger)
            m_words.erase(m_words.begin() + static_cast<std::ptrdiff_t>(pos),
                          m_words.begin() + static_cast<std::ptrdiff_t>(pos + count));
        else
            m_reals.erase(m_reals.begin() + static_cast<std::ptrdiff_t>(pos),
                          m_reals.begin() + static_cast<std::ptrdiff_t>(pos + count));
    }

private:
    bool m_bInteger = true;
    std::vector<std::uint16_t, ZeroedAllocator<std::uint16_t>> m_words;
    std::vector<float, ZeroedAllocator<float>> m_reals;
};

} // namespace kestrum
