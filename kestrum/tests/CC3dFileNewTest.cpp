// New files: header values, the default groups and parameters, empty frame data, and their
// first save.
#include "kestrum/tests/CC3dFileFixture.h"

#include "testing/TestSupport.h"

#include <gtest/gtest.h>

using namespace kestrum;
using namespace kestrum_test;

// Checks a new file's three default groups and sixteen default parameters in order, then its
// header values and zeroed frame data. The call here gives 3 analog channels at 2 samples a frame,
// 2 points, 50 Hz, scale 0.1 and 200 frames, so ANALOG RATE comes out as 50 x 2 = 100.
TEST(CC3dFileNew, DefaultParameters_HaveTheirNamesTypesAndValues)
{
    CC3dFile f;
    ASSERT_EQ(f.NewFile("n.c3d", 1, 1, 3, 2, 2, 50.0f, 0.1f, 200), 1);
    ASSERT_EQ(f.GetGroups().size(), 3u);
    const char *groups[][2] = {{"ANALOG", "Analog Parameters"},
                               {"POINT", "Point Parameters"},
                               {"FORCE_PLATFORM", "Force Platform Parameters"}};
    for (int g = 0; g < 3; ++g) {
        EXPECT_EQ(f.GetGroups()[g].m_strName, groups[g][0]);
        EXPECT_EQ(f.GetGroups()[g].m_strDescription, groups[g][1]);
        // The default groups are numbered -1, -2 and -3 in the order ANALOG, POINT,
        // FORCE_PLATFORM, and each one starts locked.
        EXPECT_EQ(f.GetGroups()[g].m_nNumber, -(g + 1));
        EXPECT_TRUE(f.GetGroups()[g].m_bLocked);
    }
    struct Row
    {
        const char *group, *name;
        int type;
        // Empty dims mark a single value. For a text parameter the first dimension is the string
        // length and the second is the count, so {6, 3} means three labels of up to 6 characters.
        std::vector<std::uint8_t> dims;
        std::string first;
        const char *description;
    };
    // Type -1 is text, 2 is a 16-bit integer and 4 is a float, as in the C3D parameter format. The
    // rows must follow the file's own parameter order, because row i is compared with parameter i.
    const Row rows[] = {
        {"ANALOG", "GEN_SCALE", 4, {}, "1.0000", "General Scale Factor"},
        {"ANALOG", "RATE", 4, {}, "100.0000", "Analog Base Sampling Rate"},
        {"ANALOG", "USED", 2, {}, "3", "Number of analog channels used"},
        {"ANALOG", "SCALE", 4, {3}, "1.0000", "Analog scale factors"},
        {"ANALOG", "OFFSET", 2, {3}, "2048", "Analog Offsets"},
        {"ANALOG", "UNITS", -1, {4, 3}, "", "Analog units"},
        {"ANALOG", "LABELS", -1, {6, 3}, "CH001", "Analog labels"},
        {"ANALOG", "DESCRIPTIONS", -1, {32, 3}, "Channel 001", "Analog descriptions"},
        {"POINT", "USED", 2, {}, "2", "Number of Markers"},
        {"POINT", "FRAMES", 2, {}, "200", "Number of Video Frames"},
        {"POINT", "DATA_START", 2, {}, "10", "Start Record for Data"},
        {"POINT", "SCALE", 4, {}, "0.1000", "Scale factor for video data"},
        {"POINT", "RATE", 4, {}, "50.0000", "Video sampling rate"},
        {"POINT", "LABELS", -1, {6, 2}, "MK001", "Marker labels"},
        {"POINT", "DESCRIPTIONS", -1, {32, 2}, "Marker 001", "Point descriptions"},
        {"FORCE_PLATFORM", "USED", 2, {}, "0", "Number of Force Plates"},
    };
    ASSERT_EQ(f.GetParams().size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row &r = rows[i];
        const CParam &p = f.GetParams()[i];
        // GetParameterIndex must return the row's position, so this also checks that looking up
        // each default by group name and parameter name finds it.
        EXPECT_EQ(f.GetParameterIndex(r.group, r.name), static_cast<int>(i));
        EXPECT_EQ(p.GetType(), r.type) << r.name;
        EXPECT_EQ(p.GetDims(), r.dims) << r.name;
        // This is the text of element 0 with 4 decimals. UNITS expects an empty first string.
        EXPECT_EQ(p.GetValueText(0, 4, true), r.first) << r.name;
        EXPECT_EQ(p.GetDescription(), r.description);
        EXPECT_TRUE(p.IsLocked());
    }
    EXPECT_EQ(f.GetParameterText("ANALOG", "LABELS", 2, 0), "CH003");
    EXPECT_EQ(f.GetParameterText("POINT", "DESCRIPTIONS", 1, 0), "Marker 002");
    // The header's data start block (7) and the POINT DATA_START parameter (10) are checked
    // separately here. The first-save test checks that they agree once the file is read back.
    EXPECT_EQ(f.GetParamStart(), 2);
    EXPECT_EQ(f.GetDataStart(), 7);
    EXPECT_EQ(f.GetMaxGap(), 10);
    EXPECT_EQ(f.GetHeaderFirstFrame(), 1);
    EXPECT_EQ(f.GetHeaderLastFrame(), 200);
    // No point is valid yet and every sample is 0.
    std::string mask;
    // The call returns the residual, which is -1 for a point with no valid sample, and fills a
    // 7-character mask. Frame 199 is the last of 200.
    EXPECT_FLOAT_EQ(f.GetPointMask(1, 199, mask), -1.0f);
    EXPECT_EQ(mask, "0000000");
    // Channel 3 holds 200 frames x 2 samples = 400 words, so index 399 is its last sample.
    EXPECT_EQ(f.GetAnalog()[2].GetData().Word(399), 0);
}

