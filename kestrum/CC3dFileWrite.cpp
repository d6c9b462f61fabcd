// Writing the file in memory as a complete new C3D file in PC, DEC or SGI form: the first
// blocks (from the source or fresh), header words and events, the parameter section with its
// block count and data start recomputed, the kept gap blocks, the frames and the kept trailer.
#include "kestrum/CC3dFile.h"

#include "common/C3dFrames.h"
#include "common/C3dHeader.h"
#include "common/C3dNumbers.h"
#include "common/C3dParameterRecord.h"
#include "common/C3dParameters.h"
#include "common/C3dSource.h"

#include "platform/base/FileIO.h"
#include "platform/base/NumberText.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

namespace kestrum {

namespace {

constexpr std::size_t kSaveBlock = common::kC3dBlockSize;

// Puts the file's own processor format back when a save for another format ends.
struct FileTypeRestore
{
    std::uint8_t &type;
    std::uint8_t saved;
    ~FileTypeRestore() { type = saved; }
};

// Puts the groups and parameters back as they were when a save ends in any way but success,
// by an error result or by an exception alike; Keep() once the new file has replaced the old.
class RecordsRestore
{
public:
    RecordsRestore(std::vector<CGroup> &groups, std::vector<CParam> &params)
        : m_groups(groups), m_params(params), m_groupsBefore(groups), m_paramsBefore(params)
    {}
    ~RecordsRestore()
    {
        if (m_kept)
            return;
        m_groups.swap(m_groupsBefore);
        m_params.swap(m_paramsBefore);
    }
    RecordsRestore(const RecordsRestore &) = delete;
    RecordsRestore &operator=(const RecordsRestore &) = delete;
    void Keep() { m_kept = true; }

private:
    std::vector<CGroup> &m_groups;
    std::vector<CParam> &m_params;
    std::vector<CGroup> m_groupsBefore;
    std::vector<CParam> m_paramsBefore;
    bool m_kept = false;
};

int RecordErrorCode(common::C3dRecordError e, bool group)
{
    switch (e) {
    case common::C3dRecordError::None:
        return CC3dFile::ErrorNone;
    case common::C3dRecordError::EmptyName:
    case common::C3dRecordError::NameTooLong:
        return group ? CC3dFile::ErrorGroupName : CC3dFile::ErrorParamName;
    case common::C3dRecordError::BadNumber:
        return group ? CC3dFile::ErrorGroupNumber : CC3dFile::ErrorParamNumber;
    default:
        return CC3dFile::ErrorTooLarge;
    }
}

} // namespace

void CC3dFile::MakeHeaderBlock(std::uint8_t *block512) const
{
    std::memset(block512, 0, kSaveBlock);
    block512[0] = m_nParamStart;
    block512[1] = common::kC3dKey;
}

void CC3dFile::UpdateTrialFrames()
{
    CParam *start = FindParam("TRIAL", "ACTUAL_START_FIELD");
    CParam *end = FindParam("TRIAL", "ACTUAL_END_FIELD");
    if (!start && !end && (m_nLastFrame > 0xFFFF || m_nFirstFrame > 0xFFFF)) {
        // The header's 16-bit frame words cannot hold this range: TRIAL carries it, so that
        // the file says how many frames it holds.
        int number = -1;
        for (const CGroup &g : m_arGroups)
            number = std::min(number, g.m_nNumber - 1);
        if (GetGroupIndex("TRIAL") < 0 && number >= -127) {
            CGroup g;
            g.m_strName = "TRIAL";
            g.m_nNumber = number;
            m_arGroups.push_back(g);
        }
        const int group = -m_arGroups[GetGroupIndex("TRIAL")].m_nNumber;
        for (const char *name : {"ACTUAL_START_FIELD", "ACTUAL_END_FIELD"})
            m_arParams.emplace_back(name, group, PARAM_INTEGER, std::vector<std::uint8_t>{2});
        start = FindParam("TRIAL", "ACTUAL_START_FIELD");
        end = FindParam("TRIAL", "ACTUAL_END_FIELD");
    }
    if (!start || !end || !start->IsNumeric() || !end->IsNumeric() ||
        start->GetElementCount() < 2 || end->GetElementCount() < 2)
        return;
    // Two 16-bit words each, low word first, handed over as 16-bit bit patterns.
    auto store = [](CParam *p, std::uint32_t frame) {
        p->SetValueVariant(0, CValue::Int16(static_cast<std::int16_t>(frame & 0xFFFF)));
        p->SetValueVariant(1, CValue::Int16(static_cast<std::int16_t>(frame >> 16)));
    };
    if (start->GetType() != PARAM_INTEGER || end->GetType() != PARAM_INTEGER) {
        // Byte or real TRIAL parameters hold the words as their own numbers.
        for (auto [p, frame] : {std::pair{start, m_nFirstFrame}, std::pair{end, m_nLastFrame}}) {
            const auto f = static_cast<std::uint32_t>(frame);
            if (p->GetType() == PARAM_REAL) {
                p->SetReal(0, static_cast<float>(f & 0xFFFF));
                p->SetReal(1, static_cast<float>(f >> 16));
            } else if (p->GetType() == PARAM_BYTE) {
                p->SetByte(0, static_cast<std::uint8_t>(f & 0xFF));
                p->SetByte(1, static_cast<std::uint8_t>(f >> 16));
            } else {
                store(p, f);
            }
        }
        return;
    }
    store(start, static_cast<std::uint32_t>(m_nFirstFrame));
    store(end, static_cast<std::uint32_t>(m_nLastFrame));
}

int CC3dFile::CheckWritable() const
{
    // Every record as it would be written, so that a file the format cannot hold is refused
    // before anything is written rather than written corrupt.
    const common::C3dNumbers numbers(static_cast<common::C3dFormat>(m_nFileType));
    std::vector<std::byte> scratch;
    for (const CGroup &g : m_arGroups) {
        scratch.clear();
        if (g.m_nNumber < -127)
            return ErrorGroupNumber;
        const auto e =
            common::appendC3dGroupRecord(scratch, numbers, g.m_strName, g.m_bLocked, g.m_nNumber,
                                         std::string_view(g.m_strDescription).substr(0, 255));
        if (e != common::C3dRecordError::None)
            return RecordErrorCode(e, true);
    }
    for (const CParam &p : m_arParams) {
        if (p.GetGroupNumber() < 1 || p.GetGroupNumber() > 127)
            return ErrorParamNumber;
        if (p.GetName().empty() || p.GetName().size() > 127)
            return ErrorParamName;
        if (!CParam::IsValidType(p.GetType()) ||
            !CParam::FitsRecord(p.GetType(), p.GetDims(),
                                std::min<std::size_t>(p.GetDescription().size(), 127)))
            return ErrorTooLarge;
    }
    return ErrorNone;
}

void CC3dFile::WriteHeader(std::vector<std::byte> &front, std::uint8_t paramStart) const
{
    const common::C3dNumbers numbers(static_cast<common::C3dFormat>(m_nFileType));
    common::C3dHeaderWords w;
    w.paramStart = paramStart;
    w.points = m_nPoints;
    w.analogPerFrame = static_cast<std::uint16_t>(m_nAnalogChannels * m_nAVRatio);
    w.firstFrame = Header::m_nFirstFrame;
    w.lastFrame = Header::m_nLastFrame;
    w.maxGap = m_nMaxGap;
    w.scale = m_fResidualScale;
    w.dataStart = m_nDataStart;
    w.avRatio = m_nAVRatio;
    w.frameRate = m_fFrameRate;
    common::encodeC3dHeaderWords(std::span<std::byte>(front.data(), common::kC3dHeaderWordsEnd), w,
                                 numbers);
    WriteEvents(front);
}

void CC3dFile::WriteEvents(std::vector<std::byte> &front) const
{
    namespace h = common::c3d_header;
    const common::C3dNumbers numbers(static_cast<common::C3dFormat>(m_nFileType));
    const std::size_t e = std::min<std::size_t>(m_arEvents.size(), common::kC3dMaxEvents);
    numbers.putWord(&front[h::EventKey], common::kC3dEventKey);
    numbers.putWord(&front[h::EventCount], static_cast<std::uint16_t>(e));
    if (e == 0) {
        std::memset(&front[h::EventTimes], 0, common::kC3dEventBlockEnd - h::EventTimes);
        return;
    }
    for (std::size_t i = 0; i < 18; ++i) {
        numbers.putReal(&front[h::EventTimes + 4 * i], i < e ? m_arEvents[i].GetTime() : 0.0f);
        front[h::EventFlags + i] = std::byte{i < e ? m_arEvents[i].GetDisplay() : std::uint8_t(0)};
    }
    // Labels blank-padded to 4 characters, an unchanged one as it was read; the slots after the
    // last event keep the first block's bytes.
    for (std::size_t i = 0; i < e; ++i) {
        const std::string label = m_arEvents[i].LabelBytes();
        std::memcpy(&front[h::EventLabels + 4 * i], label.data(), 4);
    }
}

int CC3dFile::WriteParameterSection(std::vector<std::byte> &front, SaveLayout &layout) const
{
    const common::C3dNumbers numbers(static_cast<common::C3dFormat>(m_nFileType));
    const std::size_t start = (layout.paramStart - 1) * kSaveBlock;
    std::vector<std::byte> s(4);
    for (const CGroup &g : m_arGroups) {
        const auto e =
            common::appendC3dGroupRecord(s, numbers, g.m_strName, g.m_bLocked, g.m_nNumber,
                                         std::string_view(g.m_strDescription).substr(0, 255));
        if (e != common::C3dRecordError::None)
            return RecordErrorCode(e, true);
    }
    const int dataStartIndex = GetParameterIndex("POINT", "DATA_START");
    std::size_t dataStartPos = 0;
    std::vector<std::byte> data;
    for (std::size_t i = 0; i < m_arParams.size(); ++i) {
        const CParam &p = m_arParams[i];
        data.clear();
        if (const std::vector<std::byte> *read = p.CharDataAsRead()) {
            data = *read; // unchanged since it was read: its bytes as they were
        } else if (p.GetType() == PARAM_CHAR) {
            // Each string padded with blanks to the first dimension; without dimensions the
            // record holds one character.
            const std::vector<std::string> &values = p.GetStrings();
            const std::size_t len = p.GetDims().empty() ? 1 : p.GetDims()[0];
            const std::size_t strings = p.GetDims().empty() ? 1 : values.size();
            for (std::size_t e = 0; e < strings; ++e) {
                std::string v = e < values.size() ? values[e] : std::string();
                v.resize(len, ' ');
                for (char c : v)
                    data.push_back(static_cast<std::byte>(c));
            }
        } else {
            for (int e = 0; e < p.GetElementCount(); ++e) {
                if (p.GetType() == PARAM_BYTE)
                    data.push_back(std::byte{p.GetByte(e)});
                else if (p.GetType() == PARAM_INTEGER)
                    numbers.appendWord(data, p.GetWord(e));
                else
                    numbers.appendReal(data, p.GetReal(e));
            }
        }
        common::C3dParameterRecordLayout record;
        const auto e = common::appendC3dParameterRecordAt(
            s, numbers, p.GetName(), p.IsLocked(), p.GetGroupNumber(),
            static_cast<std::int8_t>(p.GetType()), p.GetDims(), data,
            std::string_view(p.GetDescription()).substr(0, 127), record);
        if (e != common::C3dRecordError::None)
            return RecordErrorCode(e, false);
        if (static_cast<int>(i) == dataStartIndex)
            dataStartPos = record.data;
    }
    // The end mark, then zeros to the block's end (a whole block more when the mark ends on one).
    s.push_back(std::byte{0});
    const std::size_t used = (s.size() + kSaveBlock) / kSaveBlock;
    const int blocks = std::max<int>(static_cast<int>(used), m_nParamBlocks);
    if (blocks > 255)
        return ErrorTooLarge;
    const std::int64_t dataStart =
        static_cast<std::int64_t>(layout.paramStart) + blocks + GetGapBlockCount();
    if (dataStart > 0xFFFF)
        return ErrorTooLarge;
    s.resize(static_cast<std::size_t>(blocks) * kSaveBlock, std::byte{0});
    layout.paramBlocks = blocks;
    layout.dataStart = static_cast<std::uint16_t>(dataStart);
    common::C3dSectionHeader header;
    header.stamp = m_bFileStamp ? static_cast<std::uint16_t>(m_nFileStamp) : common::kC3dNoStamp;
    header.blockCount = static_cast<std::uint8_t>(blocks);
    header.processorByte = common::processorByte(static_cast<common::C3dFormat>(m_nFileType));
    common::encodeC3dSectionHeader(std::span<std::byte, 4>(s.data(), 4), header);

    if (dataStartIndex >= 0 && m_arParams[dataStartIndex].GetType() == PARAM_INTEGER &&
        m_arParams[dataStartIndex].GetElementCount() >= 1)
        numbers.putWord(&s[dataStartPos], layout.dataStart);
    numbers.putWord(&front[common::c3d_header::DataStart], layout.dataStart);

    front.resize(start);
    front.insert(front.end(), s.begin(), s.end());
    front.insert(front.end(), m_pGapBlocks.begin(), m_pGapBlocks.end());
    return ErrorNone;
}

int CC3dFile::SaveFile(const std::string &fileName, int fileType, bool hasSource, bool sync)
{
    try {
        return Save(fileName, fileType, hasSource, sync);
    } catch (const std::bad_alloc &) {
        return ErrorDataMemory; // the uncommitted temporary file is removed; the target stays
    }
}

int CC3dFile::Save(const std::string &fileName, int fileType, bool hasSource, bool sync)
{
    if (!m_bOpen)
        return ErrorNotOpen;
    if (m_nOpenMode != OpenAll || !m_bDataAllocated)
        return ErrorNotLoaded;
    FileTypeRestore restore{m_nFileType, m_nFileType};
    if (fileType >= 1 && fileType <= 3)
        m_nFileType = static_cast<std::uint8_t>(fileType);
    const std::string target = fileName.empty() ? m_strFileName : fileName;
    if (target.empty())
        return ErrorEmptyName;
    if (const int check = CheckWritable(); check != ErrorNone)
        return check;

    // The first blocks, read before the target is created so that a file can be saved over
    // itself. A parameter section at block 1 or before leaves no room for a header: the
    // section then moves to block 2 behind the source's first block.
    SaveLayout layout;
    layout.paramStart = static_cast<std::uint8_t>(m_nParamStart < 2 ? 2 : m_nParamStart);
    std::vector<std::byte> front(static_cast<std::size_t>(layout.paramStart - 1) * kSaveBlock,
                                 std::byte{0});
    if (hasSource) {
        common::C3dSource source;
        if (source.openFile(m_strFileName) != platform::FileError::None)
            return ErrorOpenFile;
        const std::size_t want = m_nParamStart < 2 ? kSaveBlock : front.size();
        if (source.readAt(0, front.data(), want) < want)
            return ErrorReadHeader;
    } else {
        MakeHeaderBlock(reinterpret_cast<std::uint8_t *>(front.data()));
    }
    front[0] = std::byte{layout.paramStart};
    front[1] = std::byte{common::kC3dKey};

    // The TRIAL frame parameters are brought up to date for the save, and DATA_START once the
    // section is laid out; until the new file has replaced the old, the guard puts the groups
    // and parameters back however the save ends, so that a failed save changes nothing in memory.
    RecordsRestore records(m_arGroups, m_arParams);
    UpdateTrialFrames();
    WriteHeader(front, layout.paramStart);
    if (const int result = WriteParameterSection(front, layout); result != ErrorNone)
        return result;
    SetParameterText("POINT", "DATA_START", platform::formatInt(layout.dataStart));
    const bool isSigned = HasSignedData();

    // Destroyed on every way out: an uncommitted temporary goes with it.
    platform::AtomicFile out;
    m_strSaveNotice.clear();
    if (const platform::FileError e = out.open(target); e != platform::FileError::None) {
        if (e == platform::FileError::UntrustedLink)
            m_strSaveNotice = platform::untrustedLinkMessage(target);
        return ErrorOpenFile;
    }
    if (!out.write(front.data(), front.size()) || !WriteFrames(out) ||
        (!m_pTrailer.empty() && !out.write(m_pTrailer.data(), m_pTrailer.size())))
        return ErrorOpenFile;
    const platform::FileError committed = out.commit(sync);
    m_strSaveNotice = out.notice();
    if (committed == platform::FileError::Busy)
        return ErrorFileBusy;
    if (committed != platform::FileError::None)
        return ErrorOpenFile;
    // Written: the file in memory now describes the file on disk (nothing here can fail).
    records.Keep();
    m_nAnalogPerFrame = static_cast<std::uint16_t>(m_nAnalogChannels * m_nAVRatio);
    m_fScale = m_fResidualScale;
    m_nParamStart = layout.paramStart;
    m_nParamBlocks = layout.paramBlocks;
    m_nDataStart = layout.dataStart;
    m_bSigned = isSigned;
    return ErrorNone;
}

} // namespace kestrum

