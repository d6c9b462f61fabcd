// The header block: processor format, header words and header events in each format.
#include "common/C3dHeader.h"

#include "common/C3dSource.h"
#include "testing/C3dBuilder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

using namespace common;
using testing_support::asBytes;
using testing_support::C3dBuilder;
using testing_support::C3dProcessor;

namespace {

// Builds a bare 512-byte header block for the format tests. Every byte is zero except byte 0 (set
// to 2), byte 1 (the 0x50 key that detectC3dFormat checks) and the four frame-rate bytes at offset
// 20.
std::string headerWithRate(const std::string &rateBytes)
{
    std::string h(512, '\0');
    h[0] = 2;
    // detectC3dFormat needs this byte: the test below changes it to 0x51 and gets NotC3d.
    h[1] = 0x50;
    h.replace(20, 4, rateBytes);
    return h;
}

} // namespace

TEST(C3dHeader, DetectFormat_RefusesShortAndForeignHeaders)
{
    std::string h = headerWithRate(testing_support::c3dFloatBytes(C3dProcessor::Pc, 50.0f));
    // Detection needs the first 30 bytes, which include the rate at 20–23. With 29 bytes it is
    // refused as TooShort before the key is looked at.
    EXPECT_EQ(detectC3dFormat(asBytes(h.substr(0, 29)), 84).status, C3dHeaderStatus::TooShort);
    EXPECT_EQ(detectC3dFormat(asBytes(h.substr(0, 30)), 84).status, C3dHeaderStatus::Ok);
    h[1] = 0x51;
    EXPECT_EQ(detectC3dFormat(asBytes(h), 84).status, C3dHeaderStatus::NotC3d);
}

// Processor bytes 84, 85 and 86 pick PC, DEC and SGI, even when the rate bytes were written for
// another processor. Any other byte, or none at all, makes the code try the rate as a PC, then
// DEC, then SGI float. That reading must be at least 1 and below 1000 to be accepted.
TEST(C3dHeader, DetectFormat_FollowsTheProcessorByte_ThenTheFrameRate)
{
    using testing_support::c3dFloatBytes;
    struct Case
    {
        std::string rate;
        // std::nullopt means the caller has no processor byte at all, as opposed to a byte of 0 or
        // 87 that matches no processor.
        std::optional<std::uint8_t> processor;
        C3dHeaderStatus status;
        C3dFormat format;
    };
    const Case cases[] = {
        // The processor byte wins over the rate.
        {c3dFloatBytes(C3dProcessor::Pc, 50.0f), 85, C3dHeaderStatus::Ok, C3dFormat::Dec},
        {c3dFloatBytes(C3dProcessor::Pc, 50.0f), 86, C3dHeaderStatus::Ok, C3dFormat::Sgi},
        {c3dFloatBytes(C3dProcessor::Sgi, 50.0f), 84, C3dHeaderStatus::Ok, C3dFormat::Pc},
        // No usable byte: the rate as PC, then DEC, then SGI.
        {c3dFloatBytes(C3dProcessor::Pc, 50.0f), 0, C3dHeaderStatus::Ok, C3dFormat::Pc},
        {c3dFloatBytes(C3dProcessor::Dec, 50.0f), 87, C3dHeaderStatus::Ok, C3dFormat::Dec},
        {c3dFloatBytes(C3dProcessor::Sgi, 60.0f), std::nullopt, C3dHeaderStatus::Ok,
         C3dFormat::Sgi},
        {c3dFloatBytes(C3dProcessor::Pc, 1.0f), 0, C3dHeaderStatus::Ok, C3dFormat::Pc},
        {c3dFloatBytes(C3dProcessor::Pc, 1000.0f), 0, C3dHeaderStatus::NoFormat, C3dFormat::Pc},
        {c3dFloatBytes(C3dProcessor::Pc, 0.999f), 0, C3dHeaderStatus::NoFormat, C3dFormat::Pc},
        {std::string(4, '\xFF'), 0, C3dHeaderStatus::NoFormat, C3dFormat::Pc},
    };
    for (const Case &c : cases) {
        const C3dFormatResult r = detectC3dFormat(asBytes(headerWithRate(c.rate)), c.processor);
        EXPECT_EQ(r.status, c.status);
        // Only an Ok result is checked for its format. The NoFormat rows carry Pc just to fill the
        // field.
        if (r.status == C3dHeaderStatus::Ok) {
            EXPECT_EQ(r.format, c.format);
        }
    }
}

