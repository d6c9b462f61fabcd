// The C3D header block, the header events and the processor format.
#include "common/C3dHeader.h"

#include "common/C3dSource.h"
#include "platform/base/Convert.h"

#include <algorithm>
#include <cmath>

namespace common {

namespace {

// Reads as plausible only a frame rate in [1, 1000); a NaN fails both comparisons and so never
// fits, which lets detectC3dFormat try the next format.
bool rateFits(float rate)
{
    return rate >= kC3dMinDetectRate && rate < kC3dMaxDetectRate;
}

} // namespace

C3dSectionHeader decodeC3dSectionHeader(std::span<const std::byte, 4> bytes)
{
    C3dSectionHeader h;
    // The stamp is always read low byte first, whatever the file's format, while bytes 2 and 3 are
    // taken as single bytes.
    h.stamp = c3d_detail::loadLe16(bytes.data());
    h.blockCount = std::to_integer<std::uint8_t>(bytes[2]);
    h.processorByte = std::to_integer<std::uint8_t>(bytes[3]);
    return h;
}

void encodeC3dSectionHeader(std::span<std::byte, 4> out, const C3dSectionHeader &header)
{
    // Writes the stamp low byte first, the same order decodeC3dSectionHeader reads, so encoding a
    // decoded header gives back the same 4 bytes.
    out[0] = std::byte(static_cast<unsigned char>(header.stamp & 0xFF));
    out[1] = std::byte(static_cast<unsigned char>(header.stamp >> 8));
    out[2] = std::byte(header.blockCount);
    out[3] = std::byte(header.processorByte);
}

C3dFormatResult detectC3dFormat(std::span<const std::byte> header,
                                std::optional<std::uint8_t> processor)
{
    C3dFormatResult r;
    if (header.size() < kC3dMinHeaderBytes) {
        r.status = C3dHeaderStatus::TooShort;
        return r;
    }
    if (std::to_integer<std::uint8_t>(header[c3d_header::Key]) != kC3dKey) {
        r.status = C3dHeaderStatus::NotC3d;
        return r;
    }
    // From here the status is Ok unless no format is found; on NoFormat the format stays at its
    // default, PC.
    r.status = C3dHeaderStatus::Ok;
    if (processor) {
        // The processor byte wins only when it names a format: 84 gives 1 (PC) and 86 gives 3
        // (SGI), while 83 or 90 fall through to the frame rate.
        const int value = int(*processor) - kC3dProcessorBase;
        if (value >= 1 && value <= 3) {
            r.format = static_cast<C3dFormat>(value);
            r.source = C3dFormatSource::ProcessorByte;
            return r;
        }
    }
    r.source = C3dFormatSource::FrameRate;
    const std::byte *rate = header.data() + c3d_header::FrameRate;
    // The order decides ties: a rate that fits when read as PC and as DEC is settled as PC.
    for (C3dFormat f : {C3dFormat::Pc, C3dFormat::Dec, C3dFormat::Sgi}) {
        if (rateFits(C3dNumbers(f).real(rate))) {
            r.format = f;
            return r;
        }
    }
    r.status = C3dHeaderStatus::NoFormat;
    return r;
}

std::optional<std::uint8_t> c3dProcessorByte(std::span<const std::byte> header,
                                             const C3dSource &file)
{
    if (header.size() <= c3d_header::ParamStart)
        return std::nullopt;
    const std::uint8_t start = std::to_integer<std::uint8_t>(header[c3d_header::ParamStart]);
    // Start is at least 2 here, so c3dBlockOffset is never nullopt: block 2 is byte 512. A short
    // read yields nullopt, and the format then comes from the frame rate.
    if (start < 2)
        return std::nullopt;
    std::byte section[4];
    if (file.readAt(*c3dBlockOffset(start), section, 4) != 4)
        return std::nullopt;
    return std::to_integer<std::uint8_t>(section[3]);
}

C3dFormatResult detectC3dFileFormat(std::span<const std::byte> header, const C3dSource &file)
{
    return detectC3dFormat(header, c3dProcessorByte(header, file));
}

std::optional<std::uint16_t> c3dAnalogChannelsByUsed(const C3dAnalogShape &s, std::int64_t used,
                                                     std::uint64_t fileSize)
{
    // A word 3 that word 10 already divides needs no correction, and used x word 10 must still fit
    // in the 16-bit word 3.
    if (s.avRatio == 0 || s.analogPerFrame % s.avRatio == 0 || used <= 0 ||
        used * s.avRatio > 0xFFFF || s.frames <= 0 || s.dataStart == 0)
        return std::nullopt;
    const std::uint64_t dataOffset = *c3dBlockOffset(s.dataStart);
    if (fileSize <= dataOffset)
        return std::nullopt;
    const std::uint64_t dataBytes = fileSize - dataOffset;
    // Frames of analogValues values each fill the data section: exactly, or up to the padding
    // of its last block. At most 65,536 frames of at most 327,680 bytes: no overflow.
    const auto fills = [&](std::uint64_t analogValues) {
        const std::uint64_t bytes = std::uint64_t(s.frames) *
                                    (4 * std::uint64_t(s.points) + analogValues) *
                                    (s.integerData ? 2 : 4);
        // Rounds up to whole 512-byte blocks: 1000 bytes of frames pad out to 1024.
        const std::uint64_t padded = (bytes + kC3dBlockSize - 1) / kC3dBlockSize * kC3dBlockSize;
        return dataBytes == bytes || dataBytes == padded;
    };
    // A data section that the header's own frames fill as well is read as the header says.
    if (!fills(std::uint64_t(used) * s.avRatio) || fills(s.analogPerFrame))
        return std::nullopt;
    return static_cast<std::uint16_t>(used);
}

C3dHeaderWords decodeC3dHeaderWords(std::span<const std::byte> header, C3dNumbers n)
{
    C3dHeaderWords w;
    // A short header leaves every word 0, so frameCount() gives 1 and analogChannels() gives 0.
    if (header.size() < kC3dHeaderWordsEnd)
        return w;
    const std::byte *p = header.data();
    w.paramStart = std::to_integer<std::uint8_t>(p[c3d_header::ParamStart]);
    w.points = n.word(p + c3d_header::Points);
    w.analogPerFrame = n.word(p + c3d_header::AnalogPerFrame);
    w.firstFrame = n.word(p + c3d_header::FirstFrame);
    w.lastFrame = n.word(p + c3d_header::LastFrame);
    w.maxGap = n.word(p + c3d_header::MaxGap);
    // Float words go through the format's number reader, which records in the status how the value
    // converted.
    w.scale = n.real(p + c3d_header::Scale, &w.scaleStatus);
    w.dataStart = n.word(p + c3d_header::DataStart);
    w.avRatio = n.word(p + c3d_header::AVRatio);
    w.frameRate = n.real(p + c3d_header::FrameRate, &w.frameRateStatus);
    return w;
}

void encodeC3dHeaderWords(std::span<std::byte> out, const C3dHeaderWords &w, C3dNumbers n)
{
    // A short buffer is left untouched, and bytes 0 and 1 are never written.
    if (out.size() < kC3dHeaderWordsEnd)
        return;
    std::byte *p = out.data();
    n.putWord(p + c3d_header::Points, w.points);
    n.putWord(p + c3d_header::AnalogPerFrame, w.analogPerFrame);
    n.putWord(p + c3d_header::FirstFrame, w.firstFrame);
    n.putWord(p + c3d_header::LastFrame, w.lastFrame);
    n.putWord(p + c3d_header::MaxGap, w.maxGap);
    n.putReal(p + c3d_header::Scale, w.scale);
    n.putWord(p + c3d_header::DataStart, w.dataStart);
    n.putWord(p + c3d_header::AVRatio, w.avRatio);
    n.putReal(p + c3d_header::FrameRate, w.frameRate);
}

std::string C3dEventBlock::label(int slot) const
{
    const std::string bytes = labelSlotBytes(slot);
    // With no zero byte among the 4, find gives npos and all 4 bytes are kept.
    return bytes.substr(0, bytes.find('\0'));
}

std::string C3dEventBlock::labelSlotBytes(int slot) const
{
    if (slot < 0 || slot >= kC3dMaxEvents)
        return {};
    return std::string(labelBytes.data() + std::size_t(slot) * 4, 4);
}

C3dEventBlock decodeC3dEvents(std::span<const std::byte> header, C3dNumbers n)
{
    // A short header reads as if its missing bytes were zeros.
    std::array<std::byte, kC3dEventBlockEnd> block{};
    const std::size_t have = std::min(header.size(), block.size());
    std::copy_n(header.begin(), have, block.begin());
    const std::byte *p = block.data();

    C3dEventBlock e;
    e.key = n.word(p + c3d_header::EventKey);
    e.count = n.word(p + c3d_header::EventCount);
    for (int i = 0; i < kC3dMaxEvents; ++i) {
        // Times take 4 bytes a slot, flags 1 byte a slot; each lies at its own fixed offset.
        e.times[i] = n.real(p + c3d_header::EventTimes + 4 * i);
        e.flags[i] = std::to_integer<std::uint8_t>(p[c3d_header::EventFlags + i]);
    }
    for (std::size_t i = 0; i < e.labelBytes.size(); ++i)
        e.labelBytes[i] = static_cast<char>(p[c3d_header::EventLabels + i]);
    return e;
}

double c3dTimeTimesRate(double time, double rate)
{
    // The product of two floats is exact in double; only the values stored are rounded.
    const double product = time * rate;
    const double whole = std::round(product);
    // With 0.02 s stored as 0.0199999996 and a rate of 50, the product 0.99999998 lies within 1e-6
    // of 1 and gives exactly 1. Near 10,000 the tolerance widens to 0.01. For NaN or infinity the
    // comparison fails, so the product is returned as it is.
    if (std::abs(product - whole) <= 1e-6 * std::max(1.0, std::abs(product)))
        return whole;
    return product;
}

int c3dEventFrame(float time, float frameRate)
{
    // Time 0 gives frame 1, and 0.02 s at 50 Hz gives ceil(1 + 1) = 2. The result is saturated to
    // the range of int.
    return platform::saturatingCast<int>(std::ceil(c3dTimeTimesRate(time, frameRate) + 1.0));
}

} // namespace common
