// Lines of a section kept in one block of bytes, value lines packed two characters a byte.
#include "common/GcdLines.h"

#include "platform/base/SampleArena.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
// Packs 16 characters into 8 bytes when all of them are digits, blanks, signs or points (the
// codes of packCodes); false, with nothing written, when any is not.
bool packSixteen(const unsigned char *in, unsigned char *out)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in));
    const __m128i digit = _mm_sub_epi8(v, _mm_set1_epi8('0'));
    const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(digit, _mm_set1_epi8(9)), digit);
    const __m128i isBlank = _mm_cmpeq_epi8(v, _mm_set1_epi8(' '));
    const __m128i isPoint = _mm_cmpeq_epi8(v, _mm_set1_epi8('.'));
    const __m128i isMinus = _mm_cmpeq_epi8(v, _mm_set1_epi8('-'));
    const __m128i isPlus = _mm_cmpeq_epi8(v, _mm_set1_epi8('+'));
    const __m128i known = _mm_or_si128(_mm_or_si128(isDigit, isBlank),
                                       _mm_or_si128(_mm_or_si128(isPoint, isMinus), isPlus));
    if (_mm_movemask_epi8(known) != 0xffff)
        return false;
    const __m128i codes = _mm_or_si128(
        _mm_or_si128(_mm_and_si128(digit, isDigit), _mm_and_si128(isBlank, _mm_set1_epi8(10))),
        _mm_or_si128(_mm_and_si128(isPoint, _mm_set1_epi8(11)),
                     _mm_or_si128(_mm_and_si128(isMinus, _mm_set1_epi8(12)),
                                  _mm_and_si128(isPlus, _mm_set1_epi8(13)))));
    // Per pair of codes (first, second) in a 16-bit word: first << 4 | second in its low byte.
    const __m128i first = _mm_and_si128(_mm_slli_epi16(codes, 4), _mm_set1_epi16(0x00f0));
    const __m128i second = _mm_srli_epi16(codes, 8);
    const __m128i pairs = _mm_or_si128(first, second);
    _mm_storel_epi64(reinterpret_cast<__m128i *>(out), _mm_packus_epi16(pairs, pairs));
    return true;
}

// Unpacks 8 bytes into 16 characters when none of their codes is the escape or the fill; false,
// with nothing written, when one is.
bool unpackEight(const unsigned char *in, char *out)
{
    const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(in));
    const __m128i low = _mm_set1_epi8(0x0f);
    // The first character of a byte is its high half.
    const __m128i codes =
        _mm_unpacklo_epi8(_mm_and_si128(_mm_srli_epi16(bytes, 4), low), _mm_and_si128(bytes, low));
    if (_mm_movemask_epi8(_mm_cmpgt_epi8(codes, _mm_set1_epi8(escapeCode - 1))) != 0)
        return false;
    const __m128i isBlank = _mm_cmpeq_epi8(codes, _mm_set1_epi8(10));
    const __m128i isPoint = _mm_cmpeq_epi8(codes, _mm_set1_epi8(11));
    const __m128i isMinus = _mm_cmpeq_epi8(codes, _mm_set1_epi8(12));
    const __m128i isPlus = _mm_cmpeq_epi8(codes, _mm_set1_epi8(13));
    const __m128i notDigit =
        _mm_or_si128(_mm_or_si128(isBlank, isPoint), _mm_or_si128(isMinus, isPlus));
    const __m128i chars =
        _mm_or_si128(_mm_andnot_si128(notDigit, _mm_add_epi8(codes, _mm_set1_epi8('0'))),
                     _mm_or_si128(_mm_or_si128(_mm_and_si128(isBlank, _mm_set1_epi8(' ')),
                                               _mm_and_si128(isPoint, _mm_set1_epi8('.'))),
                                  _mm_or_si128(_mm_and_si128(isMinus, _mm_set1_epi8('-')),
                                               _mm_and_si128(isPlus, _mm_set1_epi8('+')))));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out), chars);
    return true;
}
#endif

