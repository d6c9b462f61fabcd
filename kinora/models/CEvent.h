// One header event of a C3D file (header words 150-234).
#pragma once

#include <string>

namespace kinora {

class CEvent
{
public:
    std::string m_strLabel; // up to 4 characters
    float m_fTime = 0.0f;   // seconds
    int m_nFrame = 0;       // ceil(time x frame rate + 1)
    bool m_bDisplay = false;
};

} // namespace kinora
