// Walks the lines of a DST/GCD file held in memory the way every reader of the format does:
// the header line, then title lines and the body lines of each section.
#pragma once

#include "platform/base/LineIO.h"

#include <cstddef>
#include <string_view>

namespace common {

// Lines end at LF with one CR before it removed; lines of zero length are never returned. The
// returned views point into the bytes, which the caller keeps alive.
class GcdLineScanner
{
public:
    explicit GcdLineScanner(std::string_view bytes) : m_lines(bytes) {}

    // The first line of non-zero length, as read (the caller applies isGcdHeaderLine).
    // False when the bytes hold no such line.
    bool readHeaderLine(std::string_view &line);
    // The next title line: the one that ended the last body, else the next line with "!" or
    // "$" in column 1 (lines before it are skipped). False at the end of the bytes.
    bool nextTitle(std::string_view &title);
    // The next body line of the current section. False when the next line is a title (kept for
    // nextTitle) or at the end of the bytes.
    bool nextBodyLine(std::string_view &line);

    // Bytes consumed so far, the pending title line included.
    std::size_t position() const { return m_lines.position(); }
    bool hasPendingTitle() const { return m_hasPending; }

private:
    platform::LineReader m_lines;
    std::string_view m_pending;
    bool m_hasPending = false;
};

} // namespace common
