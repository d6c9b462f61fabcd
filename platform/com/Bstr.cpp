// BSTR allocation and text conversions.
#include "platform/com/Bstr.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace platform::com {

namespace {

// Windows-1252 bytes 0x80 to 0x9F; 0 marks the five bytes without a character.
constexpr std::array<char16_t, 32> kHigh1252 = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Reads a byte as Windows-1252: bytes below 0x80 and from 0xA0 up keep their value as one UTF-16
// unit, and 0x80 to 0x9F go through the table.
char16_t fromAnsi(unsigned char c)
{
    if (c >= 0x80 && c <= 0x9F) {
        const char16_t u = kHigh1252[c - 0x80];
        // Bytes without a character keep their value, so they survive a round trip.
        return u ? u : char16_t(c);
    }
    return char16_t(c);
}

// The reverse of fromAnsi: a unit it kept as a byte's own value returns to that byte, e.g. 0x81,
// whose entry is 0, matches at index 1 and gives byte 0x81; any unit with no byte becomes '?'.
char toAnsi(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<char>(u);
    for (std::size_t i = 0; i < kHigh1252.size(); ++i) {
        if (kHigh1252[i] == u || (kHigh1252[i] == 0 && u == 0x80 + i))
            return static_cast<char>(0x80 + i);
    }
    return '?';
}

} // namespace

// Lays out one block as a 32-bit byte count, the text, then a 2-byte zero, and returns a pointer
// past the count; e.g. cch 3 gives a count of 6 and a 12-byte block.
BSTR SysAllocStringLen(const OLECHAR *pch, UINT cch)
{
    // Caps cch so the byte count fits the 32-bit prefix with room left for the prefix and
    // terminator.
    constexpr std::size_t maxChars = (std::numeric_limits<std::uint32_t>::max() - 8) / 2;
    if (cch > maxChars)
        return nullptr;
    const std::size_t bytes = std::size_t(cch) * sizeof(OLECHAR);
    auto *block = static_cast<unsigned char *>(std::malloc(sizeof(std::uint32_t) + bytes + 2));
    if (!block)
        return nullptr;
    const auto length = static_cast<std::uint32_t>(bytes);
    std::memcpy(block, &length, sizeof length);
    auto *text = reinterpret_cast<OLECHAR *>(block + sizeof(std::uint32_t));
    if (pch)
        std::memcpy(text, pch, bytes);
    else
        std::memset(text, 0, bytes);
    // The terminator sits in the 2 extra bytes, so the text can also be read as a zero-ended
    // string.
    text[cch] = 0;
    return text;
}

BSTR SysAllocString(const OLECHAR *psz)
{
    // A null pointer gives null rather than an empty string; otherwise the length is counted up to
    // the first zero unit.
    if (!psz)
        return nullptr;
    UINT n = 0;
    while (psz[n])
        ++n;
    return SysAllocStringLen(psz, n);
}

void SysFreeString(BSTR bstr)
{
    // Steps back over the length prefix to the start of the malloc'd block, so only pointers from
    // SysAllocStringLen may be passed.
    if (bstr)
        std::free(reinterpret_cast<unsigned char *>(bstr) - sizeof(std::uint32_t));
}

UINT SysStringByteLen(BSTR bstr)
{
    if (!bstr)
        return 0;
    std::uint32_t length = 0;
    std::memcpy(&length, reinterpret_cast<unsigned char *>(bstr) - sizeof(std::uint32_t),
                sizeof length);
    return length;
}

UINT SysStringLen(BSTR bstr)
{
    return SysStringByteLen(bstr) / sizeof(OLECHAR);
}

BSTR bstrFromUtf16(std::u16string_view text)
{
    if (text.size() > std::numeric_limits<UINT>::max())
        return nullptr;
    return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

std::u16string_view bstrView(BSTR bstr)
{
    if (!bstr)
        return {};
    // The view spans the stored length, so zero units inside the text are kept and the terminator
    // is not.
    return std::u16string_view(bstr, SysStringLen(bstr));
}

std::u16string utf16FromAnsi(std::string_view bytes)
{
    std::u16string out;
    out.reserve(bytes.size());
    for (char c : bytes)
        out.push_back(fromAnsi(static_cast<unsigned char>(c)));
    return out;
}

BSTR bstrFromAnsi(std::string_view bytes)
{
    return bstrFromUtf16(utf16FromAnsi(bytes));
}

std::string ansiFromBstr(BSTR bstr)
{
    std::string out;
    for (char16_t u : bstrView(bstr))
        out.push_back(toAnsi(u));
    return out;
}

std::u16string utf16FromUtf8(std::string_view s)
{
    std::u16string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::uint32_t cp = 0xFFFD;
        std::size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else {
            // Lead bytes F0 to F4 start four bytes, E0 to EF three, C2 to DF two; continuation
            // bytes and C0 and C1 start none. F5 and up would count as three, and the check below
            // turns them away.
            const std::size_t need = c >= 0xF0 && c < 0xF5 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
            if (need && i + need <= s.size() && (need != 3 || c < 0xF0)) {
                std::uint32_t v = c & (need == 2 ? 0x1F : need == 3 ? 0x0F : 0x07);
                bool ok = true;
                for (std::size_t k = 1; k < need; ++k) {
                    const auto cc = static_cast<unsigned char>(s[i + k]);
                    // A bad continuation byte is only noted here; v is judged once all bytes are
                    // in.
                    ok = ok && (cc & 0xC0) == 0x80;
                    v = (v << 6) | (cc & 0x3F);
                }
                // Rejects overlong forms, e.g. E0 80 80 decodes to 0, below 0x800, so E0 gives
                // U+FFFD and consumes one byte, and each 80 after it gives another.
                const std::uint32_t minimum = need == 2 ? 0x80 : need == 3 ? 0x800 : 0x10000;
                if (ok && v >= minimum && v <= 0x10FFFF && (v < 0xD800 || v > 0xDFFF)) {
                    cp = v;
                    len = need;
                }
            }
        }
        // Above the basic plane a code point splits in two: U+1F600 less 0x10000 is 0xF600, whose
        // top 10 bits give 0xD83D and low 10 bits 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(char16_t(cp));
        }
        i += len;
    }
    return out;
}

std::string utf8FromUtf16(std::u16string_view t)
{
    std::string out;
    out.reserve(t.size());
    for (std::size_t i = 0; i < t.size(); ++i) {
        std::uint32_t cp = t[i];
        // Only a high surrogate followed by a low one pairs; any other surrogate becomes U+FFFD,
        // written as three bytes.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < t.size() && t[i + 1] >= 0xDC00 &&
            t[i + 1] <= 0xDFFF) {
            // E.g. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (t[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

BSTR bstrFromUtf8(std::string_view utf8)
{
    return bstrFromUtf16(utf16FromUtf8(utf8));
}

std::string utf8FromBstr(BSTR bstr)
{
    return utf8FromUtf16(bstrView(bstr));
}

} // namespace platform::com
