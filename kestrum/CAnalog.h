// One analog channel: its samples (frame count x samples per frame, frame by frame) and its
// role on a force plate, set by CC3dFile::AssignForcePlateChannels.
#pragma once

#include "kestrum/CSampleBuffer.h"
#include "kestrum/CValue.h"

#include <cstdint>

namespace kestrum {

class CC3dFile;

class CAnalog
{
public:
    const CSampleBuffer &GetData() const { return m_pData; }
    // The index of the force plate the channel belongs to, -1 for none.
    int GetPlate() const { return m_nPlate; }
    // The channel's position among its plate's channels, 0 first.
    std::uint8_t GetComponent() const { return m_nComponent; }
    // FORCE_PLATFORM:TYPE of the plate, 0 for none.
    std::uint8_t GetPlateType() const { return m_nPlateType; }

    // Stores a value already converted to Int16 (integer file) or Real (real file) at a sample
    // index; false, storing nothing, for another kind or an index past the end.
    bool SetSample(std::size_t sample, bool bIntegerData, const CValue &value);

private:
    // The file sizes the samples with its frame range and samples per frame, and sets the role.
    friend class CC3dFile;

    void SetRole(int plate, std::uint8_t plateType, std::uint8_t component)
    {
        m_nPlate = plate;
        m_nPlateType = plateType;
        m_nComponent = component;
    }

    CSampleBuffer m_pData;
    int m_nPlate = -1;
    std::uint8_t m_nComponent = 0;
    std::uint8_t m_nPlateType = 0;
};

} // namespace kestrum