// Covers argument variants: zero samples a frame, the real and integer data kinds, zero frames,
// and requests that are refused.
TEST(CC3dFileNew, Variants_OfTypesCountsAndFrames)
{
    CC3dFile f;
    // Eight channels at 0 samples a frame leave no analog channels at all. USED is 0, RATE is 100
    // x 0, and the per-channel parameters have no elements.
    ASSERT_EQ(f.NewFile("n.c3d", 1, 1, 8, 0, 10, 100.0f, 0.1f, 200), 1);
    EXPECT_EQ(f.GetAnalogChannels(), 0);
    EXPECT_EQ(f.GetParameterText("ANALOG", "USED", 0, 0), "0");
    EXPECT_EQ(f.GetParameterText("ANALOG", "RATE", 0, 1), "0.0");
    EXPECT_EQ(f.GetParams()[f.GetParameterIndex("ANALOG", "LABELS")].GetElementCount(), 0);
    EXPECT_EQ(f.GetParams()[f.GetParameterIndex("ANALOG", "OFFSET")].GetElementCount(), 0);

    // Data kind 2 gives real data, marked by a negative scale, so both the header scale and POINT
    // SCALE read -0.1. Kind 5 gives integer data again.
    ASSERT_EQ(f.NewFile("n.c3d", 1, 2, 1, 1, 1, 100.0f, 0.1f, 5), 1);
    EXPECT_FALSE(f.IsIntegerData());
    EXPECT_FLOAT_EQ(f.GetScale(), -0.1f);
    EXPECT_EQ(f.GetParameterText("POINT", "SCALE", 0, 1), "-0.1");
    ASSERT_EQ(f.NewFile("n.c3d", 1, 5, 1, 1, 1, 100.0f, 0.1f, 5), 1);
    EXPECT_TRUE(f.IsIntegerData());

    // With 0 frames the frame range is 1 to 0, but each point still holds storage for one frame.
    ASSERT_EQ(f.NewFile("n.c3d", 1, 1, 1, 1, 1, 100.0f, 0.1f, 0), 1);
    EXPECT_EQ(f.GetFrameCount(), 0);
    EXPECT_EQ(f.GetFirstFrame(), 1);
    EXPECT_EQ(f.GetLastFrame(), 0);
    EXPECT_EQ(f.GetPoints3d()[0].GetFrameCount(), 1u);

    // Refused requests leave the open file as it was.
    EXPECT_EQ(f.NewFile("x.c3d", 1, 1, 1, 1, 1, 0.0f, 0.1f, 5), 0);
    // A frame count of -1 and 256 channels are refused as well, and the file keeps the name from
    // the last accepted call.
    EXPECT_EQ(f.NewFile("x.c3d", 1, 1, 1, 1, 1, 100.0f, 0.1f, -1), 0);
    EXPECT_EQ(f.NewFile("x.c3d", 1, 1, 256, 1, 1, 100.0f, 0.1f, 5), 0);
    EXPECT_TRUE(f.IsOpen());
    EXPECT_EQ(f.GetFileName(), "n.c3d");
}

// Saves a new file in each processor type 1 to 3 and each data kind, then reopens it. SaveFile
// with an empty name and type 0 writes to the name given to NewFile, in the file's own type.
TEST(CC3dFileNew, FirstSave_WritesAFreshHeaderAndReadsBack)
{
    testing_support::TempDir dir;
    for (int type : {1, 2, 3})
        for (int data : {1, 2}) {
            CC3dFile f;
            ASSERT_EQ(f.NewFile(dir.file("new.c3d"), type, data, 2, 3, 2, 120.0f, 0.0f, 4), 1);
            // Only frame 2 of point 1 gets a value and a zero residual, so frame 1 reads back
            // invalid with residual -1.
            f.SetPointValue(1, 2, 0, 12.0f);
            f.SetPointResidual(1, 2, 0.0f);
            ASSERT_EQ(f.SaveFile("", 0, false), 0);
            CC3dFile back;
            ASSERT_EQ(back.Open(dir.file("new.c3d"), 3), 0);
            // A real file with scale 0 is written with a negative scale, so it reads back real.
            EXPECT_EQ(back.IsIntegerData(), data == 1) << type << data;
            EXPECT_EQ(back.GetFileType(), type);
            EXPECT_EQ(back.GetFrameCount(), 4);
            // After the save, the POINT DATA_START parameter matches the header's data start
            // block.
            EXPECT_EQ(back.GetParameterText("POINT", "DATA_START", 0, 0),
                      std::to_string(back.GetDataStart()));
            EXPECT_FLOAT_EQ(back.GetPoints3d()[1].GetValue(2, 0, 1.0f, back.IsIntegerData(), false),
                            12.0f);
            EXPECT_FLOAT_EQ(back.GetPointResidual(1, 1), -1.0f);
            EXPECT_GE(back.GetPointResidual(1, 2), 0.0f);
            EXPECT_EQ(back.GetParameterText("ANALOG", "LABELS", 1, 0), "CH002");
        }
}
