// Reading C3D files into the engine: built files in every processor format and data kind, the
// open modes, kept gap and trailer blocks, TRIAL ranges, signedness, events and character data.
#include "kestrum/tests/CC3dFileFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kestrum;
using kestrum_test::OpenBytes;
using testing_support::C3dBuilder;
using testing_support::C3dProcessor;
using testing_support::c3dScale;

namespace {

// Builds a 5-frame file with 2 points and 3 analog channels at 2 samples a frame. c3dScale gives
// 0.5 for integer data and -0.5 for real data, which is what the scale check below expects.
C3dBuilder SmallFile(C3dProcessor processor, bool integer)
{
    C3dBuilder b(processor, {.points = 2,
                             .analogChannels = 3,
                             .samplesPerFrame = 2,
                             .firstFrame = 1,
                             .lastFrame = 5,
                             .scale = c3dScale(integer, 0.5f),
                             .frameRate = 50.0f});
    // Adds the standard groups and parameters, which the checks of POINT USED and ANALOG LABELS
    // below read.
    b.addStandardParameters();
    return b;
}

} // namespace

TEST(CC3dFileRead, EveryFormatAndDataKind_GivesTheBuiltValues)
{
    // Each processor's enum value is the file type the engine reports, so Pc, Dec and Sgi are each
    // checked through GetFileType.
    for (C3dProcessor processor : {C3dProcessor::Pc, C3dProcessor::Dec, C3dProcessor::Sgi}) {
        for (bool integer : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << "format " << int(processor) << " integer " << integer);
            const C3dBuilder b = SmallFile(processor, integer);
            CC3dFile f;
            ASSERT_EQ(OpenBytes(f, b.build()), 0);
            EXPECT_TRUE(f.IsOpen());
            EXPECT_EQ(f.GetFileType(), static_cast<int>(processor));
            EXPECT_EQ(f.IsIntegerData(), integer);
            EXPECT_EQ(f.GetPoints(), 2);
            EXPECT_EQ(f.GetAnalogChannels(), 3);
            EXPECT_EQ(f.GetAVRatio(), 2);
            EXPECT_EQ(f.GetFrameCount(), 5);
            EXPECT_FLOAT_EQ(f.GetFrameRate(), 50.0f);
            EXPECT_FLOAT_EQ(f.GetScale(), integer ? 0.5f : -0.5f);
            ASSERT_EQ(f.GetPoints3d().size(), 2u);
            ASSERT_EQ(f.GetAnalog().size(), 3u);
            // Each built point value is rounded before comparing: to a whole number for integer
            // data and to a multiple of 0.5 for real data. For example, 3.3 is expected back as 3
            // or as 3.5.
            for (int frame = 0; frame < 5; ++frame)
                for (int p = 0; p < 2; ++p)
                    for (int c = 0; c < 3; ++c)
                        EXPECT_FLOAT_EQ(
                            f.GetPoints3d()[p].GetValue(frame, c, 1.0f, integer, false),
                            static_cast<float>(std::round(C3dBuilder::pointDefault(frame, p, c) *
                                                          (integer ? 1 : 2)) /
                                               (integer ? 1 : 2)));
            // Analog channel j holds its samples frame by frame, so sample k of a frame sits at
            // index frame x 2 + k. Frame 4, sample 1 is index 9.
            for (int frame = 0; frame < 5; ++frame)
                for (int k = 0; k < 2; ++k)
                    for (int j = 0; j < 3; ++j)
                        EXPECT_FLOAT_EQ(f.GetAnalog()[j].GetData().Raw(frame * 2 + k, true),
                                        static_cast<float>(C3dBuilder::analogDefault(frame, k, j)));
            EXPECT_EQ(f.GetParameterText("POINT", "USED", 0, 0), "2");
            EXPECT_EQ(f.GetParameterText("ANALOG", "LABELS", 2, 0), "A003");
        }
    }
}

