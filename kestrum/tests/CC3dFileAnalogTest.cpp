// Analog channels as numbers: offsets and scales with their defaults, the FORCE_PLATFORM:ZERO
// baseline, type-4 plates through their calibration matrix, zeroing by each method (values
// saturate at the 16-bit bounds), and the force-plate role of every channel.
#include "kestrum/tests/CC3dFileFixture.h"
#include "kestrum/tests/CC3dFileTestAccess.h"

#include <gtest/gtest.h>

using namespace kestrum;
using namespace kestrum_test;

// Each case changes one ANALOG parameter of a fresh file, checks the offset, scale and general
// scale that channel 1 gets, then reads the channel with them. For example, a byte OFFSET of 200
// reads signed as 200 - 256 = -56, so the scaled sample is (3000 + 56) x 1 x 1 = 3056. A character
// OFFSET, or one with no element for channel 1, falls back to 2048.
TEST(CC3dFileAnalog, OffsetsAndScales_ComeFromParametersOrDefaults)
{
    struct Case
    {
        const char *name;
        void (*setup)(CC3dFile &);
        float offset, scale, gen;
    };
    const Case cases[] = {
        {"defaults of a new file", [](CC3dFile &) {}, 2048, 1, 1},
        {"no OFFSET", [](CC3dFile &f) { RemoveParam(f, "ANALOG", "OFFSET"); }, 2048, 1, 1},
        {"no SCALE, no GEN_SCALE",
         [](CC3dFile &f) {
             RemoveParam(f, "ANALOG", "SCALE");
             RemoveParam(f, "ANALOG", "GEN_SCALE");
         },
         2048, 1, 1},
        {"byte OFFSET read signed",
         [](CC3dFile &f) {
             CParam offset("OFFSET", 0, PARAM_BYTE, {2});
             offset.SetByte(1, 200);
             PutParam(f, "ANALOG", std::move(offset));
         },
         -56, 1, 1},
        {"integer OFFSET, signed file",
         [](CC3dFile &f) {
             PutInts(f, "ANALOG", "OFFSET", {0, 0xFFFF});
         },
         -1, 1, 1},
        {"integer OFFSET, unsigned file",
         [](CC3dFile &f) {
             PutInts(f, "ANALOG", "OFFSET", {0, 0xFFFF});
             CC3dFileTestAccess::SetSigned(f, false);
         },
         65535, 1, 1},
        {"real values",
         [](CC3dFile &f) {
             PutReals(f, "ANALOG", "OFFSET", {0, 12.5f});
             PutReals(f, "ANALOG", "SCALE", {1, 0.25f});
             PutReals(f, "ANALOG", "GEN_SCALE", {2.0f});
         },
         12.5f, 0.25f, 2},
        {"integer SCALE always signed",
         [](CC3dFile &f) {
             PutInts(f, "ANALOG", "SCALE", {1, 0xFFFF});
             CC3dFileTestAccess::SetSigned(f, false);
         },
         2048, -1, 1},
        {"character OFFSET",
         [](CC3dFile &f) {
             PutStrings(f, "ANALOG", "OFFSET", {"5", "7"}, 2);
         },
         2048, 1, 1},
        {"OFFSET too short", [](CC3dFile &f) { PutInts(f, "ANALOG", "OFFSET", {3}); }, 2048, 1, 1},
    };
    for (const Case &c : cases) {
        CC3dFile f;
        // The file has two channels, one sample a frame and four frames, so OFFSET and SCALE need
        // at least two elements to reach channel 1; the "OFFSET too short" case relies on this.
        NewFile(f, true, 2, 1, 4);
        c.setup(f);
        EXPECT_FLOAT_EQ(f.GetAnalogOffset(1), c.offset) << c.name;
        EXPECT_FLOAT_EQ(f.GetAnalogScale(1), c.scale) << c.name;
        EXPECT_FLOAT_EQ(f.GetAnalogGenScale(), c.gen) << c.name;
        FillChannel(f, 1, [](std::size_t) { return 3000; });
        float v[4];
        ASSERT_EQ(f.GetAnalogValues(1, 0, 4, true, false, 0, 0, false, v), 0);
        const float raw = f.IsSigned() ? 3000.0f : 3000.0f;
        EXPECT_FLOAT_EQ(v[3], (raw - c.offset) * c.scale * c.gen) << c.name;
        // With the caller's offset and scale (last flag set), the file's OFFSET and SCALE are not
        // used but GEN_SCALE still applies: for the real-value case (3000 - 100) x 2 x 3 = 17400.
        ASSERT_EQ(f.GetAnalogValues(1, 1, 2, true, false, 3.0f, 100.0f, true, v), 0);
        EXPECT_FLOAT_EQ(v[0], (raw - 100.0f) * c.gen * 3.0f) << c.name;
        // Unscaled, the sample comes back raw whatever the parameters say.
        ASSERT_EQ(f.GetAnalogValues(1, 0, 1, false, false, 0, 0, false, v), 0);
        EXPECT_FLOAT_EQ(v[0], 3000.0f);
    }
}

