// Structural edits: dimensions, items and types of parameters, parameter copies, frames
// inserted and deleted, channels and points added and removed, and the name rule.
#include "kestrum/tests/CC3dFileFixture.h"

#include <gtest/gtest.h>

using namespace kestrum;
using namespace kestrum_test;

namespace {

// Element i holds i, so any value that moves shows where it came from.
CParam Reals(std::vector<std::uint8_t> dims)
{
    CParam p("REALS", 1, PARAM_REAL, std::move(dims));
    for (int i = 0; i < p.GetElementCount(); ++i)
        p.SetReal(i, static_cast<float>(i));
    return p;
}

// The first dimension is the length of each string and the remaining ones give their count;
// strings are set by element index.
CParam Strings(std::vector<std::uint8_t> dims, const std::vector<std::string> &strings)
{
    CParam p("STRINGS", 1, PARAM_CHAR, std::move(dims));
    for (std::size_t i = 0; i < strings.size(); ++i)
        p.SetValueVariant(static_cast<int>(i), CValue::Text(strings[i]));
    return p;
}

// Reads every element as a float, in element order.
std::vector<float> Values(const CParam &p)
{
    std::vector<float> v;
    for (int i = 0; i < p.GetElementCount(); ++i)
        v.push_back(static_cast<float>(p.GetValue(i, true)));
    return v;
}

} // namespace

TEST(CC3dFileEdit, SetDimension_ResizesValuesAndStrings)
{
    const CParam labels = Strings({8, 5}, {"LHEEL", "RHEEL", "LTOE", "RTOE", "SACRUM"});
    CParam cut = labels;
    // Shrinking dimension 0 cuts every string to 3 characters.
    ASSERT_TRUE(cut.SetDimension(0, 3));
    EXPECT_EQ(cut.GetStrings(), (std::vector<std::string>{"LHE", "RHE", "LTO", "RTO", "SAC"}));
    CParam grown = labels;
    // Growing the count from 5 to 7 adds empty strings at the end.
    ASSERT_TRUE(grown.SetDimension(1, 7));
    EXPECT_EQ(grown.GetElementCount(), 7);
    EXPECT_EQ(grown.GetStrings()[6], "");

    CParam r = Reals({3, 4});
    // 3 x 6 gives 18 elements; the first 12 keep their values, as GetReal(11) shows, and the new
    // ones are zero.
    ASSERT_TRUE(r.SetDimension(1, 4 + 2));
    EXPECT_EQ(r.GetDims(), (std::vector<std::uint8_t>{3, 6}));
    ASSERT_EQ(r.GetElementCount(), 18);
    EXPECT_EQ(r.GetCells().size(), 18u);
    EXPECT_EQ(r.GetReal(11), 11.0f);
    EXPECT_EQ(r.GetReal(17), 0.0f);

    // A dimension is one byte: 300 cannot be stored and would drop values, so it is refused.
    for (int bad : {0, -1, 256, 300}) {
        CParam q = Reals({3, 4});
        // Each refused value leaves the dimension at 4.
        EXPECT_FALSE(q.SetDimension(1, bad)) << bad;
        EXPECT_EQ(q.GetDims()[1], 4);
    }
    CParam q = Reals({3, 4});
    EXPECT_FALSE(q.SetDimension(2, 1)); // no third dimension
    EXPECT_FALSE(q.SetDimension(0, 255) &&
                 q.SetDimension(1, 255)); // 65025 values: no record holds them
}

