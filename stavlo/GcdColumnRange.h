// The minimum and maximum shown for one column of a DST/GCD numeric section.
#pragma once

namespace stavlo {

struct GcdColumnRange
{
    float fMin = 0.0f;
    float fMax = 0.0f;
};

} // namespace stavlo
