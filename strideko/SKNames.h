// Name rules every look-up of Strideko uses (with platform::equalNoCase): the collapsing of runs
// of one separator (blanks or underscores) in channel and header-row names.
#pragma once

#include <string>
#include <string_view>

namespace strideko {

// Shrinks runs of "_" and runs of blanks to one character each, then turns blanks into "_".
std::string NormalizeName(std::string_view name);
// ASCII upper case (the names are bytes; other bytes stay).
std::string ToUpper(std::string_view text);

} // namespace strideko