TEST(CC3dFileEdit, RemoveItem_DropsOneItemOfTheLastDimension)
{
    struct Case
    {
        int item;
        bool result;
        std::vector<float> values;
    };
    // On a 3 x 4 parameter, removing item 1 drops elements 3 to 5 and item 3 drops 9 to 11; items
    // 4 and -1 are out of range and keep all 12.
    const Case cases[] = {
        {1, true, {0, 1, 2, 6, 7, 8, 9, 10, 11}},
        {3, true, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {4, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {-1, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    };
    for (const Case &c : cases) {
        CParam p = Reals({3, 4});
        EXPECT_EQ(p.RemoveItem(c.item), c.result) << c.item;
        EXPECT_EQ(Values(p), c.values) << c.item;
        // Only a successful removal lowers the last dimension from 4 to 3 and the count from 12 to
        // 9.
        EXPECT_EQ(p.GetDims()[1], c.result ? 3 : 4);
        EXPECT_EQ(p.GetElementCount(), c.result ? 9 : 12);
    }
    CParam none = Reals({});
    // A dimensionless parameter has no item to remove.
    EXPECT_FALSE(none.RemoveItem(0));
    CParam chars = Strings({2, 2, 3}, {"a", "b", "c", "d", "e", "f"});
    // With dimensions 2, 2, 3 there are six 2-character strings in three items of two, so item 1
    // holds "c" and "d".
    ASSERT_TRUE(chars.RemoveItem(1));
    EXPECT_EQ(chars.GetStrings(), (std::vector<std::string>{"a", "b", "e", "f"}));
    EXPECT_EQ(chars.GetDims()[2], 2);
    EXPECT_EQ(chars.GetElementCount(), 4);
    CParam one = Strings({6}, {"ABCDEF"});
    // With one dimension there is a single string: the call returns true and the string stays.
    EXPECT_TRUE(one.RemoveItem(0));
    EXPECT_EQ(one.GetStrings(), std::vector<std::string>{"ABCDEF"});
}

TEST(CC3dFileEdit, SetType_ConvertsValues)
{
    struct Case
    {
        std::int16_t from;
        std::uint32_t cell;
        std::int16_t to;
        double value;
    };
    // Each case traced: 0xFFFF read as signed gives -1; 70000.7 becomes 70000, whose low 16 bits
    // are 4464; -1.5 becomes -1, whose low byte is 255; byte 200 stays 200; 0x1234 keeps 0x34.
    const Case cases[] = {
        {PARAM_INTEGER, 0xFFFF, PARAM_REAL, -1.0},
        {PARAM_REAL, std::bit_cast<std::uint32_t>(70000.7f), PARAM_INTEGER, 4464},
        {PARAM_REAL, std::bit_cast<std::uint32_t>(-1.5f), PARAM_BYTE, 255},
        {PARAM_BYTE, 200, PARAM_INTEGER, 200},
        {PARAM_BYTE, 200, PARAM_REAL, 200},
        {PARAM_INTEGER, 0x1234, PARAM_BYTE, 0x34},
    };
    for (const Case &c : cases) {
        // With no dimensions the parameter holds one value, in one cell.
        CParam p("ONE", 1, c.from, {});
        p.SetCells({c.cell});
        ASSERT_TRUE(p.SetType(c.to));
        EXPECT_EQ(p.GetType(), c.to);
        EXPECT_EQ(p.GetValue(0, true), c.value) << int(c.from) << " to " << int(c.to);
    }
    CParam n = Reals({4, 2});
    // Dimensions 4 and 2 become a string length of 4 and a count of 2, so two empty strings and no
    // cells remain.
    ASSERT_TRUE(n.SetType(PARAM_CHAR));
    EXPECT_EQ(n.GetStrings(), (std::vector<std::string>{"", ""}));
    EXPECT_TRUE(n.GetCells().empty());
    // Back to integers, 4 x 2 gives eight zeros and the strings are cleared.
    ASSERT_TRUE(n.SetType(PARAM_INTEGER));
    EXPECT_EQ(n.GetElementCount(), 8);
    EXPECT_TRUE(n.GetStrings().empty());
    EXPECT_EQ(Values(n), std::vector<float>(8, 0.0f));
    // Type code 3 is refused, while setting the current type again succeeds.
    EXPECT_FALSE(n.SetType(3));
    EXPECT_TRUE(n.SetType(PARAM_INTEGER));
}

TEST(CC3dFileEdit, CopyAndRetrieve_HoldADeepCopy)
{
    CC3dFile f;
    // Integer data, 2 channels, ratio 1, 3 frames.
    NewFile(f, true, 2, 1, 3);
    const int labels = f.GetParameterIndex("ANALOG", "LABELS");
    EXPECT_EQ(f.RetrieveParameter(labels), 0); // nothing held yet
    // The held copy is deep, so later edits to the parameter leave it unchanged.
    ASSERT_EQ(f.CopyParameter(labels), 1);
    ASSERT_TRUE(f.SetParameterValue(labels, 0, CValue::Text("CHANGED")));
    EXPECT_EQ(f.GetParams()[labels].GetStrings()[0], "CHANGE"); // cut to the first dimension
    ASSERT_EQ(f.RetrieveParameter(labels), 1);
    EXPECT_EQ(f.GetParams()[labels].GetStrings()[0], "CH001");
    // The copy stays held after a retrieve.
    ASSERT_EQ(f.RetrieveParameter(0), 1); // retrieved again, over another parameter
    EXPECT_EQ(f.GetParams()[0].GetName(), "LABELS");
    ASSERT_EQ(f.CopyParameter(999), 1); // out of range: an empty parameter is held
    ASSERT_NE(f.GetCopiedParam(), nullptr);
    EXPECT_EQ(f.GetCopiedParam()->GetName(), "");
    EXPECT_EQ(f.GetCopiedParam()->GetElementCount(), 0);
}

TEST(CC3dFileEdit, SetParameterText_SetsElementZeroOfDimensionlessNumbers)
{
    CC3dFile f;
    NewFile(f, true, 2, 1, 3);
    f.SetParameterText("POINT", "DATA_START", "70000");
    EXPECT_EQ(f.GetParameterText("POINT", "DATA_START", 0, 0), "4464"); // low 16 bits
    f.SetParameterText("ANALOG", "RATE", "123.25");
    EXPECT_EQ(f.GetParameterText("ANALOG", "RATE", 0, 2), "123.25");
    f.SetParameterText("ANALOG", "OFFSET", "7"); // has dimensions: unchanged
    EXPECT_EQ(f.GetParameterText("ANALOG", "OFFSET", 0, 0), "2048");
    // Char parameters are left unchanged by SetParameterText.
    f.SetParameterText("ANALOG", "LABELS", "7");
    EXPECT_EQ(f.GetParameterText("ANALOG", "LABELS", 0, 0), "CH001");
}

TEST(CC3dFileEdit, DeleteFrames_ClosesUpAndKeepsCountsInStep)
{
    CC3dFile f;
    // One channel at ratio 2 over 100 frames gives 200 samples, with one point.
    NewFile(f, true, 1, 2, 100, 1);
    FillChannel(f, 0, [](std::size_t i) { return static_cast<int>(i); });
    std::vector<int> first10(10);
    for (int i = 0; i < 10; ++i)
        first10[i] = i;
    // Frame indices are 0-based; removing ten leaves 90, and the header, the last frame and
    // POINT:FRAMES all follow.
    f.DeleteFrames(first10);
    EXPECT_EQ(f.GetFirstFrame(), 1);
    EXPECT_EQ(f.GetLastFrame(), 90);
    EXPECT_EQ(f.GetHeaderLastFrame(), 90);
    EXPECT_EQ(f.GetParameterText("POINT", "FRAMES", 0, 0), "90");
    EXPECT_EQ(f.GetAnalog()[0].GetData().Size(), 180u);
    // Ten frames at ratio 2 removed twenty samples, so the first left is old sample 20.
    EXPECT_EQ(f.GetAnalog()[0].GetData().Word(0), 20);
    std::vector<int> all(90);
    for (int i = 0; i < 90; ++i)
        all[i] = i;
    f.DeleteFrames(all);
    EXPECT_EQ(f.GetFrameCount(), 0);
    // With no frames left the first frame reads 0.
    EXPECT_EQ(f.GetFirstFrame(), 0);
    // Frames added after every frame went are counted again.
    EXPECT_EQ(f.AddFrames(1, -2), 1);
    EXPECT_EQ(f.GetFrameCount(), 1);
    EXPECT_EQ(f.GetPoints3d()[0].GetFrameCount(), 1u);
    EXPECT_EQ(f.GetAnalog()[0].GetData().Size(), 2u);
}

TEST(CC3dFileEdit, AddFrames_InsertsOffsetSamplesAndInvalidPoints)
{
    struct Case
    {
        int n, position;
        int result;
        int newAt;
    };
    // Columns: frames to add, position, expected count or -1 on refusal, first new frame. Position
    // -1 inserts at the start, -2 and 100 at the end, 50 before frame 50; adding zero frames,
    // position 101 and position 0 are refused.
    const Case cases[] = {{5, -1, 105, 0}, {5, 50, 105, 50}, {5, -2, 105, 100}, {5, 100, 105, 100},
                          {0, -2, -1, -1}, {5, 101, -1, -1}, {5, 0, -1, -1}};
    for (const Case &c : cases) {
        CC3dFile f;
        NewFile(f, true, 1, 2, 100, 1);
        // Offset 77 marks the inserted samples.
        PutInts(f, "ANALOG", "OFFSET", {77});
        FillChannel(f, 0, [](std::size_t i) { return static_cast<int>(i); });
        for (std::size_t fr = 0; fr < 100; ++fr)
            f.SetPointRawValue(0, fr, 3, CValue::Int16(static_cast<std::int16_t>(fr)));
        EXPECT_EQ(f.AddFrames(c.n, c.position), c.result) << c.position;
        if (c.result < 0) {
            EXPECT_EQ(f.GetFrameCount(), 100);
            continue;
        }
        EXPECT_EQ(f.GetFirstFrame(), 1);
        EXPECT_EQ(f.GetLastFrame(), 105);
        EXPECT_EQ(f.GetParameterText("POINT", "FRAMES", 0, 0), "105");
        const CSampleBuffer &a = f.GetAnalog()[0].GetData();
        ASSERT_EQ(a.Size(), 210u);
        // Five frames at ratio 2 give 10 new samples from newAt * 2, each set to the offset.
        for (int k = 0; k < 10; ++k)
            EXPECT_EQ(a.Word(c.newAt * 2 + k), 77) << c.position;
        // Existing samples keep their order on both sides of the new frames.
        EXPECT_EQ(a.Word(c.newAt == 0 ? 10 : 0), 0);
        // The last old sample, 199, stays at 209 unless the frames were appended after it.
        EXPECT_EQ(a.Word(209 - (c.newAt == 100 ? 10 : 0)), 199);
        // Inserted frames read a residual of -1.
        EXPECT_FLOAT_EQ(f.GetPoints3d()[0].GetResidual(c.newAt, true, 1.0f), -1.0f);
        // Old frame 0 moves to index 5 when five frames go in at the start.
        EXPECT_EQ(f.GetPoints3d()[0].GetData().Word((c.newAt == 0 ? 5 : 0) * 4 + 3), 0);
    }
    CC3dFile noOffset;
    NewFile(noOffset, false, 1, 1, 3);
    RemoveParam(noOffset, "ANALOG", "OFFSET");
    // Without OFFSET the new samples take 2048; 3 + 2 frames make 5.
    ASSERT_EQ(noOffset.AddFrames(2, -2), 5);
    EXPECT_FLOAT_EQ(noOffset.GetAnalog()[0].GetData().Real(4), 2048.0f);
    ASSERT_EQ(noOffset.AddAnalogChannel(), 1);
    // A new channel is filled with 2048 too.
    EXPECT_FLOAT_EQ(noOffset.GetAnalog()[1].GetData().Real(0), 2048.0f);
}

TEST(CC3dFileEdit, ChannelsAndPoints_KeepTheirUsedCounts)
{
    CC3dFile f;
    // No channels, ratio 0, 4 frames, 2 points.
    NewFile(f, true, 0, 0, 4, 2);
    EXPECT_EQ(f.GetAVRatio(), 0);
    ASSERT_EQ(f.AddAnalogChannel(), 0);
    // Adding the first channel sets the ratio to 1, giving one sample per frame.
    EXPECT_EQ(f.GetAVRatio(), 1);
    EXPECT_EQ(f.GetAnalog()[0].GetData().Size(), 4u);
    EXPECT_EQ(f.GetAnalog()[0].GetData().Word(3), 2048); // OFFSET has no element: 2048
    EXPECT_EQ(f.GetParameterText("ANALOG", "USED", 0, 0), "1");
    PutInts(f, "ANALOG", "OFFSET", {10, 20, 30});
    ASSERT_EQ(f.AddAnalogChannel(), 1);
    // Channel 1 takes OFFSET element 1, which is 20.
    EXPECT_EQ(f.GetAnalog()[1].GetData().Word(0), 20); // element at the channel count
    f.SetAVRatio(2);
    EXPECT_EQ(f.GetAnalogPerFrame(), 2);
    // Deleting a channel keeps the ratio at 2 and lowers ANALOG:USED.
    EXPECT_TRUE(f.DeleteAnalogChannel(0));
    EXPECT_EQ(f.GetAnalogChannels(), 1);
    EXPECT_EQ(f.GetAnalogPerFrame(), 2);
    EXPECT_EQ(f.GetParameterText("ANALOG", "USED", 0, 0), "1");
    EXPECT_FALSE(f.DeleteAnalogChannel(5));

    // The new point is index 2, USED becomes 3, and its residual at frame 3 reads -1.
    ASSERT_EQ(f.AddMarker(), 2);
    EXPECT_EQ(f.GetParameterText("POINT", "USED", 0, 0), "3");
    EXPECT_FLOAT_EQ(f.GetPointResidual(2, 3), -1.0f);
    EXPECT_TRUE(f.DeleteMarker(0));
    EXPECT_EQ(f.GetPoints(), 2);
    EXPECT_EQ(f.GetParameterText("POINT", "USED", 0, 0), "2");
    EXPECT_FALSE(f.DeleteMarker(-1));
}

TEST(CC3dFileEdit, IsValidName_FollowsTheRule)
{
    struct Case
    {
        const char *name;
        bool valid;
    };
    // The cases show the rule: surrounding spaces are ignored, a name starts with a letter and
    // holds only letters, digits and underscores, and a blank name is refused.
    const Case cases[] = {{"LABELS", true}, {" a1_ ", true}, {"_a", false},  {"1a", false},
                          {"", false},      {"   ", false},  {"a-b", false}, {"A B", false}};
    for (const Case &c : cases)
        EXPECT_EQ(CC3dFile::IsValidName(c.name), c.valid) << c.name;
    EXPECT_TRUE(CC3dFile::IsValidName(std::string(127, 'N')));
    EXPECT_FALSE(CC3dFile::IsValidName(std::string(128, 'N'))); // its length is one signed byte
}
