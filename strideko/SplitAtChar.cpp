// Cutting a text at a separator character.
#include "strideko/SplitAtChar.h"

#include "platform/base/AsciiText.h"

namespace strideko {

// Trace of "a | |b": "a " is trimmed to "a", the blank piece becomes empty and is dropped, and the
// tail "b" is kept untrimmed. A trailing "|" adds no final piece, and an empty text gives no
// pieces.
std::vector<std::string> SplitAtChar(std::string_view text, char separator, bool keepEmpty)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string_view::npos;
         at = text.find(separator, start)) {
        std::string piece(platform::trimSpace(text.substr(start, at - start)));
        if (keepEmpty || !piece.empty())
            pieces.push_back(std::move(piece));
        start = at + 1;
    }
    if (start < text.size())
        pieces.emplace_back(text.substr(start));
    return pieces;
}

} // namespace strideko
