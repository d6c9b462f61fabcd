// Damaged and hostile C3D files: each gets the reader's failure or a sound model, never a crash,
// a hang or an allocation the file cannot justify.
#include "kinora/models/CC3d.h"

#include "kinora/models/tests/C3dFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using kinora::CC3d;
using kinora_test::readBuilt;
using kinora_test::readBytes;
using testing_support::C3dBuilder;
using testing_support::C3dProcessor;
using testing_support::c3dScale;

namespace {

C3dBuilder smallFile(C3dProcessor p, bool integer)
{
    C3dBuilder b(p, {.points = 3,
                     .analogChannels = 2,
                     .samplesPerFrame = 2,
                     .lastFrame = 20,
                     .scale = c3dScale(integer, 0.1f)});
    b.events = {{"HS", 0.1f, true}};
    b.addStandardParameters();
    return b;
}

} // namespace

TEST(CC3dBadInput, TruncatedFiles_FailOrReadWithZeros)
{
    // Each processor is tried once, Pc with float data and Dec and Sgi with integer data, since
    // the second argument is true only for those two.
    for (C3dProcessor p : {C3dProcessor::Pc, C3dProcessor::Dec, C3dProcessor::Sgi}) {
        const std::string full = smallFile(p, p != C3dProcessor::Pc).build();
        // The cut steps by 7 bytes through the first 1100 bytes and by 61 after that. So 0, 7, …,
        // 1099 are tried, then 1106, 1167 and on, up to just short of the full size.
        for (std::size_t cut = 0; cut < full.size(); cut += (cut < 1100 ? 7 : 61)) {
            auto r = readBytes(full.substr(0, cut));
            // Every prefix of 30 bytes or more must open, and every shorter one must fail. Neither
            // case may report a message.
            EXPECT_EQ(r->opened, cut >= 30) << cut;
            EXPECT_TRUE(r->messages.entries.empty()) << cut;
            // A prefix that opens may still have no data allocated. When data is there, it must
            // match the header's shape even though bytes are missing.
            if (r->opened && r->c3d->IsDataAllocated()) {
                EXPECT_EQ(r->c3d->GetPoints3d().size(), 3u);
                // 20 frames times 4 values (X, Y, Z and residual) give 80 floats per point.
                EXPECT_EQ(r->c3d->GetPoints3d()[0].m_pData.size(), 80u);
            }
        }
    }
}

TEST(CC3dBadInput, ShortOrForeignHeaders_AreRefusedQuietly)
{
    std::string bytes = smallFile(C3dProcessor::Pc, false).build();
    // Changing the header's second byte alone is enough for the reader to refuse the file without
    // a message.
    bytes[1] = 0x51;
    auto r = readBytes(bytes);
    EXPECT_FALSE(r->opened);
    EXPECT_FALSE(r->c3d->IsOpen());

    C3dBuilder rate;
    rate.processorByte = 0;
    // The two rates pin the reader's frame-rate bound: 1000 is refused and 999 opens.
    rate.frameRate = 1000.0f;
    EXPECT_FALSE(readBuilt(rate)->opened);
    rate.frameRate = 999.0f;
    EXPECT_TRUE(readBuilt(rate)->opened);
    EXPECT_FALSE(readBytes("")->opened);
}

TEST(CC3dBadInput, DataStartZero_ReadsNoFrames)
{
    C3dBuilder b = smallFile(C3dProcessor::Pc, true);
    // With a data start of 0 the file still opens. Point reads give 0, and no point has a valid
    // frame.
    b.dataStart = 0;
    auto r = readBuilt(b);
    ASSERT_TRUE(r->opened);
    EXPECT_EQ(r->c3d->GetPoints3d()[2].GetCoordinate(19, 2, 1.0f, true), 0.0f);
    EXPECT_EQ(r->c3d->GetFirstValidFrame(0), -1); // every frame is missing: none is valid
}

TEST(CC3dBadInput, FramesTheFileDoesNotHold_ReadAsInvalidPoints)
{
    // A header promising 20 frames over a data section that holds 7 (and the zeros that pad its
    // last block): frames 7 to 19 have points that are not valid and analog samples of 0.
    for (C3dProcessor p : {C3dProcessor::Pc, C3dProcessor::Dec, C3dProcessor::Sgi})
        for (bool integer : {true, false}) {
            SCOPED_TRACE(testing::Message() << int(p) << " integer " << integer);
            C3dBuilder b = smallFile(p, integer);
            // The header promises 20 frames but only 7 are written, so frames 0 to 6 carry real
            // samples.
            b.framesWritten = 7;
            auto r = readBuilt(b);
            ASSERT_TRUE(r->opened);
            const CC3d &c = *r->c3d;
            ASSERT_EQ(c.GetFrameCount(), 20);
            for (int pt = 0; pt < 3; ++pt) {
                EXPECT_EQ(c.GetLastValidFrame(pt), 6);
                EXPECT_GE(c.GetPointResidual(pt, 6), 0.0f);
                for (int f = 7; f < 20; ++f) {
                    EXPECT_EQ(c.GetPointResidual(pt, f), -1.0f) << pt << " frame " << f;
                    EXPECT_EQ(c.GetPoints3d()[pt].GetCoordinate(f, 0, 1.0f, integer), 0.0f);
                }
            }
            for (int ch = 0; ch < 2; ++ch) {
                // With 2 samples a frame, sample 6 × 2 + 1 = 13 is the last sample of frame 6, the
                // last frame held.
                EXPECT_NE(c.GetAnalogValue(ch, 6 * 2 + 1, 0.0f, 1.0f, false), 0.0f);
                // Samples 14 to 39 belong to frames 7 to 19 (20 × 2 = 40 samples), none of which
                // the file holds.
                for (std::int64_t s = 14; s < 40; ++s)
                    EXPECT_EQ(c.GetAnalogValue(ch, s, 0.0f, 1.0f, false), 0.0f) << s;
            }
        }
}

