// One group of a C3D parameter section.
#pragma once

#include <string>

namespace kinora {

class CGroup
{
public:
    std::string m_strName;
    bool m_bLocked = false; // the stored name length was negative
    int m_nNumber = 0;      // as stored: negative
    std::string m_strDescription;
};

} // namespace kinora
