// Where the engine reads a file from: the file on disk (read at offsets, never whole) or bytes
// already in memory. A read past the end gives the bytes that are there.
#pragma once

#include "platform/base/FileIO.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace kestrum {

class CC3dSource
{
public:
    virtual ~CC3dSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Copies up to count bytes from offset; returns how many were there.
    virtual std::size_t ReadAt(std::uint64_t offset, void *buffer, std::size_t count) const = 0;
    // As ReadAt, the missing rest zero-filled.
    std::size_t ReadPadded(std::uint64_t offset, void *buffer, std::size_t count) const
    {
        if (count == 0)
            return 0;
        const std::size_t got = ReadAt(offset, buffer, count);
        if (got < count)
            std::memset(static_cast<char *>(buffer) + got, 0, count - got);
        return got;
    }
};

class CC3dMemorySource final : public CC3dSource
{
public:
    explicit CC3dMemorySource(std::span<const std::byte> bytes) : m_bytes(bytes) {}
    std::uint64_t Size() const override { return m_bytes.size(); }
    std::size_t ReadAt(std::uint64_t offset, void *buffer, std::size_t count) const override
    {
        if (count == 0 || offset >= m_bytes.size())
            return 0;
        const std::size_t n =
            static_cast<std::size_t>(std::min<std::uint64_t>(count, m_bytes.size() - offset));
        std::memcpy(buffer, m_bytes.data() + offset, n);
        return n;
    }

private:
    std::span<const std::byte> m_bytes;
};

class CC3dFileSource final : public CC3dSource
{
public:
    platform::FileError Open(const std::string &path) { return m_reader.open(path); }
    std::uint64_t Size() const override { return m_reader.size(); }
    std::size_t ReadAt(std::uint64_t offset, void *buffer, std::size_t count) const override
    {
        if (count == 0 || offset >= m_reader.size())
            return 0;
        const std::size_t n =
            static_cast<std::size_t>(std::min<std::uint64_t>(count, m_reader.size() - offset));
        return m_reader.readAt(offset, buffer, n) ? n : 0;
    }

private:
    platform::FileReader m_reader;
};

} // namespace kestrum
