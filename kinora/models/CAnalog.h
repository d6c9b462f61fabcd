// One analog channel of a C3D file with all its samples.
#pragma once

#include "kinora/models/SampleBlock.h"

namespace kinora {

class CAnalog
{
public:
    // Frame by frame, within a frame sample by sample: frame count x samples per frame values.
    SampleBlock m_pData;
    float m_fMax = 0.0f; // largest and smallest raw sample
    float m_fMin = 0.0f;
    float m_fScaledMax = 0.0f; // scaled values of the samples holding m_fMax and m_fMin
    float m_fScaledMin = 0.0f;
    float m_fOffset = 0.0f;
    float m_fScale = 1.0f; // the channel's scale times the general scale
    bool m_bUserRange = false;
    float m_fUserMin = 0.0f; // the user's vertical range, raw units
    float m_fUserMax = 0.0f;
};

} // namespace kinora