// Opens one built file in every mode and checks how far each mode reads. Events and header items
// come in every mode, parameters from mode 2 up, and frame data only in mode 3.
TEST(CC3dFileRead, OpenModes_ReadTheirDepthOnly)
{
    C3dBuilder b = SmallFile(C3dProcessor::Pc, false);
    b.events = {{"HS", 0.02f, true}};
    const std::string bytes = b.build();
    struct Case
    {
        int mode;
        int stored;
        bool params;
        bool data;
    };
    // Modes 0, 4 and -1 lie outside 1 to 3 and are stored as mode 3, a full read.
    for (const Case c : {Case{1, 1, false, false}, Case{2, 2, true, false}, Case{3, 3, true, true},
                         Case{0, 3, true, true}, Case{4, 3, true, true}, Case{-1, 3, true, true}}) {
        CC3dFile f;
        ASSERT_EQ(OpenBytes(f, bytes, c.mode), 0) << c.mode;
        EXPECT_EQ(f.GetOpenMode(), c.stored);
        EXPECT_EQ(f.GetPoints(), 2);
        // Even mode 1, which reads no parameters, yields the event.
        ASSERT_EQ(f.GetEvents().size(), 1u);
        EXPECT_EQ(f.GetEvents()[0].GetFrame(), 2); // ceil(0.02 x 50 + 1)
        EXPECT_EQ(!f.GetParams().empty(), c.params) << c.mode;
        EXPECT_EQ(f.IsDataAllocated(), c.data) << c.mode;
        EXPECT_EQ(f.GetPoints3d().size(), c.data ? 2u : 0u);
    }
}

// The TRIAL start and end fields are 2-element values read as low word + high word x 65536. They
// replace the header's frame range for the frame count, while storage keeps the header's 5 frames.
TEST(CC3dFileRead, TrialRange_ReplacesHeaderFramesPast65535)
{
    struct Case
    {
        std::vector<int> start, end;
        int first, last;
    };
    // For example, start {0xFFFF, 0} is 65535 and end {3, 1} is 3 + 65536 = 65539, which gives 5
    // frames. A range that runs backwards, or a field with one element, is ignored and the header
    // range 1 to 5 stays.
    const Case cases[] = {
        {{5, 0}, {9, 0}, 5, 9},
        {{0x9C40, 0}, {0x9C44, 0}, 40000, 40004},
        {{0xFFFF, 0}, {3, 1}, 65535, 65539},
        {{9, 0}, {5, 0}, 1, 5}, // runs backwards: the header words stay
        {{5}, {9}, 1, 5},       // fewer than 2 elements
    };
    for (const Case &c : cases) {
        C3dBuilder b = SmallFile(C3dProcessor::Pc, true);
        b.addGroup(3, "TRIAL");
        b.addIntParam(3, "ACTUAL_START_FIELD", c.start);
        b.addIntParam(3, "ACTUAL_END_FIELD", c.end);
        CC3dFile f;
        ASSERT_EQ(OpenBytes(f, b.build()), 0);
        EXPECT_EQ(f.GetFirstFrame(), c.first);
        EXPECT_EQ(f.GetLastFrame(), c.last);
        EXPECT_EQ(f.GetHeaderFirstFrame(), 1);
        EXPECT_EQ(f.GetHeaderLastFrame(), 5);
        EXPECT_EQ(f.GetFrameCount(), c.last - c.first + 1);
        // The data still hold the 5 frames written, whatever range TRIAL gives, and point values
        // read as built.
        ASSERT_EQ(f.GetPoints3d()[0].GetFrameCount(), 5u);
        EXPECT_FLOAT_EQ(f.GetPoints3d()[1].GetValue(4, 1, 1, true, false),
                        static_cast<float>(std::round(C3dBuilder::pointDefault(4, 1, 1))));
    }
}

