// Wildcard patterns of the filter's PARAM_DATA lines: "*", "?" and "[...]" sets over bytes.
#pragma once

#include <cstddef>
#include <string_view>

namespace seekwell {

// 1 when the whole text matches the whole pattern, else 0. Bytes are compared as they are
// (the filter has put both into upper case).
int MatchWildcard(std::string_view pattern, std::string_view text);

// The set that opens with the "[" at pattern[open]: whether it holds ch, and the position just
// past its closing "]". A set without a closing "]" holds nothing and ends the pattern.
bool MatchWildcardSet(std::string_view pattern, std::size_t open, unsigned char ch,
                      std::size_t &end);

} // namespace seekwell
