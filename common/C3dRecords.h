// The records of a C3D file that the readers keep alike: a group of the parameter section and
// an event of the header's event block, which each program names as its own (kinora::CGroup,
// seekwell::CEvent, kestrum::CGroup), and a parameter as the viewer and the finder keep it, to
// which each adds how it gives the values (kinora::CParam, seekwell::CParam).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

// A parameter of the parameter section (or of a PRM file): its record's name, lock, group and
// description, its type and dimensions, and its values, as cells or as strings.
class C3dParameter
{
public:
    std::string m_strName;
    bool m_bLocked = false;
    int m_nGroupNumber = 0; // the id as stored: the owning group's number without its sign
    std::string m_strDescription;
    std::int16_t m_nType = 0; // kC3dChar, kC3dByte, kC3dInteger or kC3dReal
    // One cell per numeric element, in the host's byte order: a byte in the low byte, a 16-bit
    // integer in the low half, a float's bits in the whole cell. None for character parameters.
    std::vector<std::uint32_t> m_pData;
    std::vector<std::string> m_arStrings; // one string per character element
    std::uint8_t m_nDims = 0;
    std::vector<std::uint8_t> m_pDims;
    // The elements: of a numeric parameter, the product of the dimensions (1 with none); of a
    // character parameter, the number of strings (the product of the dimensions after the
    // first). Each reader's read says how it counts a parameter past 16 bits.
    std::int16_t m_nElements = 0;
};

} // namespace common
