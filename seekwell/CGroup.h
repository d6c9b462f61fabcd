// One group of a C3D parameter section, as the finder keeps it.
#pragma once

#include <string>

namespace seekwell {

class CGroup
{
public:
    std::string m_strName;
    bool m_bLocked = false; // the stored name length was negative
    int m_nNumber = 0;      // the group id as stored (negative)
    std::string m_strDescription;
};

} // namespace seekwell
