// Where a C3D reader takes its bytes from: a file read at offsets (never whole) or bytes already
// in memory. A read past the end gives the bytes that are there.
#pragma once

#include "platform/base/FileIO.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace common {

class C3dSource
{
public:
    // No bytes until a file is opened.
    C3dSource() = default;
    explicit C3dSource(std::span<const std::byte> bytes) : m_memory(bytes) {}
    // A file the caller has open and keeps open while the source is used.
    explicit C3dSource(const platform::FileReader &file) : m_file(&file) {}
    C3dSource(const C3dSource &) = delete;
    C3dSource &operator=(const C3dSource &) = delete;

    // Opens a file of its own, which it closes when destroyed.
    platform::FileError openFile(const std::string &path);

    std::uint64_t size() const;
    // Copies up to count bytes from offset; returns how many were there (0 on a read error).
    std::size_t readAt(std::uint64_t offset, void *buffer, std::size_t count) const;
    // As readAt, the missing rest zero-filled.
    std::size_t readPadded(std::uint64_t offset, void *buffer, std::size_t count) const;
    // The bytes themselves when they are in memory.
    std::optional<std::span<const std::byte>> memory() const;
    // For a file opened by openFile: whether no in-place save of it began or ended while it was
    // read, and, when one did, the wait for it to end before reading again (FileReader).
    bool steady() const { return !m_file || m_file->steady(); }
    platform::FileError again() { return m_own.again(); }

private:
    platform::FileReader m_own;
    const platform::FileReader *m_file = nullptr;
    std::span<const std::byte> m_memory;
};

} // namespace common
