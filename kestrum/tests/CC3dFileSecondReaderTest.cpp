// Files the engine writes, read back by the viewer's separate C3D reader: round trips through
// every processor format with integer and float data, and new files with their defaults.
#include "kestrum/tests/CC3dFileFixture.h"

#include "testing/C3dSecondRead.h"
#include "testing/TestSupport.h"

#ifdef KESTRUM_HAVE_KINORA_C3D
#include "kinora/models/CC3d.h"
#endif

#include <gtest/gtest.h>

using namespace kestrum;
using namespace kestrum_test;
using testing_support::C3dBuilder;
using testing_support::C3dProcessor;
using testing_support::c3dScale;

#ifdef KESTRUM_HAVE_KINORA_C3D

namespace {

// The engine's model of a file against what the viewer reads from it.
void ExpectViewerReads(const CC3dFile &f, const std::string &path)
{
    // The viewer's reader opens the path by itself, so each check below sets what it finds in the
    // bytes on disk against the engine's own reading of the same file.
    kinora::CC3d v;
    v.SetFileName(path);
    ASSERT_TRUE(v.Open()) << path;
    EXPECT_EQ(v.GetFileType(), f.GetFileType());
    EXPECT_EQ(v.IsIntegerData(), f.IsIntegerData());
    EXPECT_EQ(v.GetPoints(), f.GetPoints());
    EXPECT_EQ(v.GetAnalogChannels(), f.GetAnalogChannels());
    EXPECT_EQ(v.GetAVRatio(), f.GetAVRatio());
    EXPECT_EQ(v.GetFrameCount(), f.GetFrameCount());
    EXPECT_EQ(v.GetDataStart(), f.GetDataStart());
    EXPECT_FLOAT_EQ(v.GetFrameRate(), f.GetFrameRate());
    EXPECT_FLOAT_EQ(v.GetScale(), f.GetScale());
    EXPECT_EQ(v.IsSigned(), f.IsSigned());
    ASSERT_EQ(v.GetEvents().size(), f.GetEvents().size());
    for (std::size_t i = 0; i < f.GetEvents().size(); ++i) {
        EXPECT_FLOAT_EQ(v.GetEvents()[i].m_fTime, f.GetEvents()[i].GetTime());
        // Only the first two characters of each event label are compared, so trailing padding that
        // one reader keeps and the other trims does not count; the labels these tests write have
        // two letters.
        EXPECT_EQ(v.GetEvents()[i].m_strLabel.substr(0, 2),
                  f.GetEvents()[i].GetLabel().substr(0, 2));
    }
    // Groups, and then parameters, are matched by position, so both readers must list them in the
    // same order, not merely hold the same set.
    ASSERT_EQ(v.GetGroups().size(), f.GetGroups().size());
    for (std::size_t i = 0; i < f.GetGroups().size(); ++i) {
        testing_support::expectSameGroup(v.GetGroups()[i], f.GetGroups()[i]);
    }
    ASSERT_EQ(v.GetParams().size(), f.GetParams().size());
    for (std::size_t i = 0; i < f.GetParams().size(); ++i) {
        const CParam &p = f.GetParams()[i];
        const kinora::CParam &q = v.GetParams()[i];
        SCOPED_TRACE(p.GetName());
        testing_support::expectSameParameterHead(q, p);
        ASSERT_EQ(q.m_nElements, p.GetElementCount());
        // Each element is turned to text with the same arguments on both sides, which compares
        // values of every parameter type in one way.
        for (int e = 0; e < p.GetElementCount(); ++e)
            EXPECT_EQ(q.GetValueText(e, 4, true), p.GetValueText(e, 4, true)) << e;
    }
    // Every point is checked on four values in each frame, both sides at scale 1.0; ASSERT stops
    // at the first mismatch rather than reporting every frame after it.
    const int frames = f.GetFrameCount();
    for (int p = 0; p < f.GetPoints(); ++p)
        for (int fr = 0; fr < frames; ++fr)
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(v.GetPoints3d()[p].GetCoordinate(fr, c, 1.0f, v.IsIntegerData()),
                          f.GetPoints3d()[p].GetValue(fr, c, 1.0f, f.IsIntegerData(), false))
                    << p << " " << fr;
    // Analog samples are compared as raw values, each side using its own file's signedness.
    for (int c = 0; c < f.GetAnalogChannels(); ++c)
        for (std::int64_t s = 0; s < f.GetAnalogSampleCount(); ++s)
            ASSERT_EQ(v.GetAnalogValue(c, s, 0, 1, false),
                      f.GetAnalog()[c].GetData().Raw(s, f.IsSigned()))
                << c << " " << s;
}

} // namespace

