// Name rules of Strideko's look-ups.
#include "strideko/SKNames.h"

#include "platform/base/AsciiText.h"

namespace strideko {

// Only runs of the same separator shrink. "A  B" becomes "A_B", but "a _b" stays a blank followed
// by an underscore and so becomes "a__b".
std::string NormalizeName(std::string_view name)
{
    std::string kept;
    kept.reserve(name.size());
    for (char c : name) {
        if ((c == '_' || c == ' ') && !kept.empty() && kept.back() == c)
            continue;
        kept.push_back(c);
    }
    for (char &c : kept) {
        if (c == ' ')
            c = '_';
    }
    return kept;
}

std::string ToUpper(std::string_view text)
{
    return platform::upperAscii(text);
}

} // namespace strideko
