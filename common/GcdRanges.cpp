// Column ranges of DST/GCD numeric sections.
#include "common/GcdRanges.h"

namespace common {

GcdValueRange gcdColumnRange(const float *column, const float *deviation, std::size_t rows)
{
    GcdValueRange range;
    for (std::size_t r = 0; r < rows; ++r) {
        const float low = deviation ? column[r] - deviation[r] : column[r];
        const float high = deviation ? column[r] + deviation[r] : column[r];
        // The first row sets both bounds whatever they held, so an all-negative column does not
        // keep the starting 0; with no rows the range stays 0 and 0.
        if (r == 0 || low < range.fMin)
            range.fMin = low;
        if (r == 0 || high > range.fMax)
            range.fMax = high;
    }
    return range;
}

} // namespace common
