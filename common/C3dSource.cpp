// The bytes of a C3D file, from disk or from memory.
#include "common/C3dSource.h"

#include <algorithm>
#include <cstring>

namespace common {

platform::FileError C3dSource::openFile(const std::string &path)
{
    // Both are cleared first, so a failed open leaves a source with no bytes.
    m_file = nullptr;
    m_memory = {};
    const platform::FileError error = m_own.open(path);
    if (error == platform::FileError::None)
        m_file = &m_own;
    return error;
}

std::uint64_t C3dSource::size() const
{
    return m_file ? m_file->size() : m_memory.size();
}

std::size_t C3dSource::readAt(std::uint64_t offset, void *buffer, std::size_t count) const
{
    const std::uint64_t total = size();
    if (count == 0 || offset >= total)
        return 0;
    // Clamped to what lies past offset: 100 bytes, offset 90, count 20 reads 10. A failed file
    // read gives 0 rather than part of the bytes.
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(count, total - offset));
    if (m_file)
        return m_file->readAt(offset, buffer, n) ? n : 0;
    std::memcpy(buffer, m_memory.data() + offset, n);
    return n;
}

std::size_t C3dSource::readPadded(std::uint64_t offset, void *buffer, std::size_t count) const
{
    const std::size_t got = readAt(offset, buffer, count);
    if (got < count)
        std::memset(static_cast<char *>(buffer) + got, 0, count - got);
    // Returns the count of real bytes, not count, so callers can tell the zero padding from data.
    return got;
}

std::optional<std::span<const std::byte>> C3dSource::memory() const
{
    // A source with neither a file nor memory gives an empty span here, not nullopt.
    if (m_file)
        return std::nullopt;
    return m_memory;
}

} // namespace common
