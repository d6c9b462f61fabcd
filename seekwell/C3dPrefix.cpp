// A growing prefix of a C3D file.
#include "seekwell/C3dPrefix.h"

#include "common/C3dHeader.h"
#include "common/C3dSource.h"

#include <algorithm>

namespace seekwell {

C3dPrefix::C3dPrefix(const common::C3dSource &source, std::vector<std::byte> &buffer)
    : m_source(source), m_prefix(buffer), m_size(source.size())
{
    m_prefix.clear();
    if (const auto memory = source.memory())
        m_bytes = *memory;
    else
        // The header block, events included, and the block after it, where nearly every file's
        // parameter section starts: one read for both.
        readThrough(2 * common::kC3dBlockSize);
}

bool C3dPrefix::ensure(std::uint64_t end)
{
    if (end <= m_bytes.size())
        return true;
    if (complete() || end > m_size || end > kMaxPrefixBytes)
        return false;
    const std::size_t have = m_prefix.size();
    m_prefix.resize(end);
    const std::size_t count = m_prefix.size() - have;
    if (m_source.readAt(have, m_prefix.data() + have, count) != count) {
        m_prefix.resize(have);
        return false;
    }
    m_bytes = m_prefix;
    return true;
}

bool C3dPrefix::readThrough(std::uint64_t end)
{
    return ensure(std::min(end, m_size));
}

bool C3dPrefix::grow()
{
    if (complete())
        return false;
    std::uint64_t want = std::min(std::max<std::uint64_t>(2 * m_bytes.size(), 1), m_size);
    // The last step stops at the limit rather than past it, so that a walk may use the bytes up
    // to the limit whatever size the prefix started from.
    if (want > kMaxPrefixBytes && m_bytes.size() < kMaxPrefixBytes)
        want = kMaxPrefixBytes;
    return ensure(want);
}

} // namespace seekwell