// Each processor writes the same words in its own byte order and float form, and they must decode
// to the same values.
TEST(C3dHeader, HeaderWords_AreReadInTheFileFormat)
{
    for (C3dProcessor p : {C3dProcessor::Pc, C3dProcessor::Dec, C3dProcessor::Sgi}) {
        C3dBuilder b(p, {.points = 300,
                         .analogChannels = 7,
                         .samplesPerFrame = 3,
                         .firstFrame = 10,
                         .lastFrame = 40000,
                         .maxGap = -2,
                         .scale = 0.25f,
                         .frameRate = 120.0f});
        b.framesWritten = 0;
        const std::string file = b.build();
        const C3dHeaderWords w =
            decodeC3dHeaderWords(asBytes(file), C3dNumbers(static_cast<C3dFormat>(p)));
        EXPECT_EQ(w.paramStart, 2);
        EXPECT_EQ(w.points, 300);
        // Word 3 holds the total analog samples per frame: 7 channels x 3 samples = 21.
        // analogChannels() divides it by avRatio to get 7 back.
        EXPECT_EQ(w.analogPerFrame, 21);
        EXPECT_EQ(w.analogChannels(), 7);
        EXPECT_EQ(w.firstFrame, 10);
        // 40000 does not fit a signed 16-bit word, so the last frame must be read unsigned.
        EXPECT_EQ(w.lastFrame, 40000);
        // maxGap is kept unsigned in the words. Casting back to int16 recovers the -2 the builder
        // wrote.
        EXPECT_EQ(std::int16_t(w.maxGap), -2);
        EXPECT_EQ(w.scale, 0.25f);
        // A positive scale marks integer data.
        EXPECT_TRUE(w.integerData());
        EXPECT_EQ(w.dataStart, b.dataStartBlock());
        EXPECT_EQ(w.avRatio, 3);
        EXPECT_EQ(w.frameRate, 120.0f);
        // Frames 10 through 40000 inclusive: 40000 - 10 + 1 = 39991.
        EXPECT_EQ(w.frameCount(), 39991);

        // Re-encodes the decoded words into 24 bytes and compares bytes 2–23 with the file. Bytes
        // 0 and 1 are left out of the check.
        std::string again(24, '\0');
        auto out = std::as_writable_bytes(std::span<char>(again.data(), again.size()));
        encodeC3dHeaderWords(out, w, C3dNumbers(static_cast<C3dFormat>(p)));
        EXPECT_EQ(again.substr(2), file.substr(2, 22));
    }
}

