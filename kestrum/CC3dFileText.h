// Text rules of the engine: white space as the C run time knows it, comparison without regard
// to (ASCII) case, and the leading numbers that the engine reads from parameter texts.
#pragma once

#include "platform/base/NumberText.h"

#include <string>
#include <string_view>

namespace kestrum::text {

inline bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

inline std::string Trim(std::string_view s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && IsSpace(s[b]))
        ++b;
    while (e > b && IsSpace(s[e - 1]))
        --e;
    return std::string(s.substr(b, e - b));
}

inline char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

// atoi and atof in the C locale.
inline int IntValue(std::string_view s)
{
    return platform::atoi(s);
}
inline double RealValue(std::string_view s)
{
    return platform::atof(s);
}

} // namespace kestrum::text
