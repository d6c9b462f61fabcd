// The module's string table: the error texts 2000 to 2059 (2040 is the version text).
#pragma once

#include <string_view>

namespace kestrum {

constexpr int IDS_VERSION = 2040;

// The entry of that number; empty when there is none (2014 and numbers outside 2000-2059).
std::string_view LoadKestrumString(int id);

} // namespace kestrum