// The readers' header members: word 6 in the reader's own signedness, and a scale that is not a
// number makes a float file (where integerData() of the words would say integer).
TEST(C3dHeader, HeaderFields_TakeTheWordsInEachReadersTypes)
{
    struct Case
    {
        const char *what;
        float scale;
        bool integer;
    };
    // A zero scale still counts as integer. Only a negative scale or NaN makes a float file.
    const Case cases[] = {{"integer", 0.5f, true},
                          {"zero scale", 0.0f, true},
                          {"float", -0.5f, false},
                          {"not a number", std::numeric_limits<float>::quiet_NaN(), false}};
    for (const Case &c : cases)
        for (C3dProcessor p : {C3dProcessor::Pc, C3dProcessor::Dec, C3dProcessor::Sgi}) {
            // The DEC float form has no NaN, so that case is only run for PC and SGI.
            if (p == C3dProcessor::Dec && std::isnan(c.scale))
                continue; // DEC has no such number
            C3dBuilder b(p, {.points = 5,
                             .analogChannels = 4,
                             .samplesPerFrame = 2,
                             .firstFrame = 3,
                             .lastFrame = 9,
                             .maxGap = -1,
                             .scale = c.scale,
                             .frameRate = 200.0f});
            const std::string file = b.build();
            C3dHeaderFields<std::int16_t> viewer;
            C3dHeaderFields<std::uint16_t> finder;
            readC3dHeaderFields(viewer, asBytes(file), static_cast<C3dFormat>(p));
            readC3dHeaderFields(finder, asBytes(file), static_cast<C3dFormat>(p));
            EXPECT_EQ(viewer.m_nFileType, static_cast<std::uint8_t>(p)) << c.what;
            EXPECT_EQ(viewer.m_nParamStart, 2) << c.what;
            EXPECT_EQ(viewer.m_nPoints, 5) << c.what;
            // 4 channels x 2 samples per frame = 8 analog values in word 3.
            EXPECT_EQ(viewer.m_nAnalogPerFrame, 8) << c.what;
            EXPECT_EQ(viewer.m_nAnalogChannels, 4) << c.what;
            EXPECT_EQ(viewer.m_nAVRatio, 2) << c.what;
            EXPECT_EQ(viewer.m_nFirstFrame, 3) << c.what;
            EXPECT_EQ(viewer.m_nLastFrame, 9) << c.what;
            EXPECT_EQ(viewer.m_nDataStart, b.dataStartBlock()) << c.what;
            EXPECT_EQ(viewer.m_fFrameRate, 200.0f) << c.what;
            // The same word 0xFFFF reads as -1 in the int16 fields and 65535 in the uint16 ones.
            EXPECT_EQ(viewer.m_nMaxGap, -1) << c.what;
            EXPECT_EQ(finder.m_nMaxGap, 65535) << c.what;
            EXPECT_EQ(viewer.m_bIntegerData, c.integer) << c.what;
            EXPECT_EQ(finder.m_bIntegerData, c.integer) << c.what;
            // Compared bit for bit rather than with ==, because NaN never equals itself. The
            // residual scale must carry the header scale unchanged, NaN included.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(viewer.m_fResidualScale),
                      std::bit_cast<std::uint32_t>(viewer.m_fScale))
                << c.what;
        }
}

// analogChannels() divides analogPerFrame by avRatio, but a zero ratio yields 0 instead of a
// division by zero. Integer division drops the remainder: 10 / 3 = 3.
TEST(C3dHeader, AnalogChannels_AreZero_WhenNoSamplesPerFrame)
{
    C3dHeaderWords w;
    w.analogPerFrame = 10;
    w.avRatio = 0;
    EXPECT_EQ(w.analogChannels(), 0);
    w.avRatio = 3;
    EXPECT_EQ(w.analogChannels(), 3);
}

// The event block counts as in use only when its key word is 12345 and its count is 0 to 18. So 19
// events, or key 12346, makes it unused.
TEST(C3dHeader, Events_AreInUseOnlyWithTheKeyAndAtMost18)
{
    struct Case
    {
        std::uint16_t key, count;
        bool inUse;
    };
    for (const Case c : {Case{12345, 0, true}, Case{12345, 18, true}, Case{12345, 19, false},
                         Case{12346, 2, false}}) {
        C3dBuilder b(C3dProcessor::Sgi);
        b.eventKey = c.key;
        b.eventCount = c.count;
        const C3dEventBlock e = decodeC3dEvents(asBytes(b.build()), C3dNumbers(C3dFormat::Sgi));
        EXPECT_EQ(e.inUse(), c.inUse) << c.key << " " << c.count;
    }
}