TEST(CC3dFileAnalog, ZeroBaseline_UsesTheZeroRangeWhenItFits)
{
    struct Case
    {
        std::vector<float> zero;
        float expected;
    };
    // 12 frames, 5 samples a frame, sample s holding s: frames z0..z1 average
    // ((z0 - 1) x 5 + z1 x 5 - 1) / 2.
    const Case cases[] = {
        {{1, 10}, 24.5f},                         // samples 0 to 49
        {{3, 4}, 14.5f},  {{1.4f, 10.6f}, 27.0f}, // texts with 0 decimals: 1 and 11
        {{4, 4}, 2048},                           // z0 = z1
        {{0, 4}, 2048},   {{2, 13}, 2048},        // past the last frame
        {{5}, 2048},                              // one element only
    };
    for (const Case &c : cases) {
        CC3dFile f;
        NewFile(f, true, 1, 5, 12);
        FillChannel(f, 0, [](std::size_t i) { return static_cast<int>(i); });
        PutReals(f, "FORCE_PLATFORM", "ZERO", c.zero);
        // The baseline replaces the channel's offset of 2048 only when ZERO has two elements, z0
        // is at least 1, z0 is below z1 and z1 lies within the 12 frames.
        EXPECT_FLOAT_EQ(f.GetZeroOffset(0), c.expected) << c.zero[0];
        float v;
        // With the zero flag set the baseline takes the offset's place, so sample 0, which holds
        // 0, reads as minus the baseline: -24.5 for frames 1 to 10.
        ASSERT_EQ(f.GetAnalogValues(0, 0, 1, true, true, 0, 0, false, &v), 0);
        EXPECT_FLOAT_EQ(v, 0.0f - c.expected);
    }
    CC3dFile f;
    NewFile(f, true, 1, 5, 12);
    EXPECT_FLOAT_EQ(f.GetZeroOffset(0), 2048.0f); // no ZERO
}

namespace {

// One type-4 plate on channels 1 to 6 (0-based 0 to 5), every raw value 2048 + 10 x (c + 1):
// after the offset of 2048 channel c carries 10 x (c + 1).
void TypeFourPlate(CC3dFile &f, int calElements, std::vector<int> channels = {1, 2, 3, 4, 5, 6})
{
    // Seven channels, one sample a frame, three frames; the seventh channel is left off the
    // default CHANNEL list.
    NewFile(f, true, 7, 1, 3);
    for (int c = 0; c < 7; ++c)
        FillChannel(f, c, [c](std::size_t) { return 2048 + 10 * (c + 1); });
    PutInts(f, "FORCE_PLATFORM", "USED", {1});
    PutInts(f, "FORCE_PLATFORM", "TYPE", {4});
    PutInts(f, "FORCE_PLATFORM", "CHANNEL", channels);
    // CAL_MATRIX holds 6 x 6 x plates with the row index running fastest: element
    // row + 6 x col is M[row][col] = 10 x row + col + 1, which is not symmetric.
    CParam cal("CAL_MATRIX", 0, PARAM_REAL, {static_cast<std::uint8_t>(calElements)});
    // Element e sits at row e % 6 and column e / 6, so fewer than 36 elements leave the tail of
    // the last column unset: 35 drops M[5][5].
    for (int e = 0; e < calElements; ++e)
        cal.SetReal(e, static_cast<float>(10 * (e % 6) + e / 6 + 1));
    PutParam(f, "FORCE_PLATFORM", std::move(cal));
    // Plate roles and calibration matrices come from the parameters only through this call, so it
    // runs after every parameter is in place.
    f.AssignForcePlateChannels();
}

// The expected type-4 reading of channel k is row k of M times the six corrected channel values 10
// x (t + 1), skipping the matrix element missingElement. For k = 2 the terms are 210, 440, 690,
// 960, 1250 and 1560, summing to 5110.
float Combined(int k, int missingElement = -1)
{
    float sum = 0;
    for (int t = 0; t < 6; ++t)
        if (k + 6 * t != missingElement)
            sum += (10.0f * static_cast<float>(k) + static_cast<float>(t + 1)) * 10.0f *
                   static_cast<float>(t + 1);
    return sum;
}

} // namespace

