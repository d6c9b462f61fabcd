// Reading a C3D file into the engine: header and header events, parameter section with the
// blocks before the data, signedness, TRIAL frame range, frame data and the bytes after them.
#include "kestrum/CC3dFile.h"

#include "kestrum/CC3dFileText.h"

#include "common/C3dFrameRead.h"
#include "common/C3dFrames.h"
#include "common/C3dHeader.h"
#include "common/C3dNumbers.h"
#include "common/C3dParameters.h"
#include "common/C3dSource.h"

#include "platform/base/Convert.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <new>
#include <optional>
#include <span>

namespace kestrum {

namespace c3d_header = common::c3d_header;

namespace {

constexpr std::uint64_t kBlock = common::kC3dBlockSize;

} // namespace

// The file being read, known to the reading steps for as long as the read lasts.
struct CC3dFile::ReadGuard
{
    CC3dFile &file;
    ReadGuard(CC3dFile &f, const common::C3dSource *s) : file(f) { file.m_file = s; }
    ~ReadGuard() { file.m_file = nullptr; }
    ReadGuard(const ReadGuard &) = delete;
    ReadGuard &operator=(const ReadGuard &) = delete;
};

int CC3dFile::Open(const std::string &fileName, int mode)
{
    common::C3dSource source;
    platform::FileError opened = source.openFile(fileName);
    for (;;) {
        if (opened == platform::FileError::Busy)
            return ErrorFileBusy;
        const int result =
            OpenSource(opened == platform::FileError::None ? &source : nullptr, fileName, mode);
        if (opened != platform::FileError::None || source.steady())
            return result;
        // Another program saved the file in place while it was read: read again once it is
        // done, never what it tore.
        opened = source.again();
    }
}

int CC3dFile::OpenMemory(std::span<const std::byte> bytes, const std::string &fileName, int mode)
{
    const common::C3dSource source(bytes);
    return OpenSource(&source, fileName, mode);
}

int CC3dFile::OpenSource(const common::C3dSource *source, const std::string &fileName, int mode)
{
    m_nOpenMode = (mode == 1 || mode == 2) ? mode : 3;
    m_strFileName = fileName;
    ResetFile();
    if (!source)
        return ErrorOpenFile;
    ReadGuard guard(*this, source);
    const int result = Read();
    if (result != ErrorNone) {
        ResetFile(); // nothing of the attempt remains
        return result;
    }
    m_bOpen = true;
    return ErrorNone;
}

int CC3dFile::Read()
{
    // Memory that runs out is reported by the stage that needed it.
    int memoryError = ErrorGroupMemory;
    try {
        int result = ReadHeader();
        if (result != ErrorNone)
            return result;
        ReadEvents();
        if (m_nOpenMode == 1)
            return ErrorNone;
        ComputeFileStamp(m_strFileName);
        memoryError = ErrorParamMemory;
        result = ReadParameterSection();
        if (result != ErrorNone)
            return result;
        DetectSignedData();
        ReadTrialFrames();
        if (m_nOpenMode == 2)
            return ErrorNone;
        memoryError = ErrorDataMemory;
        result = ReadFrameData();
        AssignForcePlateChannels();
        return result;
    } catch (const std::bad_alloc &) {
        return memoryError;
    }
}

int CC3dFile::ReadHeader()
{
    std::byte h[512];
    const std::size_t got = m_file->readPadded(0, h, sizeof h);
    const common::C3dFormatResult format =
        common::detectC3dFileFormat(std::span<const std::byte>(h, got), *m_file);
    switch (format.status) {
    case common::C3dHeaderStatus::TooShort:
        return ErrorReadHeader;
    case common::C3dHeaderStatus::NotC3d:
        return ErrorNotC3d;
    case common::C3dHeaderStatus::NoFormat:
        return ErrorFileFormat;
    case common::C3dHeaderStatus::Ok:
        break;
    }
    common::readC3dHeaderFields<std::uint16_t>(*this, h, format.format);
    // The engine reads a scale that is not a number as integer data (the viewer as floats).
    m_bIntegerData = !(m_fScale < 0.0f);
    m_nFirstFrame = Header::m_nFirstFrame;
    m_nLastFrame = Header::m_nLastFrame;
    return ErrorNone;
}

void CC3dFile::ReadEvents()
{
    std::byte h[512];
    m_file->readPadded(0, h, sizeof h);
    const common::C3dEventBlock block =
        common::decodeC3dEvents(h, common::C3dNumbers(static_cast<common::C3dFormat>(m_nFileType)));
    if (!block.inUse())
        return;
    for (int i = 0; i < block.count; ++i)
        m_arEvents.emplace_back(block.label(i), block.times[i],
                                common::c3dEventFrame(block.times[i], m_fFrameRate), block.flags[i],
                                block.labelSlotBytes(i));
}

void CC3dFile::ComputeFileStamp(const std::string &fileName)
{
    // The title: the name without its folder and extension, in upper case.
    std::string title = fileName;
    const std::size_t slash = title.find_last_of("/\\");
    if (slash != std::string::npos)
        title.erase(0, slash + 1);
    const std::size_t dot = title.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        title.erase(dot);
    std::uint32_t h = 0;
    for (char c : title)
        h = h * 31u + static_cast<std::uint8_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    h = h * 31u + m_nPoints;
    h = h * 31u + m_nAnalogPerFrame;
    h ^= h >> 16;
    // 0x5001 (bytes 1, 0x50) is what a section without a stamp holds: never compute it.
    std::uint16_t stamp = static_cast<std::uint16_t>(h);
    if (stamp == 0x5001)
        stamp = 0x5002;
    m_nFileStamp = static_cast<std::int16_t>(stamp);
}

} // namespace kestrum

