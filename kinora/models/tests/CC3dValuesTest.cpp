// Values derived after reading: signedness, analog scaling, channel and point ranges, residuals,
// camera masks and parameter lookups.
#include "kinora/models/CC3d.h"

#include "kinora/models/tests/C3dFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using kinora::CC3d;
using kinora_test::readBuilt;
using testing_support::C3dBuilder;
using testing_support::C3dProcessor;

namespace {

// An integer file with one channel of 4 samples (2 frames x 2) holding the words given.
C3dBuilder oneChannel(std::vector<int> samples)
{
    // A positive scale makes an integer file. Group 2 is created as ANALOG so that cases can add
    // FORMAT, OFFSET or SCALE to it.
    C3dBuilder b;
    b.scale = 0.5f;
    b.analogChannels = 1;
    b.samplesPerFrame = 2;
    b.lastFrame = 2;
    // Sample s of frame f is taken from position f * 2 + s of the list given.
    b.analogValue = [samples](int f, int s, int) { return samples[std::size_t(f * 2 + s)]; };
    b.addGroup(2, "ANALOG");
    return b;
}

} // namespace

TEST(CC3dValues, Signedness_FollowsAnalogFormat_ThenAnyNegativeInteger)
{
    struct Case
    {
        const char *what;
        std::function<void(C3dBuilder &)> add;
        bool isSigned;
    };
    // With no parameters the data reads as signed. FORMAT "unsigned " and POINT:FRAMES of 40000
    // both make it unsigned, and so does a negative OFFSET, even with FORMAT SIGNED.
    const Case cases[] = {
        {"nothing", [](C3dBuilder &) {}, true},
        {"FORMAT unsigned", [](C3dBuilder &b) { b.addCharParam(2, "FORMAT", {"unsigned "}); },
         false},
        {"FORMAT SIGNED", [](C3dBuilder &b) { b.addCharParam(2, "FORMAT", {"SIGNED"}); }, true},
        {"FRAMES 40000",
         [](C3dBuilder &b) {
             b.addGroup(1, "POINT");
             b.addIntParam(1, "FRAMES", {40000});
         },
         false},
        {"SIGNED with a negative offset",
         [](C3dBuilder &b) {
             b.addCharParam(2, "FORMAT", {"SIGNED"});
             b.addIntParam(2, "OFFSET", {-3});
         },
         false},
    };
    for (const Case &c : cases) {
        // The last word, 65535, is the one whose reading depends on signedness.
        C3dBuilder b = oneChannel({-2, 0, 1, 65535});
        c.add(b);
        auto r = readBuilt(b);
        ASSERT_TRUE(r->opened) << c.what;
        EXPECT_EQ(r->c3d->IsSigned(), c.isSigned) << c.what;
        const float last = r->c3d->GetAnalogValue(0, 3, 0.0f, 1.0f, false);
        // Read as signed, the word 65535 is -1. Read as unsigned, it stays 65535.
        EXPECT_EQ(last, c.isSigned ? -1.0f : 65535.0f) << c.what;
    }
}

TEST(CC3dValues, AnalogScaling_ComesFromGenScaleScaleAndOffset)
{
    C3dBuilder b;
    b.scale = 1.0f;
    b.analogChannels = 3;
    b.samplesPerFrame = 1;
    b.analogValue = [](int, int, int ch) { return 100 + ch; };
    // The group and the SCALE parameter are named in mixed case, yet both are found.
    b.addGroup(2, "Analog");
    b.addFloatParam(2, "GEN_SCALE", {2.0f});
    // Each channel's scale is its SCALE times GEN_SCALE. Channel 0 gets -0.0244 x 2 = -0.0488 and
    // channel 1 gets 0.5 x 2 = 1.0. Channel 2 has no entry, so it gets 1 x 2 = 2.0.
    b.addFloatParam(2, "scale", {-0.0244f, 0.5f}); // shorter than the channels
    b.addIntParam(2, "OFFSET", {10, 20, 30});
    auto r = readBuilt(b);
    ASSERT_TRUE(r->opened);
    const auto &a = r->c3d->GetAnalog();
    ASSERT_EQ(a.size(), 3u);
    EXPECT_FLOAT_EQ(a[0].m_fScale, -0.0488f);
    EXPECT_FLOAT_EQ(a[1].m_fScale, 1.0f);
    EXPECT_FLOAT_EQ(a[2].m_fScale, 2.0f);
    EXPECT_FLOAT_EQ(a[2].m_fOffset, 30.0f);
    // With true, the offset is subtracted before scaling: (100 - 10) x -0.0488.
    EXPECT_FLOAT_EQ(r->c3d->GetAnalogValue(0, 0, a[0].m_fOffset, a[0].m_fScale, true),
                    (100.0f - 10.0f) * -0.0488f);
}