TEST(CC3dFileAnalog, TypeFourPlate_CombinesChannelsThroughTheMatrix)
{
    CC3dFile f;
    TypeFourPlate(f, 36);
    ASSERT_EQ(f.GetCalMatrices().size(), 1u);
    EXPECT_EQ(f.GetCalMatrices()[0].m_nStatus, CCalMatrix::StatusComplete);
    EXPECT_FLOAT_EQ(f.GetCalMatrices()[0].m_fMatrix[1][0], 11.0f); // element 1 = row 1, col 0
    for (int k = 0; k < 6; ++k) {
        float v[3];
        // Every frame holds the same raw values, so the last of the three equals Combined(k), e.g.
        // 10 x (1 + 4 + 9 + 16 + 25 + 36) = 910 for k = 0.
        ASSERT_EQ(f.GetAnalogValues(k, 0, 3, true, false, 0, 0, false, v), 0);
        EXPECT_FLOAT_EQ(v[2], Combined(k)) << k;
        ASSERT_EQ(f.GetAnalogValues(k, 0, 1, false, false, 0, 0, false, v), 0);
        EXPECT_FLOAT_EQ(v[0], 2048.0f + static_cast<float>(10 * (k + 1))); // unscaled: raw
    }
    // With the caller's offset and scale only the channel's own term changes.
    float v;
    // The offset 2078 brings channel 2's own value to 0, so its term 23 x 30 = 690 drops out and
    // 5110 - 690 = 4420 remains; the scale of 2 multiplies that zero and does not show.
    ASSERT_EQ(f.GetAnalogValues(2, 0, 1, true, false, 2.0f, 2048.0f + 30, true, &v), 0);
    EXPECT_FLOAT_EQ(v, Combined(2) - (10.0f * 2 + 2 + 1) * 30.0f);
    // The seventh channel is on no plate.
    EXPECT_EQ(f.GetAnalog()[6].GetPlate(), -1);
    ASSERT_EQ(f.GetAnalogValues(6, 0, 1, true, false, 0, 0, false, &v), 0);
    // Off any plate the channel is read alone: 2118 - 2048 = 70.
    EXPECT_FLOAT_EQ(v, 70.0f);
}

TEST(CC3dFileAnalog, TypeFourPlate_MissingMatrixEntriesReadZero)
{
    CC3dFile f;
    TypeFourPlate(f, 35); // M[5][5] (element 35) is missing
    EXPECT_EQ(f.GetCalMatrices()[0].m_nStatus, CCalMatrix::StatusEntryMissing);
    float v;
    ASSERT_EQ(f.GetAnalogValues(5, 0, 1, true, false, 0, 0, false, &v), 0);
    // Only channel 5's row holds element 35, so its sum loses the t = 5 term while channel 0's row
    // is whole.
    EXPECT_FLOAT_EQ(v, Combined(5, 35));
    ASSERT_EQ(f.GetAnalogValues(0, 0, 1, true, false, 0, 0, false, &v), 0);
    EXPECT_FLOAT_EQ(v, Combined(0));
}

