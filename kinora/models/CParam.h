// One parameter of a C3D parameter section (also of a PRM file) with its values.
#pragma once

#include "kinora/models/C3dTypes.h"

#include "common/C3dNumbers.h"
#include "common/C3dParameters.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kinora {

// The common record with the viewer's reading of its values.
class CParam : public common::C3dParameter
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
    // lies outside the model: it keeps its type and dimensions but no values (0 elements).
    void SetFromRecord(const common::C3dRecord &record, common::C3dNumbers numbers,
                       bool trimStrings);
};

} // namespace kinora
