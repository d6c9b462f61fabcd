// The frame records of the C3D data section, decoded into and encoded from one contiguous buffer
// per 3-D point and per analog channel. A record holds X, Y, Z and the residual word of every
// point, then the analog values sample by sample (all channels of the first sample, then all of
// the second ...); values are 16-bit words in an integer file and floats in a float file.
#pragma once

#include "common/C3dNumbers.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace common {

class C3dSource;

// Sample memory a reader may take for frames that a file promises but does not hold (they read
// as missing): past it a frame count is taken as impossible and the read is refused before
// anything is allocated. Readers let their callers set a smaller one (the fuzz targets follow
// the input's size).
constexpr std::uint64_t kC3dMissingFrameAllowance = std::uint64_t(64) << 20;

// The residual word of a point that is not valid in a frame.
constexpr std::uint16_t kC3dInvalidResidual = 0xFFFF;

struct C3dFrameShape
{
    std::size_t points = 0;
    std::size_t channels = 0;     // analog channels (word 3 / word 10)
    std::size_t samples = 0;      // analog samples per frame (word 10)
    std::size_t analogValues = 0; // analog values in a record (word 3): channels x samples or more
    bool integer = true;          // 16-bit words; false: floats

    std::size_t valueBytes() const { return integer ? 2 : 4; }
    std::uint64_t recordValues() const { return 4 * std::uint64_t(points) + analogValues; }
    std::uint64_t recordBytes() const { return recordValues() * valueBytes(); }
};

// What the decode gathers of one point's values on its way, for a reader that shows them (the
// four lanes of each array are X, Y, Z and the residual word): lanes 0-2 of lo and hi hold the
// smallest and largest coordinate other than 0 and NaN (+infinity and -infinity when there is
// none), where the lane of any is not 0 (a value other than 0 was seen); firstNan holds the bits
// of the first value other than 0 when that is a NaN, else 0 (frame after frame, std::min and
// std::max keep such a NaN: it is the lane's range then, as lowest and highest give it); lane 3
// of key the largest magnitude of the low byte (signed) of the residual words that are not
// negative; lane 3 of residualSet is not 0 once a residual word other than -1 was seen (in a
// float file the residual word is the value truncated, its low 16 bits read as a signed word).
// Runs of frames gathered on their own from a zeroed range add up with addC3dPointRange.
struct alignas(16) C3dPointRange
{
    float lo[4] = {};
    float hi[4] = {};
    std::uint32_t any[4] = {};
    std::uint32_t firstNan[4] = {};
    std::int32_t key[4] = {};
    std::uint32_t residualSet[4] = {};

    // The smallest and largest value other than 0 of lane k as taken frame after frame, where
    // any[k] is set.
    float lowest(int k) const { return firstNan[k] ? std::bit_cast<float>(firstNan[k]) : lo[k]; }
    float highest(int k) const { return firstNan[k] ? std::bit_cast<float>(firstNan[k]) : hi[k]; }
};

// Adds the range of a later run of frames to that of the frames before it.
void addC3dPointRange(C3dPointRange &range, const C3dPointRange &later);

// What the read gathers of one analog channel's samples, for a reader that shows their range:
// the smallest and largest raw value and the sample that holds each, taken sample after sample
// from the first as v <= lo and v >= hi take them (ties: the last sample; a NaN that comes first
// stays); of 16-bit words both as signed values (lane 0) and as unsigned ones (lane 1), of
// floats in lane 0. A run of samples after the first gathers from laterRun() and is added with
// add.
struct C3dChannelRange
{
    static constexpr std::uint64_t kNone = ~std::uint64_t(0);
    float lo[2] = {};
    float hi[2] = {};
    std::uint64_t loAt[2] = {kNone, kNone};
    std::uint64_t hiAt[2] = {kNone, kNone};
    bool any = false; // a sample was taken (a later run's start counts as one)

    static C3dChannelRange laterRun();
    // Samples from .. to - 1 of a channel's buffer (words or floats), after those taken before.
    void gather(const void *buffer, bool integer, std::size_t from, std::size_t to);
    void add(const C3dChannelRange &later);
};

// The buffers of one file: each point's holds 4 values a frame (X, Y, Z, residual word), each
// channel's samples values a frame, as 16-bit words (an integer shape) or floats.
struct C3dFrameBuffers
{
    std::vector<void *> points;
    std::vector<void *> channels;
    // The buffers are far larger than the caches and read later, if at all: whole cache lines
    // of the points' values are written past the caches (a reader sets it for a large file).
    bool stream = false;
    // One range a point, gathered by the decode when set (a reader starts them zeroed).
    C3dPointRange *ranges = nullptr;
    // One range a channel, gathered by readC3dFrames when set (a reader starts them as made).
    C3dChannelRange *channelRanges = nullptr;
    // The one mapping that holds all the buffers, when there is one (a sample arena's slots):
    // workers decoding at once fault it in first, a share each.
    std::span<std::byte> memory = {};
};

