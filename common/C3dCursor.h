// A read position over the bytes of a C3D file (or of a piece of it) whose every read can fail:
// nothing is read past the end, and a failed read leaves the position where it was.
#pragma once

#include "common/C3dNumbers.h"

#include <cstdint>
#include <span>
#include <string>

namespace common {

class C3dCursor
{
public:
    C3dCursor(std::span<const std::byte> bytes, C3dNumbers numbers, std::uint64_t position = 0)
        : m_bytes(bytes), m_numbers(numbers), m_pos(position)
    {}

    std::uint64_t position() const { return m_pos; }
    std::uint64_t size() const { return m_bytes.size(); }
    std::uint64_t remaining() const { return m_pos < m_bytes.size() ? m_bytes.size() - m_pos : 0; }
    bool atEnd() const { return remaining() == 0; }
    const C3dNumbers &numbers() const { return m_numbers; }

    // Moves anywhere from 0 to the end itself; false (and no move) beyond it.
    bool seek(std::uint64_t position)
    {
        if (position > m_bytes.size())
            return false;
        m_pos = position;
        return true;
    }

    bool readU8(std::uint8_t &value)
    {
        if (remaining() < 1)
            return false;
        value = std::to_integer<std::uint8_t>(m_bytes[m_pos++]);
        return true;
    }
    bool readI8(std::int8_t &value) { return readSigned(value, &C3dCursor::readU8); }
    bool readWord(std::uint16_t &value)
    {
        if (remaining() < 2)
            return false;
        value = m_numbers.word(m_bytes.data() + m_pos);
        m_pos += 2;
        return true;
    }
    bool readSignedWord(std::int16_t &value) { return readSigned(value, &C3dCursor::readWord); }
    // A view of the next count bytes.
    bool readBytes(std::uint64_t count, std::span<const std::byte> &out)
    {
        if (count > remaining())
            return false;
        out = m_bytes.subspan(m_pos, count);
        m_pos += count;
        return true;
    }
    // The next count bytes as text.
    bool readText(std::uint64_t count, std::string &out)
    {
        std::span<const std::byte> raw;
        if (!readBytes(count, raw))
            return false;
        out.assign(reinterpret_cast<const char *>(raw.data()), raw.size());
        return true;
    }

private:
    // A signed value: the bits of the unsigned one of its size.
    template <typename Signed, typename Unsigned>
    bool readSigned(Signed &value, bool (C3dCursor::*readUnsigned)(Unsigned &))
    {
        Unsigned u = 0;
        if (!(this->*readUnsigned)(u))
            return false;
        value = static_cast<Signed>(u);
        return true;
    }

    std::span<const std::byte> m_bytes;
    C3dNumbers m_numbers;
    std::uint64_t m_pos;
};

} // namespace common