TEST(C3dHeader, EventLabels_EachEndAtTheirOwnFirstZeroByte)
{
    C3dBuilder b(C3dProcessor::Dec);
    b.events = {{"HS", 0.015f, true}, {"TO", 1.5f, false}};
    // 72 bytes make 18 label slots of 4 bytes. "HS" goes in slot 0 and "TO" at offset 4 in slot 1,
    // each followed by zero bytes.
    std::string labels(72, '\0');
    labels.replace(0, 2, "HS");
    labels.replace(4, 2, "TO");
    b.eventLabelBytes = labels;
    const C3dEventBlock e = decodeC3dEvents(asBytes(b.build()), C3dNumbers(C3dFormat::Dec));
    ASSERT_TRUE(e.inUse());
    EXPECT_EQ(e.count, 2);
    EXPECT_EQ(e.label(0), "HS");
    EXPECT_EQ(e.label(1), "TO");
    // label() stops at the first zero byte, while labelSlotBytes() returns all 4 bytes of the
    // slot, padding included.
    EXPECT_EQ(e.labelSlotBytes(1), std::string("TO\0\0", 4));
    EXPECT_EQ(e.times[0], 0.015f);
    EXPECT_EQ(e.times[1], 1.5f);
    // The builder's true/false flags read back as 1 and 0.
    EXPECT_EQ(e.flags[0], 1);
    EXPECT_EQ(e.flags[1], 0);

    // Without explicit label bytes the builder pads labels with spaces. Spaces are not zeros, so
    // the labels keep them: "HS  ".
    b.eventLabelBytes.reset();
    const C3dEventBlock padded = decodeC3dEvents(asBytes(b.build()), C3dNumbers(C3dFormat::Dec));
    EXPECT_EQ(padded.label(0), "HS  ");
    EXPECT_EQ(padded.label(1), "TO  ");
}

// The header is cut to 299 bytes, so only byte 298 of the key word exists. The missing byte 299
// reads as zero, giving a PC key of 0x39, which is not the in-use key.
TEST(C3dHeader, Events_ReadAsZeros_WhenTheHeaderIsShort)
{
    std::string h = headerWithRate(testing_support::c3dFloatBytes(C3dProcessor::Pc, 50.0f));
    h.resize(299);
    h[298] = '\x39';
    const C3dEventBlock e = decodeC3dEvents(asBytes(h), C3dNumbers(C3dFormat::Pc));
    EXPECT_EQ(e.key, 0x39);
    EXPECT_FALSE(e.inUse());
}

