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

// Adds the samples of frames [from, to) to the channels' ranges, when they are gathered (the
// samples just decoded, which the caches still hold).
void gatherChannels(const C3dFrameShape &shape, const C3dFrameBuffers &buffers, std::size_t from,
                    std::size_t to)
{
    if (!buffers.channelRanges)
        return;
    for (std::size_t c = 0; c < buffers.channels.size(); ++c)
        buffers.channelRanges[c].gather(buffers.channels[c], shape.integer, from * shape.samples,
                                        to * shape.samples);
}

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
        codec.decodeInPlace(piece.data(), got / record, done, buffers);
        gatherChannels(codec.shape(), buffers, done, done + got / record);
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
    std::vector<std::vector<C3dChannelRange>> channelRanges(count);
    for (std::size_t w = 1; w < count; ++w) {
        if (to.ranges) {
            ranges[w].assign(to.points.size(), C3dPointRange{});
            targets[w].ranges = ranges[w].data();
        }
        if (to.channelRanges) {
            channelRanges[w].assign(to.channels.size(), C3dChannelRange::laterRun());
            targets[w].channelRanges = channelRanges[w].data();
        }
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
                addC3dPointRange(to.ranges[p], ranges[w][p]);
        if (w > 0 && to.channelRanges)
            for (std::size_t c = 0; c < to.channels.size(); ++c)
                to.channelRanges[c].add(channelRanges[w][c]);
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
    std::size_t done = 0, gathered = 0;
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
        gathered = done;
        // The records cut short after them.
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
    // The samples after those the runs took to their channels' ranges: of records cut short, of
    // missing frames and of those after a read error, which are 0.
    gatherChannels(codec.shape(), to, gathered, frames);
}

void addC3dPointRange(C3dPointRange &range, const C3dPointRange &later)
{
    for (int k = 0; k < 4; ++k) {
        range.key[k] = std::max(range.key[k], later.key[k]);
        range.residualSet[k] |= later.residualSet[k];
        if (!later.any[k])
            continue;
        if (!range.any[k]) { // the later run holds the first value other than 0
            range.any[k] = later.any[k];
            range.firstNan[k] = later.firstNan[k];
            range.lo[k] = later.lo[k];
            range.hi[k] = later.hi[k];
            continue;
        }
        range.lo[k] = std::min(range.lo[k], later.lo[k]);
        range.hi[k] = std::max(range.hi[k], later.hi[k]);
    }
}

C3dChannelRange C3dChannelRange::laterRun()
{
    // Samples came before: from here a sample is taken when it compares so, as a NaN never does.
    C3dChannelRange r;
    for (int i = 0; i < 2; ++i) {
        r.lo[i] = std::numeric_limits<float>::infinity();
        r.hi[i] = -std::numeric_limits<float>::infinity();
    }
    r.any = true;
    return r;
}

namespace {

// Samples from .. to - 1 to the range of lane i; raw(j) is sample j.
template <class Raw>
void gatherLane(C3dChannelRange &r, int i, std::size_t from, std::size_t to, Raw raw)
{
    float lo = r.lo[i], hi = r.hi[i];
    std::uint64_t loAt = r.loAt[i], hiAt = r.hiAt[i];
    for (std::size_t j = from; j < to; ++j) {
        const float v = raw(j);
        if (v <= lo) {
            lo = v;
            loAt = j;
        }
        if (v >= hi) {
            hi = v;
            hiAt = j;
        }
    }
    r.lo[i] = lo;
    r.hi[i] = hi;
    r.loAt[i] = loAt;
    r.hiAt[i] = hiAt;
}

} // namespace

void C3dChannelRange::gather(const void *buffer, bool integer, std::size_t from, std::size_t to)
{
    if (from >= to)
        return;
    const auto *words = static_cast<const std::uint16_t *>(buffer);
    const auto *reals = static_cast<const float *>(buffer);
    if (!any) { // the first sample starts the range, whatever it holds
        for (int i = 0; i < 2; ++i) {
            lo[i] = hi[i] = !integer ? reals[from]
                            : i == 0 ? float(std::int16_t(words[from]))
                                     : float(words[from]);
            loAt[i] = hiAt[i] = from;
        }
        any = true;
        ++from;
    }
    if (integer) {
        gatherLane(*this, 0, from, to,
                   [words](std::size_t j) { return float(std::int16_t(words[j])); });
        gatherLane(*this, 1, from, to, [words](std::size_t j) { return float(words[j]); });
    } else {
        gatherLane(*this, 0, from, to, [reals](std::size_t j) { return reals[j]; });
    }
}

void C3dChannelRange::add(const C3dChannelRange &later)
{
    // As the later samples would have been taken one by one after these: a smaller or equal
    // value moves the minimum (and a larger or equal one the maximum) to the later sample.
    for (int i = 0; i < 2; ++i) {
        if (later.loAt[i] != kNone && (!any || later.lo[i] <= lo[i])) {
            lo[i] = later.lo[i];
            loAt[i] = later.loAt[i];
        }
        if (later.hiAt[i] != kNone && (!any || later.hi[i] >= hi[i])) {
            hi[i] = later.hi[i];
            hiAt[i] = later.hiAt[i];
        }
    }
    any = any || later.loAt[0] != kNone;
}

} // namespace common
