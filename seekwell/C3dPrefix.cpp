// A growing prefix of a C3D file.
#include "seekwell/C3dPrefix.h"

#include "common/C3dSource.h"

#include <algorithm>

namespace seekwell {

namespace {
// The first read: the header, the events and a typical parameter section.
constexpr std::uint64_t kFirstReadBytes = 64 * 1024;
} // namespace

C3dPrefix::C3dPrefix(const common::C3dSource &source) : m_source(source), m_size(source.size())
{
    if (const auto memory = source.memory())
        m_bytes = *memory;
    else
        ensure(std::min(kFirstReadBytes, m_size));
}

bool C3dPrefix::ensure(std::uint64_t end)
{
    if (end <= m_bytes.size())
        return true;
    if (complete() || end > m_size)
        return false;
    const std::uint64_t want = std::min(std::max(end, kFirstReadBytes), m_size);
    if (want > kMaxPrefixBytes)
        return false;
    const std::size_t have = m_prefix.size();
    m_prefix.resize(static_cast<std::size_t>(want));
    const std::size_t count = m_prefix.size() - have;
    if (m_source.readAt(have, m_prefix.data() + have, count) != count) {
        m_prefix.resize(have);
        return false;
    }
    m_bytes = m_prefix;
    return true;
}

bool C3dPrefix::grow()
{
    if (complete())
        return false;
    return ensure(std::min(std::max<std::uint64_t>(2 * m_bytes.size(), 1), m_size));
}

} // namespace seekwell
