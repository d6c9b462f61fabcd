// Where the fields of a parameter record lie, for a writer that patches a record after appending
// it (the value of POINT:DATA_START is known only once the whole section is laid out).
#pragma once

#include "common/C3dParameters.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace common {

// Offsets of a parameter record's fields from the start of the bytes it was appended to.
struct C3dParameterRecordLayout
{
    std::size_t start = 0;       // the name length byte
    std::size_t offsetField = 0; // the 16-bit offset to the next record
    std::size_t type = 0;        // the type byte; the dimension count follows it
    std::size_t data = 0;        // the first byte of the data
    std::size_t description = 0; // the description length byte
    std::size_t end = 0;         // one past the record: where the next record starts
};

// The layout of a record of this name length, dimension count and data size, placed at start:
// name length and group number (1 byte each), name, offset word, type, dimension count,
// dimensions, data, description length, description.
C3dParameterRecordLayout c3dParameterRecordLayout(std::size_t start, std::size_t nameSize,
                                                  std::size_t dimensionCount, std::size_t dataSize,
                                                  std::size_t descriptionSize);

// Appends a parameter record as appendC3dParameterRecord does and, when it was appended (the
// result is C3dRecordError::None), gives its layout in the bytes appended to.
C3dRecordError appendC3dParameterRecordAt(std::vector<std::byte> &out, C3dNumbers numbers,
                                          std::string_view name, bool locked, int groupNumber,
                                          std::int8_t type,
                                          std::span<const std::uint8_t> dimensions,
                                          std::span<const std::byte> data,
                                          std::string_view description,
                                          C3dParameterRecordLayout &layout);

} // namespace common
