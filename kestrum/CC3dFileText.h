// Text rules of the engine: white space as the C run time knows it, comparison without regard
// to (ASCII) case, and the leading numbers that the engine reads from parameter texts.
#pragma once

#include "platform/base/AsciiText.h"
#include "platform/base/NumberText.h"

#include <string>
#include <string_view>

namespace kestrum::text {

// The ASCII rules of platform/base, under the names the engine uses.
inline std::string Trim(std::string_view s)
{
    return std::string(platform::trimSpace(s));
}

inline bool EqualNoCase(std::string_view a, std::string_view b)
{
    return platform::equalNoCase(a, b);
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
