// One parameter of a C3D parameter section (also of a PRM file) with its values.
#pragma once

#include "kinora/models/C3dTypes.h"

#include "common/C3dNumbers.h"
#include "common/C3dParameters.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kinora {

class CParam
{
public:
    // Element index as a number: a byte unsigned, a 16-bit integer signed or unsigned by bSigned,
    // a float unchanged; 0 for an index outside the elements and for other types.
    double GetValue(int index, bool bSigned) const;
    // Element index as text: a string, "%d" for bytes and integers, a float with decimals
    // decimals; empty outside the elements.
    std::string GetValueText(int index, int decimals, bool bSigned) const;

    // Takes type, dimensions and values from a record of the parameter section. trimStrings:
    // character strings lose white space at both ends. A parameter of more than 32767 elements
    // lies outside the model: it keeps its type and dimensions but no values.
    void SetFromRecord(const common::C3dRecord &record, common::C3dNumbers numbers,
                       bool trimStrings);

    std::string m_strName;
    bool m_bLocked = false;
    int m_nGroupNumber = 0; // the owning group's number without its sign
    std::string m_strDescription;
    std::int16_t m_nType = 0;
    std::vector<std::uint32_t> m_pData;   // one cell per numeric element
    std::vector<std::string> m_arStrings; // one string per character element
    std::uint8_t m_nDims = 0;
    std::vector<std::uint8_t> m_pDims;
    std::int16_t m_nElements = 0;
};

} // namespace kinora
