// Reading a C3D file into the engine: header and header events, parameter section with the
// blocks before the data, signedness, TRIAL frame range, frame data and the bytes after them.
#include "kestrum/CC3dFile.h"

#include "kestrum/CC3dFileText.h"
#include "kestrum/CC3dSource.h"

#include "common/C3dHeader.h"
#include "common/C3dNumbers.h"
#include "common/C3dParameters.h"

#include "platform/base/Convert.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <new>
#include <optional>

namespace kestrum {

namespace c3d_header = common::c3d_header;

namespace {

constexpr std::uint64_t kBlock = common::kC3dBlockSize;

// Bytes of frames past the end of the file that are kept (as zeros) before a frame count is
// taken as impossible: a file may end early (by as much as it holds, or 64 MB), but a header
// that promises gigabytes more than a small file holds is refused before anything is allocated.
constexpr std::uint64_t kMissingFrameAllowance = std::uint64_t(64) << 20;

struct ReadGuard
{
    CC3dFile &file;
    CC3dSource *source;
    ReadGuard(CC3dFile &f, CC3dSource *s) : file(f), source(s) { file.m_file = s; }
    ~ReadGuard() { file.m_file = nullptr; }
};

} // namespace

int CC3dFile::Open(const std::string &fileName, int mode)
{
    CC3dFileSource source;
    const bool opened = source.Open(fileName) == platform::FileError::None;
    return OpenSource(opened ? &source : nullptr, fileName, mode);
}

int CC3dFile::OpenMemory(std::span<const std::byte> bytes, const std::string &fileName, int mode)
{
    CC3dMemorySource source(bytes);
    return OpenSource(&source, fileName, mode);
}

int CC3dFile::OpenSource(CC3dSource *source, const std::string &fileName, int mode)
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
    const std::size_t got = m_file->ReadPadded(0, h, sizeof h);
    // Byte 0 of 0 would place the parameter-section header before the file: its processor
    // byte is then unknown and the frame rate decides.
    std::optional<std::uint8_t> processor;
    if (got >= 2) {
        const std::uint8_t start = std::to_integer<std::uint8_t>(h[c3d_header::ParamStart]);
        std::byte ph[4];
        if (start >= 1 && m_file->ReadAt((start - 1) * kBlock, ph, 4) == 4)
            processor = std::to_integer<std::uint8_t>(ph[3]);
    }
    const common::C3dFormatResult format = common::detectC3dFormat(
        std::span<const std::byte>(h, std::min<std::size_t>(got, 512)), processor);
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
    m_nFileType = static_cast<std::uint8_t>(format.format);
    const common::C3dHeaderWords w =
        common::decodeC3dHeaderWords(h, common::C3dNumbers(format.format));
    m_nParamStart = w.paramStart;
    m_nPoints = w.points;
    m_nAnalogPerFrame = w.analogPerFrame;
    m_wHeaderFirstFrame = w.firstFrame;
    m_wHeaderLastFrame = w.lastFrame;
    m_nMaxGap = w.maxGap;
    m_fScale = w.scale;
    m_nDataStart = w.dataStart;
    m_nAVRatio = w.avRatio;
    m_fFrameRate = w.frameRate;
    m_bIntegerData = w.integerData();
    m_nAnalogChannels = w.analogChannels();
    m_fResidualScale = m_fScale;
    m_nFirstFrame = m_wHeaderFirstFrame;
    m_nLastFrame = m_wHeaderLastFrame;
    return ErrorNone;
}

