// A force-platform calibration matrix; the viewer keeps an empty list of them.
#pragma once

namespace kinora {

class CCalMatrix
{
public:
    float m_fMatrix[6][6] = {}; // a row per force component
    float m_fChannels[6] = {};  // analog channel numbers of the plate
};

} // namespace kinora
