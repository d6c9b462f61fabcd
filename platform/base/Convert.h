// Total conversions from floating point to integers: NaN gives 0, values past the bounds give
// the bound, so no file value ever reaches undefined behaviour.
#pragma once

#include <cmath>
#include <concepts>
#include <limits>
#include <utility>

namespace platform {

// Truncates toward zero, as a C cast does for values in range.
template <std::integral Int, std::floating_point Float>
constexpr Int saturatingCast(Float value) noexcept
{
    if (value != value)
        return 0;
    constexpr long double lo = static_cast<long double>(std::numeric_limits<Int>::min());
    constexpr long double hi = static_cast<long double>(std::numeric_limits<Int>::max());
    const long double v = value;
    if (v <= lo)
        return std::numeric_limits<Int>::min();
    if (v >= hi)
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(value);
}

// Rounds half away from zero, then saturates.
template <std::integral Int, std::floating_point Float> Int saturatingRound(Float value) noexcept
{
    return saturatingCast<Int>(std::round(static_cast<long double>(value)));
}

// Integer to a narrower integer, clamped to its bounds.
template <std::integral To, std::integral From> constexpr To saturatingNarrow(From value) noexcept
{
    if (std::cmp_less(value, std::numeric_limits<To>::min()))
        return std::numeric_limits<To>::min();
    if (std::cmp_greater(value, std::numeric_limits<To>::max()))
        return std::numeric_limits<To>::max();
    return static_cast<To>(value);
}

} // namespace platform
