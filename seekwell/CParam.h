// One parameter of a C3D parameter section, as the finder keeps it, and its values as text.
#pragma once

#include "common/C3dParameters.h"

#include <cstdint>
#include <string>
#include <vector>

namespace seekwell {

constexpr std::int16_t PARAM_CHAR = common::kC3dChar;
constexpr std::int16_t PARAM_BYTE = common::kC3dByte;
constexpr std::int16_t PARAM_INTEGER = common::kC3dInteger;
constexpr std::int16_t PARAM_REAL = common::kC3dReal;

class CParam
{
public:
    // The element as text: a byte unsigned ("%d"), a 16-bit integer always signed ("%d"), a float
    // with the given decimals, a character parameter's string; empty past the elements.
    std::string GetValueText(int index, int decimals) const;

    std::string m_strName;
    bool m_bLocked = false;
    int m_nGroupNumber = 0; // the id as stored: the owning group's number without its sign
    std::string m_strDescription;
    std::int16_t m_nType = 0;
    // One cell per element, in the host's byte order: a byte in the low byte, a 16-bit integer
    // in the low half, a float's bits in the whole cell. Kept for the elements below
    // m_nElements only, the ones anything can ask for. None for character parameters.
    std::vector<std::uint32_t> m_pData;
    std::vector<std::string> m_arStrings; // character parameters, stored untrimmed
    std::uint8_t m_nDims = 0;
    std::vector<std::uint8_t> m_pDims;
    // Numeric types: the product of all dimensions (1 with none); characters: the number of
    // strings, the product of the dimensions after the first. Formed in 16 bits, as stored
    // files' readers always did, so (16,16,16,16) counts 0 and (255,255) counts -511.
    std::int16_t m_nElements = 0;
};

} // namespace seekwell
