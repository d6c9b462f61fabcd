// One analog channel: its samples (frame count x samples per frame, frame by frame) and its
// role on a force plate, set by CC3dFile::AssignForcePlateChannels.
#pragma once

#include "kestrum/CSampleBuffer.h"
#include "kestrum/CValue.h"

#include <cstdint>

namespace kestrum {

class CAnalog
{
public:
    CSampleBuffer m_pData;
    int m_nPlate = -1;             // index of the force plate, -1 for none
    std::uint8_t m_nComponent = 0; // position among the plate's channels, 0 first
    std::uint8_t m_nPlateType = 0; // FORCE_PLATFORM:TYPE of the plate, 0 for none

    // Stores a value already converted to Int16 (integer file) or Real (real file) at a sample
    // index; false, storing nothing, for another kind or an index past the end.
    bool SetSample(std::size_t sample, bool bIntegerData, const CValue &value);
};

} // namespace kestrum
