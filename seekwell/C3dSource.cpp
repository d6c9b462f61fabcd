// A growing prefix of a C3D file.
#include "seekwell/C3dSource.h"

#include "platform/base/FileIO.h"

#include <algorithm>

namespace seekwell {

namespace {
// The first read: the header, the events and a typical parameter section.
constexpr std::uint64_t kFirstReadBytes = 64 * 1024;
} // namespace

C3dSource::C3dSource(const platform::FileReader &file) : m_file(&file), m_size(file.size())
{
    ensure(std::min(kFirstReadBytes, m_size));
}

bool C3dSource::ensure(std::uint64_t end)
{
    if (end <= m_bytes.size())
        return true;
    if (!m_file || end > m_size)
        return false;
    const std::uint64_t want = std::min(std::max(end, kFirstReadBytes), m_size);
    if (want > kMaxPrefixBytes)
        return false;
    const std::size_t have = m_prefix.size();
    m_prefix.resize(static_cast<std::size_t>(want));
    if (!m_file->readAt(have, m_prefix.data() + have, m_prefix.size() - have)) {
        m_prefix.resize(have);
        return false;
    }
    m_bytes = m_prefix;
    return true;
}

bool C3dSource::grow()
{
    if (complete())
        return false;
    return ensure(std::min(std::max<std::uint64_t>(2 * m_bytes.size(), 1), m_size));
}

} // namespace seekwell
