// C3D numbers in the three processor formats: 16-bit words and 32-bit floats of PC (Intel,
// IEEE little-endian), DEC (VAX F floating point, little-endian words) and SGI (MIPS, big-endian).
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace common {

// The processor format; the values are those of the file types, and the processor byte of the
// parameter-section header (its byte 3) is 83 plus the value.
enum class C3dFormat : std::uint8_t { Pc = 1, Dec = 2, Sgi = 3 };

constexpr std::uint8_t kC3dProcessorBase = 83;

constexpr std::uint8_t processorByte(C3dFormat format)
{
    return static_cast<std::uint8_t>(kC3dProcessorBase + static_cast<std::uint8_t>(format));
}

// How a float converted between DEC and IEEE form.
enum class DecStatus : std::uint8_t {
    Ok,
    Underflow, // too small for the target form: 0 (or a denormal) stands in for it
    Overflow,  // too large for the target form: the largest value of that sign stands in for it
    Invalid    // no number (a DEC reserved operand, an IEEE NaN): 0 stands in for it
};

struct DecToPcResult
{
    float value = 0.0f;
    DecStatus status = DecStatus::Ok;
};

struct PcToDecResult
{
    std::array<std::byte, 4> bytes{};
    DecStatus status = DecStatus::Ok;
};

// DEC F float (stored bytes b0 b1 b2 b3) to IEEE: the IEEE bytes are b2 b3 b0 b1 with the top
// byte less 1 (a division by 4). Total: a DEC exponent of 0 is zero (or, with the sign set, a
// reserved operand), and exponents 1 and 2 give IEEE denormals instead of a wrapped top byte.
DecToPcResult DecToPcFloat(std::span<const std::byte, 4> stored);
// IEEE to DEC F: stored bytes i2, i3 + 1, i0, i1 of the IEEE bytes i0 i1 i2 i3. Total: zeros and
// IEEE denormals become DEC 0, magnitudes of 2^127 and more the largest DEC value, NaN 0.
PcToDecResult PcToDecFloat(float value);
// SGI floats are IEEE big-endian: the bytes reversed (the same both ways).
inline std::array<std::byte, 4> SgiToPcFloat(std::span<const std::byte, 4> stored)
{
    return {stored[3], stored[2], stored[1], stored[0]};
}
constexpr std::uint16_t SwapWord(std::uint16_t word)
{
    return static_cast<std::uint16_t>((word >> 8) | (word << 8));
}

namespace c3d_detail {
inline std::uint16_t loadLe16(const std::byte *p)
{
    return static_cast<std::uint16_t>(std::to_integer<unsigned>(p[0]) |
                                      (std::to_integer<unsigned>(p[1]) << 8));
}
inline std::uint16_t loadBe16(const std::byte *p)
{
    return static_cast<std::uint16_t>(std::to_integer<unsigned>(p[1]) |
                                      (std::to_integer<unsigned>(p[0]) << 8));
}
inline std::uint32_t loadLe32(const std::byte *p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    if constexpr (std::endian::native == std::endian::big)
        v = __builtin_bswap32(v);
    return v;
}
inline float floatFromBits(std::uint32_t bits)
{
    return std::bit_cast<float>(bits);
}
} // namespace c3d_detail

// One value decoded in the format F, for loops over many values that choose the byte order once
// per file (template argument) instead of once per value.
template <C3dFormat F> inline std::uint16_t decodeWord(const std::byte *p)
{
    if constexpr (F == C3dFormat::Sgi)
        return c3d_detail::loadBe16(p);
    else
        return c3d_detail::loadLe16(p);
}

template <C3dFormat F> inline float decodeReal(const std::byte *p)
{
    if constexpr (F == C3dFormat::Pc) {
        return c3d_detail::floatFromBits(c3d_detail::loadLe32(p));
    } else if constexpr (F == C3dFormat::Sgi) {
        return c3d_detail::floatFromBits(__builtin_bswap32(c3d_detail::loadLe32(p)));
    } else {
        // Ordinary exponents (3 and more) inline: the 16-bit halves swapped back and the
        // exponent 2 less. Zeros, reserved operands and the smallest values go through the
        // full conversion.
        const std::uint32_t le = c3d_detail::loadLe32(p);
        const std::uint32_t bits = (le << 16) | (le >> 16);
        const std::uint32_t exponent = (bits >> 23) & 0xFFu;
        if (exponent >= 3)
            return c3d_detail::floatFromBits(bits - (2u << 23));
        if (exponent == 0)
            return 0.0f; // zero, or a reserved operand that reads as zero
        return DecToPcFloat(std::span<const std::byte, 4>(p, 4)).value;
    }
}

template <C3dFormat F> inline void encodeWord(std::byte *p, std::uint16_t value)
{
    const std::byte low{static_cast<unsigned char>(value & 0xFF)};
    const std::byte high{static_cast<unsigned char>(value >> 8)};
    if constexpr (F == C3dFormat::Sgi) {
        p[0] = high;
        p[1] = low;
    } else {
        p[0] = low;
        p[1] = high;
    }
}

template <C3dFormat F> inline void encodeReal(std::byte *p, float value)
{
    std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    if constexpr (F == C3dFormat::Dec) {
        // Ordinary exponents inline (the DEC exponent 2 more, the 16-bit halves swapped);
        // zeros, denormals, overflow and NaN through the full conversion.
        const std::uint32_t exponent = (bits >> 23) & 0xFFu;
        if (exponent < 1 || exponent > 0xFD) {
            std::memcpy(p, PcToDecFloat(value).bytes.data(), 4);
            return;
        }
        const std::uint32_t d = bits + (2u << 23);
        bits = (d << 16) | (d >> 16);
    } else if constexpr (F == C3dFormat::Sgi) {
        bits = __builtin_bswap32(bits);
    }
    if constexpr (std::endian::native == std::endian::big)
        bits = __builtin_bswap32(bits);
    std::memcpy(p, &bits, 4);
}

// The numbers of one file: its format chosen once, used for header words, parameter values and
// frame data, in both directions.
class C3dNumbers
{
public:
    constexpr explicit C3dNumbers(C3dFormat format = C3dFormat::Pc) : m_format(format) {}
    constexpr C3dFormat format() const { return m_format; }

    std::uint16_t word(const std::byte *p) const
    {
        return m_format == C3dFormat::Sgi ? c3d_detail::loadBe16(p) : c3d_detail::loadLe16(p);
    }
    std::int16_t signedWord(const std::byte *p) const { return static_cast<std::int16_t>(word(p)); }
    // A float in this format; status (when given) tells whether a DEC value converted.
    float real(const std::byte *p, DecStatus *status = nullptr) const;

    void putWord(std::byte *p, std::uint16_t value) const;
    // Writes a float in this format; the result tells whether DEC could hold it.
    DecStatus putReal(std::byte *p, float value) const;

    void appendWord(std::vector<std::byte> &out, std::uint16_t value) const;
    DecStatus appendReal(std::vector<std::byte> &out, float value) const;

private:
    C3dFormat m_format;
};

} // namespace common
