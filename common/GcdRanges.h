// The range a numeric section's column spans, as the viewer and the editor show it.
#pragma once

#include <cstddef>

namespace common {

struct GcdValueRange
{
    float fMin = 0.0f;
    float fMax = 0.0f;
};

// Minimum and maximum of column[0..rows), or, for an averaged column, of column[r] -
// deviation[r] and column[r] + deviation[r] (deviation null otherwise). 0 and 0 for no rows.
GcdValueRange gcdColumnRange(const float *column, const float *deviation, std::size_t rows);

} // namespace common
