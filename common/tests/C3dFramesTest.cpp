// Frame records of the data section: encoded and decoded in every format, cut records and missing
// frames, data sections read by several workers.
#include "common/C3dFrames.h"
#include "common/C3dSource.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

using namespace common;

namespace {

// Two points and two channels of three samples a frame, over a few frames, as 16-bit words or
// floats; the values tell point, coordinate, channel, sample and frame apart.
struct Frames
{
    C3dFrameShape shape;
    std::size_t frames = 0;
    std::vector<std::vector<std::uint16_t>> words; // points, then channels
    std::vector<std::vector<float>> reals;

    Frames(bool integer, std::size_t frameCount) : frames(frameCount)
    {
        shape.points = 2;
        shape.channels = 2;
        shape.samples = 3;
        shape.analogValues = 6;
        shape.integer = integer;
        for (std::size_t b = 0; b < 4; ++b) {
            const std::size_t per = b < 2 ? 4 : 3;
            words.emplace_back(per * frames);
            reals.emplace_back(per * frames);
        }
    }
    void fillValues()
    {
        for (std::size_t b = 0; b < 4; ++b)
            for (std::size_t i = 0; i < words[b].size(); ++i) {
                words[b][i] = static_cast<std::uint16_t>(0x8000 + 1000 * b + i); // top bit set too
                reals[b][i] = -1.5f * float(1000 * b + i) + 0.25f;
            }
    }
    void *buffer(std::size_t b)
    {
        return shape.integer ? static_cast<void *>(words[b].data())
                             : static_cast<void *>(reals[b].data());
    }
    C3dFrameBuffers targets() { return {{buffer(0), buffer(1)}, {buffer(2), buffer(3)}}; }
    C3dFrameSources sources()
    {
        const C3dFrameBuffers t = targets();
        return {{t.points[0], t.points[1]}, {t.channels[0], t.channels[1]}};
    }
    bool sameAs(const Frames &o) const
    {
        return shape.integer ? words == o.words : reals == o.reals;
    }
};

} // namespace

TEST(C3dFrames, EncodedRecords_DecodeToTheSameValuesInEveryFormat)
{
    for (C3dFormat format : {C3dFormat::Pc, C3dFormat::Dec, C3dFormat::Sgi})
        for (bool integer : {true, false}) {
            Frames in(integer, 5);
            in.fillValues();
            const C3dFrameCodec codec(format, in.shape);
            std::vector<std::byte> records(5 * codec.recordBytes());
            codec.encode(records.data(), 5, 0, in.sources());
            Frames out(integer, 5);
            codec.decode(records.data(), 5, 0, out.targets());
            EXPECT_TRUE(out.sameAs(in)) << int(format) << " integer " << integer;
        }
}

TEST(C3dFrames, Record_HoldsPointsThenAnalogSampleMajor)
{
    Frames in(true, 1);
    in.fillValues();
    const C3dFrameCodec codec(C3dFormat::Sgi, in.shape);
    ASSERT_EQ(codec.recordBytes(), (4 * 2 + 6) * 2u);
    std::vector<std::byte> r(codec.recordBytes());
    codec.encode(r.data(), 1, 0, in.sources());
    auto word = [&](std::size_t i) {
        return std::uint16_t(std::to_integer<unsigned>(r[2 * i]) << 8 |
                             std::to_integer<unsigned>(r[2 * i + 1]));
    };
    EXPECT_EQ(word(3), in.words[0][3]);  // residual of point 0
    EXPECT_EQ(word(4), in.words[1][0]);  // X of point 1
    EXPECT_EQ(word(8), in.words[2][0]);  // channel 0, sample 0
    EXPECT_EQ(word(9), in.words[3][0]);  // channel 1, sample 0
    EXPECT_EQ(word(10), in.words[2][1]); // channel 0, sample 1
}

TEST(C3dFrames, DecFloats_AgreeWithTheFullConversion)
{
    // The inline DEC paths against the full conversion, edge exponents included.
    const float values[] = {0.0f, 1.0f, -1.0f, 3.0e-38f, 1.0e-39f, 1.0e38f, 2.0e38f, -123.456f};
    for (float v : values) {
        std::byte fast[4];
        encodeReal<C3dFormat::Dec>(fast, v);
        const PcToDecResult full = PcToDecFloat(v);
        EXPECT_EQ(std::memcmp(fast, full.bytes.data(), 4), 0) << v;
        EXPECT_EQ(decodeReal<C3dFormat::Dec>(fast),
                  DecToPcFloat(std::span<const std::byte, 4>(full.bytes)).value)
            << v;
    }
}