// Signedness of analog data follows the FORMAT and BITS parameters of group 2. No FORMAT or
// "SIGNED" means signed, " unsigned " with spaces means unsigned, and a negative BITS value also
// makes the data unsigned.
TEST(CC3dFileRead, Signedness_FollowsFormatAndNegativeIntegers)
{
    struct Case
    {
        const char *format;
        int negative;
        bool isSigned;
    };
    for (const Case c : {Case{nullptr, 0, true}, Case{" unsigned ", 0, false},
                         Case{"SIGNED", 0, true}, Case{nullptr, -1, false}}) {
        C3dBuilder b = SmallFile(C3dProcessor::Pc, true);
        // Every sample is 40000, which does not fit a signed 16-bit word. Read as signed it
        // becomes 40000 - 65536 = -25536.
        b.analogValue = [](int, int, int) { return 40000.0; };
        if (c.format)
            b.addCharParam(2, "FORMAT", {c.format});
        if (c.negative)
            b.addIntParam(2, "BITS", {c.negative});
        CC3dFile f;
        ASSERT_EQ(OpenBytes(f, b.build()), 0);
        EXPECT_EQ(f.IsSigned(), c.isSigned) << (c.format ? c.format : "-");
        EXPECT_FLOAT_EQ(f.GetAnalog()[0].GetData().Raw(0, f.IsSigned()),
                        c.isSigned ? -25536.0f : 40000.0f);
    }
}

// The gap blocks just before the frame data and the bytes after the frame data are both kept byte
// for byte. Two gap blocks make 1024 bytes.
TEST(CC3dFileRead, GapAndTrailer_AreKeptAsRead)
{
    C3dBuilder b = SmallFile(C3dProcessor::Sgi, true);
    b.gapBlocks = 2;
    b.trailer = std::string(1024, '\x5A');
    std::string bytes = b.build();
    // The gap ends where the data start, so it begins 1024 bytes earlier. Each byte is set to its
    // index x 7 mod 256; index 513 gives 3591 mod 256 = 7.
    const std::size_t gapAt = b.dataOffset() - 1024;
    for (std::size_t i = 0; i < 1024; ++i)
        bytes[gapAt + i] = static_cast<char>(i * 7);
    CC3dFile f;
    ASSERT_EQ(OpenBytes(f, bytes), 0);
    ASSERT_EQ(f.GetGapBlockCount(), 2);
    ASSERT_EQ(f.GetGapBlocks().size(), 1024u);
    EXPECT_EQ(f.GetGapBlocks()[513], std::byte{static_cast<std::uint8_t>(513 * 7)});
    ASSERT_EQ(f.GetTrailer().size(), 1024u);
    EXPECT_EQ(f.GetTrailer()[1023], std::byte{0x5A});

    // Data that end 12 bytes into a block with nothing after them leave no trailer.
    C3dBuilder c(C3dProcessor::Pc);
    c.points = 1;
    c.scale = 1.0f;
    c.firstFrame = c.lastFrame = 1; // 8 bytes of one frame
    c.addStandardParameters();
    std::string tight = c.build();
    tight.resize(c.dataOffset() + 12);
    CC3dFile g;
    ASSERT_EQ(OpenBytes(g, tight), 0);
    EXPECT_TRUE(g.GetTrailer().empty());
}

// Event labels are read as 4-byte fields. The first keeps its trailing spaces, and the second
// stops at the zero byte after "TO".
TEST(CC3dFileRead, Events_KeepLabelsAndFlagsAsStored)
{
    C3dBuilder b = SmallFile(C3dProcessor::Dec, false);
    b.events = {{"HS", 0.5f, true}, {"TO", 1.0f, false}};
    b.eventLabelBytes = std::string("HS  TO") + std::string(66, '\0');
    CC3dFile f;
    ASSERT_EQ(OpenBytes(f, b.build(), 1), 0);
    ASSERT_EQ(f.GetEvents().size(), 2u);
    EXPECT_EQ(f.GetEvents()[0].GetLabel(), "HS  ");
    EXPECT_EQ(f.GetEvents()[1].GetLabel(), "TO");
    EXPECT_FLOAT_EQ(f.GetEvents()[1].GetTime(), 1.0f);
    EXPECT_EQ(f.GetEvents()[0].GetDisplay(), 1);
    EXPECT_EQ(f.GetEvents()[1].GetDisplay(), 0);
    // The frame is ceil(time x rate + 1), here 1.0 x 50 + 1 = 51.
    EXPECT_EQ(f.GetEvents()[1].GetFrame(), 51);

    // A count of 19 events makes the reader keep none of them.
    b.eventCount = 19;
    CC3dFile g;
    ASSERT_EQ(OpenBytes(g, b.build(), 1), 0);
    EXPECT_TRUE(g.GetEvents().empty());
}

