// Identifier text.
#include "platform/com/Guid.h"

namespace platform::com {

namespace {

// Writes the lowest digits nibbles of value, most significant first and padded with zeros: the
// value 0x2A with 4 digits appends "002A".
void appendHex(std::string &out, std::uint64_t value, int digits)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (int i = digits - 1; i >= 0; --i)
        out.push_back(kDigits[(value >> (4 * i)) & 0xF]);
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // -1 marks a character that is no hex digit; the caller treats it as a parse failure.
    return -1;
}

} // namespace

// Produces the braced 38-character form with uppercase digits; the first two bytes of Data4 form
// the fourth group and the other six the fifth.
std::string guidToString(const GUID &g)
{
    std::string out = "{";
    appendHex(out, g.Data1, 8);
    out.push_back('-');
    appendHex(out, g.Data2, 4);
    out.push_back('-');
    appendHex(out, g.Data3, 4);
    out.push_back('-');
    appendHex(out, g.Data4[0], 2);
    appendHex(out, g.Data4[1], 2);
    out.push_back('-');
    for (int i = 2; i < 8; ++i)
        appendHex(out, g.Data4[i], 2);
    out.push_back('}');
    return out;
}

std::optional<GUID> guidFromString(std::string_view text)
{
    // Braces are optional: a 38-character braced text is trimmed to its 36 inner characters, and
    // any other text must already be 36 long.
    if (text.size() == 38 && text.front() == '{' && text.back() == '}')
        text = text.substr(1, 36);
    if (text.size() != 36)
        return std::nullopt;
    std::uint8_t bytes[16] = {};
    int n = 0;
    for (std::size_t i = 0; i < text.size();) {
        // Dashes are required at offsets 8, 13, 18 and 23; every other position is read as a
        // two-digit pair, which gives exactly 16 bytes.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i] != '-')
                return std::nullopt;
            ++i;
            continue;
        }
        const int hi = hexValue(text[i]);
        const int lo = hexValue(text[i + 1]);
        if (hi < 0 || lo < 0 || n >= 16)
            return std::nullopt;
        bytes[n++] = static_cast<std::uint8_t>(hi * 16 + lo);
        i += 2;
    }
    GUID g{};
    // The first fields are read big-endian as written: "01234567-89AB-..." gives Data1 0x01234567
    // and Data2 0x89AB.
    g.Data1 = (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) |
              (std::uint32_t(bytes[2]) << 8) | bytes[3];
    g.Data2 = static_cast<std::uint16_t>((bytes[4] << 8) | bytes[5]);
    g.Data3 = static_cast<std::uint16_t>((bytes[6] << 8) | bytes[7]);
    for (int i = 0; i < 8; ++i)
        g.Data4[i] = bytes[8 + i];
    return g;
}

} // namespace platform::com