TEST(C3dFrames, DecRecords_DecodeAsTheFullConversionOfEachValue)
{
    // Stored DEC patterns (b0 b1 b2 b3): ordinary values, zero, a reserved operand, a zero with a
    // fraction, and the exponents 1 and 2 that lie below the IEEE normal range, placed so that
    // whole lines, lines with one such value and the frames around them all meet them.
    const std::uint32_t patterns[] = {0x00004080u, 0x0000C0C0u, 0u,          0x00008000u,
                                      0x12340001u, 0x5678009Fu, 0xFFFF0100u, 0x00004300u};
    for (bool stream : {false, true})
        for (std::size_t odd : {std::size_t(0), std::size_t(4), std::size_t(5), std::size_t(6)}) {
            SCOPED_TRACE(testing::Message() << "stream " << stream << " pattern " << odd);
            Frames out(false, 13);
            const C3dFrameCodec codec(C3dFormat::Dec, out.shape);
            std::vector<std::byte> records(13 * codec.recordBytes());
            for (std::size_t i = 0; i < records.size() / 4; ++i) {
                const std::uint32_t word = i % 23 == 7 ? patterns[odd] : patterns[i % 4];
                std::memcpy(records.data() + 4 * i, &word, 4);
            }
            C3dFrameBuffers to = out.targets();
            to.stream = stream;
            alignas(64) float line[2][4 * 16] = {};
            if (stream) // points on cache lines, as in a file's arena
                to.points = {line[0], line[1]};
            codec.decode(records.data(), 13, 0, to);
            for (std::size_t f = 0; f < 13; ++f)
                for (std::size_t p = 0; p < 2; ++p)
                    for (std::size_t k = 0; k < 4; ++k) {
                        const std::byte *stored =
                            records.data() + f * codec.recordBytes() + (4 * p + k) * 4;
                        const float want =
                            DecToPcFloat(std::span<const std::byte, 4>(stored, 4)).value;
                        const float got = static_cast<const float *>(to.points[p])[4 * f + k];
                        EXPECT_EQ(std::memcmp(&got, &want, 4), 0) << f << " " << p << " " << k;
                    }
        }
}

TEST(C3dFrames, DecRecordsDecodedInPlace_GiveTheFullConversionOfEachValue)
{
    // Stored DEC patterns as the words of a value (first word, second word): zero, zero with the
    // sign (a reserved operand) and with a fraction, the exponents 1 and 2 that lie below the
    // IEEE normal range (their fractions rounding either way), the smallest exponent in it, the
    // largest values of both signs, ordinary values, and words that read as IEEE infinity and NaN
    // bits in either order. Each pattern sits at every place of the records (points and analog
    // values, the first and the last bytes of a pass), alone and among ordinary values; the
    // values decoded where they lie are those of the full conversion and of the decode from the
    // unchanged records, and so are the ranges gathered on the way.
    const std::uint32_t words[] = {
        0x00000000u, 0x80000000u, 0x00001234u, 0x007FFFFFu, 0x00800000u, 0x00800001u, 0x00800002u,
        0x00800003u, 0x00FFFFFFu, 0x80FFFFFFu, 0x01000000u, 0x01000001u, 0x01000003u, 0x017FFFFFu,
        0x81555555u, 0x01800000u, 0x81800001u, 0x7FFFFFFFu, 0xFFFFFFFFu, 0x40800000u, 0xC0C00000u,
        0x43000001u, 0x7F800000u, 0xFF800000u, 0x7FC00000u, 0x00007F80u, 0x0000FFC0u, 0x7F807F80u};
    const std::uint32_t ordinary = 0x40800000u; // 1.0
    Frames shapeOf(false, 1);
    C3dFrameShape shape = shapeOf.shape;
    shape.points = 3; // a record of 18 values: passes of 16 and 32 bytes end inside it
    const C3dFrameCodec codec(C3dFormat::Dec, shape);
    const std::size_t values = codec.recordBytes() / 4, frames = 9;
    auto stored = [](std::uint32_t w) {
        // The first word holds the high half; each word little-endian.
        return std::array<std::byte, 4>{std::byte(w >> 16), std::byte(w >> 24), std::byte(w),
                                        std::byte(w >> 8)};
    };
    for (bool stream : {false, true})
        for (std::uint32_t word : words)
            for (std::size_t at = 0; at < values * frames; at += 5) {
                SCOPED_TRACE(testing::Message() << std::hex << "pattern " << word << std::dec
                                                << " at " << at << " stream " << stream);
                std::vector<std::byte> records(values * frames * 4);
                for (std::size_t i = 0; i < values * frames; ++i) {
                    const auto b = stored(i == at || i % 11 == at % 11 ? word : ordinary);
                    std::memcpy(records.data() + 4 * i, b.data(), 4);
                }
                alignas(64) float points[2][3][4 * 16] = {};
                float samples[2][2][3 * frames] = {};
                std::vector<C3dPointRange> ranges[2] = {std::vector<C3dPointRange>(3),
                                                        std::vector<C3dPointRange>(3)};
                for (int way = 0; way < 2; ++way) {
                    C3dFrameBuffers to{{points[way][0], points[way][1], points[way][2]},
                                       {samples[way][0], samples[way][1]}};
                    to.stream = stream;
                    to.ranges = ranges[way].data();
                    if (way == 0) {
                        codec.decode(records.data(), frames, 0, to);
                    } else {
                        std::vector<std::byte> changed = records;
                        codec.decodeInPlace(changed.data(), frames, 0, to);
                    }
                }
                EXPECT_EQ(std::memcmp(points[0], points[1], sizeof points[0]), 0);
                EXPECT_EQ(std::memcmp(samples[0], samples[1], sizeof samples[0]), 0);
                EXPECT_EQ(
                    std::memcmp(ranges[0].data(), ranges[1].data(), 3 * sizeof(C3dPointRange)), 0);
                // The value at the pattern's place, from the full conversion.
                const std::size_t frame = at / values, inRecord = at % values;
                const float got =
                    inRecord < 12
                        ? points[1][inRecord / 4][4 * frame + inRecord % 4]
                        : samples[1][(inRecord - 12) % 2][3 * frame + (inRecord - 12) / 2];
                const float want = DecToPcFloat(std::span<const std::byte, 4>(stored(word))).value;
                EXPECT_EQ(std::memcmp(&got, &want, 4), 0);
            }
}

