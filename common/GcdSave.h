// Writing a DST/GCD file whole: the header line, then each section's title and lines, through a
// temporary file that replaces the old one only once all of it was written.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace platform {
class MessageSink;
class ProgressSink;
} // namespace platform

namespace common {

// The title line of section index (shown as "Saving : <title>" while it is written).
using GcdSaveTitle = std::function<const std::string &(std::size_t index)>;
// Appends section index, its title line first, to out: the file's bytes not yet written, each
// line ended by "\r\n".
using GcdSaveSection = std::function<void(std::size_t index, std::string &out)>;

// Writes header and sections 0..count-1 to path with a progress step per section. On failure
// the message says why and the file that was at path is left as it was. Running out of memory
// throws std::bad_alloc, with the temporary file removed and the progress ended: the caller
// tells it (gcdNoMemoryToSaveText) with what it changed undone.
bool saveGcdFile(const std::string &path, std::string_view header, std::size_t count,
                 const GcdSaveTitle &titleOf, const GcdSaveSection &writeSection,
                 platform::MessageSink &messages, platform::ProgressSink &progress);

// "Not enough memory to save <path>".
std::string gcdNoMemoryToSaveText(std::string_view path);

} // namespace common
