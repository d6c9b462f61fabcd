// The leading bytes of one C3D file for the finder's reader. The finder needs only the header
// block and the parameter section of what can be a large file, so a file is read as a prefix in
// steps: the header block first, then up to the end of the parameter section that the header
// and the section's first block name, and on (doubling) only when the parameter walk needs more.
// Bytes given in memory are all there at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace common {
class C3dSource;
}

namespace seekwell {

class C3dPrefix
{
public:
    // The source and the buffer must outlive the prefix. The buffer holds the bytes read: it is
    // emptied first, and what it had allocated is used again.
    C3dPrefix(const common::C3dSource &source, std::vector<std::byte> &buffer);

    // The bytes read so far: a prefix of the file.
    std::span<const std::byte> bytes() const { return m_bytes; }
    bool complete() const { return m_bytes.size() >= m_size; }
    // The size of the whole file.
    std::uint64_t fileSize() const { return m_size; }
    // Reads on until the prefix holds the first end bytes (or, when growing, twice what it held,
    // the last step ending at kMaxPrefixBytes). False when the file is shorter, when the prefix
    // would pass kMaxPrefixBytes, or when reading fails.
    bool ensure(std::uint64_t end);
    bool grow();
    // As ensure, for the first end bytes or the whole of a shorter file.
    bool readThrough(std::uint64_t end);

    // No parameter walk reaches this far into a file: word 9 x 512 is at most 32 MiB.
    static constexpr std::uint64_t kMaxPrefixBytes = 64ull << 20;

private:
    const common::C3dSource &m_source;
    std::vector<std::byte> &m_prefix;
    std::span<const std::byte> m_bytes;
    std::uint64_t m_size = 0;
};

} // namespace seekwell