TEST(C3dFrames, ChannelRange_TakesSamplesAsTheyCome)
{
    // Samples taken one after another from the first: ties go to the last sample, a NaN first
    // stays, a NaN later is passed over, zeros of both signs tie; words as signed and unsigned.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char *what;
        std::vector<float> samples;
        float lo, hi;
        std::uint64_t loAt, hiAt;
    };
    const Case cases[] = {
        {"all 100", {100, 100, 100, 100}, 100, 100, 3, 3},
        {"a NaN first", {nan, 5, -5}, nan, nan, 0, 0},
        {"a NaN later", {1, nan, -2, 3}, -2, 3, 2, 3},
        {"ties", {4, -1, 4, -1, 0}, -1, 4, 3, 2},
        {"zeros of both signs", {0.0f, -0.0f, 0.0f, -0.0f}, -0.0f, -0.0f, 3, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (std::size_t split = 1; split <= c.samples.size(); ++split) {
            C3dChannelRange r;
            r.gather(c.samples.data(), false, 0, split);
            r.gather(c.samples.data(), false, split, c.samples.size());
            EXPECT_EQ(std::memcmp(&r.lo[0], &c.lo, 4), 0) << "split " << split;
            EXPECT_EQ(std::memcmp(&r.hi[0], &c.hi, 4), 0) << "split " << split;
            EXPECT_EQ(r.loAt[0], c.loAt);
            EXPECT_EQ(r.hiAt[0], c.hiAt);
        }
    }
    const std::uint16_t words[] = {5, 0x8000, 0x7FFF, 0};
    C3dChannelRange r;
    r.gather(words, true, 0, 4);
    EXPECT_EQ(r.lo[0], -32768.0f); // signed
    EXPECT_EQ(r.loAt[0], 1u);
    EXPECT_EQ(r.hi[0], 32767.0f);
    EXPECT_EQ(r.lo[1], 0.0f); // unsigned
    EXPECT_EQ(r.loAt[1], 3u);
    EXPECT_EQ(r.hi[1], 32768.0f);
    EXPECT_EQ(r.hiAt[1], 1u);
}

