// Walks the lines of a DST/GCD file: header, titles, section bodies.
#include "common/GcdLineScanner.h"

#include "common/GcdGrammar.h"

#include <cerrno>
#include <cstring>
#include <new>

#include <unistd.h>

namespace common {

namespace {

// Bytes read from a file at a time; a longer line grows the buffer until it fits.
constexpr std::size_t blockSize = std::size_t(256) << 10;

} // namespace

// Over caller-held bytes the whole window is present from the start, so m_atEnd is set and refill
// never reads; m_fd stays -1.
GcdLineScanner::GcdLineScanner(std::string_view bytes)
    : m_data(bytes.data()), m_end(bytes.size()), m_atEnd(true)
{}

// Nothing is read yet: m_end is 0, so the first nextLine finds no LF and calls refill.
GcdLineScanner::GcdLineScanner(int fd, std::uint64_t maxBytes)
    : m_fd(fd), m_maxBytes(maxBytes), m_buffer(new char[blockSize]), m_capacity(blockSize)
{
    m_data = m_buffer.get();
}

void GcdLineScanner::rewind()
{
    m_begin = 0;
    m_searched = 0;
    m_hasPending = false;
    m_pending.clear();
    // In-memory bytes keep their window; only the read position resets.
    if (m_fd < 0)
        return;
    m_end = 0;
    m_base = 0;
    m_atEnd = false;
    m_failed = false;
    // lseek must land on offset 0; any other result ends the walk as a failed read.
    if (::lseek(m_fd, 0, SEEK_SET) != 0) {
        m_failed = true;
        m_atEnd = true;
    }
}

bool GcdLineScanner::refill()
{
    if (m_fd < 0 || m_atEnd)
        return false;
    // Keep the unread part of the window at its front.
    const std::size_t unread = m_end - m_begin;
    // Compaction keeps position() a file offset: with m_begin 100 and m_end 300, 200 bytes move to
    // the front and m_base grows by 100.
    if (m_begin > 0) {
        std::memmove(m_buffer.get(), m_buffer.get() + m_begin, unread);
        m_base += m_begin;
        m_searched -= m_begin;
        m_begin = 0;
        m_end = unread;
    }
    // Only a single unfinished line can fill the buffer after compaction, so the buffer doubles
    // (256 KiB to 512 KiB) rather than failing.
    if (m_end == m_capacity) {
        // One line fills the whole buffer: make room for the rest of it.
        const std::size_t capacity = m_capacity * 2;
        std::unique_ptr<char[]> bigger(new char[capacity]);
        std::memcpy(bigger.get(), m_buffer.get(), m_end);
        m_buffer = std::move(bigger);
        m_capacity = capacity;
        m_data = m_buffer.get();
    }
    for (;;) {
        const ssize_t n = ::read(m_fd, m_buffer.get() + m_end, m_capacity - m_end);
        if (n < 0 && errno == EINTR)
            continue;
        // The running total of bytes read, not the file size known at open, is checked against
        // maxBytes, so a file still growing is caught here.
        if (n < 0 || m_base + m_end + static_cast<std::uint64_t>(n > 0 ? n : 0) > m_maxBytes) {
            m_failed = true;
            m_atEnd = true;
            return false;
        }
        if (n == 0) {
            m_atEnd = true;
            return false;
        }
        m_end += static_cast<std::size_t>(n);
        return true;
    }
}

bool GcdLineScanner::nextLine(std::string_view &line)
{
    for (;;) {
        // The search resumes where the last one stopped, so a long line is not scanned again after
        // every refill.
        const std::size_t from = m_searched > m_begin ? m_searched : m_begin;
        const void *lf = from < m_end ? std::memchr(m_data + from, '\n', m_end - from) : nullptr;
        if (lf) {
            const std::size_t at = static_cast<std::size_t>(static_cast<const char *>(lf) - m_data);
            std::size_t length = at - m_begin;
            if (length > 0 && m_data[at - 1] == '\r')
                --length;
            line = std::string_view(m_data + m_begin, length);
            m_begin = at + 1;
            m_searched = m_begin;
            return true;
        }
        m_searched = m_end;
        if (refill())
            continue;
        // After a read error, an unfinished last line is dropped rather than returned as if
        // complete.
        if (m_failed) {
            // What was read is not a file's end: nothing more is handed out.
            m_begin = m_end;
            line = {};
            return false;
        }
        if (m_begin >= m_end) {
            line = {};
            return false;
        }
        // A last line without "\n".
        std::size_t length = m_end - m_begin;
        if (m_data[m_end - 1] == '\r')
            --length;
        line = std::string_view(m_data + m_begin, length);
        m_begin = m_end;
        m_searched = m_end;
        // A lone trailing CR leaves an empty line, which reports the end.
        return !line.empty();
    }
}

bool GcdLineScanner::readHeaderLine(std::string_view &line)
{
    while (nextLine(line)) {
        if (!line.empty())
            return true;
    }
    return false;
}

bool GcdLineScanner::nextTitle(std::string_view &title)
{
    if (m_hasPending) {
        m_hasPending = false;
        // The title is served from m_pending, which outlives the window's moves until the next
        // title is stored.
        title = m_pending;
        return true;
    }
    std::string_view line;
    while (nextLine(line)) {
        if (isGcdTitleLine(line)) {
            // The title is copied because later refills move or replace the buffer the view points
            // into.
            m_pending.assign(line);
            title = m_pending;
            return true;
        }
    }
    return false;
}

bool GcdLineScanner::nextBodyLine(std::string_view &line)
{
    // The section has ended; body reads stay false until nextTitle takes the pending title.
    if (m_hasPending)
        return false;
    while (nextLine(line)) {
        if (line.empty())
            continue;
        if (isGcdTitleLine(line)) {
            m_pending.assign(line);
            m_hasPending = true;
            return false;
        }
        return true;
    }
    return false;
}

} // namespace common