namespace kestrum {

bool CC3dFile::WriteFrames(platform::AtomicFile &out) const
{
    // Frames the buffers do not hold (a file without frames keeps a one-frame buffer) are not
    // written; the frame count decides.
    std::size_t frames = static_cast<std::size_t>(GetFrameCount());
    for (const CVideo &v : m_arPoints)
        frames = std::min(frames, v.m_pData.Size() / 4);
    if (m_nAVRatio > 0)
        for (const CAnalog &a : m_arAnalog)
            frames = std::min(frames, a.m_pData.Size() / m_nAVRatio);
    common::C3dFrameShape shape;
    shape.points = m_nPoints;
    shape.channels = m_nAnalogChannels;
    shape.samples = m_nAVRatio;
    shape.analogValues = static_cast<std::size_t>(m_nAnalogChannels) * m_nAVRatio;
    shape.integer = m_bIntegerData;
    const common::C3dFrameCodec codec(static_cast<common::C3dFormat>(m_nFileType), shape);
    const std::size_t record = codec.recordBytes();
    std::uint64_t written = 0;
    if (record > 0 && frames > 0) {
        common::C3dFrameSources sources;
        for (const CVideo &v : m_arPoints)
            sources.points.push_back(m_bIntegerData ? static_cast<const void *>(v.m_pData.Words())
                                                    : static_cast<const void *>(v.m_pData.Reals()));
        for (const CAnalog &a : m_arAnalog)
            sources.channels.push_back(m_bIntegerData
                                           ? static_cast<const void *>(a.m_pData.Words())
                                           : static_cast<const void *>(a.m_pData.Reals()));
        const std::size_t chunkFrames = std::max<std::size_t>(1, (std::size_t(4) << 20) / record);
        std::vector<std::byte> chunk(std::min(chunkFrames, frames) * record);
        for (std::size_t f = 0; f < frames; f += chunkFrames) {
            const std::size_t n = std::min(chunkFrames, frames - f);
            codec.encode(chunk.data(), n, f, sources);
            if (!out.write(chunk.data(), n * record))
                return false;
            written += n * record;
        }
    }
    // Zeros to the end of the block that holds the last frame.
    const std::size_t pad = (kSaveBlock - written % kSaveBlock) % kSaveBlock;
    if (pad > 0) {
        const std::uint8_t zeros[kSaveBlock] = {};
        if (!out.write(zeros, pad))
            return false;
    }
    return true;
}

} // namespace kestrum