void CC3dFile::ReadEvents()
{
    std::byte h[512];
    m_file->ReadPadded(0, h, sizeof h);
    const common::C3dEventBlock block =
        common::decodeC3dEvents(h, common::C3dNumbers(static_cast<common::C3dFormat>(m_nFileType)));
    if (!block.inUse())
        return;
    for (int i = 0; i < block.count; ++i) {
        CEvent e;
        e.m_strLabel = block.label(i);
        e.m_fTime = block.times[i];
        e.m_bDisplay = block.flags[i];
        e.m_nFrame = common::c3dEventFrame(e.m_fTime, m_fFrameRate);
        m_arEvents.push_back(std::move(e));
    }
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

namespace {

// IEEE value of a DEC float: ordinary exponents (3 and more) inline, 2 less with the 16-bit
// halves swapped back; zeros, reserved operands and the smallest values through the shared
// conversion.
inline float LoadDec(const std::uint8_t *p)
{
    const std::uint32_t bits = (static_cast<std::uint32_t>(p[0]) << 16) |
                               (static_cast<std::uint32_t>(p[1]) << 24) | p[2] |
                               (static_cast<std::uint32_t>(p[3]) << 8);
    if (((bits >> 23) & 0xFFu) >= 3)
        return std::bit_cast<float>(bits - (2u << 23));
    return common::decodeReal<common::C3dFormat::Dec>(reinterpret_cast<const std::byte *>(p));
}

// Distributes frame records to the point and channel buffers, with the byte order and number
// form chosen once per file.
template <typename T, typename Decode>
void Distribute(const std::uint8_t *records, std::size_t frames, std::size_t firstFrame,
                std::size_t valueSize, std::size_t recordValues, std::vector<T *> &points,
                std::vector<T *> &channels, std::size_t ratio, Decode decode)
{
    const std::size_t nPoints = points.size();
    const std::size_t nChannels = channels.size();
    for (std::size_t f = 0; f < frames; ++f) {
        const std::uint8_t *rec = records + f * recordValues * valueSize;
        const std::size_t frame = firstFrame + f;
        for (std::size_t p = 0; p < nPoints; ++p) {
            T *dst = points[p] + frame * 4;
            const std::uint8_t *src = rec + p * 4 * valueSize;
            dst[0] = decode(src);
            dst[1] = decode(src + valueSize);
            dst[2] = decode(src + 2 * valueSize);
            dst[3] = decode(src + 3 * valueSize);
        }
        const std::uint8_t *analog = rec + nPoints * 4 * valueSize;
        for (std::size_t k = 0; k < ratio; ++k) {
            const std::uint8_t *src = analog + k * nChannels * valueSize;
            const std::size_t sample = frame * ratio + k;
            for (std::size_t j = 0; j < nChannels; ++j)
                channels[j][sample] = decode(src + j * valueSize);
        }
    }
}

} // namespace

int CC3dFile::AllocateData()
{
    FreeData();
    const std::size_t n = static_cast<std::size_t>(std::max(GetFrameCount(), 1));
    try {
        m_arAnalog.resize(m_nAnalogChannels);
        for (CAnalog &a : m_arAnalog)
            a.m_pData.Allocate(n * m_nAVRatio, m_bIntegerData);
        m_arPoints.resize(m_nPoints);
        for (CVideo &v : m_arPoints)
            v.m_pData.Allocate(n * 4, m_bIntegerData);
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
    const std::size_t valueSize = m_bIntegerData ? 2 : 4;
    const std::size_t recordValues = m_nAnalogPerFrame + 4u * m_nPoints;
    const std::uint64_t record = recordValues * valueSize;
    const std::uint64_t dataOffset = m_nDataStart >= 1 ? (m_nDataStart - 1) * kBlock : 0;
    const std::uint64_t size = m_file->Size();
    const std::uint64_t available = size > dataOffset ? size - dataOffset : 0;
    // Frames that the file does not hold read as zeros, up to a bound: a frame count that asks
    // for far more than the file holds is refused before anything is allocated.
    if (static_cast<std::uint64_t>(frames) * record >
        available + std::max(available, kMissingFrameAllowance))
        return ErrorDataMemory;
    if (const int result = AllocateData(); result != ErrorNone)
        return result;
    if (m_nDataStart < 1 || frames == 0 || record == 0) {
        ReadTrailer(m_nDataStart >= 1 ? dataOffset : size);
        return ErrorNone;
    }

    std::vector<std::uint16_t *> wordPoints, wordChannels;
    std::vector<float *> realPoints, realChannels;
    for (CVideo &v : m_arPoints) {
        wordPoints.push_back(v.m_pData.Words());
        realPoints.push_back(v.m_pData.Reals());
    }
    for (CAnalog &a : m_arAnalog) {
        wordChannels.push_back(a.m_pData.Words());
        realChannels.push_back(a.m_pData.Reals());
    }
    const std::size_t chunkFrames = std::max<std::size_t>(1, (std::size_t(4) << 20) / record);
    std::vector<std::uint8_t> chunk(
        static_cast<std::size_t>(std::min<std::uint64_t>(chunkFrames, frames) * record));
    const int type = m_nFileType;
    for (std::size_t f = 0; f < frames; f += chunkFrames) {
        const std::size_t n = std::min(chunkFrames, frames - f);
        const std::uint64_t offset = dataOffset + f * record;
        if (offset >= size) {
            break; // the rest of the frames are past the end of the file: zeros
        }
        m_file->ReadPadded(offset, chunk.data(), static_cast<std::size_t>(n * record));
        const std::uint8_t *bytes = chunk.data();
        using common::C3dFormat;
        if (m_bIntegerData) {
            if (type == FILETYPE_SGI)
                Distribute(bytes, n, f, 2, recordValues, wordPoints, wordChannels, m_nAVRatio,
                           [](const std::uint8_t *p) {
                               return common::decodeWord<C3dFormat::Sgi>(
                                   reinterpret_cast<const std::byte *>(p));
                           });
            else
                Distribute(bytes, n, f, 2, recordValues, wordPoints, wordChannels, m_nAVRatio,
                           [](const std::uint8_t *p) {
                               return common::decodeWord<C3dFormat::Pc>(
                                   reinterpret_cast<const std::byte *>(p));
                           });
        } else if (type == FILETYPE_DEC) {
            Distribute(bytes, n, f, 4, recordValues, realPoints, realChannels, m_nAVRatio,
                       [](const std::uint8_t *p) { return LoadDec(p); });
        } else if (type == FILETYPE_SGI) {
            Distribute(bytes, n, f, 4, recordValues, realPoints, realChannels, m_nAVRatio,
                       [](const std::uint8_t *p) {
                           return common::decodeReal<C3dFormat::Sgi>(
                               reinterpret_cast<const std::byte *>(p));
                       });
        } else {
            Distribute(bytes, n, f, 4, recordValues, realPoints, realChannels, m_nAVRatio,
                       [](const std::uint8_t *p) {
                           return common::decodeReal<C3dFormat::Pc>(
                               reinterpret_cast<const std::byte *>(p));
                       });
        }
    }
    ReadTrailer(dataOffset + frames * record);
    return ErrorNone;
}

void CC3dFile::ReadTrailer(std::uint64_t dataEnd)
{
    // Whatever follows the block that ends the frame data is kept for the writer.
    const std::uint64_t boundary = (dataEnd + kBlock - 1) / kBlock * kBlock;
    const std::uint64_t size = m_file->Size();
    if (size <= boundary)
        return;
    m_pTrailer.resize(static_cast<std::size_t>(size - boundary));
    m_file->ReadPadded(boundary, m_pTrailer.data(), m_pTrailer.size());
    m_nTrailerSize = static_cast<int>(std::min<std::uint64_t>(m_pTrailer.size(), 0x7FFFFFFF));
}

} // namespace kestrum