// Two data kinds, three source formats and three save types give 18 round trips.
TEST(CC3dFileSecondReader, RoundTrips_ReadTheSameInTheViewer)
{
    testing_support::TempDir dir;
    const C3dProcessor formats[] = {C3dProcessor::Pc, C3dProcessor::Dec, C3dProcessor::Sgi};
    for (bool integer : {true, false})
        for (C3dProcessor in : formats)
            for (int out : {1, 2, 3}) {
                SCOPED_TRACE(testing::Message()
                             << int(in) << " to " << out << " integer " << integer);
                // Seven frames of three points and two channels at two samples a frame, with a gap
                // block, a trailer, two events and byte and character parameters beside the
                // standard ones.
                C3dBuilder b(in, {.points = 3,
                                  .analogChannels = 2,
                                  .samplesPerFrame = 2,
                                  .lastFrame = 6,
                                  .scale = c3dScale(integer, 0.5f)});
                b.gapBlocks = 1;
                b.trailer = std::string(100, 'T');
                b.events = {{"HS", 0.1f, true}, {"TO", 0.3f, false}};
                b.addStandardParameters();
                // The value 250 does not fit a signed byte, so both readers must take byte
                // parameters the same way.
                b.addByteParam(1, "BYTES", {1, 2, 250});
                b.addCharParam(2, "UNITS", {"V", "mV"}, 2);
                const std::string source = dir.write("in.c3d", b.build());
                CC3dFile f;
                ASSERT_EQ(f.Open(source, 3), 0);
                // With a source, the save takes its first blocks from in.c3d.
                ASSERT_EQ(f.SaveFile(dir.file("out.c3d"), out, true), 0);
                CC3dFile back;
                ASSERT_EQ(back.Open(dir.file("out.c3d"), 3), 0);
                ExpectViewerReads(back, dir.file("out.c3d"));
            }
}

TEST(CC3dFileSecondReader, NewFiles_ReadTheSameInTheViewer)
{
    testing_support::TempDir dir;
    for (int type : {1, 2, 3})
        for (int data : {1, 2}) {
            CC3dFile f;
            // NewFile reports success as 1, where Open and SaveFile report it as 0.
            ASSERT_EQ(f.NewFile(dir.file("new.c3d"), type, data, 3, 2, 2, 100.0f, 0.5f, 10), 1);
            // Channel 1 gets i * 3 - 7: -7, -4, -1, 2 and so on, so negative samples are read back
            // too.
            FillChannel(f, 1, [](std::size_t i) { return static_cast<int>(i) * 3 - 7; });
            f.SetPointValue(0, 4, 1, 21.0f);
            // An empty name saves to the path NewFile was given.
            ASSERT_EQ(f.SaveFile("", 0, false), 0);
            CC3dFile back;
            ASSERT_EQ(back.Open(dir.file("new.c3d"), 3), 0);
            ExpectViewerReads(back, dir.file("new.c3d"));
        }
}

#else

// Without the viewer's reader, only this test is declared, and it is reported as skipped.
TEST(CC3dFileSecondReader, RoundTrips_ReadTheSameInTheViewer)
{
    GTEST_SKIP() << "the viewer's C3D reader is not part of this build";
}

#endif