TEST(CC3dBadInput, MissingFrames_TakeNoMoreThanTheFileAgainBeyondTheAllowance)
{
    // 20 points of floats (320 bytes a frame) in a file of 2,048 bytes that holds 2 frames:
    // without an allowance, the frames it promises may take the file's size and as much again.
    C3dBuilder b;
    b.points = 20;
    b.framesWritten = 2;
    b.addStandardParameters();
    const struct
    {
        std::uint16_t lastFrame;
        bool opens;
    } cases[] = {{8, true}, {12, true}, {13, false}, {500, false}};
    for (const auto &c : cases) {
        b.lastFrame = c.lastFrame;
        const std::string bytes = b.build();
        ASSERT_EQ(bytes.size(), 2048u);
        kinora_test::Read r;
        // The allowance is cleared before the open, so only the file-size rule decides whether the
        // promised frames are allocated.
        kinora::CC3dTestAccess::SetMissingDataAllowance(*r.c3d, 0);
        const bool opens = r.c3d->OpenBytes(kinora_test::asBytes(bytes));
        EXPECT_EQ(opens, c.opens) << c.lastFrame << " frames, " << bytes.size() << " bytes";
        if (opens) {
            // The last promised frame lies beyond the 2 frames written, so its residual reads -1.
            EXPECT_EQ(r.c3d->GetPointResidual(0, c.lastFrame - 1), -1.0f);
        }
    }
}

TEST(CC3dBadInput, BackwardFrameRange_GivesNoFrames)
{
    // A last frame below the first frame of 10 is read as a range of no frames, whether it is 9 or
    // 0. Analog data and ranges are then empty.
    for (std::uint16_t last : {std::uint16_t(9), std::uint16_t(0)}) {
        C3dBuilder b = smallFile(C3dProcessor::Pc, false);
        b.firstFrame = 10;
        b.lastFrame = last;
        auto r = readBuilt(b);
        ASSERT_TRUE(r->opened);
        EXPECT_EQ(r->c3d->GetFrameCount(), 0);
        EXPECT_EQ(r->c3d->GetAnalog()[0].m_pData.size(), 0u);
        EXPECT_EQ(r->c3d->GetAnalog()[0].m_fMax, 0.0f);
        EXPECT_EQ(r->c3d->GetFirstValidFrame(0), -1);
    }
}

TEST(CC3dBadInput, HugeHeaderCounts_AreRefusedWithTheMemoryMessage)
{
    // Every header count is set to its greatest value, so the open must be refused and must report
    // exactly one message.
    C3dBuilder b(C3dProcessor::Pc, {.points = 65535,
                                    .analogChannels = 255,
                                    .samplesPerFrame = 255,
                                    .firstFrame = 0,
                                    .lastFrame = 65535});
    b.framesWritten = 1;
    auto r = readBuilt(b);
    EXPECT_FALSE(r->opened);
    ASSERT_EQ(r->messages.texts().size(), 1u);
    EXPECT_EQ(r->messages.texts()[0], "Not Enough memory to open file");
    EXPECT_FALSE(r->c3d->IsDataAllocated());
    EXPECT_TRUE(r->c3d->GetPoints3d().empty());
}

TEST(CC3dBadInput, FullFrameRange_Reads65536Frames)
{
    // Frames 0 to 65535 must count as 65536 without wrapping a 16-bit count. Each of the 4 values
    // gets a float for every frame, though only 2 frames are written.
    C3dBuilder b(C3dProcessor::Pc, {.points = 1, .firstFrame = 0, .lastFrame = 65535});
    b.framesWritten = 2;
    auto r = readBuilt(b);
    ASSERT_TRUE(r->opened);
    EXPECT_EQ(r->c3d->GetFrameCount(), 65536);
    EXPECT_EQ(r->c3d->GetPoints3d()[0].m_pData.size(), 4u * 65536u);
}

TEST(CC3dBadInput, HugeParameterDimensions_EndTheWalkWithoutAllocating)
{
    C3dBuilder b;
    b.addGroup(1, "G");
    b.addIntParam(1, "BEFORE", {1});
    // The parameter's dimensions list holds 255 entries of 255 each. The walk stops here, so
    // BEFORE is kept and AFTER is never reached.
    b.addRawParam(1, "HUGE", 4, std::vector<int>(255, 255), "");
    b.addIntParam(1, "AFTER", {2});
    auto r = readBuilt(b);
    ASSERT_TRUE(r->opened);
    ASSERT_EQ(r->c3d->GetParameterCount(), 1);
    EXPECT_EQ(r->c3d->GetParams()[0].m_strName, "BEFORE");
}

