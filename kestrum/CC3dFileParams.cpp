// Reading the parameter section: the walk over group and parameter records (from byte 4 of the
// section's first block), and the blocks between the section and the frame data.
#include "kestrum/CC3dFile.h"

#include "kestrum/CC3dFileText.h"

#include "common/C3dHeader.h"
#include "common/C3dParameters.h"
#include "common/C3dSource.h"

#include "platform/base/Convert.h"

#include <algorithm>

namespace kestrum {

namespace {

constexpr std::uint64_t kParamBlock = common::kC3dBlockSize;

// A parameter from its record; false when the engine cannot hold it (a type the format does not
// know, or more elements than a record can describe): the record is then skipped.
bool MakeParam(const common::C3dRecord &r, common::C3dNumbers numbers, CParam &p)
{
    if (!CParam::IsValidType(r.type) ||
        CParam::ElementCountOf(r.type, r.dimensions) > CParam::kMaxElements)
        return false;
    p = CParam(r.name, r.id, r.type, r.dimensions, r.description, r.locked());
    if (p.IsNumeric())
        p.SetCells(common::decodeC3dCells(r, numbers));
    else
        p.SetCharData(r.data);
    return true;
}

} // namespace

int CC3dFile::ReadParameterSection()
{
    m_nParamBlocks = 0;
    if (m_nParamStart <= 1) {
        ReadGapBlocks(0);
        return ErrorNone;
    }
    const std::uint64_t start = (m_nParamStart - 1) * kParamBlock;
    std::byte ph[4] = {};
    m_file->readPadded(start, ph, 4);
    const common::C3dSectionHeader header = common::decodeC3dSectionHeader(ph);
    // The block count is kept as the file gives it; the records are those the chain holds.
    m_nParamBlocks = header.blockCount;
    m_bFileStamp = static_cast<std::int16_t>(header.stamp) == m_nFileStamp && m_nParamStart > 2;

    const common::C3dNumbers numbers(static_cast<common::C3dFormat>(m_nFileType));
    std::vector<std::byte> section;
    const common::C3dChainEnd end = common::walkC3dFileParameters(
        *m_file, start, common::c3dWalkBounds(m_nParamStart, header.blockCount, m_nDataStart),
        numbers, section,
        [&] {
            m_arGroups.clear();
            m_arParams.clear();
        },
        [&](const common::C3dRecord &r) {
            if (r.isGroup()) {
                // A group without a name is not kept; the parameters that name it are.
                if (!r.name.empty())
                    m_arGroups.push_back(common::groupOfRecord(r));
            } else {
                CParam p;
                if (MakeParam(r, numbers, p))
                    m_arParams.push_back(std::move(p));
            }
            return common::C3dVisit::Continue;
        });
    // The blocks between the records and the data are the gap, which the writer keeps: records
    // past the declared end are the section's, not the gap's.
    const std::uint64_t held = (end.recordsEnd + kParamBlock - 1) / kParamBlock;
    ReadGapBlocks(std::max<int>(m_nParamBlocks, static_cast<int>(held)));
    ReadAnalogUsed();
    return ErrorNone;
}

void CC3dFile::ReadGapBlocks(int sectionBlocks)
{
    // Blocks between the end of the parameter section and the data start, kept for the writer.
    // A data start inside the section (a negative gap) keeps nothing.
    const int gap = static_cast<int>(m_nDataStart) - (m_nParamStart - 1 + sectionBlocks) - 1;
    if (gap <= 0) {
        m_pGapBlocks.clear();
        return;
    }
    m_pGapBlocks.assign(static_cast<std::size_t>(gap) * kParamBlock, std::byte{0});
    const std::uint64_t from =
        static_cast<std::uint64_t>(m_nParamStart - 1 + sectionBlocks) * kParamBlock;
    m_file->readPadded(from, m_pGapBlocks.data(), m_pGapBlocks.size());
}

void CC3dFile::ReadAnalogUsed()
{
    // A header whose word 3 holds the channel count: the channels ANALOG:USED names when the
    // frames they make fill the data section (a save then writes word 3 as channels x samples).
    const CParam *used = FindParam("ANALOG", "USED");
    if (!used || !used->IsNumeric() || used->GetElementCount() < 1)
        return;
    common::applyC3dAnalogUsed<std::uint16_t>(
        *this, platform::saturatingCast<std::int64_t>(used->GetValue(0, false)), m_file->size());
}

void CC3dFile::DetectSignedData()
{
    m_bSigned = HasSignedData();
}

bool CC3dFile::HasSignedData() const
{
    const CParam *format = FindParam("ANALOG", "FORMAT");
    if (format && text::EqualNoCase(text::Trim(format->GetValueText(0, 0, true)), "UNSIGNED"))
        return false;
    for (const CParam &p : m_arParams) {
        if (p.GetType() != PARAM_INTEGER)
            continue;
        for (int i = 0; i < p.GetElementCount(); ++i)
            if (static_cast<std::int16_t>(p.GetWord(i)) < 0)
                return false;
    }
    return true;
}

void CC3dFile::ReadTrialFrames()
{
    m_nFirstFrame = Header::m_nFirstFrame;
    m_nLastFrame = Header::m_nLastFrame;
    const CParam *start = FindParam("TRIAL", "ACTUAL_START_FIELD");
    const CParam *end = FindParam("TRIAL", "ACTUAL_END_FIELD");
    if (!start || !end || !start->IsNumeric() || !end->IsNumeric() ||
        start->GetElementCount() < 2 || end->GetElementCount() < 2)
        return;
    // Each frame number is two unsigned 16-bit words: element 0 + 65536 x element 1.
    auto word = [](const CParam *p, int i) {
        return platform::saturatingCast<std::int64_t>(p->GetValue(i, false)) & 0xFFFF;
    };
    auto frame = [&](const CParam *p) { return word(p, 0) + 65536 * word(p, 1); };
    const std::int64_t first = frame(start);
    const std::int64_t last = frame(end);
    // A range that ends before it starts, or frame numbers past the engine's int, cannot be
    // used: the header words stay.
    if (last < first || last > 0x7FFFFFFF)
        return;
    m_nFirstFrame = static_cast<int>(first);
    m_nLastFrame = static_cast<int>(last);
}

} // namespace kestrum
