// The C3D header block (block 1): its words, the header event block, and how the processor
// format of a file is settled. Blocks are 512 bytes numbered from 1; words are numbered from 1.
#pragma once

#include "common/C3dNumbers.h"

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace common {

constexpr std::uint64_t kC3dBlockSize = 512;
constexpr std::uint8_t kC3dKey = 0x50;         // header byte 1
constexpr std::size_t kC3dMinHeaderBytes = 30; // bytes 0-29 hold every word but the events
constexpr std::size_t kC3dHeaderWordsEnd = 24; // words 2-12 end at byte 24
constexpr std::size_t kC3dEventBlockEnd = 468; // the event labels end at byte 468
constexpr std::uint16_t kC3dEventKey = 12345;  // word 150
constexpr int kC3dMaxEvents = 18;
constexpr float kC3dMinDetectRate = 1.0f;    // frame rates accepted when guessing the format
constexpr float kC3dMaxDetectRate = 1000.0f; // (exclusive)

// Byte offset of block n (numbered from 1); block 0 has none.
constexpr std::optional<std::uint64_t> c3dBlockOffset(std::uint64_t block)
{
    if (block == 0)
        return std::nullopt;
    return (block - 1) * kC3dBlockSize;
}

namespace c3d_header {
constexpr std::size_t ParamStart = 0;     // byte 0: first block of the parameter section
constexpr std::size_t Key = 1;            // byte 1: 0x50
constexpr std::size_t Points = 2;         // word 2
constexpr std::size_t AnalogPerFrame = 4; // word 3: channels x samples per frame
constexpr std::size_t FirstFrame = 6;     // word 4
constexpr std::size_t LastFrame = 8;      // word 5
constexpr std::size_t MaxGap = 10;        // word 6
constexpr std::size_t Scale = 12;         // words 7-8, float
constexpr std::size_t DataStart = 16;     // word 9: first block of the data section
constexpr std::size_t AVRatio = 18;       // word 10: analog samples per frame
constexpr std::size_t FrameRate = 20;     // words 11-12, float
constexpr std::size_t EventKey = 298;     // word 150
constexpr std::size_t EventCount = 300;   // word 151
constexpr std::size_t EventTimes = 304;   // words 153-188: 18 floats, seconds
constexpr std::size_t EventFlags = 376;   // words 189-197: 18 bytes
constexpr std::size_t EventLabels = 396;  // words 199-234: 18 x 4 characters
} // namespace c3d_header

// The 4 bytes that open the parameter section.
struct C3dSectionHeader
{
    std::uint16_t stamp = 0;        // bytes 0-1, byte 0 low; unstamped files hold 1, 0x50
    std::uint8_t blockCount = 0;    // byte 2
    std::uint8_t processorByte = 0; // byte 3: 83 + format
};
C3dSectionHeader decodeC3dSectionHeader(std::span<const std::byte, 4> bytes);
void encodeC3dSectionHeader(std::span<std::byte, 4> out, const C3dSectionHeader &header);
// The stamp of a section without one.
constexpr std::uint16_t kC3dNoStamp = 1 | (kC3dKey << 8);

enum class C3dHeaderStatus : std::uint8_t {
    Ok,
    TooShort, // fewer than 30 header bytes
    NotC3d,   // byte 1 is not 0x50
    NoFormat  // neither the processor byte nor the frame rate names a format
};

enum class C3dFormatSource : std::uint8_t { ProcessorByte, FrameRate };

struct C3dFormatResult
{
    C3dHeaderStatus status = C3dHeaderStatus::TooShort;
    C3dFormat format = C3dFormat::Pc;
    C3dFormatSource source = C3dFormatSource::ProcessorByte;
};

// Settles the format from the header bytes (at least 30) and the processor byte of the parameter
// section when the caller has it (nullopt when the file has no section or it cannot be read):
// that byte minus 83 when it is 1, 2 or 3, else the frame rate (bytes 20-23) read as PC, then DEC,
// then SGI, the first in [1, 1000) winning.
C3dFormatResult detectC3dFormat(std::span<const std::byte> header,
                                std::optional<std::uint8_t> processor);

class C3dSource;

// The processor byte of a file: byte 3 of the block that header byte 0 names, when that block
// can open a parameter section (block 2 or later: 0 and 1 mean the file has none, and block 1 is
// the header itself) and the file holds its first 4 bytes; nullopt otherwise.
std::optional<std::uint8_t> c3dProcessorByte(std::span<const std::byte> header,
                                             const C3dSource &file);
// The format of a file, as every reader settles it: detectC3dFormat with c3dProcessorByte.
C3dFormatResult detectC3dFileFormat(std::span<const std::byte> header, const C3dSource &file);

// Words 2 to 12 in the file's format.
struct C3dHeaderWords
{
    std::uint8_t paramStart = 0;
    std::uint16_t points = 0;
    std::uint16_t analogPerFrame = 0;
    std::uint16_t firstFrame = 0;
    std::uint16_t lastFrame = 0;
    std::uint16_t maxGap = 0; // a signed word for some readers
    float scale = 0.0f;
    std::uint16_t dataStart = 0;
    std::uint16_t avRatio = 0;
    float frameRate = 0.0f;
    DecStatus scaleStatus = DecStatus::Ok;
    DecStatus frameRateStatus = DecStatus::Ok;

    bool integerData() const { return !(scale < 0.0f); }
    // Word 3 / word 10 rounded down; 0 when word 10 is 0.
    std::uint16_t analogChannels() const
    {
        return avRatio == 0 ? 0 : static_cast<std::uint16_t>(analogPerFrame / avRatio);
    }
    // Word 5 - word 4 + 1, which is 0 or negative for a range that runs backwards.
    std::int64_t frameCount() const { return std::int64_t(lastFrame) - firstFrame + 1; }
};
// Needs bytes 0-23 (fewer give an empty result).
C3dHeaderWords decodeC3dHeaderWords(std::span<const std::byte> header, C3dNumbers numbers);
// Writes bytes 2-23 (words 2-12); bytes 0 and 1 are the caller's. out must hold 24 bytes.
void encodeC3dHeaderWords(std::span<std::byte> out, const C3dHeaderWords &words,
                          C3dNumbers numbers);

// The header items the three readers keep of a file, under their own member names: the format,
// byte 0 and words 2 to 12 (words numbered from 1), and what follows from them. Word 6 is signed
// for the viewer, unsigned for the finder and the engine: MaxGap is its type.
template <typename MaxGap> struct C3dHeaderFields
{
    std::uint8_t m_nFileType = 0;        // C3dFormat: 1 PC, 2 DEC, 3 SGI
    bool m_bIntegerData = false;         // the scale factor is 0 or more
    std::uint8_t m_nParamStart = 0;      // byte 0: first block of the parameter section
    std::uint16_t m_nPoints = 0;         // word 2
    std::uint16_t m_nAnalogPerFrame = 0; // word 3
    std::uint16_t m_nFirstFrame = 0;     // word 4
    std::uint16_t m_nLastFrame = 0;      // word 5
    MaxGap m_nMaxGap = 0;                // word 6
    std::uint16_t m_nAVRatio = 0;        // word 10: analog samples per frame
    std::uint16_t m_nDataStart = 0;      // word 9: first block of the data section
    std::uint16_t m_nAnalogChannels = 0; // word 3 / word 10, 0 when word 10 is 0
    float m_fResidualScale = 0.0f;       // a copy of the scale factor, for residuals
    float m_fScale = 0.0f;               // words 7-8
    float m_fFrameRate = 0.0f;           // words 11-12
};

// The header items of a reader, read-only to its users: the viewer's and the finder's models and
// the engine derive from it; their reads fill the fields (the engine's edits and saves change
// them too).
template <typename MaxGap> class C3dHeaderValues : protected C3dHeaderFields<MaxGap>
{
public:
    std::uint8_t GetFileType() const { return this->m_nFileType; }
    // The scale factor is 0 or more: samples and coordinates are 16-bit integers.
    bool IsIntegerData() const { return this->m_bIntegerData; }
    std::uint8_t GetParamStart() const { return this->m_nParamStart; }
    std::uint16_t GetPoints() const { return this->m_nPoints; }
    std::uint16_t GetAnalogPerFrame() const { return this->m_nAnalogPerFrame; }
    std::uint16_t GetFirstFrame() const { return this->m_nFirstFrame; }
    std::uint16_t GetLastFrame() const { return this->m_nLastFrame; }
    MaxGap GetMaxGap() const { return this->m_nMaxGap; }
    std::uint16_t GetAVRatio() const { return this->m_nAVRatio; }
    std::uint16_t GetDataStart() const { return this->m_nDataStart; }
    std::uint16_t GetAnalogChannels() const { return this->m_nAnalogChannels; }
    float GetResidualScale() const { return this->m_fResidualScale; }
    float GetScale() const { return this->m_fScale; }
    float GetFrameRate() const { return this->m_fFrameRate; }

protected:
    C3dHeaderValues() = default;
    explicit C3dHeaderValues(const C3dHeaderFields<MaxGap> &fields)
        : C3dHeaderFields<MaxGap>(fields)
    {}
};

// Takes the format and the header items from the header bytes (at least 24; fewer give zeros)
// read in that format.
template <typename MaxGap>
void readC3dHeaderFields(C3dHeaderFields<MaxGap> &fields, std::span<const std::byte> header,
                         C3dFormat format)
{
    const C3dHeaderWords w = decodeC3dHeaderWords(header, C3dNumbers(format));
    fields.m_nFileType = static_cast<std::uint8_t>(format);
    fields.m_nParamStart = w.paramStart;
    fields.m_nPoints = w.points;
    fields.m_nAnalogPerFrame = w.analogPerFrame;
    fields.m_nFirstFrame = w.firstFrame;
    fields.m_nLastFrame = w.lastFrame;
    fields.m_nMaxGap = std::bit_cast<MaxGap>(w.maxGap);
    fields.m_nDataStart = w.dataStart;
    fields.m_nAVRatio = w.avRatio;
    fields.m_fScale = w.scale;
    fields.m_fFrameRate = w.frameRate;
    // Not integerData(): a scale that is not a number makes a float file here.
    fields.m_bIntegerData = w.scale >= 0.0f;
    fields.m_nAnalogChannels = w.analogChannels();
    fields.m_fResidualScale = w.scale;
}

// Some writers store the number of analog channels in word 3 where the format has channels x
// samples per frame. When word 3 is not a whole multiple of the samples per frame (word 10) and
// frames of the points and used x word 10 analog values fill the data section (from block
// dataStart to the file's end, exactly or up to the padding of its last block) where frames of
// word 3 analog values do not, the file holds used channels: that count; nullopt otherwise, and
// word 3 / word 10 stands.
struct C3dAnalogShape
{
    std::uint16_t points = 0;
    std::uint16_t analogPerFrame = 0; // word 3
    std::uint16_t avRatio = 0;        // word 10
    std::int64_t frames = 0;          // word 5 - word 4 + 1
    bool integerData = true;
    std::uint16_t dataStart = 0; // word 9
};
std::optional<std::uint16_t> c3dAnalogChannelsByUsed(const C3dAnalogShape &shape, std::int64_t used,
                                                     std::uint64_t fileSize);

// The readers' header items once ANALOG:USED is known: the channels and word 3
// as the frames hold them when c3dAnalogChannelsByUsed says so.
template <typename MaxGap>
void applyC3dAnalogUsed(C3dHeaderFields<MaxGap> &fields, std::int64_t used, std::uint64_t fileSize)
{
    const C3dAnalogShape shape{
        fields.m_nPoints,      fields.m_nAnalogPerFrame,
        fields.m_nAVRatio,     std::int64_t(fields.m_nLastFrame) - fields.m_nFirstFrame + 1,
        fields.m_bIntegerData, fields.m_nDataStart};
    if (const auto channels = c3dAnalogChannelsByUsed(shape, used, fileSize)) {
        fields.m_nAnalogChannels = *channels;
        fields.m_nAnalogPerFrame = static_cast<std::uint16_t>(*channels * fields.m_nAVRatio);
    }
}

// The header event block (bytes 298-467) as stored.
struct C3dEventBlock
{
    std::uint16_t key = 0;
    std::uint16_t count = 0;
    std::array<float, kC3dMaxEvents> times{};
    std::array<std::uint8_t, kC3dMaxEvents> flags{};
    std::array<char, 4 * kC3dMaxEvents> labelBytes{};

    // The key is 12345 and the count 0 to 18.
    bool inUse() const { return key == kC3dEventKey && count <= kC3dMaxEvents; }
    // The label of slot i: its own 4 bytes (4i to 4i + 3), ending at the first zero byte among
    // them, blanks kept. A label padded with zero bytes ends there without cutting the labels
    // after it short, as a character parameter's strings end each at their own zero byte.
    std::string label(int slot) const;
    // The 4 bytes of slot i as stored (empty outside 0 to 17), for writing an unchanged label
    // back exactly as it was read.
    std::string labelSlotBytes(int slot) const;
};
// Bytes missing from a short header read as zeros.
C3dEventBlock decodeC3dEvents(std::span<const std::byte> header, C3dNumbers numbers);

// time x rate: the frames (or samples, with a sample rate) from time 0 to time, as the file's
// time and rate name them. Times and rates are stored as floats, so a time written for a frame
// comes back as a float next to it (0.02 s as 0.0199999996), and its product with the rate misses
// the whole number on either side: truncated or rounded up as it is, it would name the frame
// before or after. A product that lies within a millionth of its own size (a millionth of a frame
// at least) of a whole number is therefore that whole number: far more than the rounding of a
// float time and a float rate (under 2 parts in 10^7 together), far less than the distance from
// a frame of a time that lies between frames. Every place that turns a time into a frame, a row
// or a sample takes the product from here. No number stays no number, infinite stays infinite.
double c3dTimeTimesRate(double time, double rate);

// The frame of an event: the smallest integer not less than time x rate + 1 (time x rate as
// c3dTimeTimesRate gives it), saturated.
int c3dEventFrame(float time, float frameRate);

} // namespace common
