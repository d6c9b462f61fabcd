// The records of a C3D file that every reader keeps alike: a group of the parameter section and
// an event of the header's event block. Each program names them as its own (kinora::CGroup,
// seekwell::CEvent, kestrum::CGroup).
#pragma once

#include <string>

namespace common {

class C3dGroup
{
public:
    std::string m_strName;  // as stored (at most 127 bytes in a file)
    bool m_bLocked = false; // the stored name length was negative
    int m_nNumber = 0;      // group number as stored: negative (-1 .. -127)
    std::string m_strDescription;
};

// An event as the viewer and the finder show it (header words 150-234).
class C3dEvent
{
public:
    std::string m_strLabel;  // up to 4 characters
    float m_fTime = 0.0f;    // seconds
    int m_nFrame = 0;        // ceil(time x frame rate + 1)
    bool m_bDisplay = false; // the stored display byte was not 0
};

} // namespace common