namespace kestrum {

int CC3dFile::AllocateData()
{
    FreeData();
    const std::size_t n = static_cast<std::size_t>(std::max(GetFrameCount(), 1));
    // The buffers of a file share one arena, mapped for this file and gone with it. A
    // size past what memory can hold is asked for as such, and refused.
    const auto slots = [&](std::size_t count, std::size_t perFrame) {
        std::size_t bytes = 0;
        if (__builtin_mul_overflow(n, perFrame * (m_bIntegerData ? 2 : 4), &bytes) ||
            __builtin_mul_overflow(platform::SampleArena::SlotBytes(bytes), count, &bytes))
            return SIZE_MAX / 2;
        return bytes;
    };
    const std::size_t sampleBytes = slots(m_nAnalogChannels, m_nAVRatio) + slots(m_nPoints, 4);
    // Room after the samples for the records the reader decodes them from: in the same mapping,
    // so that it costs no faults and no allocation of its own.
    const std::size_t pieceBytes = platform::SampleArena::SlotBytes(
        common::c3dPieceBytes(common::c3dFrameShape(*this).recordBytes()));
    const std::size_t arenaBytes =
        sampleBytes >= SIZE_MAX / 4 ? sampleBytes : sampleBytes + pieceBytes;
    try {
        std::shared_ptr<platform::SampleArena> arena;
        if (sampleBytes > 0 && sampleBytes >= m_nSampleArenaThreshold)
            arena = platform::SampleArena::Create(arenaBytes);
        m_arAnalog.resize(m_nAnalogChannels);
        for (CAnalog &a : m_arAnalog)
            a.m_pData.Allocate(arena, n * m_nAVRatio, m_bIntegerData);
        m_arPoints.resize(m_nPoints);
        for (CVideo &v : m_arPoints)
            v.m_pData.Allocate(arena, n * 4, m_bIntegerData);
    } catch (const std::bad_alloc &) {
        FreeData();
        return ErrorDataMemory;
    }
    m_bDataAllocated = true;
    return ErrorNone;
}

int CC3dFile::ReadFrameData()
{
    const std::size_t frames = static_cast<std::size_t>(GetFrameCount());
    const common::C3dFrameShape shape = common::c3dFrameShape(*this);
    const std::uint64_t record = shape.recordBytes();
    const std::uint64_t dataOffset = m_nDataStart >= 1 ? (m_nDataStart - 1) * kBlock : 0;
    const std::uint64_t size = m_file->size();
    const std::uint64_t available = size > dataOffset ? size - dataOffset : 0;
    // Frames that the file does not hold read as missing, up to a bound: a frame count that asks
    // for far more than the file holds is refused before anything is allocated.
    if (static_cast<std::uint64_t>(frames) * record >
        available + std::max(available, m_nMissingDataAllowance))
        return ErrorDataMemory;
    if (const int result = AllocateData(); result != ErrorNone)
        return result;
    const common::C3dFrameCodec codec(static_cast<common::C3dFormat>(m_nFileType), shape);
    common::C3dFrameBuffers buffers = common::c3dFrameBuffers(
        m_arPoints, m_arAnalog, [](auto &item) -> CSampleBuffer & { return item.m_pData; });
    // The records are read in the room AllocateData left at the end of the arena.
    const CSampleBuffer *first = !m_arPoints.empty()   ? &m_arPoints.front().m_pData
                                 : !m_arAnalog.empty() ? &m_arAnalog.front().m_pData
                                                       : nullptr;
    common::readC3dDataSection(*m_file, m_nDataStart, frames, codec, buffers,
                               first ? first->Arena().get() : nullptr);
    ReadTrailer(m_nDataStart >= 1 ? dataOffset + frames * record : size);
    return ErrorNone;
}

void CC3dFile::ReadTrailer(std::uint64_t dataEnd)
{
    // Whatever follows the block that ends the frame data is kept for the writer.
    const std::uint64_t boundary = (dataEnd + kBlock - 1) / kBlock * kBlock;
    const std::uint64_t size = m_file->size();
    if (size <= boundary)
        return;
    m_pTrailer.resize(size - boundary);
    m_file->readPadded(boundary, m_pTrailer.data(), m_pTrailer.size());
}

} // namespace kestrum