TEST(CC3dBadInput, DecValuesThatDoNotConvert_ReadAsZero)
{
    C3dBuilder b(C3dProcessor::Dec, {.points = 1, .lastFrame = 2, .frameRate = 50.0f});
    std::string bytes = b.build();
    // Frame 0 X: a reserved operand (sign set, exponent 0); Y: a dirty zero; Z: exponent 1.
    const std::size_t at = b.dataOffset();
    bytes.replace(at, 12, std::string("\x00\x80\x00\x00\x55\x00\x12\x34\x80\x00\x00\x00", 12));
    // The time of event slot 0 and the header scale as reserved operands too.
    bytes.replace(12, 4, std::string("\x00\x80\x00\x00", 4));
    auto r = readBytes(bytes);
    ASSERT_TRUE(r->opened);
    const CC3d &c = *r->c3d;
    // A scale that does not convert reads as 0, and a zero scale makes the data integer.
    EXPECT_EQ(c.GetScale(), 0.0f);
    EXPECT_TRUE(c.IsIntegerData()); // a zero scale: integer data
    r = readBytes([&] {
        std::string f = bytes;
        // This is -1.0 in DEC order. The negative scale turns the same samples into float data, so
        // the patched frame-0 words are read.
        f.replace(12, 4, std::string("\x80\xC0\x00\x00", 4)); // -1.0: float data
        return f;
    }());
    ASSERT_TRUE(r->opened);
    const kinora::CVideo &p = r->c3d->GetPoints3d()[0];
    EXPECT_EQ(p.GetCoordinate(0, 0, 1.0f, false), 0.0f);
    EXPECT_EQ(p.GetCoordinate(0, 1, 1.0f, false), 0.0f);
    // An exponent of 1 with a zero mantissa gives (0.5 + 0) × 2^(1 - 128) = 2^-128. A reserved
    // operand or a dirty zero gives 0.
    EXPECT_EQ(p.GetCoordinate(0, 2, 1.0f, false), std::ldexp(1.0f, -128));
    // Frame 1 was not patched and keeps the builder's default value.
    EXPECT_FLOAT_EQ(p.GetCoordinate(1, 0, 1.0f, false), float(C3dBuilder::pointDefault(1, 0, 0)));
}

TEST(CC3dBadInput, NonFiniteValues_GiveDefinedResults)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    C3dBuilder b(C3dProcessor::Pc, {.points = 1,
                                    .analogChannels = 1,
                                    .samplesPerFrame = 1,
                                    .lastFrame = 3,
                                    .scale = -1.0f,
                                    .frameRate = 100.0f});
    b.events = {{"E", inf, true}, {"N", nan, true}};
    // Every point's residual word is 1e30 in frame 0 and NaN after that. X, Y and Z are f + 1.
    b.pointValue = [&](int f, int, int k) { return k == 3 ? (f == 0 ? 1e30 : nan) : f + 1.0; };
    b.analogValue = [&](int f, int, int) { return f == 1 ? nan : static_cast<float>(f); };
    auto r = readBuilt(b);
    ASSERT_TRUE(r->opened);
    const CC3d &c = *r->c3d;
    // An event time of infinity saturates to the largest int frame, while NaN gives frame 0.
    EXPECT_EQ(c.GetEvents()[0].m_nFrame, std::numeric_limits<int>::max());
    EXPECT_EQ(c.GetEvents()[1].m_nFrame, 0);
    // A residual word of 1e30 saturates; NaN is 0.
    EXPECT_EQ(c.GetPointResidual(0, 1), 0.0f);
    EXPECT_GE(c.GetPointResidual(0, 0), -1.0f);
    // Channel 0 is NaN in frame 1, yet its minimum and maximum must not both be NaN.
    EXPECT_FALSE(std::isnan(c.GetAnalog()[0].m_fMax) && std::isnan(c.GetAnalog()[0].m_fMin));

    C3dBuilder scale;
    // A NaN scale is not taken as integer data.
    scale.scale = nan;
    scale.points = 1;
    auto rs = readBuilt(scale);
    ASSERT_TRUE(rs->opened);
    EXPECT_FALSE(rs->c3d->IsIntegerData());
}

TEST(CC3dBadInput, ParameterSectionBeyondTheFile_ReadsWithoutParameters)
{
    C3dBuilder b;
    b.paramStart = 200;
    b.frameRate = 50.0f;
    b.points = 1;
    std::string bytes = b.build();
    // The parameter section starts at block 200, but the bytes stop after 2 blocks of 512. The
    // file must still open with no groups, and its type is pinned as PC.
    bytes.resize(1024);
    auto r = readBytes(bytes);
    ASSERT_TRUE(r->opened);
    EXPECT_EQ(r->c3d->GetGroupCount(), 0);
    EXPECT_EQ(r->c3d->GetFileType(), kinora::FILETYPE_PC);
}
