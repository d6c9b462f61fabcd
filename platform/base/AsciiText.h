// ASCII rules for the byte texts of the files: white space, digits and case as the C locale has
// them, whatever the process locale is.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// isspace in the C locale: blank, tab, LF, VT, FF, CR.
constexpr bool isCSpace(char c) noexcept
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

constexpr bool isDigit(char c) noexcept
{
    return c >= '0' && c <= '9';
}

constexpr char toLowerAscii(char c) noexcept
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr char toUpperAscii(char c) noexcept
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Compares without regard to the case of A-Z (other bytes must be equal).
constexpr bool equalNoCase(std::string_view a, std::string_view b) noexcept
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (toLowerAscii(a[i]) != toLowerAscii(b[i]))
            return false;
    }
    return true;
}

constexpr bool startsWithNoCase(std::string_view text, std::string_view prefix) noexcept
{
    return text.size() >= prefix.size() && equalNoCase(text.substr(0, prefix.size()), prefix);
}

inline std::string lowerAscii(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        c = toLowerAscii(c);
    return out;
}

inline std::string upperAscii(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        c = toUpperAscii(c);
    return out;
}

// Removes C white space at both ends.
constexpr std::string_view trimSpace(std::string_view text) noexcept
{
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && isCSpace(text[b]))
        ++b;
    while (e > b && isCSpace(text[e - 1]))
        --e;
    return text.substr(b, e - b);
}

} // namespace platform
