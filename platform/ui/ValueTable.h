// Translations between two sets of values (one enumeration's into another's) written as a table
// of pairs, so that each correspondence reads as one row.
#pragma once

#include <cstddef>
#include <utility>

namespace platform {

// The value that value corresponds to in table; otherwise where the table has no row for it.
template <class From, class To, std::size_t N>
To Translate(const std::pair<From, To> (&table)[N], From value, To otherwise)
{
    for (const auto &[from, to] : table)
        if (from == value)
            return to;
    return otherwise;
}

} // namespace platform