struct C3dFrameSources
{
    std::vector<const void *> points;
    std::vector<const void *> channels;
};

// The byte order and number form are chosen once, when the codec is made.
class C3dFrameCodec
{
public:
    C3dFrameCodec(C3dFormat format, const C3dFrameShape &shape);

    const C3dFrameShape &shape() const { return m_shape; }
    std::uint64_t recordBytes() const { return m_shape.recordBytes(); }

    // Decodes count whole records into the frames first .. first + count - 1.
    void decode(const std::byte *records, std::size_t count, std::size_t first,
                const C3dFrameBuffers &to) const;
    // The same for records the caller lets it change: DEC floats are first turned into PC
    // floats where they lie (one pass over a piece the caches hold), then decoded as those are.
    void decodeInPlace(std::byte *records, std::size_t count, std::size_t first,
                       const C3dFrameBuffers &to) const;
    // A record cut short by the end of the file (got bytes of it): the values it holds whole are
    // kept, the rest read as in a missing frame, so a point cut short is not valid; a point of
    // zero bytes only (the padding of the last block) is not valid either.
    void decodeCut(const std::byte *record, std::size_t got, std::size_t frame,
                   const C3dFrameBuffers &to) const;
    // The frames first .. first + count - 1 as missing: every point 0, 0, 0 with the residual
    // word -1 (not valid; -1.0 in a float file). Analog samples are left as they are: both
    // readers allocate their buffers zeroed, which is what a missing sample reads as.
    void fillMissing(std::size_t first, std::size_t count, const C3dFrameBuffers &to) const;

    // Encodes the frames first .. first + count - 1 into count records.
    void encode(std::byte *records, std::size_t count, std::size_t first,
                const C3dFrameSources &from) const;

    using Decode = void (*)(const std::byte *, std::size_t, std::size_t, const C3dFrameShape &,
                            const C3dFrameBuffers &);
    using Encode = void (*)(std::byte *, std::size_t, std::size_t, const C3dFrameShape &,
                            const C3dFrameSources &);

private:
    C3dFrameShape m_shape;
    Decode m_decode;
    Encode m_encode;
    bool m_bDecFloats = false;
    std::vector<std::byte> m_missing; // one record of a missing frame, in the file's format
};

// Sample stores of a file that take at least this many bytes in all are far larger than the
// caches: readers write them past the caches (C3dFrameBuffers::stream).
constexpr std::uint64_t kC3dStreamBytes = std::uint64_t(8) << 20;

// The bytes readC3dFrames reads at a time for records of recordBytes: about 1 MB, which the
// caches keep while the records are decoded from it, and at least 8 whole records.
std::size_t c3dPieceBytes(std::uint64_t recordBytes);

// Data sections of at least this many bytes are read by several workers at once, each a run of
// frames of its own (its reads and its decode), where the processors and the room allow.
constexpr std::uint64_t kC3dWorkerBytes = std::uint64_t(32) << 20;
// At most this many: past it the memory, not the processors, sets the pace.
constexpr std::size_t kC3dMaxWorkers = 4;

// Reads the data section that starts at dataOffset of source into the frames 0 .. frames - 1 of
// the buffers, a piece at a time: the records the file holds are decoded, a last one cut short
// keeps what it holds whole, and the frames it does not hold are filled as missing. When the file
// ends before the last frame, its last block holds the zeros that pad it after the last frame:
// there a point of zero bytes only is padding and reads as missing too. The records are read into
// piece when it holds at least one (a reader gives the room it has at the end of the samples'
// mapping), else into a buffer of c3dPieceBytes; throws std::bad_alloc when that cannot be had.
// A large section of a file (kC3dWorkerBytes) is read by workers, the piece shared among them (each
// share at least 8 records); workers other than 0 sets their number (1: none), as tests do. The
// channels' ranges, when asked for, are gathered piece by piece as the samples are decoded (by
// each worker for its run, added in order after), those of the frames read as missing last. The
// values and ranges are the same either way; a read error ends the section at the first frame it
// left unread, whichever worker met it (the frames after it read as missing).
void readC3dFrames(const C3dSource &source, std::uint64_t dataOffset, std::size_t frames,
                   const C3dFrameCodec &codec, const C3dFrameBuffers &to,
                   std::span<std::byte> piece = {}, std::size_t workers = 0);

} // namespace common
