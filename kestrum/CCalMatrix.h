// The calibration of one force plate: the 6 x 6 matrix that combines a type-4 plate's channels,
// and the analog channels of its first six components.
#pragma once

namespace kestrum {

class CCalMatrix
{
public:
    enum Status { StatusComplete = 0, StatusEntryMissing = 1, StatusChannelMissing = 2 };

    float m_fMatrix[6][6] = {}; // [row = component of the plate][column = input channel position]
    float m_fChannels[6] = {};  // 0-based analog channel of each position, -1 where none is known
    int m_nStatus = StatusComplete;
};

} // namespace kestrum
