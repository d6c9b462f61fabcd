// One group of the parameter section as the engine keeps it.
#pragma once

#include <string>

namespace kestrum {

class CGroup
{
public:
    std::string m_strName;  // as stored (at most 127 bytes in a file)
    bool m_bLocked = false; // the stored name length was negative
    int m_nNumber = 0;      // group number as stored: negative (-1 .. -127)
    std::string m_strDescription;
};

} // namespace kestrum
