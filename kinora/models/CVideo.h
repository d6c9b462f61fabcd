// One 3-D point of a C3D file: X, Y, Z and the residual word of every frame.
#pragma once

#include "kinora/models/SampleBlock.h"

namespace kinora {

class CVideo
{
public:
    // The coordinate (0 X, 1 Y, 2 Z, 3 the residual word) of a frame (0-based): in an integer
    // file the signed 16-bit value times scale, in a float file the float as stored.
    float GetCoordinate(int frame, int index, float scale, bool integer) const;

    SampleBlock m_pData;  // 4 values a frame
    float m_fMax[4] = {}; // X, Y, Z and the largest residual
    float m_fMin[4] = {}; // X, Y, Z and -1
    bool m_bUserRange = false;
    float m_fUserRange[3][2] = {}; // (minimum, maximum) of X, Y, Z in real units
};

} // namespace kinora
