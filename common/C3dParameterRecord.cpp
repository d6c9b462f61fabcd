// The field offsets of a parameter record, beside the append that writes one.
#include "common/C3dParameterRecord.h"

namespace common {

// Each field follows the one before with no padding. For example, start 0, a 3-character name, one
// dimension, 4 data bytes and no description give offsetField 5, type 7, data 10, description 14
// and end 15. That end equals offsetField plus the offset of 10 (5 + 1 + 4 + 0) that
// appendC3dParameterRecord writes.
C3dParameterRecordLayout c3dParameterRecordLayout(std::size_t start, std::size_t nameSize,
                                                  std::size_t dimensionCount, std::size_t dataSize,
                                                  std::size_t descriptionSize)
{
    C3dParameterRecordLayout l;
    l.start = start;
    l.offsetField = start + 2 + nameSize;
    l.type = l.offsetField + 2;
    l.data = l.type + 2 + dimensionCount;
    l.description = l.data + dataSize;
    l.end = l.description + 1 + descriptionSize;
    return l;
}

C3dRecordError appendC3dParameterRecordAt(
    std::vector<std::byte> &out, C3dNumbers numbers, std::string_view name, bool locked,
    int groupNumber, std::int8_t type, std::span<const std::uint8_t> dimensions,
    std::span<const std::byte> data, std::string_view description, C3dParameterRecordLayout &layout)
{
    // Taken before the append so the layout's offsets count from the beginning of out, not of the
    // new record; on an error layout is left as it was.
    const std::size_t start = out.size();
    const C3dRecordError e = appendC3dParameterRecord(out, numbers, name, locked, groupNumber, type,
                                                      dimensions, data, description);
    if (e == C3dRecordError::None)
        layout = c3dParameterRecordLayout(start, name.size(), dimensions.size(), data.size(),
                                          description.size());
    return e;
}

} // namespace common