TEST(CC3dFileAnalog, TypeFourPlate_WithBadChannel_RefusesEveryRequest)
{
    for (int bad : {0, 9}) { // channel number 0, and one past the channel count
        CC3dFile f;
        // One bad CHANNEL entry marks the matrix StatusChannelMissing. After that, reads of
        // channels 0 and 1 return -1 whether scaled or not, and zeroing leaves the samples as they
        // were.
        TypeFourPlate(f, 36, {1, 2, bad, 4, 5, 6});
        EXPECT_EQ(f.GetCalMatrices()[0].m_nStatus, CCalMatrix::StatusChannelMissing);
        float v[3] = {7, 7, 7};
        EXPECT_EQ(f.GetAnalogValues(0, 0, 3, true, false, 0, 0, false, v), -1);
        EXPECT_EQ(f.GetAnalogValues(1, 0, 3, false, false, 0, 0, false, v), -1);
        EXPECT_EQ(v[0], 7.0f); // nothing written
        const std::uint16_t before = f.GetAnalog()[0].GetData().Word(0);
        f.ZeroAnalogChannel(0, 1, 0);
        EXPECT_EQ(f.GetAnalog()[0].GetData().Word(0), before);
    }
}

TEST(CC3dFileAnalog, Zeroing_ShiftsTheWholeChannelByTheSpanMean)
{
    struct Case
    {
        const char *name;
        int method, frames;
        std::vector<float> zero;
        std::vector<int> after;
    };
    // The channel holds 10, 20, 30 and 40, and each method picks the frames whose mean is moved
    // onto the offset. Method 1 takes the whole record, 3 the first n frames, 4 the last n and 2
    // the FORCE_PLATFORM:ZERO range. For example, the first two frames average 15, giving -5, 5,
    // 15 and 25. An empty or invalid span leaves the channel unchanged.
    const Case cases[] = {
        {"whole record", 1, 0, {}, {-15, -5, 5, 15}},
        {"first two frames", 3, 2, {}, {-5, 5, 15, 25}},
        {"first none", 3, 0, {}, {10, 20, 30, 40}},
        {"last frame", 4, 1, {}, {-30, -20, -10, 0}},
        {"last four = whole", 4, 4, {}, {-15, -5, 5, 15}},
        {"ZERO 2-3", 2, 0, {2, 3}, {-15, -5, 5, 15}},
        {"ZERO 4-4", 2, 0, {4, 4}, {-30, -20, -10, 0}},
        {"ZERO 1.9-1.9 cut to 1", 2, 0, {1.9f, 1.9f}, {0, 10, 20, 30}},
        {"ZERO from 0", 2, 0, {0, 3}, {10, 20, 30, 40}},
        {"ZERO backwards", 2, 0, {3, 2}, {10, 20, 30, 40}},
        {"ZERO past the end", 2, 0, {1, 5}, {10, 20, 30, 40}},
    };
    for (const Case &c : cases) {
        CC3dFile f;
        NewFile(f, true, 1, 1, 4);
        // One OFFSET element is enough for channel 0, and a value of 0 makes the span mean land on
        // zero.
        PutInts(f, "ANALOG", "OFFSET", {0});
        if (!c.zero.empty())
            PutReals(f, "FORCE_PLATFORM", "ZERO", c.zero);
        FillChannel(f, 0, [](std::size_t i) { return 10 * static_cast<int>(i + 1); });
        // Unlike GetZeroOffset, zeroing accepts a ZERO range with equal ends (4-4 gives the mean
        // 40) and cuts 1.9 down to frame 1 instead of rounding it.
        f.ZeroAnalogChannel(0, c.method, c.frames);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(f.GetAnalog()[0].GetData().Raw(i, true), static_cast<float>(c.after[i]))
                << c.name << " " << i;
    }
}

TEST(CC3dFileAnalog, Zeroing_SaturatesAtTheSixteenBitBounds)
{
    struct Case
    {
        const char *name;
        bool isSigned;
        float offset;
        std::vector<int> before, after;
    };
    // Zeroing by the first frame shifts every sample by the offset minus that frame's value and
    // clamps the result. Signed top shifts by 2048, so 32000 would become 34048 and stops at
    // 32767. Unsigned bottom shifts by -100, so 50 would become -50 and stops at 0. A shift of 0.5
    // leaves 40000 and 65000 unchanged.
    const Case cases[] = {
        {"signed top", true, 2048, {0, 32000}, {2048, 32767}},
        {"signed bottom", true, -100, {0, -32700}, {-100, -32768}},
        {"unsigned top", false, 200, {100, 65500}, {200, 65535}},
        {"unsigned half shift", false, 40000.5f, {40000, 65000}, {40000, 65000}},
        {"unsigned bottom", false, 0, {100, 50}, {0, 0}},
    };
    for (const Case &c : cases) {
        CC3dFile f;
        NewFile(f, true, 1, 1, 2);
        PutReals(f, "ANALOG", "OFFSET", {c.offset});
        CC3dFileTestAccess::SetSigned(f, c.isSigned);
        FillChannel(f, 0, [&](std::size_t i) { return c.before[i]; });
        f.ZeroAnalogChannel(0, 3, 1);
        for (int i = 0; i < 2; ++i)
            EXPECT_FLOAT_EQ(f.GetAnalog()[0].GetData().Raw(i, c.isSigned),
                            static_cast<float>(c.after[i]))
                << c.name;
    }
}