// Walks parameter records with edge cases: an empty group name, a text value with a zero byte, an
// unknown type, and a record too large for its data.
TEST(CC3dFileRead, ParameterRecords_FollowTheEngineRules)
{
    C3dBuilder b = SmallFile(C3dProcessor::Pc, true);
    b.addGroup(5,
               std::string(2, '\0')); // a name of zero bytes is empty: not kept, its parameters are
    // These are two 2-byte strings: "AB", and a second one whose first byte is zero, so it reads
    // as empty.
    b.addRawParam(5, "CHARS", -1, {2, 2}, std::string("AB\0D", 4));
    b.addRawParam(5, "ODD", 8, {1}, std::string(8, '\1'));          // unknown type: skipped
    // 255 x 255 one-byte elements cannot fit in 10 bytes. The walk stops there, so AFTER is never
    // read.
    b.addRawParam(5, "HUGE", 1, {255, 255}, std::string(10, '\0')); // does not fit: ends the walk
    b.addIntParam(5, "AFTER", {1});
    CC3dFile f;
    // Mode 2 reads the parameters without the frame data.
    ASSERT_EQ(OpenBytes(f, b.build(), 2), 0);
    EXPECT_EQ(f.GetGroupIndex(""), -1);
    const auto chars = std::find_if(f.GetParams().begin(), f.GetParams().end(),
                                    [](const CParam &p) { return p.GetName() == "CHARS"; });
    ASSERT_NE(chars, f.GetParams().end());
    EXPECT_EQ(chars->GetGroupNumber(), 5);
    ASSERT_EQ(chars->GetStrings().size(), 2u);
    EXPECT_EQ(chars->GetStrings()[0], "AB");
    EXPECT_EQ(chars->GetStrings()[1], "");
    for (const CParam &p : f.GetParams()) {
        EXPECT_NE(p.GetName(), "ODD");
        EXPECT_NE(p.GetName(), "HUGE");
        EXPECT_NE(p.GetName(), "AFTER");
    }
}

// A group record whose offset to the next record is -1 is still stored, but no record after it is
// read.
TEST(CC3dFileRead, NegativeOffset_StoresTheRecordAndEndsTheWalk)
{
    C3dBuilder b = SmallFile(C3dProcessor::Pc, true);
    b.addGroup(4, "LAST");
    b.records.back().offset = -1;
    b.addIntParam(4, "NEVER", {1});
    CC3dFile f;
    ASSERT_EQ(OpenBytes(f, b.build(), 2), 0);
    EXPECT_GE(f.GetGroupIndex("LAST"), 0);
    EXPECT_EQ(f.GetParameterIndex("LAST", "NEVER"), -1);
}

// Only 2 of the 5 frames are in the file. Frames 2 to 4 read as 0, while the frame count still
// follows the header.
TEST(CC3dFileRead, ShortFrameData_ReadsMissingFramesAsZeros)
{
    C3dBuilder b = SmallFile(C3dProcessor::Pc, false);
    b.framesWritten = 2;
    CC3dFile f;
    ASSERT_EQ(OpenBytes(f, b.build()), 0);
    EXPECT_EQ(f.GetFrameCount(), 5);
    EXPECT_FLOAT_EQ(f.GetPoints3d()[0].GetValue(1, 0, 1, false, false),
                    static_cast<float>(C3dBuilder::pointDefault(1, 0, 0)));
    EXPECT_FLOAT_EQ(f.GetPoints3d()[0].GetValue(4, 0, 1, false, false), 0.0f);
}

