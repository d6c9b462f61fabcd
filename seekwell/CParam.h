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

// The common record with the finder's texts of its values.
class CParam : public common::C3dParameter
{
public:
    // The element as text: a byte unsigned ("%d"), a 16-bit integer always signed ("%d"), a float
    // with the given decimals, a character parameter's string; empty past the elements.
    std::string GetValueText(int index, int decimals) const;

    // The finder keeps cells for the elements below m_nElements only, the ones anything can ask
    // for, and character strings untrimmed. Its element count is formed in 16 bits, as stored
    // files' readers always did, so (16,16,16,16) counts 0 and (255,255) counts -511.
};

} // namespace seekwell