TEST(C3dFrames, MissingFrames_ReadAsInvalidPointsAndZeroSamples)
{
    for (bool integer : {true, false}) {
        Frames out(integer, 4);
        const C3dFrameCodec codec(C3dFormat::Pc, out.shape);
        codec.fillMissing(1, 3, out.targets());
        for (std::size_t p = 0; p < 2; ++p) {
            for (std::size_t f = 1; f < 4; ++f) {
                if (integer) {
                    EXPECT_EQ(out.words[p][4 * f + 3], kC3dInvalidResidual);
                    EXPECT_EQ(out.words[p][4 * f], 0);
                } else {
                    EXPECT_EQ(out.reals[p][4 * f + 3], -1.0f);
                    EXPECT_EQ(out.reals[p][4 * f], 0.0f);
                }
            }
            EXPECT_EQ(integer ? out.words[p][3] : out.reals[p][3], 0) << "frame 0 untouched";
        }
    }
}

TEST(C3dFrames, CutRecord_KeepsWholeValuesAndInvalidatesACutPoint)
{
    struct Case
    {
        std::size_t got;         // bytes of the 28-byte integer record
        bool point0, point1;     // kept (else not valid)
        std::size_t samplesKept; // analog values kept, in record order
    };
    const Case cases[] = {
        {7, false, false, 0}, // point 0 cut inside its residual
        {8, true, false, 0},  // point 0 whole
        {15, true, false, 0}, // point 1 cut
        {16, true, true, 0},  // both points, no analog value
        {19, true, true, 1},  // one whole analog value and half of the next
        {27, true, true, 5},
    };
    for (const Case &c : cases) {
        Frames in(true, 1);
        in.fillValues();
        const C3dFrameCodec codec(C3dFormat::Pc, in.shape);
        std::vector<std::byte> r(codec.recordBytes());
        codec.encode(r.data(), 1, 0, in.sources());
        Frames out(true, 1);
        codec.decodeCut(r.data(), c.got, 0, out.targets());
        Frames padding(true, 1); // the zeros after the last frame of a block
        std::vector<std::byte> zeros(r.size());
        codec.decodeCut(zeros.data(), c.got, 0, padding.targets());
        EXPECT_EQ(padding.words[0][3], kC3dInvalidResidual) << c.got;
        EXPECT_EQ(out.words[0][3], c.point0 ? in.words[0][3] : kC3dInvalidResidual) << c.got;
        EXPECT_EQ(out.words[1][3], c.point1 ? in.words[1][3] : kC3dInvalidResidual) << c.got;
        for (std::size_t v = 0; v < 6; ++v) {
            const std::size_t channel = 2 + v % 2, sample = v / 2;
            EXPECT_EQ(out.words[channel][sample], v < c.samplesKept ? in.words[channel][sample] : 0)
                << c.got << " value " << v;
        }
    }
}

TEST(C3dFrames, NoChannels_SkipTheSampleLoop)
{
    // 65535 samples a frame but no channel: decoding many frames takes no time at all.
    C3dFrameShape shape;
    shape.points = 1;
    shape.samples = 65535;
    shape.integer = true;
    const C3dFrameCodec codec(C3dFormat::Pc, shape);
    const std::size_t frames = 65535;
    std::vector<std::byte> records(frames * codec.recordBytes());
    std::vector<std::uint16_t> point(4 * frames);
    const auto start = std::chrono::steady_clock::now();
    codec.decode(records.data(), frames, 0, {{point.data()}, {}});
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.0);
}

TEST(C3dFrames, StreamedLines_DecodeAsFrameByFrame)
{
    // Buffers on a cache-line boundary (or off it by misalign bytes); decoded frames first ..
    // first + count - 1 of 30, with lines written whole past the caches where they fit.
    struct Case
    {
        std::size_t first, count, misalign;
    };
    const Case cases[] = {{0, 24, 0}, {3, 18, 0}, {5, 1, 0}, {7, 9, 0}, {0, 30, 0}, {1, 20, 4}};
    for (C3dFormat format : {C3dFormat::Pc, C3dFormat::Dec, C3dFormat::Sgi})
        for (bool integer : {true, false})
            for (const Case &c : cases) {
                SCOPED_TRACE(testing::Message() << int(format) << " integer " << integer
                                                << " first " << c.first << " count " << c.count);
                Frames in(integer, 30);
                in.fillValues();
                const C3dFrameCodec codec(format, in.shape);
                std::vector<std::byte> records(30 * codec.recordBytes());
                codec.encode(records.data(), 30, 0, in.sources());
                const std::byte *from = records.data() + c.first * codec.recordBytes();
                Frames plain(integer, 30);
                codec.decode(from, c.count, c.first, plain.targets());
                // Four buffers of 4 or 3 values a frame, each starting a line (plus misalign).
                const std::size_t size = integer ? 2 : 4, stride = 4 * 30 * size + 64;
                std::vector<std::byte> storage(4 * stride + 64);
                auto *base = reinterpret_cast<std::byte *>(
                    (reinterpret_cast<std::uintptr_t>(storage.data()) + 63) / 64 * 64);
                C3dFrameBuffers streamed;
                for (std::size_t b = 0; b < 4; ++b)
                    (b < 2 ? streamed.points : streamed.channels)
                        .push_back(base + b * stride + c.misalign);
                streamed.stream = true;
                codec.decode(from, c.count, c.first, streamed);
                for (std::size_t b = 0; b < 4; ++b) {
                    const void *expected = plain.buffer(b);
                    const void *got = base + b * stride + c.misalign;
                    EXPECT_EQ(std::memcmp(got, expected, (b < 2 ? 4 : 3) * 30 * size), 0)
                        << "buffer " << b;
                }
            }
}