TEST(CC3dFileRead, HeaderItems_AreTheWordsReadAndGoBackOnClose)
{
    // Every header item as read, in each format; Close sets them back to a closed file's.
    for (C3dProcessor processor : {C3dProcessor::Pc, C3dProcessor::Dec, C3dProcessor::Sgi}) {
        SCOPED_TRACE(int(processor));
        C3dBuilder b = SmallFile(processor, true);
        b.firstFrame = 3;
        b.lastFrame = 7;
        // A max gap of -2 is read back as the unsigned word 0xFFFE.
        b.maxGap = -2;
        b.paramStart = 3;
        CC3dFile f;
        ASSERT_EQ(OpenBytes(f, b.build()), 0);
        EXPECT_EQ(f.GetFileType(), static_cast<int>(processor));
        EXPECT_TRUE(f.IsIntegerData());
        EXPECT_EQ(f.GetParamStart(), 3);
        EXPECT_EQ(f.GetPoints(), 2);
        // Analog values per frame are 3 channels x 2 samples = 6.
        EXPECT_EQ(f.GetAnalogPerFrame(), 6);
        EXPECT_EQ(f.GetHeaderFirstFrame(), 3);
        EXPECT_EQ(f.GetHeaderLastFrame(), 7);
        EXPECT_EQ(f.GetFirstFrame(), 3);
        EXPECT_EQ(f.GetLastFrame(), 7);
        EXPECT_EQ(f.GetMaxGap(), 0xFFFE);
        EXPECT_EQ(f.GetAVRatio(), 2);
        EXPECT_EQ(f.GetDataStart(), b.dataStartBlock());
        EXPECT_EQ(f.GetAnalogChannels(), 3);
        EXPECT_FLOAT_EQ(f.GetScale(), 0.5f);
        EXPECT_FLOAT_EQ(f.GetResidualScale(), 0.5f);
        EXPECT_FLOAT_EQ(f.GetFrameRate(), 50.0f);
        // After Close, the file type is PC and the data count as integer. The counts, frames,
        // scales and rate are expected to read as a closed file's values.
        f.Close();
        EXPECT_EQ(f.GetFileType(), FILETYPE_PC);
        EXPECT_TRUE(f.IsIntegerData());
        EXPECT_EQ(f.GetParamStart(), 0);
        EXPECT_EQ(f.GetPoints() + f.GetAnalogPerFrame() + f.GetHeaderFirstFrame() +
                      f.GetHeaderLastFrame() + f.GetFirstFrame() + f.GetLastFrame() +
                      f.GetMaxGap() + f.GetAVRatio() + f.GetDataStart() + f.GetAnalogChannels(),
                  0);
        EXPECT_EQ(f.GetScale(), 0.0f);
        EXPECT_EQ(f.GetResidualScale(), 0.0f);
        EXPECT_EQ(f.GetFrameRate(), 0.0f);
    }
}

TEST(CC3dFileRead, ScaleThatIsNotANumber_ReadsIntegerData)
{
    // Only a negative scale makes float data for the engine; the frames of a file whose scale
    // is not a number are read as 16-bit words.
    C3dBuilder b = SmallFile(C3dProcessor::Pc, true);
    // NaN is not negative, so the data are read as integer words and the scale is kept as NaN.
    b.scale = std::numeric_limits<float>::quiet_NaN();
    CC3dFile f;
    ASSERT_EQ(OpenBytes(f, b.build()), 0);
    EXPECT_TRUE(f.IsIntegerData());
    EXPECT_TRUE(std::isnan(f.GetScale()));
    // Sample 3 of channel 1 is frame 1, sample 1 (1 x 2 + 1), read as a signed word.
    EXPECT_FLOAT_EQ(f.GetAnalog()[1].GetData().Raw(3, true),
                    static_cast<float>(C3dBuilder::analogDefault(1, 1, 1)));
}
