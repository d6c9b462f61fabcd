// The finder's C3D model: opening, closing and looking up groups and parameters.
#include "seekwell/CC3d.h"

#include "seekwell/C3dPrefix.h"

#include "common/C3dSource.h"

#include "platform/base/AsciiText.h"
#include "platform/base/FileIO.h"
#include "platform/base/Message.h"

#include <algorithm>
#include <cstdlib>

namespace seekwell {

namespace {

// The most of a file's bytes that the model keeps allocated between two files.
constexpr std::size_t kKeptPrefixBytes = 1u << 20;

} // namespace

CC3d::CC3d(platform::MessageSink *messages) : m_messages(messages) {}

bool CC3d::Open()
{
    return OpenFile(nullptr);
}

bool CC3d::Open(const ReadScope &scope)
{
    return OpenFile(&scope);
}

bool CC3d::OpenFile(const ReadScope *scope)
{
    // FileReader opens only a regular file: a pipe or a device named *.c3d could block for ever.
    platform::FileReader file;
    platform::FileError opened = file.open(m_strFileName);
    // A save of the file killed part-way: settled (the user told) before the file is read. The
    // record is seen by the open itself, so a file without one costs nothing more.
    if (opened == platform::FileError::None && file.sawSaveRecord()) {
        file.close();
        platform::MessageSink &messages = m_messages ? *m_messages : platform::silentMessages();
        if (platform::recoverBeforeUse(m_strFileName, messages) == platform::SaveRecovery::Busy)
            return Finish(false); // said
        opened = file.open(m_strFileName);
    }
    if (opened == platform::FileError::Busy && m_messages)
        m_messages->show(platform::saveRecoveryMessage(platform::SaveRecovery::Busy, m_strFileName),
                         platform::MessageIcon::Warning);
    if (opened != platform::FileError::None)
        return Finish(false);
    bool ok = false;
    for (;;) {
        const common::C3dSource bytes(file);
        C3dPrefix source(bytes, m_prefix);
        ok = Read(source, scope);
        if (file.steady())
            break;
        // Another program saved the file in place while it was read: read again once it is
        // done, never what it tore.
        Close();
        if (file.again() != platform::FileError::None) {
            ok = false;
            break;
        }
    }
    // A rare file with a huge parameter section does not keep its bytes for the whole search.
    if (m_prefix.capacity() > kKeptPrefixBytes)
        std::vector<std::byte>().swap(m_prefix);
    return Finish(ok);
}

bool CC3d::OpenBytes(std::span<const std::byte> bytes)
{
    const common::C3dSource memory(bytes);
    C3dPrefix source(memory, m_prefix);
    return Finish(Read(source, nullptr));
}

bool CC3d::OpenBytes(std::span<const std::byte> bytes, const ReadScope &scope)
{
    const common::C3dSource memory(bytes);
    C3dPrefix source(memory, m_prefix);
    return Finish(Read(source, &scope));
}

bool CC3d::Finish(bool ok)
{
    if (!ok)
        Close();
    m_bOpen = ok;
    return ok;
}

void CC3d::Close()
{
    m_arGroups.clear();
    m_arParams.clear();
    m_arEvents.clear();
}

int CC3d::GetGroupIndex(std::string_view name) const
{
    const auto it = std::find_if(m_arGroups.begin(), m_arGroups.end(), [&](const CGroup &g) {
        return platform::equalNoCase(g.m_strName, name);
    });
    return it == m_arGroups.end() ? -1 : static_cast<int>(it - m_arGroups.begin());
}

int CC3d::GetParameterIndex(std::string_view group, std::string_view param) const
{
    const int g = GetGroupIndex(group);
    if (g < 0)
        return -1;
    // Only the first group of that name is searched; its number is stored negative.
    const long long wanted =
        std::abs(static_cast<long long>(m_arGroups[static_cast<std::size_t>(g)].m_nNumber));
    const auto it = std::find_if(m_arParams.begin(), m_arParams.end(), [&](const CParam &p) {
        return p.m_nGroupNumber == wanted && platform::equalNoCase(p.m_strName, param);
    });
    return it == m_arParams.end() ? -1 : static_cast<int>(it - m_arParams.begin());
}

} // namespace seekwell
