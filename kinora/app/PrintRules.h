// What the printed plots of every window kind share: how many plots of 2.25 inches fit on a page
// of the printable height, below a margin of one inch at the top and at the bottom.
#pragma once

#include <algorithm>

namespace kinora {

// At least one plot a page, whatever the page (also none: a device without a resolution).
inline int PlotsPerPage(int printableHeight, int pixelsPerInchY)
{
    if (pixelsPerInchY <= 0)
        return 1;
    const double n = (double(printableHeight) - 2.0 * pixelsPerInchY) / (2.25 * pixelsPerInchY);
    return n >= 1.0 ? int(n) : 1;
}

} // namespace kinora
