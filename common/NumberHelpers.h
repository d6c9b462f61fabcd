// The plain-decimal test of texts and the exchange of two floats.
#pragma once

#include <string_view>

namespace common {

// True for one optional "+" or "-" followed by digits and at most one ".", with at least one
// character after the sign: "12", "-3.5", "+.5", "7." and "." are numeric; "1e5", " 12", "1,5",
// "-" and "" are not.
bool IsNumeric(std::string_view text);

void SwapFloats(float &a, float &b);

} // namespace common
