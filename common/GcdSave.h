// Writing a DST/GCD file whole: the header line, then each section's title and lines, through a
// temporary file that replaces the old one only once all of it was written.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace platform {
class LineWriter;
class MessageSink;
class ProgressSink;
} // namespace platform

namespace common {

// The title line of section index (shown as "Saving : <title>" while it is written).
using GcdSaveTitle = std::function<const std::string &(std::size_t index)>;
// Writes section index, its title line first, to lines.
using GcdSaveSection = std::function<void(std::size_t index, platform::LineWriter &lines)>;

// Writes header and sections 0..count-1 to path with a progress step per section. On failure
// the message says why and the file that was at path is left as it was.
bool saveGcdFile(const std::string &path, std::string_view header, std::size_t count,
                 const GcdSaveTitle &titleOf, const GcdSaveSection &writeSection,
                 platform::MessageSink &messages, platform::ProgressSink &progress);

} // namespace common