TEST(C3dFrames, ReadByWorkers_GivesWhatOneReaderGives)
{
    // 1,000 frames after a header block, read by 1 to 4 workers sharing a piece of 40 records:
    // whole, and with the file cut after it was opened (a read error from there on). Each worker
    // count gives the values up to where its reads stopped (within a piece of the cut) and missing
    // frames after it: points 0, 0, 0 and an invalid residual, samples 0.
    const std::size_t frames = 1000;
    testing_support::TempDir dir;
    for (C3dFormat format : {C3dFormat::Pc, C3dFormat::Dec, C3dFormat::Sgi})
        for (bool integer : {true, false})
            for (std::size_t cut : {frames, std::size_t(700), std::size_t(100)})
                for (std::size_t workers : {1, 2, 3, 4}) {
                    SCOPED_TRACE(testing::Message() << int(format) << " integer " << integer
                                                    << " cut " << cut << " workers " << workers);
                    Frames in(integer, frames);
                    in.fillValues();
                    const C3dFrameCodec codec(format, in.shape);
                    const std::size_t record = codec.recordBytes();
                    std::string bytes(512 + frames * record, '\0');
                    codec.encode(reinterpret_cast<std::byte *>(bytes.data() + 512), frames, 0,
                                 in.sources());
                    const std::string path = dir.write("trial.c3d", bytes);
                    C3dSource source;
                    ASSERT_EQ(source.openFile(path), platform::FileError::None);
                    std::filesystem::resize_file(path, 512 + cut * record);
                    std::vector<std::byte> piece(40 * record);
                    Frames out(integer, frames);
                    readC3dFrames(source, 512, frames, codec, out.targets(), piece, workers);

                    // The frames read: the first frame whose first point differs from the input.
                    std::size_t read = 0;
                    const std::size_t size = integer ? 2 : 4;
                    while (read < frames &&
                           std::memcmp(static_cast<std::byte *>(out.buffer(0)) + read * 4 * size,
                                       static_cast<std::byte *>(in.buffer(0)) + read * 4 * size,
                                       4 * size) == 0)
                        ++read;
                    EXPECT_LE(read, cut);
                    EXPECT_GT(read + 40, cut);
                    Frames expected(integer, frames);
                    expected.fillValues();
                    const C3dFrameBuffers all = expected.targets();
                    codec.fillMissing(read, frames - read, all);
                    for (void *channel : all.channels)
                        std::memset(static_cast<std::byte *>(channel) + read * 3 * size, 0,
                                    (frames - read) * 3 * size);
                    EXPECT_TRUE(out.sameAs(expected));
                }
}

namespace {

void expectSameChannelRange(const C3dChannelRange &got, const C3dChannelRange &want)
{
    EXPECT_EQ(got.any, want.any);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(std::memcmp(&got.lo[i], &want.lo[i], 4), 0) << "lane " << i;
        EXPECT_EQ(std::memcmp(&got.hi[i], &want.hi[i], 4), 0) << "lane " << i;
        EXPECT_EQ(got.loAt[i], want.loAt[i]) << "lane " << i;
        EXPECT_EQ(got.hiAt[i], want.hiAt[i]) << "lane " << i;
    }
}

} // namespace

