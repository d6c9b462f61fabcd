// Lines of a section kept in one block of bytes, value lines packed two characters a byte.
#include "common/GcdLines.h"

#include <array>
#include <cstring>
#include <limits>
#include <new>

namespace common {

namespace {

// Packed codes: the 14 characters value lines are made of, then one escape for CR, VT or FF
// (told by the code after it) and one that fills the last half byte of a line of odd length.
constexpr char packedCharacters[] = "0123456789 .-+";
constexpr unsigned char escapeCode = 14;
constexpr unsigned char fillCode = 15;
constexpr char escapedCharacters[] = "\r\v\f";
constexpr unsigned char noCode = 0xff;

// The code of each byte (a tab packs as a blank); escapeCode + 1 + n for escaped character n;
// noCode for a byte no value line holds.
constexpr auto packCodes = [] {
    std::array<unsigned char, 256> codes{};
    codes.fill(noCode);
    for (unsigned char code = 0; code < escapeCode; ++code)
        codes[static_cast<unsigned char>(packedCharacters[code])] = code;
    codes[static_cast<unsigned char>('\t')] = codes[static_cast<unsigned char>(' ')];
    for (unsigned char n = 0; n < 3; ++n)
        codes[static_cast<unsigned char>(escapedCharacters[n])] =
            static_cast<unsigned char>(escapeCode + 1 + n);
    return codes;
}();

constexpr std::size_t limit = std::numeric_limits<std::uint32_t>::max();

} // namespace

void GcdLines::addEnd(std::size_t end)
{
    if (end > limit)
        throw std::bad_alloc();
    m_ends.push_back(static_cast<std::uint32_t>(end));
}

std::string_view GcdLines::unpackLine(std::size_t start, std::size_t end) const
{
    m_unpacked.clear();
    bool escaped = false;
    for (std::size_t i = start; i < end; ++i) {
        const auto byte = static_cast<unsigned char>(m_text[i]);
        for (const unsigned char code : {static_cast<unsigned char>(byte >> 4),
                                         static_cast<unsigned char>(byte & 0x0f)}) {
            if (escaped) {
                m_unpacked.push_back(escapedCharacters[code]);
                escaped = false;
            } else if (code == escapeCode) {
                escaped = true;
            } else if (code != fillCode) {
                m_unpacked.push_back(packedCharacters[code]);
            }
        }
    }
    return m_unpacked;
}

void GcdLines::unpack()
{
    if (!m_packed)
        return;
    GcdLines plain;
    plain.m_ends.reserve(m_ends.size());
    for (std::size_t i = 0; i < size(); ++i)
        plain.push_back((*this)[i]);
    *this = std::move(plain);
}

void GcdLines::appendValueLine(std::string_view line)
{
    if (m_ends.empty())
        m_packed = true;
    const std::size_t start = m_text.size();
    if (m_packed) {
        // At most two codes a character, two codes a byte.
        if (line.size() > limit - start)
            throw std::bad_alloc();
        m_text.resize(start + line.size() + 1);
        auto *out = reinterpret_cast<unsigned char *>(m_text.data() + start);
        unsigned char high = 0;
        bool half = false;
        const auto put = [&](unsigned char code) {
            if (half)
                *out++ = static_cast<unsigned char>(high | code);
            else
                high = static_cast<unsigned char>(code << 4);
            half = !half;
        };
        bool packable = true;
        for (const char c : line) {
            const unsigned char code = packCodes[static_cast<unsigned char>(c)];
            if (code < escapeCode) {
                put(code);
            } else if (code != noCode) {
                put(escapeCode);
                put(static_cast<unsigned char>(code - escapeCode - 1));
            } else {
                packable = false;
                break;
            }
        }
        if (packable) {
            if (half)
                put(fillCode);
            m_text.resize(static_cast<std::size_t>(
                out - reinterpret_cast<unsigned char *>(m_text.data())));
            addEnd(m_text.size());
            return;
        }
        // A byte no value line holds: the block is kept plain from here on.
        m_text.resize(start);
        unpack();
    }
    std::string stored(line);
    for (char &c : stored) {
        if (c == '\t')
            c = ' ';
    }
    push_back(stored);
}

void GcdLines::push_back(std::string_view line)
{
    unpack();
    if (m_text.size() + line.size() > limit)
        throw std::bad_alloc();
    m_text.append(line);
    addEnd(m_text.size());
}

void GcdLines::pop_back()
{
    m_ends.pop_back();
    m_text.resize(m_ends.empty() ? 0 : m_ends.back());
    if (m_ends.empty())
        m_packed = false;
}

void GcdLines::insert(const_iterator position, std::string_view line)
{
    unpack();
    const std::size_t at = position.index();
    const std::size_t start = at == 0 ? 0 : m_ends[at - 1];
    if (m_text.size() + line.size() > limit)
        throw std::bad_alloc();
    m_text.insert(start, line);
    m_ends.insert(m_ends.begin() + static_cast<std::ptrdiff_t>(at),
                  static_cast<std::uint32_t>(start + line.size()));
    for (std::size_t i = at + 1; i < m_ends.size(); ++i)
        m_ends[i] += static_cast<std::uint32_t>(line.size());
}

void GcdLines::erase(const_iterator position)
{
    unpack();
    const std::size_t at = position.index();
    const std::size_t start = at == 0 ? 0 : m_ends[at - 1];
    const std::size_t length = m_ends[at] - start;
    m_text.erase(start, length);
    m_ends.erase(m_ends.begin() + static_cast<std::ptrdiff_t>(at));
    for (std::size_t i = at; i < m_ends.size(); ++i)
        m_ends[i] -= static_cast<std::uint32_t>(length);
}

void GcdLines::clear()
{
    m_text.clear();
    m_ends.clear();
    m_packed = false;
    m_unpacked.clear();
}

void GcdLines::shrink_to_fit()
{
    m_text.shrink_to_fit();
    m_ends.shrink_to_fit();
    m_unpacked.shrink_to_fit();
}

void GcdLines::reserve(std::size_t lines, std::size_t bytes)
{
    m_ends.reserve(lines);
    m_text.reserve(bytes);
}

std::vector<std::string> GcdLines::toStrings() const
{
    std::vector<std::string> lines;
    lines.reserve(size());
    for (std::size_t i = 0; i < size(); ++i)
        lines.emplace_back((*this)[i]);
    return lines;
}

bool operator==(const GcdLines &a, const GcdLines &b)
{
    if (a.m_packed == b.m_packed)
        return a.m_ends == b.m_ends && a.m_text == b.m_text;
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

bool operator==(const GcdLines &a, const std::vector<std::string> &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < b.size(); ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

} // namespace common
