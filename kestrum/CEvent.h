// One event of the header event block (header words 150-234).
#pragma once

#include <cstdint>
#include <string>

namespace kestrum {

class CEvent
{
public:
    std::string m_strLabel;      // at most 4 characters when read or set
    float m_fTime = 0.0f;        // seconds
    int m_nFrame = 0;            // ceil(time x frame rate + 1) when read from a file
    std::uint8_t m_bDisplay = 0; // display flag, kept as given
};

} // namespace kestrum
