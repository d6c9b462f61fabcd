// Text rules of the C3D model: white space at both ends, and names compared without regard to
// (ASCII) case.
#pragma once

#include <string_view>

namespace kinora {

inline bool isC3dBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

inline std::string_view trimmedC3dText(std::string_view text)
{
    while (!text.empty() && isC3dBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isC3dBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

inline bool equalC3dNames(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

} // namespace kinora