// The characters of the packed bytes in[0..count) written to out (at most 2 x count); returns
// how many.
std::size_t unpackBytes(const unsigned char *in, std::size_t count, char *out)
{
    char *const first = out;
    std::size_t i = 0;
#if defined(__SSE2__)
    while (count - i >= 8 && unpackEight(in + i, out)) {
        i += 8;
        out += 16;
    }
#endif
    bool escaped = false;
    for (; i < count; ++i) {
        for (const unsigned char code :
             {static_cast<unsigned char>(in[i] >> 4), static_cast<unsigned char>(in[i] & 0x0f)}) {
            if (escaped) {
                *out++ = escapedCharacters[code];
                escaped = false;
            } else if (code == escapeCode) {
                escaped = true;
            } else if (code != fillCode) {
                *out++ = packedCharacters[code];
            }
        }
    }
    return static_cast<std::size_t>(out - first);
}

} // namespace

void GcdLines::addEnd(std::size_t end)
{
    if (end > limit)
        throw std::bad_alloc();
    m_ends.push_back(static_cast<std::uint32_t>(end));
}

std::string_view GcdLines::unpackLine(std::size_t start, std::size_t end) const
{
    m_unpacked.resize(2 * (end - start));
    m_unpacked.resize(unpackBytes(reinterpret_cast<const unsigned char *>(bytes()) + start,
                                  end - start, m_unpacked.data()));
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

GcdLines::GcdLines(const GcdLines &other)
    : m_ends(other.m_ends), m_packed(other.m_packed), m_arena(other.m_arena),
      m_shared(other.m_shared)
{
    if (!m_shared)
        m_text.assign(other.m_text, 0, other.used());
}

GcdLines &GcdLines::operator=(const GcdLines &other)
{
    if (this != &other) {
        if (other.m_shared)
            m_text.clear();
        else
            m_text.assign(other.m_text, 0, other.used());
        m_ends = other.m_ends;
        m_packed = other.m_packed;
        m_arena = other.m_arena;
        m_shared = other.m_shared;
        m_unpacked.clear();
    }
    return *this;
}

GcdLines::GcdLines(GcdLines &&other) noexcept
    : m_text(std::move(other.m_text)), m_ends(std::move(other.m_ends)), m_packed(other.m_packed),
      m_arena(std::move(other.m_arena)), m_shared(other.m_shared)
{
    other.clear();
}

GcdLines &GcdLines::operator=(GcdLines &&other) noexcept
{
    if (this != &other) {
        m_text = std::move(other.m_text);
        m_ends = std::move(other.m_ends);
        m_packed = other.m_packed;
        m_arena = std::move(other.m_arena);
        m_shared = other.m_shared;
        m_unpacked.clear();
        other.clear();
    }
    return *this;
}

GcdLines::~GcdLines() = default;

void GcdLines::own()
{
    if (!m_shared)
        return;
    m_text.assign(m_shared, used());
    m_shared = nullptr;
    m_arena.reset();
}

GcdLines GcdLines::keptCopy(const std::shared_ptr<platform::SampleArena> &arena) const
{
    const std::size_t size = used();
    void *slot = arena && size > 0 ? arena->Take(size) : nullptr;
    if (!slot)
        return *this;
    std::memcpy(slot, bytes(), size);
    GcdLines kept;
    kept.m_ends = m_ends;
    kept.m_packed = m_packed;
    kept.m_arena = arena;
    kept.m_shared = static_cast<const char *>(slot);
    return kept;
}

bool GcdLines::appendValueLine(std::string_view line)
{
    if (m_ends.empty())
        m_packed = true;
    if (!m_packed) {
        // The line is appended first and checked where it stands: no copy of it is made.
        trim();
        const std::size_t start = m_text.size();
        if (line.size() > limit - start)
            throw std::bad_alloc();
        m_text.append(line);
        for (std::size_t i = start; i < m_text.size(); ++i) {
            char &c = m_text[i];
            if (packCodes[static_cast<unsigned char>(c)] == noCode) {
                m_text.resize(start);
                return false;
            }
            if (c == '\t')
                c = ' ';
        }
        try {
            addEnd(m_text.size());
        } catch (...) {
            m_text.resize(start);
            throw;
        }
        return true;
    }
    // At most two codes a character, two codes a byte: the line takes at most its length + 1.
    own();
    const std::size_t start = used();
    if (line.size() >= limit - start)
        throw std::bad_alloc();
    const std::size_t needed = start + line.size() + 1;
    if (m_text.size() < needed)
        m_text.resize(std::max({needed, m_text.size() * 2, std::size_t(256)}));
    auto *const begin = reinterpret_cast<unsigned char *>(m_text.data() + start);
    unsigned char *out = begin;
    const auto *in = reinterpret_cast<const unsigned char *>(line.data());
    const auto *const end = in + line.size();
#if defined(__SSE2__)
    while (end - in >= 16 && packSixteen(in, out)) {
        in += 16;
        out += 8;
    }
#endif
    // Two characters a byte while neither needs the escape (all but CR, VT and FF).
    while (end - in >= 2) {
        const unsigned char high = packCodes[in[0]];
        const unsigned char low = packCodes[in[1]];
        if ((high | low) >= escapeCode)
            break;
        *out++ = static_cast<unsigned char>(high << 4 | low);
        in += 2;
    }
    unsigned char pending = 0;
    bool half = false;
    const auto put = [&](unsigned char code) {
        if (half)
            *out++ = static_cast<unsigned char>(pending | code);
        else
            pending = static_cast<unsigned char>(code << 4);
        half = !half;
    };
    for (; in < end; ++in) {
        const unsigned char code = packCodes[*in];
        if (code < escapeCode) {
            put(code);
        } else if (code != noCode) {
            put(escapeCode);
            put(static_cast<unsigned char>(code - escapeCode - 1));
        } else {
            return false; // nothing was counted as used: the block is as it was
        }
    }
    if (half)
        put(fillCode);
    addEnd(start + static_cast<std::size_t>(out - begin));
    return true;
}

void GcdLines::push_back(std::string_view line)
{
    unpack();
    trim();
    if (m_text.size() + line.size() > limit)
        throw std::bad_alloc();
    m_text.append(line);
    addEnd(m_text.size());
}

void GcdLines::pop_back()
{
    m_ends.pop_back();
    trim();
    if (m_ends.empty())
        m_packed = false;
}

void GcdLines::insert(const_iterator position, std::string_view line)
{
    unpack();
    trim();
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
    trim();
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
    m_shared = nullptr;
    m_arena.reset();
    m_ends.clear();
    m_packed = false;
    m_unpacked.clear();
}

void GcdLines::shrink_to_fit()
{
    if (!m_shared)
        trim();
    m_text.shrink_to_fit();
    m_ends.shrink_to_fit();
    m_unpacked.shrink_to_fit();
}

void GcdLines::reserve(std::size_t lines, std::size_t byteCount)
{
    own();
    m_ends.reserve(lines);
    m_text.reserve(byteCount);
}

void GcdLines::appendWithLineEnds(std::string &out) const
{
    if (m_ends.empty())
        return;
    // Room for every line and its line end at once (a packed line takes at most two characters
    // a byte), written in place and cut to what was written.
    const std::size_t at = out.size();
    out.resize(at + (m_packed ? 2 * used() : used()) + 2 * m_ends.size());
    char *p = out.data() + at;
    const auto *const packedBytes = reinterpret_cast<const unsigned char *>(bytes());
    std::size_t start = 0;
    for (const std::uint32_t end : m_ends) {
        if (m_packed) {
            p += unpackBytes(packedBytes + start, end - start, p);
        } else {
            std::memcpy(p, bytes() + start, end - start);
            p += end - start;
        }
        *p++ = '\r';
        *p++ = '\n';
        start = end;
    }
    out.resize(static_cast<std::size_t>(p - out.data()));
}

std::vector<std::string> GcdLines::toStrings() const
{
    std::vector<std::string> lines;
    lines.reserve(size());
    for (std::size_t i = 0; i < size(); ++i)
        lines.emplace_back((*this)[i]);
    return lines;
}

namespace {

// Line by line: the same number of lines, each with the same text.
template <typename Lines> bool SameLineByLine(const GcdLines &a, const Lines &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

} // namespace

bool operator==(const GcdLines &a, const GcdLines &b)
{
    if (a.m_packed == b.m_packed)
        return a.m_ends == b.m_ends &&
               std::string_view(a.bytes(), a.used()) == std::string_view(b.bytes(), b.used());
    return SameLineByLine(a, b);
}

bool operator==(const GcdLines &a, const std::vector<std::string> &b)
{
    return SameLineByLine(a, b);
}

} // namespace common