// c3dTimeTimesRate snaps a product to the nearest whole number when it is off only by float
// rounding. For example, 0.3f is stored as 0.300000012, which gives 30.0000012 and becomes 30.
TEST(C3dHeader, TimeTimesRate_IsTheWholeNumberAFloatTimeWasWrittenFor)
{
    const struct
    {
        float time;
        float rate;
        double frames;
    } cases[] = {
        {0.02f, 100.0f, 2.0},       // 0.0199999996 x 100 = 1.99999996
        {0.3f, 100.0f, 30.0},       // 0.300000012 x 100 = 30.0000012
        {0.1f, 120.0f, 12.0},       // 12.0000002
        {655.34f, 100.0f, 65534.0}, // a long record: 65534.0027
        {0.0f, 100.0f, 0.0},        {-0.02f, 100.0f, -2.0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c3dTimeTimesRate(c.time, c.rate), c.frames) << c.time << " x " << c.rate;
    // Between frames, and just off a frame on purpose (far beyond a float's rounding): as it is.
    EXPECT_NEAR(c3dTimeTimesRate(0.025f, 100.0f), 2.5, 1e-6);
    EXPECT_LT(c3dTimeTimesRate(0.01999f, 100.0f), 2.0);
    EXPECT_GT(c3dTimeTimesRate(0.02001f, 100.0f), 2.0);
    const double inf = std::numeric_limits<double>::infinity();
    // NaN and infinities pass through unchanged.
    EXPECT_TRUE(std::isnan(c3dTimeTimesRate(std::numeric_limits<double>::quiet_NaN(), 100.0)));
    EXPECT_EQ(c3dTimeTimesRate(inf, 100.0), inf);
    EXPECT_EQ(c3dTimeTimesRate(-inf, 100.0), -inf);
}

// The snapping above matters here. For 0.3 s at 100 Hz, the raw 30.0000012 would ceil to 31 and
// give frame 32, but the snapped 30 gives 31. Likewise 0.1 s at 120 Hz gives 13, not 14.
TEST(C3dHeader, EventFrame_IsTheCeilingOfTimeTimesRatePlusOne)
{
    const struct
    {
        float time;
        float rate;
        int frame;
    } cases[] = {
        {0.0f, 100.0f, 1},
        {0.015f, 100.0f, 3}, // ceil(2.5)
        {0.02f, 100.0f, 3},
        {0.3f, 100.0f, 31},
        {0.1f, 120.0f, 13},
        {0.3f, 250.0f, 76},
        {1.0e30f, 1000.0f, std::numeric_limits<int>::max()},
        {std::numeric_limits<float>::quiet_NaN(), 100.0f, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c3dEventFrame(c.time, c.rate), c.frame) << c.time << " x " << c.rate;
}

TEST(C3dHeader, SectionHeader_RoundTrips)
{
    // Four bytes of a section header: bytes 0 and 1 decode to kC3dNoStamp, byte 2 is the block
    // count and byte 3 is the processor byte, here 86 for SGI.
    std::array<std::byte, 4> raw{std::byte(1), std::byte(0x50), std::byte(3), std::byte(86)};
    const C3dSectionHeader h = decodeC3dSectionHeader(raw);
    EXPECT_EQ(h.stamp, kC3dNoStamp);
    EXPECT_EQ(h.blockCount, 3);
    EXPECT_EQ(h.processorByte, processorByte(C3dFormat::Sgi));
    std::array<std::byte, 4> out{};
    encodeC3dSectionHeader(out, h);
    EXPECT_EQ(out, raw);
    // Blocks are numbered from 1, so block 0 has no offset. Block 3 starts at (3 - 1) x 512 =
    // 1024.
    EXPECT_FALSE(c3dBlockOffset(0));
    EXPECT_EQ(*c3dBlockOffset(3), 1024u);
}

// The processor byte is taken only from byte 3 of the block named by byte 0, when that block is 2
// or later and inside the file. Header byte 3 is never used. Bytes that match no processor (83,
// 87, 0, 255) fall back to the rate, which reads as 50 only in SGI form.
TEST(C3dHeader, FileFormat_TakesTheProcessorByteOfASectionAtBlock2OrLater)
{
    using testing_support::c3dFloatBytes;
    struct Case
    {
        std::uint8_t paramStart;
        std::uint8_t processorByte; // byte 3 of the block paramStart names
        std::optional<std::uint8_t> read;
        C3dHeaderStatus status;
        C3dFormat format;
    };
    // The frame rate reads as 50 in SGI form only.
    const Case cases[] = {
        {0, 84, std::nullopt, C3dHeaderStatus::Ok, C3dFormat::Sgi},
        {1, 84, std::nullopt, C3dHeaderStatus::Ok, C3dFormat::Sgi}, // block 1 is the header
        {2, 83, 83, C3dHeaderStatus::Ok, C3dFormat::Sgi},
        {2, 84, 84, C3dHeaderStatus::Ok, C3dFormat::Pc},
        {2, 85, 85, C3dHeaderStatus::Ok, C3dFormat::Dec},
        {2, 86, 86, C3dHeaderStatus::Ok, C3dFormat::Sgi},
        {2, 87, 87, C3dHeaderStatus::Ok, C3dFormat::Sgi},
        {2, 0, 0, C3dHeaderStatus::Ok, C3dFormat::Sgi},
        {2, 255, 255, C3dHeaderStatus::Ok, C3dFormat::Sgi},
        {3, 85, 85, C3dHeaderStatus::Ok, C3dFormat::Dec},
        {11, 84, 84, C3dHeaderStatus::Ok, C3dFormat::Pc},
        {200, 84, std::nullopt, C3dHeaderStatus::Ok, C3dFormat::Sgi}, // past the file's end
    };
    for (const Case &c : cases) {
        std::string file = headerWithRate(c3dFloatBytes(C3dProcessor::Sgi, 50.0f));
        file[0] = static_cast<char>(c.paramStart);
        file[3] = static_cast<char>(c.processorByte); // header byte 3: no processor byte
        // Twelve blocks, so a block named 2 to 12 exists. Block 200 lies past the end and yields
        // no byte.
        file.resize(12 * 512, '\0');
        if (c.paramStart >= 2 && c.paramStart <= 12)
            file[(c.paramStart - 1) * 512 + 3] = static_cast<char>(c.processorByte);
        const C3dSource source(asBytes(file));
        EXPECT_EQ(c3dProcessorByte(asBytes(file), source), c.read) << int(c.paramStart);
        const C3dFormatResult r = detectC3dFileFormat(asBytes(file), source);
        EXPECT_EQ(r.status, c.status) << int(c.paramStart) << " " << int(c.processorByte);
        EXPECT_EQ(r.format, c.format) << int(c.paramStart) << " " << int(c.processorByte);
    }
}

// c3dAnalogChannelsByUsed reinterprets word 3 as a channel count only when the header's own
// reading cannot fill the file. In the main case, word 3 = 16 read as samples gives 8 x 8 + 16 x 2
// = 96 bytes a frame, or 7.5 blocks for 40 frames. Read as 16 channels x 7 (ANALOG:USED x ratio)
// it gives 288 bytes a frame.
TEST(C3dHeader, AnalogChannelsByUsed_OnlyWhereTheHeaderContradictsItsFrames)
{
    // 8 points and 112 analog values (16 channels x 7) in each integer frame of 288 bytes: 40
    // frames take 11,520 bytes, 22.5 blocks.
    const C3dAnalogShape shape{8, 16, 7, 40, true, 3};
    // The data start block 3 in the shapes begins at byte (3 - 1) x 512.
    const std::uint64_t data = 2 * 512;
    struct Case
    {
        const char *what;
        C3dAnalogShape shape;
        std::int64_t used;
        std::uint64_t fileSize;
        std::optional<std::uint16_t> channels;
    };
    const Case cases[] = {
        {"word 3 = channels, frames padded to the block", shape, 16, data + 23 * 512, 16},
        {"word 3 = channels, frames unpadded", shape, 16, data + 11520, 16},
        {"a block more than the frames", shape, 16, data + 24 * 512, std::nullopt},
        {"a byte short of the frames", shape, 16, data + 11519, std::nullopt},
        {"another ANALOG:USED", shape, 15, data + 23 * 512, std::nullopt},
        {"no ANALOG:USED", shape, 0, data + 23 * 512, std::nullopt},
        {"word 3 a multiple of word 10",
         {8, 14, 7, 40, true, 3},
         16,
         data + 23 * 512,
         std::nullopt},
        {"float frames", {8, 16, 7, 40, false, 3}, 16, data + 45 * 512, 16},
        {"no samples per frame", {8, 16, 0, 40, true, 3}, 16, data + 23 * 512, std::nullopt},
        {"no data start", {8, 16, 7, 40, true, 0}, 16, data + 23 * 512, std::nullopt},
        {"no frames", {8, 16, 7, 0, true, 3}, 16, data, std::nullopt},
        // 2 points and 7 analog values where ANALOG:USED x 3 = 6: both fill one block, as the
        // header says.
        {"the header's frames fill it as well",
         {2, 7, 3, 10, true, 3},
         2,
         data + 512,
         std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c3dAnalogChannelsByUsed(c.shape, c.used, c.fileSize), c.channels) << c.what;
}
