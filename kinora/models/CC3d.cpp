// The viewer's C3D file: opening, closing and parameter lookups.
#include "kinora/models/CC3d.h"

#include "kinora/models/C3dText.h"

#include "common/C3dSource.h"
#include "platform/base/Message.h"

#include <algorithm>

namespace kinora {

// The header starts as a PC-format file. A null sink falls back to the silent one, so m_pMessages
// is never null and later show calls need no check.
CC3d::CC3d(platform::MessageSink *messages)
    : C3dHeaderValues(common::C3dHeaderFields<std::int16_t>{.m_nFileType = FILETYPE_PC}),
      m_pMessages(messages ? messages : &platform::silentMessages())
{}

CC3d::~CC3d() = default;
CC3d::CC3d(CC3d &&) noexcept = default;
CC3d &CC3d::operator=(CC3d &&) noexcept = default;

void CC3d::SetMessageSink(platform::MessageSink *messages)
{
    m_pMessages = messages ? messages : &platform::silentMessages();
}

bool CC3d::Open()
{
    // Closing first means a failed open leaves the model emptied rather than holding the previous
    // file.
    Close();
    platform::FileError opened = m_file.open(m_strFileName);
    bool read = false;
    // Each pass reads the file whole. When the file changed during the read, the pass is discarded
    // and the file is reopened with again(), until a read sees it steady or reopening fails.
    while (opened == platform::FileError::None) {
        const common::C3dSource source(m_file);
        // The source lives only for this pass, so m_pSource is cleared right after Read and never
        // outlives it.
        m_pSource = &source;
        read = Read();
        m_pSource = nullptr;
        if (m_file.steady())
            break;
        // Another program saved the file in place while it was read: read again once it is
        // done, never what it tore.
        Close();
        opened = m_file.again();
    }
    m_file.close();
    if (opened == platform::FileError::Busy)
        m_pMessages->show(
            platform::saveRecoveryMessage(platform::SaveRecovery::Busy, m_strFileName),
            platform::MessageIcon::Warning);
    // Close has already run, so an open or reopen failure returns with the model empty and skips
    // finishOpen.
    if (opened != platform::FileError::None)
        return false;
    return finishOpen(read);
}

bool CC3d::OpenBytes(std::span<const std::byte> bytes)
{
    Close();
    const common::C3dSource source(bytes);
    m_pSource = &source;
    const bool read = Read();
    m_pSource = nullptr;
    return finishOpen(read);
}

bool CC3d::finishOpen(bool read)
{
    if (!read) {
        Close();
        return false;
    }
    // The order matters. The signedness decides how GetValueText shows integers for the scaling.
    // The offset and scale feed the scaled minimum and maximum. The ranges the decode gathered are
    // consumed last.
    DetectSignedData();
    LoadAnalogScaling();
    CalcAnalogStatistics();
    applyPointRanges();
    m_bOpen = true;
    return true;
}

void CC3d::Close()
{
    m_arGroups.clear();
    m_arParams.clear();
    m_arEvents.clear();
    m_arParamEvents.clear();
    m_arCalMatrices.clear();
    // FreeData clears the sample blocks before the arena they may live in. The file name and
    // header members stay.
    if (m_bDataAllocated)
        FreeData();
    m_bOpen = false;
}

void CC3d::FreeData()
{
    m_arAnalog.clear();
    m_arPoints.clear();
    m_pArena.reset();
    m_bDataAllocated = false;
}

namespace {

// Item index of the items when it is one of them, else null.
template <class Item> Item *ItemAt(std::vector<Item> &items, int index)
{
    // A negative index or one past the end gives null, so the setters below fail without changing
    // anything.
    return index >= 0 && std::size_t(index) < items.size() ? &items[std::size_t(index)] : nullptr;
}

} // namespace

bool CC3d::SetChannelUserRange(int channel, bool use, float minimum, float maximum)
{
    CAnalog *a = ItemAt(m_arAnalog, channel);
    if (!a)
        return false;
    a->m_bUserRange = use;
    a->m_fUserMin = minimum;
    a->m_fUserMax = maximum;
    return true;
}

bool CC3d::SetPointUserRange(int point, bool use, const float (&range)[3][2])
{
    CVideo *p = ItemAt(m_arPoints, point);
    if (!p)
        return false;
    p->m_bUserRange = use;
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 2; ++k)
            p->m_fUserRange[j][k] = range[j][k];
    return true;
}

bool CC3d::SetEventDisplay(int event, bool display)
{
    CEvent *e = ItemAt(m_arEvents, event);
    if (!e)
        return false;
    e->m_bDisplay = display;
    return true;
}

int CC3d::GetParameterIndex(std::string_view group, std::string_view parameter) const
{
    const CGroup *found = nullptr;
    for (const CGroup &g : m_arGroups) {
        if (equalC3dNames(g.m_strName, group)) {
            found = &g;
            break;
        }
    }
    if (!found)
        return -1;
    // Parameters refer to their group by its absolute number, so a group stored as -3 matches
    // parameters with group number 3.
    const int number = found->m_nNumber < 0 ? -found->m_nNumber : found->m_nNumber;
    for (std::size_t i = 0; i < m_arParams.size(); ++i) {
        const CParam &p = m_arParams[i];
        // The first match in file order wins when names repeat.
        if (p.m_nGroupNumber == number && equalC3dNames(p.m_strName, parameter))
            return static_cast<int>(i);
    }
    return -1;
}

std::string CC3d::GetParameterText(std::string_view group, std::string_view parameter, int index,
                                   int decimals) const
{
    const int i = GetParameterIndex(group, parameter);
    if (i < 0)
        return {};
    return m_arParams[std::size_t(i)].GetValueText(index, decimals, m_bSigned);
}

int CC3d::GetFrameCount() const
{
    // The subtraction is done in int. For example, frames 1 to 100 give 100, and a first frame of
    // 5 with a last of 0 gives 0.
    return std::max(0, int(m_nLastFrame) - int(m_nFirstFrame) + 1);
}

std::int64_t CC3d::GetAnalogSampleCount() const
{
    // This is the sample count per channel, computed in 64 bits. For example, 100 frames at an
    // analog-to-video ratio of 10 give 1000 samples.
    return std::int64_t(GetFrameCount()) * m_nAVRatio;
}

} // namespace kinora