TEST(CC3dFileAnalog, ZeroingARealFile_LeavesWholeNumbers)
{
    CC3dFile f;
    NewFile(f, false, 1, 2, 2);
    PutReals(f, "ANALOG", "OFFSET", {0});
    FillChannel(f, 0, [](std::size_t i) { return 1.5 + 1.25 * static_cast<double>(i); });
    f.ZeroAnalogChannel(0, 1, 0); // mean 3.375
    const float expect[] = {-1.0f, 0.0f, 0.0f,
                            1.0f}; // trunc(-1.875), trunc(-0.625), trunc(0.625), trunc(1.875)
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(f.GetAnalog()[0].GetData().Real(i), expect[i]);
}

TEST(CC3dFileAnalog, Roles_FollowTypeAndChannelBlocks)
{
    CC3dFile f;
    NewFile(f, true, 20, 1, 2);
    PutInts(f, "FORCE_PLATFORM", "USED", {2});
    PutInts(f, "FORCE_PLATFORM", "TYPE", {2, 3});
    std::vector<int> channels(14);
    for (int i = 0; i < 14; ++i)
        channels[i] = 20 - i; // plate 0: channels 20..15, plate 1: 14..7 (1-based)
    PutInts(f, "FORCE_PLATFORM", "CHANNEL", channels);
    f.AssignForcePlateChannels();
    ASSERT_EQ(f.GetCalMatrices().size(), 2u);
    EXPECT_EQ(f.GetAnalog()[19].GetPlate(), 0);
    // A channel's component is its position among its plate's CHANNEL elements: index 14 is
    // channel 15 at element 5, and index 6 is channel 7 at element 13, which is position 7 of
    // plate 1.
    EXPECT_EQ(f.GetAnalog()[14].GetComponent(), 5);
    EXPECT_EQ(f.GetAnalog()[13].GetPlate(), 1); // CHANNEL element 6
    EXPECT_EQ(f.GetAnalog()[13].GetPlateType(), 3);
    EXPECT_EQ(f.GetAnalog()[6].GetComponent(), 7);
    EXPECT_EQ(f.GetAnalog()[5].GetPlate(), -1);
    // The entries are 0-based channel indexes: element 11 names channel 9, stored as 8.
    EXPECT_FLOAT_EQ(f.GetCalMatrices()[1].m_fChannels[5], 8.0f); // only the first six positions
    // No CAL_MATRIX is given here, so plate 1's matrix reads zero.
    EXPECT_FLOAT_EQ(f.GetCalMatrices()[1].m_fMatrix[0][0], 0.0f);

    // An empty TYPE is type 2 for its plate but moves the next plate by nothing.
    PutStrings(f, "FORCE_PLATFORM", "TYPE", {"", "2"}, 1);
    f.AssignForcePlateChannels();
    // Plate 0 takes no CHANNEL elements, so plate 1 starts at element 0 and claims channels 20 to
    // 15, leaving index 13 (element 6) on no plate.
    EXPECT_EQ(f.GetAnalog()[19].GetPlate(), 1);
    EXPECT_EQ(f.GetAnalog()[19].GetPlateType(), 2);
    EXPECT_EQ(f.GetAnalog()[13].GetPlate(), -1);

    PutInts(f, "FORCE_PLATFORM", "USED", {0});
    // With USED at 0, the next assignment drops the earlier plate roles.
    f.AssignForcePlateChannels();
    EXPECT_EQ(f.GetAnalog()[19].GetPlate(), -1);
}
