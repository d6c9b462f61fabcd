// Walks the lines of a DST/GCD file the way every reader of the format does: the header line,
// then title lines and the body lines of each section. The bytes are either held in memory by
// the caller or read from an open file block by block, so that a file is never held whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace common {

// Lines end at LF with one CR before it removed; lines of zero length are never returned. A last
// line without LF counts when it is not empty (a lone CR at the end is cut as one before LF).
// A returned line is valid until the next call; a title line until the next title.
class GcdLineScanner
{
public:
    // Over bytes the caller keeps alive.
    explicit GcdLineScanner(std::string_view bytes);
    // Over an open file descriptor, read from its start; the caller keeps it open and closes it.
    // A file that grows past maxBytes while it is read fails as a read error.
    GcdLineScanner(int fd, std::uint64_t maxBytes);
    GcdLineScanner(const GcdLineScanner &) = delete;
    GcdLineScanner &operator=(const GcdLineScanner &) = delete;

    // Back to the first byte (the file is read again from its start).
    void rewind();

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
    std::uint64_t position() const { return m_base + m_begin; }
    // Reading the file failed (the walk then ended as at the end of the bytes).
    bool failed() const { return m_failed; }

private:
    bool nextLine(std::string_view &line);
    // Moves the unread bytes to the front and reads more after them; false at the end.
    bool refill();

    int m_fd = -1;
    std::uint64_t m_maxBytes = 0;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_capacity = 0;
    const char *m_data = nullptr; // the window: the caller's bytes, or m_buffer
    std::size_t m_begin = 0;      // first unread byte of the window
    std::size_t m_end = 0;        // end of the bytes in the window
    std::size_t m_searched = 0;   // the window holds no LF from m_begin to here
    std::uint64_t m_base = 0;     // file offset of the window's first byte
    bool m_atEnd = false;         // no more bytes after m_end
    bool m_failed = false;
    std::string m_pending;
    bool m_hasPending = false;
};

} // namespace common
