// Reading the C3D data section a piece at a time into the room the caller gives, by one worker
// or by several, each a run of frames, whose point ranges are then added in order.
#include "common/C3dFrames.h"

#include "common/C3dSource.h"
#include "platform/base/Processors.h"
#include "platform/base/SampleArena.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <latch>
#include <limits>
#include <memory>
#include <thread>

namespace common {

namespace {

// Reads and decodes the whole records of frames [from, to) a piece at a time; returns the first
// frame it could not read (to when it read them all).
std::size_t readRecords(const C3dSource &source, std::uint64_t dataOffset, std::size_t from,
                        std::size_t to, const C3dFrameCodec &codec, const C3dFrameBuffers &buffers,
                        std::span<std::byte> piece)
{
    const std::uint64_t record = codec.recordBytes();
    // Pieces of whole cache lines of the points' buffers (8 frames hold them whole in either kind
    // of data), so that only the first and last frames go one by one.
    std::size_t perPiece = piece.size() / record;
    if (perPiece > 8)
        perPiece -= perPiece % 8;
    std::size_t done = from;
    while (done < to) {
        const std::size_t n = std::min(perPiece, to - done);
        const std::size_t want = n * record;
        const std::size_t got = source.readAt(dataOffset + done * record, piece.data(), want);
        codec.decode(piece.data(), got / record, done, buffers);
        done += got / record;
        if (got < want)
            break; // a read error: the rest is missing
    }
    return done;
}

// How many workers read frames records of record bytes with a piece of room (see
// readC3dFrames).
std::size_t workersFor(std::size_t frames, std::uint64_t record, std::size_t room,
                       std::size_t asked)
{
    if (asked == 0) {
        if (frames * record < kC3dWorkerBytes)
            return 1;
        asked = std::min(kC3dMaxWorkers, platform::usableProcessors());
    }
    // Each a share of the room of 8 records or more, and a run of 64 frames or more.
    const std::size_t byRoom = room / (8 * record);
    return std::max<std::size_t>(1, std::min({asked, byRoom, frames / 64}));
}

// The range of a run of frames other than the first, gathered as if values other than 0 had come
// before it: its smallest and largest values other than NaN (infinities where it has none), the
// largest residual key and whether a residual was set.
C3dPointRange laterRunRange()
{
    C3dPointRange r;
    for (int k = 0; k < 4; ++k) {
        r.lo[k] = std::numeric_limits<float>::infinity();
        r.hi[k] = -std::numeric_limits<float>::infinity();
        r.any[k] = ~std::uint32_t(0);
    }
    return r;
}

// Lane k of frame f of a point's buffer as its range takes it.
float rangeValue(const void *buffer, bool integer, std::size_t f, int k)
{
    if (integer)
        return float(
            static_cast<std::int16_t>(static_cast<const std::uint16_t *>(buffer)[4 * f + k]));
    return static_cast<const float *>(buffer)[4 * f + k];
}

// Adds the range of frames [from, to) of a point (gathered as laterRunRange starts it) to the
// range of the frames before them, to what gathering frame after frame would have given: where
// no value other than 0 came before, the run's first such value starts the range (a NaN then
// stays); else a smaller or larger value is taken unless the range is NaN.
void addRunRange(C3dPointRange &range, const C3dPointRange &run, const void *buffer, bool integer,
                 std::size_t from, std::size_t to)
{
    for (int k = 0; k < 4; ++k) {
        range.key[k] = std::max(range.key[k], run.key[k]);
        range.residualSet[k] |= run.residualSet[k];
        if (range.any[k] == 0) {
            std::size_t f = from;
            while (f < to && rangeValue(buffer, integer, f, k) == 0.0f)
                ++f;
            if (f == to)
                continue;
            const float first = rangeValue(buffer, integer, f, k);
            range.any[k] = ~std::uint32_t(0);
            range.lo[k] = std::isnan(first) ? first : run.lo[k];
            range.hi[k] = std::isnan(first) ? first : run.hi[k];
            continue;
        }
        if (run.lo[k] < range.lo[k])
            range.lo[k] = run.lo[k];
        if (range.hi[k] < run.hi[k])
            range.hi[k] = run.hi[k];
    }
}

// Frames [0, frames) read by count workers, each a run of frames that starts on a multiple of 64
// (whole cache lines of every buffer) and a share of piece; returns the first frame left unread.
std::size_t readRecordsAtOnce(const C3dSource &source, std::uint64_t dataOffset, std::size_t frames,
                              const C3dFrameCodec &codec, const C3dFrameBuffers &to,
                              std::span<std::byte> piece, std::size_t count)
{
    const std::size_t share = piece.size() / count;
    std::vector<std::size_t> bounds(count + 1);
    for (std::size_t w = 0; w <= count; ++w)
        bounds[w] = w == count ? frames : frames / count * w / 64 * 64;
    std::vector<std::size_t> ends(count);
    // The runs after the first gather ranges of their own, added to the first's in order after.
    std::vector<C3dFrameBuffers> targets(count, to);
    std::vector<std::vector<C3dPointRange>> ranges(count);
    if (to.ranges)
        for (std::size_t w = 1; w < count; ++w) {
            ranges[w].assign(to.points.size(), laterRunRange());
            targets[w].ranges = ranges[w].data();
        }
    // The buffers' memory faulted in a share each (on huge-page bounds), before any decodes.
    const std::size_t huge = platform::SampleArena::kPageBytes;
    std::latch faulted{std::ptrdiff_t(count)};
    auto work = [&](std::size_t w) {
        const std::size_t from = to.memory.size() / count * w / huge * huge;
        const std::size_t upto =
            w + 1 == count ? to.memory.size() : to.memory.size() / count * (w + 1) / huge * huge;
        if (upto > from)
            platform::SampleArena::FaultIn(to.memory.data() + from, upto - from);
        faulted.arrive_and_wait();
        ends[w] = readRecords(source, dataOffset, bounds[w], bounds[w + 1], codec, targets[w],
                              piece.subspan(w * share, share));
    };
    std::vector<std::thread> threads;
    std::vector<std::size_t> leftOver;
    threads.reserve(count - 1);
    leftOver.reserve(count - 1);
    for (std::size_t w = 1; w < count; ++w) {
        try {
            threads.emplace_back(work, w);
        } catch (...) {
            // No thread to be had (or the memory for one): this one reads that run after its own.
            faulted.count_down();
            leftOver.push_back(w);
        }
    }
    work(0);
    for (std::size_t w : leftOver)
        ends[w] = readRecords(source, dataOffset, bounds[w], bounds[w + 1], codec, targets[w],
                              piece.subspan(0, share));
    for (std::thread &t : threads)
        t.join();
    // Runs up to the first that a read error ended; their ranges in order.
    std::size_t unread = frames;
    for (std::size_t w = 0; w < count && unread == frames; ++w) {
        if (w > 0 && to.ranges)
            for (std::size_t p = 0; p < to.points.size(); ++p)
                addRunRange(to.ranges[p], ranges[w][p], to.points[p], codec.shape().integer,
                            bounds[w], ends[w]);
        if (ends[w] < bounds[w + 1])
            unread = ends[w];
    }
    // Past a read error the samples read as missing (zero) as they do when one reader stops
    // there; the workers after it may have decoded some.
    if (unread < frames) {
        const C3dFrameShape &shape = codec.shape();
        const std::size_t bytes = shape.samples * shape.valueBytes();
        for (void *channel : to.channels)
            std::memset(static_cast<std::byte *>(channel) + unread * bytes, 0,
                        (frames - unread) * bytes);
    }
    return unread;
}

} // namespace

void readC3dFrames(const C3dSource &source, std::uint64_t dataOffset, std::size_t frames,
                   const C3dFrameCodec &codec, const C3dFrameBuffers &to,
                   std::span<std::byte> piece, std::size_t workers)
{
    constexpr std::uint64_t kBlock = 512;
    const std::uint64_t record = codec.recordBytes();
    const std::uint64_t size = source.size();
    std::size_t done = 0;
    if (record > 0 && frames > 0 && size > dataOffset) {
        const std::uint64_t available = size - dataOffset;
        const std::size_t whole = std::size_t(std::min<std::uint64_t>(frames, available / record));
        // Records that reach into the last block of a file that ends early are decoded one by
        // one, as records that may hold padding.
        std::size_t plain = whole;
        if (whole < frames) {
            const std::uint64_t lastBlock = (size - 1) / kBlock * kBlock;
            const std::uint64_t before = lastBlock > dataOffset ? lastBlock - dataOffset : 0;
            plain = std::size_t(std::min<std::uint64_t>(whole, before / record));
        }
        // The records go to the room the caller gives, or to a buffer of their own, never
        // larger than the records read (and never cleared: each byte is read before it is used).
        std::unique_ptr<std::byte[]> own;
        if (piece.size() < record) {
            const std::size_t bytes = std::size_t(std::min<std::uint64_t>(
                c3dPieceBytes(record), std::max<std::size_t>(plain, 1) * record));
            own.reset(new std::byte[bytes]);
            piece = std::span<std::byte>(own.get(), bytes);
        }
        const std::size_t count = workersFor(plain, record, piece.size(), workers);
        done = count > 1 ? readRecordsAtOnce(source, dataOffset, plain, codec, to, piece, count)
                         : readRecords(source, dataOffset, 0, plain, codec, to, piece);
        const bool failed = done < plain;
        while (!failed && done < frames) {
            const std::size_t got =
                source.readAt(dataOffset + done * record, piece.data(), std::size_t(record));
            if (got == 0)
                break;
            codec.decodeCut(piece.data(), got, done++, to);
        }
    }
    codec.fillMissing(done, frames - done, to);
}

} // namespace common