TEST(CC3dValues, AnalogScaling_IgnoresCharacterAndNonNumericValues)
{
    C3dBuilder b;
    b.analogChannels = 2;
    b.samplesPerFrame = 1;
    b.addGroup(2, "ANALOG");
    // Character OFFSET values are not taken as numbers, so every offset stays 0.
    b.addCharParam(2, "OFFSET", {"5", "6"});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN and infinite SCALE or GEN_SCALE values leave every scale at 1.
    b.addFloatParam(2, "SCALE", {nan, std::numeric_limits<float>::infinity()});
    b.addFloatParam(2, "GEN_SCALE", {nan});
    auto r = readBuilt(b);
    ASSERT_TRUE(r->opened);
    for (const auto &a : r->c3d->GetAnalog()) {
        EXPECT_EQ(a.m_fScale, 1.0f);
        EXPECT_EQ(a.m_fOffset, 0.0f);
    }
}

TEST(CC3dValues, AnalogRange_TakesTheLastSampleOfATie)
{
    C3dBuilder b = oneChannel({100, 100, 100, 100});
    b.addFloatParam(2, "SCALE", {-2.0f});
    auto r = readBuilt(b);
    ASSERT_TRUE(r->opened);
    const kinora::CAnalog &a = r->c3d->GetAnalog()[0];
    EXPECT_EQ(a.m_fMin, 100.0f);
    EXPECT_EQ(a.m_fMax, 100.0f);
    // The scaled minimum is the raw minimum times the scale: 100 x -2 = -200. The user range
    // starts at the raw extremes.
    EXPECT_EQ(a.m_fScaledMin, -200.0f);
    EXPECT_EQ(a.m_fUserMin, 100.0f);
    EXPECT_EQ(a.m_fUserMax, 100.0f);

    C3dBuilder swap = oneChannel({-5, 7, 3, 1});
    swap.addFloatParam(2, "SCALE", {-1.0f});
    auto rs = readBuilt(swap);
    const kinora::CAnalog &s = rs->c3d->GetAnalog()[0];
    EXPECT_EQ(s.m_fMin, -5.0f);
    EXPECT_EQ(s.m_fMax, 7.0f);
    // Raw -5 and 7 at scale -1 give a scaled minimum of 5 and a scaled maximum of -7.
    EXPECT_EQ(s.m_fScaledMin, 5.0f); // a negative scale swaps the scaled extremes
    EXPECT_EQ(s.m_fScaledMax, -7.0f);
}

TEST(CC3dValues, PointRanges_SkipZerosAndInvalidFrames)
{
    C3dBuilder b;
    b.points = 2;
    b.scale = 0.5f;
    b.lastFrame = 30;
    // Point 0 valid in frames 10-20 with X largest in frame 20 and a 0 in frame 15; point 1 never.
    b.pointValue = [](int f, int p, int c) -> double {
        if (p == 1 || f < 10 || f > 20)
            return c == 3 ? -1 : 0;
        if (c == 3)
            return 0x0305;
        if (c == 0 && f == 15)
            return 0;
        return c == 0 ? f : -f;
    };
    auto r = readBuilt(b);
    ASSERT_TRUE(r->opened);
    const CC3d &c = *r->c3d;
    EXPECT_EQ(c.GetFirstValidFrame(0), 10);
    EXPECT_EQ(c.GetLastValidFrame(0), 20);
    const kinora::CVideo &p = c.GetPoints3d()[0];
    // The ranges are in raw file units: X runs 10 to 20 and Y down to -20, unscaled by 0.5.
    EXPECT_EQ(p.m_fMin[0], 10.0f);
    EXPECT_EQ(p.m_fMax[0], 20.0f);
    EXPECT_EQ(p.m_fMin[1], -20.0f);
    EXPECT_EQ(p.m_fUserRange[0][1], 10.0f);
    // The residual maximum is the low byte 5 x 0.5 = 2.5, and the minimum is the -1 of the invalid
    // frames.
    EXPECT_EQ(p.m_fMax[3], 2.5f);
    EXPECT_EQ(p.m_fMin[3], -1.0f);

    // A point never valid reports -1 for both frames, with zero ranges and residuals from -1 to 0.
    EXPECT_EQ(c.GetFirstValidFrame(1), -1);
    EXPECT_EQ(c.GetLastValidFrame(1), -1);
    const kinora::CVideo &q = c.GetPoints3d()[1];
    EXPECT_EQ(q.m_fMax[0], 0.0f);
    EXPECT_EQ(q.m_fUserRange[2][0], 0.0f);
    EXPECT_EQ(q.m_fMin[3], -1.0f);
    EXPECT_EQ(q.m_fMax[3], 0.0f);
}

