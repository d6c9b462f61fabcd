// One gait cycle of one side (heel strike to next heel strike, in data rows) and one gait event.
#pragma once

#include <cstdint>

namespace strideko {

struct CSKEvents
{
    int m_nFrame = 0;         // data-row index
    std::uint8_t m_nSide = 0; // 1 left, 2 right
    std::uint8_t m_nType = 0; // 1 heel strike, 2 toe-off
};

struct CSKCycles
{
    // 1 start, 2 end, 3 toe-off; -1 for any other type.
    int Get(int type) const
    {
        switch (type) {
        case 1:
            return m_nStart;
        case 2:
            return m_nEnd;
        case 3:
            return m_nToeOff;
        default:
            return -1;
        }
    }

    int m_nStart = -1;
    int m_nEnd = -1;
    int m_nToeOff = -1;
    bool m_bContact = false;
    bool m_bSelected = false;
    // Position of the opening heel strike among the heel-strike row's values: the per-cycle
    // header values (cadence, header variables) are taken at this position, which differs
    // from the cycle's list index once a pair has been skipped.
    int m_nPair = 0;
};

} // namespace strideko
