// Cutting a text at a separator character, as the mapping file's "name|factor" entries and the
// dimension texts are cut.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace strideko {

// Each piece before a separator is trimmed and kept when not empty (always, with keepEmpty);
// the text after the last separator is kept as it stands when it is not empty.
std::vector<std::string> SplitAtChar(std::string_view text, char separator, bool keepEmpty);

} // namespace strideko
