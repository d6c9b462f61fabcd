// Value types of C3D parameters and the processor formats of C3D files, as the viewer's model
// names them.
#pragma once

#include <cstdint>

namespace kinora {

constexpr std::int16_t PARAM_CHAR = -1;   // one string per element
constexpr std::int16_t PARAM_BYTE = 1;    // one unsigned byte per element
constexpr std::int16_t PARAM_INTEGER = 2; // one 16-bit integer, read signed or unsigned
constexpr std::int16_t PARAM_REAL = 4;    // one 32-bit float

constexpr std::uint8_t FILETYPE_PC = 1;
constexpr std::uint8_t FILETYPE_DEC = 2;
constexpr std::uint8_t FILETYPE_SGI = 3;

} // namespace kinora
