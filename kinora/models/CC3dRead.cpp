// Reading a C3D file into the viewer's model: header, header events, parameter section, the
// TRIAL check and the frame data, converted from the file's processor format.
#include "kinora/models/CC3d.h"

#include "common/C3dFrameRead.h"
#include "common/C3dFrames.h"
#include "common/C3dHeader.h"
#include "common/C3dParameters.h"
#include "common/C3dSource.h"
#include "platform/base/Convert.h"

#include <algorithm>
#include <new>

namespace kinora {

namespace {

const char *const kTrialMessage =
    "This file has extra frames defined in the TRIAL group.  \nPlease contact Varnholt, Inc.";
const char *const kDataMemoryMessage = "Not Enough memory to open file";

} // namespace

bool CC3d::Read()
{
    if (!ReadHeader())
        return false;
    ReadEvents();
    if (!ReadParameterSection())
        return false;
    if (!CheckTrialFrames()) {
        m_pMessages->show(kTrialMessage, platform::MessageIcon::Warning);
        return false;
    }
    return m_bIntegerData ? ReadIntegerData() : ReadRealData();
}

bool CC3d::ReadHeader()
{
    m_header.fill(std::byte(0));
    m_nHeaderBytes = m_pSource->readAt(0, m_header.data(), m_header.size());
    const std::span<const std::byte> header(m_header.data(), m_nHeaderBytes);
    if (m_nHeaderBytes < common::kC3dMinHeaderBytes)
        return false;
    const common::C3dFormatResult format = common::detectC3dFileFormat(header, *m_pSource);
    if (format.status != common::C3dHeaderStatus::Ok)
        return false;
    m_numbers = common::C3dNumbers(format.format);
    common::readC3dHeaderFields(*this, header, format.format);
    return true;
}

void CC3d::ReadEvents()
{
    const common::C3dEventBlock block = common::decodeC3dEvents(
        std::span<const std::byte>(m_header.data(), m_nHeaderBytes), m_numbers);
    if (!block.inUse())
        return;
    for (int i = 0; i < block.count; ++i) {
        CEvent e;
        e.m_strLabel = block.label(i);
        e.m_fTime = block.times[std::size_t(i)];
        e.m_nFrame = common::c3dEventFrame(e.m_fTime, m_fFrameRate);
        e.m_bDisplay = block.flags[std::size_t(i)] != 0;
        m_arEvents.push_back(std::move(e));
    }
}

bool CC3d::ReadParameterSection()
{
    if (m_nParamStart < 2)
        return true; // no parameters
    const std::uint64_t start = *common::c3dBlockOffset(m_nParamStart);
    std::byte head[4];
    if (m_pSource->readAt(start, head, 4) != 4)
        return true;
    const common::C3dSectionHeader section = common::decodeC3dSectionHeader(head);
    // The records the chain holds, also those past the block count the section declares.
    std::vector<std::byte> bytes;
    common::walkC3dFileParameters(
        *m_pSource, start, common::c3dWalkBounds(m_nParamStart, section.blockCount, m_nDataStart),
        m_numbers, bytes,
        [this] {
            m_arGroups.clear();
            m_arParams.clear();
        },
        [this](const common::C3dRecord &r) {
            const bool go = r.isGroup() ? ReadGroup(r) : ReadParameter(r);
            return go ? common::C3dVisit::Continue : common::C3dVisit::Stop;
        });
    // A header whose word 3 holds the channel count (ANALOG:USED says how many the frames hold).
    if (const int used = GetParameterIndex("ANALOG", "USED"); used >= 0)
        common::applyC3dAnalogUsed(*this,
                                   platform::saturatingCast<std::int64_t>(
                                       m_arParams[std::size_t(used)].GetValue(0, false)),
                                   m_pSource->size());
    return true;
}

bool CC3d::ReadGroup(const common::C3dRecord &r)
{
    if (!r.name.empty()) {
        try {
            m_arGroups.push_back(common::groupOfRecord(r));
        } catch (const std::bad_alloc &) {
            m_pMessages->show("Not Enough Memory", platform::MessageIcon::Warning);
            return false;
        }
    }
    return r.offset >= 0;
}

bool CC3d::ReadParameter(const common::C3dRecord &r)
{
    if (r.offset < 0)
        return false; // ends the walk; the parameter is not kept
    try {
        CParam p;
        common::takeC3dParameterNames(p, r);
        p.SetFromRecord(r, m_numbers, true);
        m_arParams.push_back(std::move(p));
    } catch (const std::bad_alloc &) {
        m_pMessages->show("Not enough memory", platform::MessageIcon::Warning);
        return false;
    }
    return true;
}

bool CC3d::CheckTrialFrames()
{
    const int startIndex = GetParameterIndex("TRIAL", "ACTUAL_START_FIELD");
    const int endIndex = GetParameterIndex("TRIAL", "ACTUAL_END_FIELD");
    if (startIndex < 0 || endIndex < 0)
        return true;
    const CParam &first = m_arParams[std::size_t(startIndex)];
    const CParam &last = m_arParams[std::size_t(endIndex)];
    if (first.m_nType == PARAM_CHAR || last.m_nType == PARAM_CHAR || first.m_nElements < 2 ||
        last.m_nElements < 2)
        return true;
    // Each frame number is split into two unsigned words: element 0 + 65536 x element 1.
    auto frameOf = [](const CParam &p) {
        auto word = [&](int i) {
            const double v = p.GetValue(i, false);
            return std::uint64_t(platform::saturatingCast<std::int64_t>(v)) & 0xFFFF;
        };
        return word(0) + 65536 * word(1);
    };
    return frameOf(first) == m_nFirstFrame && frameOf(last) == m_nLastFrame;
}

bool CC3d::AllocateData()
{
    const std::uint64_t frames = std::uint64_t(GetFrameCount());
    const std::uint64_t valueSize = m_bIntegerData ? 2 : 4;
    const std::uint64_t values =
        frames * (std::uint64_t(m_nAnalogChannels) * m_nAVRatio + 4 * std::uint64_t(m_nPoints));
    // Sample blocks may take the file's bytes and as much again, or the missing-frame allowance
    // when that is more, for files whose header promises more frames than they hold (the missing
    // frames read as not valid); more is refused as memory the file cannot justify.
    const std::uint64_t size = m_pSource->size();
    const std::uint64_t budget = size + std::max(size, m_nMissingDataAllowance);
    if (values * valueSize > budget) {
        m_pMessages->show(kDataMemoryMessage, platform::MessageIcon::Warning);
        return false;
    }
    // The blocks of a file share one arena, mapped for this file and gone with it (within
    // the budget above, so the sizes cannot overflow).
    using platform::SampleArena;
    const std::uint64_t sampleBytes =
        SampleArena::SlotBytes(frames * m_nAVRatio * valueSize) * m_nAnalogChannels +
        SampleArena::SlotBytes(frames * 4 * valueSize) * m_nPoints;
    // Room after the samples for the records they are decoded from, in the same mapping.
    const std::uint64_t recordBytes =
        (4 * std::uint64_t(m_nPoints) + m_nAnalogPerFrame) * valueSize;
    const std::uint64_t arenaBytes =
        sampleBytes + SampleArena::SlotBytes(common::c3dPieceBytes(recordBytes));
    try {
        std::shared_ptr<SampleArena> arena;
        if (sampleBytes > 0 && sampleBytes >= m_nSampleArenaThreshold)
            arena = SampleArena::Create(std::size_t(arenaBytes));
        m_pArena = arena;
        m_arAnalog.reserve(m_nAnalogChannels);
        m_arPoints.reserve(m_nPoints);
        m_bDataAllocated = true;
        for (int c = 0; c < m_nAnalogChannels; ++c) {
            m_arAnalog.emplace_back();
            if (!m_arAnalog.back().m_pData.allocate(arena, frames * m_nAVRatio, m_bIntegerData))
                throw std::bad_alloc();
        }
        for (int p = 0; p < m_nPoints; ++p) {
            m_arPoints.emplace_back();
            if (!m_arPoints.back().m_pData.allocate(arena, frames * 4, m_bIntegerData))
                throw std::bad_alloc();
        }
    } catch (const std::bad_alloc &) {
        m_pArena.reset();
        m_pMessages->show(kDataMemoryMessage, platform::MessageIcon::Warning);
        return false;
    }
    return true;
}

bool CC3d::ReadIntegerData()
{
    return AllocateData() && readFrames();
}

// Decodes the frames the file holds into the blocks AllocateData made; the frames it does not
// hold (a short data section, or a data start of block 0) read as missing: points not valid,
// analog samples 0.
bool CC3d::readFrames()
{
    const common::C3dFrameCodec codec(m_numbers.format(), common::c3dFrameShape(*this));
    common::C3dFrameBuffers targets = common::c3dFrameBuffers(
        m_arPoints, m_arAnalog, [](auto &item) -> SampleBlock & { return item.m_pData; });
    // The records are read in the room AllocateData left at the end of the arena; the arena is
    // held by the blocks from here on.
    const std::shared_ptr<platform::SampleArena> arena = std::move(m_pArena);
    const std::size_t frames = std::size_t(GetFrameCount());
    try {
        // The point statistics are gathered on the way (see applyPointRanges).
        m_pointRanges.assign(m_arPoints.size(), common::C3dPointRange{});
        targets.ranges = m_pointRanges.data();
        common::readC3dDataSection(*m_pSource, m_nDataStart, frames, codec, targets, arena.get());
    } catch (const std::bad_alloc &) {
        m_pMessages->show(kDataMemoryMessage, platform::MessageIcon::Warning);
        return false;
    }
    return true;
}

} // namespace kinora
