// Lines of text files: read with CR LF or LF endings, written with CR LF.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Walks lines of a byte buffer that the caller keeps alive. A line is what stands before "\n",
// without that "\n" and one "\r" before it; a last line without "\n" counts when it is not empty.
class LineReader
{
public:
    explicit LineReader(std::string_view data) : m_data(data) {}
    bool next(std::string_view &line);
    // Bytes consumed so far (for progress reports).
    std::size_t position() const { return m_pos; }
    bool atEnd() const { return m_pos >= m_data.size(); }

private:
    std::string_view m_data;
    std::size_t m_pos = 0;
};

// Collects lines ending in CR LF into a buffer, which a caller then saves (see AtomicFile).
class LineWriter
{
public:
    void writeLine(std::string_view line)
    {
        m_text.append(line);
        m_text.append("\r\n");
    }
    void write(std::string_view text) { m_text.append(text); }
    const std::string &text() const { return m_text; }
    std::string take() { return std::move(m_text); }

private:
    std::string m_text;
};

} // namespace platform
