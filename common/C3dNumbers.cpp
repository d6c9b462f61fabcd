// C3D numbers in the three processor formats.
#include "common/C3dNumbers.h"

#include <cmath>

namespace common {

namespace {

// A DEC F float as one 32-bit pattern (sign, 8-bit exponent excess 128, 23 fraction bits of a
// 0.1f mantissa): its first stored word holds the high half, each word little-endian.
std::uint32_t decBits(std::span<const std::byte, 4> b)
{
    const std::uint32_t word0 = c3d_detail::loadLe16(b.data());
    const std::uint32_t word1 = c3d_detail::loadLe16(b.data() + 2);
    return (word0 << 16) | word1;
}

std::array<std::byte, 4> decStored(std::uint32_t bits)
{
    return {std::byte(bits >> 16), std::byte(bits >> 24), std::byte(bits), std::byte(bits >> 8)};
}

constexpr std::uint32_t kExponentStep = 1u << 23;
// DEC exponent e means 2^(e - 128) with a mantissa in [0.5, 1), IEEE exponent e means 2^(e - 127)
// with one in [1, 2): the same value has a DEC exponent 2 larger.
constexpr std::uint32_t kDecIeeeShift = 2 * kExponentStep;

} // namespace

DecToPcResult DecToPcFloat(std::span<const std::byte, 4> stored)
{
    const std::uint32_t bits = decBits(stored);
    const std::uint32_t sign = bits & 0x80000000u;
    const std::uint32_t exponent = (bits >> 23) & 0xFFu;
    const std::uint32_t fraction = bits & 0x7FFFFFu;
    if (exponent == 0) {
        // Zero whatever the fraction holds; with the sign bit set a reserved operand.
        if (sign)
            return {0.0f, DecStatus::Invalid};
        return {0.0f, DecStatus::Ok};
    }
    if (exponent >= 3)
        return {c3d_detail::floatFromBits(bits - kDecIeeeShift), DecStatus::Ok};
    // Exponents 1 and 2 lie below the IEEE normal range.
    const double magnitude =
        std::ldexp(static_cast<double>(0x800000u | fraction), static_cast<int>(exponent) - 152);
    const float value = static_cast<float>(sign ? -magnitude : magnitude);
    return {value, DecStatus::Underflow};
}

PcToDecResult PcToDecFloat(float value)
{
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    const std::uint32_t sign = bits & 0x80000000u;
    const std::uint32_t exponent = (bits >> 23) & 0xFFu;
    const std::uint32_t fraction = bits & 0x7FFFFFu;
    if (exponent == 0xFF && fraction != 0)
        return {decStored(0), DecStatus::Invalid};
    if (exponent >= 0xFE) // 2^127 and more, and infinity: beyond the DEC range
        return {decStored(sign | 0x7FFFFFFFu), DecStatus::Overflow};
    if (exponent == 0) {
        if (fraction == 0) // +0 and -0 (a DEC -0 would be a reserved operand)
            return {decStored(0), DecStatus::Ok};
        int power = 0;
        const double mantissa = std::frexp(std::fabs(static_cast<double>(value)), &power);
        const int decExponent = power + 128;
        if (decExponent < 1)
            return {decStored(0), DecStatus::Underflow};
        const auto decFraction = static_cast<std::uint32_t>(std::ldexp(mantissa, 24)) & 0x7FFFFFu;
        return {decStored(sign | (static_cast<std::uint32_t>(decExponent) << 23) | decFraction),
                DecStatus::Ok};
    }
    return {decStored(bits + kDecIeeeShift), DecStatus::Ok};
}

float C3dNumbers::real(const std::byte *p, DecStatus *status) const
{
    switch (m_format) {
    case C3dFormat::Dec: {
        const DecToPcResult r = DecToPcFloat(std::span<const std::byte, 4>(p, 4));
        if (status)
            *status = r.status;
        return r.value;
    }
    case C3dFormat::Sgi:
        if (status)
            *status = DecStatus::Ok;
        return decodeReal<C3dFormat::Sgi>(p);
    case C3dFormat::Pc:
        break;
    }
    if (status)
        *status = DecStatus::Ok;
    return decodeReal<C3dFormat::Pc>(p);
}

void C3dNumbers::putWord(std::byte *p, std::uint16_t value) const
{
    const std::byte low{static_cast<unsigned char>(value & 0xFF)};
    const std::byte high{static_cast<unsigned char>(value >> 8)};
    if (m_format == C3dFormat::Sgi) {
        p[0] = high;
        p[1] = low;
    } else {
        p[0] = low;
        p[1] = high;
    }
}

DecStatus C3dNumbers::putReal(std::byte *p, float value) const
{
    if (m_format == C3dFormat::Dec) {
        const PcToDecResult r = PcToDecFloat(value);
        std::memcpy(p, r.bytes.data(), 4);
        return r.status;
    }
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        const int shift = m_format == C3dFormat::Sgi ? 8 * (3 - i) : 8 * i;
        p[i] = std::byte(static_cast<unsigned char>(bits >> shift));
    }
    return DecStatus::Ok;
}

void C3dNumbers::appendWord(std::vector<std::byte> &out, std::uint16_t value) const
{
    const std::size_t at = out.size();
    out.resize(at + 2);
    putWord(out.data() + at, value);
}

DecStatus C3dNumbers::appendReal(std::vector<std::byte> &out, float value) const
{
    const std::size_t at = out.size();
    out.resize(at + 4);
    return putReal(out.data() + at, value);
}

} // namespace common
