// The lines of a section kept as one block of bytes: a text section's lines, or the value lines
// of a numeric section that a program writes back or exports as read. One allocation for the
// bytes and one for the line ends, where a list of strings makes one a line and more than
// doubles what a short value line takes. Value lines from a reader are kept packed, two
// characters a byte: they hold only digits, blanks, signs, points and the rare CR, VT and FF.
// The sections of a large file keep their bytes in slots of one arena for the whole file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class SampleArena;
} // namespace platform

namespace common {

class GcdLines
{
public:
    using value_type = std::string_view;
    using size_type = std::size_t;

    class const_iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        const_iterator() = default;
        std::string_view operator*() const { return (*m_lines)[m_index]; }
        const_iterator &operator++()
        {
            ++m_index;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++m_index;
            return before;
        }
        const_iterator &operator--()
        {
            --m_index;
            return *this;
        }
        const_iterator &operator+=(difference_type n)
        {
            m_index = static_cast<std::size_t>(static_cast<difference_type>(m_index) + n);
            return *this;
        }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend difference_type operator-(const const_iterator &a, const const_iterator &b)
        {
            return static_cast<difference_type>(a.m_index) -
                   static_cast<difference_type>(b.m_index);
        }
        friend bool operator==(const const_iterator &a, const const_iterator &b)
        {
            return a.m_index == b.m_index;
        }
        std::size_t index() const { return m_index; }

    private:
        friend class GcdLines;
        const_iterator(const GcdLines *lines, std::size_t index) : m_lines(lines), m_index(index) {}
        const GcdLines *m_lines = nullptr;
        std::size_t m_index = 0;
    };
    using iterator = const_iterator;

    GcdLines() = default;
    // Copies take the bytes the lines hold, not the room held for more.
    GcdLines(const GcdLines &other);
    GcdLines &operator=(const GcdLines &other);
    GcdLines(GcdLines &&other) noexcept;
    GcdLines &operator=(GcdLines &&other) noexcept;
    ~GcdLines();
    GcdLines(std::initializer_list<std::string_view> lines) { assign(lines.begin(), lines.end()); }
    GcdLines(const std::vector<std::string> &lines) { assign(lines.begin(), lines.end()); }
    GcdLines &operator=(std::initializer_list<std::string_view> lines)
    {
        assign(lines.begin(), lines.end());
        return *this;
    }
    GcdLines &operator=(const std::vector<std::string> &lines)
    {
        assign(lines.begin(), lines.end());
        return *this;
    }

    std::size_t size() const { return m_ends.size(); }
    bool empty() const { return m_ends.empty(); }
    // Line i. The view of a packed line is valid until the next line of this block is asked for
    // or the block changes; that of an unpacked line until the block changes.
    std::string_view operator[](std::size_t i) const
    {
        const std::size_t start = i == 0 ? 0 : m_ends[i - 1];
        if (m_packed)
            return unpackLine(start, m_ends[i]);
        return std::string_view(bytes() + start, m_ends[i] - start);
    }
    std::string_view back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }

    void push_back(std::string_view line);
    void emplace_back(std::string_view line) { push_back(line); }
    // Inserts line before position.
    void insert(const_iterator position, std::string_view line);
    void erase(const_iterator position);
    void clear();
    void shrink_to_fit();
    void reserve(std::size_t lines, std::size_t bytes);
    // Appends a value line (only digits, blank, tab, "+", "-", ".", CR, VT and FF) with every
    // tab turned into a blank, packed when the block holds only such lines. False, and the
    // block unchanged, when the line holds any other byte (it is no value line).
    bool appendValueLine(std::string_view line);
    // The lines one after another, each followed by "\r\n", appended to out: a plain block's
    // bytes copied as they stand, a packed block's unpacked sixteen characters at a time.
    void appendWithLineEnds(std::string &out) const;
    // Whether the lines are kept packed.
    bool packed() const { return m_packed; }
    // Drops the last line.
    void pop_back();
    // The lines for a section to keep, their bytes copied into a slot of arena (one block of
    // huge pages for a whole file, faulted in a few times rather than page by page), or into a
    // block of their own where there is no arena or no room left in it; this block stays as it
    // is, for a reader to reuse for the next section. A copy shares the slot; a change moves the
    // bytes into a block of the lines' own first.
    GcdLines keptCopy(const std::shared_ptr<platform::SampleArena> &arena) const;
    // Every line as its own string.
    std::vector<std::string> toStrings() const;

    friend bool operator==(const GcdLines &a, const GcdLines &b);
    friend bool operator==(const GcdLines &a, const std::vector<std::string> &b);

private:
    template <class It> void assign(It first, It last)
    {
        clear();
        for (; first != last; ++first)
            push_back(std::string_view(*first));
    }
    // Ends are kept in 32 bits: a section of 4 GiB of text and more is refused as memory that
    // cannot be had (files that large are refused before they are read).
    void addEnd(std::size_t end);
    // Packed lines become plain ones, before any change but the appending of a value line.
    void unpack();
    std::string_view unpackLine(std::size_t start, std::size_t end) const;

    std::size_t used() const { return m_ends.empty() ? 0 : m_ends.back(); }
    // Gives up the room beyond the bytes used, before a change that works on m_text as a whole;
    // the bytes of an arena's slot become the lines' own first.
    void trim()
    {
        if (m_shared)
            own();
        else
            m_text.resize(used());
    }
    // The lines' bytes: the arena's slot, or m_text.
    const char *bytes() const { return m_shared ? m_shared : m_text.data(); }
    // The slot's bytes copied into m_text, the slot let go.
    void own();

    // The lines' bytes; beyond used() room for more value lines, so that appending one does not
    // resize the block each time.
    std::string m_text;
    std::vector<std::uint32_t> m_ends; // the end of each line in m_text
    bool m_packed = false;
    mutable std::string m_unpacked; // the packed line last asked for
    // Where the bytes stand instead of m_text: a slot of an arena the lines share.
    std::shared_ptr<platform::SampleArena> m_arena;
    const char *m_shared = nullptr;
};

} // namespace common