TEST(CC3dValues, Validity_DiffersBetweenIntegerAndFloatFiles)
{
    for (bool integer : {true, false}) {
        C3dBuilder b;
        b.points = 1;
        b.scale = integer ? 1.0f : -1.0f;
        b.lastFrame = 3;
        // Frame 0: zeros with residual -2; frame 1: X with residual -1; frame 2: all 0, -1.
        b.pointValue = [](int f, int, int c) -> double {
            if (c == 3)
                return f == 0 ? -2 : -1;
            // Only frame 1 has a nonzero coordinate. Frame 2 is invalid in both kinds of file.
            return f == 1 && c == 0 ? 5 : 0;
        };
        auto r = readBuilt(b);
        ASSERT_TRUE(r->opened);
        // Frame 0, all zeros with residual -2, counts as valid in an integer file but not in a
        // float file.
        EXPECT_EQ(r->c3d->GetFirstValidFrame(0), integer ? 0 : 1);
        EXPECT_EQ(r->c3d->GetLastValidFrame(0), 1);
    }
}

TEST(CC3dValues, ResidualAndMask_FromTheResidualWord)
{
    struct Case
    {
        double word;
        float scale;
        float residual;
        const char *mask;
    };
    // For 0x0305, the low byte 5 x 0.5 gives residual 2.5 and the high byte 3 sets cameras 1 and
    // 2, listed first in the mask. For 0x4080, 128 x 2 = 256 and only the seventh bit is set.
    const Case cases[] = {
        {0x0305, 0.5f, 2.5f, "1100000"},
        {-1, 0.5f, -1.0f, "0000000"},
        {0x7FFE, 0.5f, 1.0f, "1111111"}, // low byte 0xFE: -2 x 0.5, as a magnitude
        {0x4080, -2.0f, 256.0f, "0000001"},
    };
    for (bool integer : {true, false}) {
        for (const Case &c : cases) {
            C3dBuilder b;
            b.points = 1;
            // The sign of the scale chooses integer or float data. The residual uses its magnitude
            // in both, so -2 yields 256.
            b.scale = integer ? std::fabs(c.scale) : -std::fabs(c.scale);
            b.pointValue = [&](int, int, int k) { return k == 3 ? c.word : 1.0; };
            auto r = readBuilt(b);
            ASSERT_TRUE(r->opened);
            std::string mask;
            // GetPointMask returns the residual and fills the mask. GetPointResidual must agree
            // with it.
            EXPECT_EQ(r->c3d->GetPointMask(0, 0, mask), c.residual) << c.word;
            EXPECT_EQ(mask, c.mask) << c.word;
            EXPECT_EQ(r->c3d->GetPointResidual(0, 0), c.residual);
        }
    }
}

TEST(CC3dValues, ParameterIndex_LooksOnlyInTheFirstGroupOfAName)
{
    C3dBuilder b;
    b.addGroup(1, "POINT");
    b.addIntParam(1, "USED", {4});
    // Two groups share the name apart from case. Lookups match names regardless of case but search
    // only POINT, the first.
    b.addGroup(2, "point");
    b.addIntParam(2, "RATE", {60});
    b.addIntParam(1, "Rate", {50});
    auto r = readBuilt(b);
    ASSERT_TRUE(r->opened);
    const CC3d &c = *r->c3d;
    EXPECT_EQ(c.GetParameterIndex("point", "used"), 0);
    // Index 2 is "Rate" in group 1. The RATE of the second group is never found.
    EXPECT_EQ(c.GetParameterIndex("POINT", "RATE"), 2);
    EXPECT_EQ(c.GetParameterText("Point", "rate", 0, 0), "50");
    EXPECT_EQ(c.GetParameterIndex("ANALOG", "USED"), -1);
    EXPECT_EQ(c.GetParameterIndex("POINT", "MISSING"), -1);
    // An element index past the values yields an empty string.
    EXPECT_EQ(c.GetParameterText("POINT", "USED", 3, 0), "");
}