TEST(C3dFrames, ReadByWorkers_GatherTheRangesOneReaderGathers)
{
    // Values that each run of frames may start differently: a coordinate 0 until frame 600 and
    // then NaN first, one 0 until frame 300, one NaN in frame 0, NaN and infinities later on,
    // residual words of every kind (none set until frame 600 in one point). 1 to 4 workers decode
    // and gather ranges alike, bit for bit.
    const std::size_t frames = 1000;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    testing_support::TempDir dir;
    for (C3dFormat format : {C3dFormat::Pc, C3dFormat::Dec, C3dFormat::Sgi})
        for (bool integer : {true, false}) {
            Frames in(integer, frames);
            in.fillValues();
            for (std::size_t f = 0; f < frames; ++f) {
                if (integer) {
                    if (f < 600) {
                        in.words[0][4 * f] = 0;
                        in.words[0][4 * f + 3] = 0xFFFF; // no residual until then
                    }
                    if (f < 300)
                        in.words[1][4 * f + 1] = 0;
                    in.words[1][4 * f + 3] = f % 7 == 0 ? 0xFFFF : std::uint16_t(f % 300);
                } else {
                    if (f < 600)
                        in.reals[0][4 * f] = 0.0f;
                    if (f == 600 || f == 820)
                        in.reals[0][4 * f] = nan;
                    if (f < 300)
                        in.reals[1][4 * f + 1] = 0.0f;
                    if (f == 0 || f == 500)
                        in.reals[0][4 * f + 2] = nan;
                    if (f == 450)
                        in.reals[1][4 * f + 1] = -inf;
                    if (f == 900)
                        in.reals[1][4 * f + 2] = inf;
                    in.reals[1][4 * f + 3] = f % 5 == 0 ? -1.0f : float(f % 300) - 100.5f;
                }
                // Channel 0 starts with NaN (a word of 7 in an integer file) and holds NaN later;
                // channel 1 its extremes in many samples (ties: the last counts), words of both
                // signs, zeros of both signs.
                for (std::size_t s = 0; s < 3; ++s) {
                    const std::size_t i = 3 * f + s;
                    if (integer) {
                        in.words[2][i] = i == 0 ? 7 : std::uint16_t((i * 37) % 1001);
                        in.words[3][i] =
                            std::uint16_t(i % 50 == 0 ? 0x8000 : (i % 70 == 3 ? 0x7FFF : i % 13));
                    } else {
                        in.reals[2][i] = i == 0 || i % 97 == 5 ? nan : float((i * 37) % 1001);
                        in.reals[3][i] = i % 50 == 0   ? 900.0f
                                         : i % 70 == 3 ? -900.0f
                                                       : (i % 5 == 0 ? -0.0f : 0.0f);
                    }
                }
            }
            const C3dFrameCodec codec(format, in.shape);
            const std::size_t record = codec.recordBytes();
            std::string bytes(frames * record, '\0');
            codec.encode(reinterpret_cast<std::byte *>(bytes.data()), frames, 0, in.sources());
            C3dSource source;
            ASSERT_EQ(source.openFile(dir.write("trial.c3d", bytes)), platform::FileError::None);
            std::vector<std::byte> piece(40 * record);
            std::vector<C3dPointRange> alone(2);
            Frames aloneValues(integer, frames);
            for (std::size_t workers : {1, 2, 3, 4}) {
                SCOPED_TRACE(testing::Message()
                             << int(format) << " integer " << integer << " workers " << workers);
                Frames out(integer, frames);
                C3dFrameBuffers to = out.targets();
                std::vector<C3dPointRange> ranges(2);
                to.ranges = ranges.data();
                std::vector<C3dChannelRange> channelRanges(2);
                to.channelRanges = channelRanges.data();
                readC3dFrames(source, 0, frames, codec, to, piece, workers);
                // The channels' ranges as one pass over each whole buffer takes them.
                for (std::size_t c = 0; c < 2; ++c) {
                    C3dChannelRange pass;
                    pass.gather(out.buffer(2 + c), integer, 0, 3 * frames);
                    expectSameChannelRange(channelRanges[c], pass);
                }
                if (workers == 1) {
                    alone = ranges;
                    aloneValues = out;
                }
                // As bytes: NaN is not equal to itself.
                for (std::size_t b = 0; b < 4; ++b)
                    EXPECT_EQ(std::memcmp(out.buffer(b), aloneValues.buffer(b),
                                          (b < 2 ? 4 : 3) * frames * (integer ? 2 : 4)),
                              0);
                EXPECT_EQ(std::memcmp(ranges.data(), alone.data(), 2 * sizeof(C3dPointRange)), 0);
            }
        }
}
