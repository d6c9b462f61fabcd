// Reading built C3D files: every processor format with integer and float data, header events,
// groups and parameters, the TRIAL check and the frame layout.
#include "kinora/models/CC3d.h"

#include "kinora/models/tests/C3dFixture.h"

#include <gtest/gtest.h>

using kinora::CC3d;
using kinora_test::readBuilt;
using kinora_test::readBytes;
using testing_support::C3dBuilder;
using testing_support::C3dProcessor;
using testing_support::c3dScale;

namespace {

// 2 points, 2 channels at 3 samples a frame, and one analog value more than the channels use.
C3dBuilder interleaved(C3dProcessor p, bool integer)
{
    // Frames 5 to 14 make the 10 frames checked below. The two channels at 3 samples a frame use 6
    // analog values a frame, while analogWord below declares 7.
    C3dBuilder b(p, {.points = 2,
                     .analogChannels = 2,
                     .samplesPerFrame = 3,
                     .firstFrame = 5,
                     .lastFrame = 14,
                     .scale = c3dScale(integer, 0.5f),
                     .frameRate = 60.0f});
    // The reader must report 7 values a frame and still hold only 3 samples a frame for each
    // channel, 30 over 10 frames. So the extra seventh value is stepped over, not taken as a
    // sample.
    b.analogWord = 7;
    // Each coordinate encodes its point, axis and frame, so any slip in the point layout shows up
    // as a wrong number. The residual word is 0.
    b.pointValue = [](int f, int pt, int c) { return c == 3 ? 0.0 : 1000 * pt + 100 * c + f; };
    // Channel index 2 is the seventh, unused value, filled with 9999 so that reading it as a
    // sample would break the checks. The real samples are negative so that signed words are
    // exercised in every format.
    b.analogValue = [](int f, int s, int ch) {
        return ch > 1 ? 9999.0 : -(1000 * ch + 10 * f + s);
    };
    b.addStandardParameters();
    return b;
}

} // namespace

TEST(CC3dRead, FrameLayout_IsRightInEveryFormat)
{
    for (C3dProcessor p : {C3dProcessor::Pc, C3dProcessor::Dec, C3dProcessor::Sgi}) {
        for (bool integer : {true, false}) {
            auto r = readBuilt(interleaved(p, integer));
            ASSERT_TRUE(r->opened);
            const CC3d &c = *r->c3d;
            // The processor enum value is what GetFileType reports.
            EXPECT_EQ(c.GetFileType(), static_cast<std::uint8_t>(p));
            EXPECT_EQ(c.IsIntegerData(), integer);
            EXPECT_EQ(c.GetAnalogPerFrame(), 7);
            EXPECT_EQ(c.GetAnalogChannels(), 2);
            EXPECT_EQ(c.GetFrameCount(), 10);
            EXPECT_FLOAT_EQ(c.GetFrameRate(), 60.0f);
            ASSERT_EQ(c.GetPoints3d().size(), 2u);
            ASSERT_EQ(c.GetAnalog().size(), 2u);
            EXPECT_EQ(c.GetAnalog()[1].m_pData.size(), 30u);
            // An integer file passes scale 1 and a float file passes 0, and both must give back
            // the stored value unchanged.
            const float scale = integer ? 1.0f : 0.0f;
            // The f passed here counts frames from 0, not from the header's first frame of 5. It
            // matches the frame argument the builder gave pointValue.
            for (int f = 0; f < 10; ++f) {
                for (int pt = 0; pt < 2; ++pt)
                    for (int k = 0; k < 3; ++k)
                        EXPECT_EQ(c.GetPoints3d()[pt].GetCoordinate(f, k, scale, integer),
                                  1000 * pt + 100 * k + f);
                // A channel's samples run frame after frame, so sample s of frame f sits at f * 3
                // + s. Offset 0, scale 1 and false give the raw word.
                for (int s = 0; s < 3; ++s)
                    for (int ch = 0; ch < 2; ++ch)
                        EXPECT_EQ(c.GetAnalogValue(ch, f * 3 + s, 0.0f, 1.0f, false),
                                  -(1000 * ch + 10 * f + s));
            }
        }
    }
}

TEST(CC3dRead, HeaderEvents_TakeLabelsTimesFramesAndFlags)
{
    C3dBuilder b(C3dProcessor::Sgi);
    b.frameRate = 100.0f;
    // At 100 frames a second, times 0, 0.015 and 2.0 map to frames 1, 3 and 201, which is
    // round(time x rate) + 1. For 0.015: 1.5 rounds to 2, plus 1 is 3.
    b.events = {{"RHS", 0.0f, true}, {"LTO", 0.015f, false}, {"X", 2.0f, true}};
    auto r = readBuilt(b);
    ASSERT_TRUE(r->opened);
    const auto &e = r->c3d->GetEvents();
    ASSERT_EQ(e.size(), 3u);
    // The four-byte label keeps its trailing space.
    EXPECT_EQ(e[0].m_strLabel, "RHS ");
    EXPECT_EQ(e[0].m_nFrame, 1);
    EXPECT_TRUE(e[0].m_bDisplay);
    EXPECT_EQ(e[1].m_nFrame, 3);
    EXPECT_FLOAT_EQ(e[1].m_fTime, 0.015f);
    EXPECT_FALSE(e[1].m_bDisplay);
    EXPECT_EQ(e[2].m_nFrame, 201);
    // Header events fill only GetEvents, not the parameter events or the calibration matrices.
    EXPECT_TRUE(r->c3d->GetParamEvents().empty());
    EXPECT_TRUE(r->c3d->GetCalMatrices().empty());
}

TEST(CC3dRead, HeaderEvents_AreAbsent_WithoutKeyOrWithTooMany)
{
    struct Case
    {
        std::uint16_t key, count;
        std::size_t events;
    };
    // No events are read for a count of 0, for 19 (one more than the header's 18 slots) or for a
    // key other than 12345. Only the last case yields the two events.
    for (const Case c :
         {Case{12345, 0, 0}, Case{12345, 19, 0}, Case{1234, 2, 0}, Case{12345, 2, 2}}) {
        C3dBuilder b;
        b.events = {{"A", 0.1f, true}, {"B", 0.2f, true}};
        b.eventKey = c.key;
        b.eventCount = c.count;
        auto r = readBuilt(b);
        ASSERT_TRUE(r->opened);
        EXPECT_EQ(r->c3d->GetEvents().size(), c.events) << c.key << " " << c.count;
    }
}

TEST(CC3dRead, EventLabels_EachEndAtTheirOwnFirstZeroByte)
{
    // A label padded with zero bytes ends there; the labels after it are read all the same.
    C3dBuilder b;
    b.events = {{"HS", 0.1f, true}, {"TO", 0.2f, true}};
    // The label area is 18 four-byte slots. The second label starts at byte 4, right after "HS"
    // and its two zero bytes.
    std::string labels(72, '\0');
    labels.replace(0, 2, "HS");
    labels.replace(4, 2, "TO");
    b.eventLabelBytes = labels;
    auto r = readBuilt(b);
    ASSERT_TRUE(r->opened);
    EXPECT_EQ(r->c3d->GetEvents()[0].m_strLabel, "HS");
    EXPECT_EQ(r->c3d->GetEvents()[1].m_strLabel, "TO");

    C3dBuilder three;
    // The middle label, "LTO", is the one cut short by a zero byte, while its neighbours keep
    // their spaces.
    three.addZeroPaddedEvents();
    auto t = readBuilt(three);
    ASSERT_TRUE(t->opened);
    ASSERT_EQ(t->c3d->GetEvents().size(), 3u);
    EXPECT_EQ(t->c3d->GetEvents()[0].m_strLabel, "RHS ");
    EXPECT_EQ(t->c3d->GetEvents()[1].m_strLabel, "LTO");
    EXPECT_EQ(t->c3d->GetEvents()[2].m_strLabel, "RTO ");
}

TEST(CC3dRead, Groups_KeepNameLockDescription_AndSkipEmptyNames)
{
    C3dBuilder b(C3dProcessor::Dec);
    b.addGroup(1, "POINT", "3-D points", true);
    // A name starting with a zero byte drops the group, but its parameter KEPT is still read and
    // keeps group number 2.
    b.addGroup(2, std::string("\0X", 2), "nameless");
    b.addIntParam(2, "KEPT", {3});
    b.addGroup(3, "LAST");
    auto r = readBuilt(b);
    ASSERT_TRUE(r->opened);
    const CC3d &c = *r->c3d;
    ASSERT_EQ(c.GetGroupCount(), 2);
    EXPECT_EQ(c.GetGroups()[0].m_strName, "POINT");
    EXPECT_TRUE(c.GetGroups()[0].m_bLocked);
    // The locked group is stored with number -1.
    EXPECT_EQ(c.GetGroups()[0].m_nNumber, -1);
    EXPECT_EQ(c.GetGroups()[0].m_strDescription, "3-D points");
    EXPECT_EQ(c.GetGroups()[1].m_strName, "LAST");
    ASSERT_EQ(c.GetParameterCount(), 1);
    EXPECT_EQ(c.GetParams()[0].m_nGroupNumber, 2);
}

TEST(CC3dRead, NegativeOffsets_EndTheWalk_KeepingAGroupButNotAParameter)
{
    C3dBuilder g;
    g.addGroup(1, "G");
    // An offset of -1 on a group record still keeps that group, but the walk stops there, so NEVER
    // is not read.
    g.records.back().offset = -1;
    g.addGroup(2, "NEVER");
    auto rg = readBuilt(g);
    ASSERT_TRUE(rg->opened);
    EXPECT_EQ(rg->c3d->GetGroupCount(), 1);

    C3dBuilder p;
    p.addGroup(1, "G");
    p.addIntParam(1, "A", {1});
    p.addIntParam(1, "DROPPED", {2});
    // A negative offset on a parameter record drops that parameter as well as ending the walk.
    // Only "A" remains.
    p.records.back().offset = -3;
    p.addIntParam(1, "NEVER", {3});
    auto rp = readBuilt(p);
    ASSERT_TRUE(rp->opened);
    ASSERT_EQ(rp->c3d->GetParameterCount(), 1);
    EXPECT_EQ(rp->c3d->GetParams()[0].m_strName, "A");
}

TEST(CC3dRead, ParameterSection_ReadsTheChainPastItsBlockCount_UntilTheDataSection)
{
    C3dBuilder b;
    b.addGroup(1, "G");
    // Sixty character parameters are more records than one block holds.
    for (int i = 0; i < 60; ++i) {
        std::string name = "P";
        name += std::to_string(i);
        b.addCharParam(1, name, {"0123456789"});
    }
    b.blockCount = 1; // the records run into a second block
    auto r = readBuilt(b);
    ASSERT_TRUE(r->opened);
    EXPECT_EQ(r->c3d->GetParameterCount(), 60);
    // A data section that starts at the second block ends the chain there.
    b.dataStart = 3;
    r = readBuilt(b);
    ASSERT_TRUE(r->opened);
    // Only the parameters in the first block survive, so the count lies strictly between 20 and
    // 60.
    EXPECT_GT(r->c3d->GetParameterCount(), 20);
    EXPECT_LT(r->c3d->GetParameterCount(), 60);
}

TEST(CC3dRead, NoParameters_WhenTheSectionStartIsBelowBlock2)
{
    // A parameter start of 0 or 1 yields no groups, yet the header is still read and the file
    // opens.
    for (const std::uint8_t start : {std::uint8_t{0}, std::uint8_t{1}}) {
        C3dBuilder b(C3dProcessor::Sgi);
        b.paramStart = start;
        b.points = 84; // the low byte of word 2 sits in header byte 3 of an SGI file
        b.frameRate = 50.0f;
        auto r = readBuilt(b);
        ASSERT_TRUE(r->opened) << int(start);
        EXPECT_EQ(r->c3d->GetFileType(), kinora::FILETYPE_SGI);
        EXPECT_EQ(r->c3d->GetPoints(), 84);
        EXPECT_EQ(r->c3d->GetGroupCount(), 0);
    }
}

TEST(CC3dRead, TrialRange_MustMatchTheHeader)
{
    struct Case
    {
        std::vector<int> start, end;
        bool opens;
    };
    // With the header running to frame 200, a start of {1, 0} and an end of {200, 0} agree. A
    // nonzero second element or a wrong start makes them disagree.
    const Case cases[] = {
        {{1, 0}, {200, 0}, true},
        {{1, 0}, {200, 1}, false},
        {{2, 0}, {200, 0}, false},
        {{1}, {999}, true}, // one element: not checked
    };
    for (const Case &c : cases) {
        C3dBuilder b;
        b.lastFrame = 200;
        // No frames are written, so these cases turn only on the TRIAL check.
        b.framesWritten = 0;
        b.addGroup(1, "TRIAL");
        b.addIntParam(1, "ACTUAL_START_FIELD", c.start, {int(c.start.size())});
        b.addIntParam(1, "ACTUAL_END_FIELD", c.end, {int(c.end.size())});
        auto r = readBuilt(b);
        EXPECT_EQ(r->opened, c.opens);
        if (c.opens) {
            EXPECT_TRUE(r->messages.entries.empty());
        } else {
            // A failed check leaves exactly one message, no groups and no data allocated.
            ASSERT_EQ(r->messages.texts().size(), 1u);
            EXPECT_EQ(r->messages.texts()[0], "This file has extra frames defined in the TRIAL "
                                              "group.  \nPlease contact Varnholt, Inc.");
            EXPECT_EQ(r->c3d->GetGroupCount(), 0);
            EXPECT_FALSE(r->c3d->IsDataAllocated());
        }
    }
}

TEST(CC3dRead, TrialRange_OfFloatsAndCharacters)
{
    C3dBuilder b;
    // A float start of 40000.7 is accepted for frame 40000, and the group name is given in lower
    // case.
    b.firstFrame = 40000;
    b.lastFrame = 40002;
    b.addGroup(1, "trial");
    b.addFloatParam(1, "ACTUAL_START_FIELD", {40000.7f, 0.0f});
    b.addFloatParam(1, "ACTUAL_END_FIELD", {40002.0f, 0.0f});
    EXPECT_TRUE(readBuilt(b)->opened);

    C3dBuilder ch;
    ch.lastFrame = 5;
    ch.addGroup(1, "TRIAL");
    // Character values would disagree with the header here, yet the file opens.
    ch.addCharParam(1, "ACTUAL_START_FIELD", {"99", "98"});
    ch.addIntParam(1, "ACTUAL_END_FIELD", {7, 7});
    EXPECT_TRUE(readBuilt(ch)->opened);
}

TEST(CC3dRead, FileWithoutAnalog_ReadsItsPointsOnly)
{
    C3dBuilder b;
    b.points = 3;
    // Without samples per frame there are no channels, whatever the analog word says.
    b.analogWord = 12; // 12 values a frame, but no samples per frame: no channels
    b.lastFrame = 4;
    auto r = readBuilt(b);
    ASSERT_TRUE(r->opened);
    EXPECT_EQ(r->c3d->GetAnalogChannels(), 0);
    EXPECT_TRUE(r->c3d->GetAnalog().empty());
    EXPECT_EQ(r->c3d->GetPoints3d().size(), 3u);
    // The coordinate comes back equal to the builder's default value for frame 3, point 2, axis 1.
    EXPECT_EQ(r->c3d->GetPoints3d()[2].GetCoordinate(3, 1, 1.0f, false),
              float(C3dBuilder::pointDefault(3, 2, 1)));
}

TEST(CC3dRead, Open_ReadsTheNamedFile_AndFailsQuietlyWhenItIsMissing)
{
    testing_support::TempDir dir;
    C3dBuilder b = interleaved(C3dProcessor::Pc, false);
    testing_support::RecordingMessageSink messages;
    CC3d c(&messages);
    c.SetFileName(dir.file("missing.c3d"));
    // A missing file fails without adding any message, as the final check shows.
    EXPECT_FALSE(c.Open());
    c.SetFileName(dir.file("walk.c3d"));
    ASSERT_TRUE(b.writeFile(c.GetFileName()));
    ASSERT_TRUE(c.Open());
    EXPECT_TRUE(c.IsOpen());
    // After a successful Open the model holds its data but no open file handle.
    EXPECT_FALSE(kinora::CC3dTestAccess::IsFileOpen(c));
    EXPECT_EQ(c.GetPoints3d()[1].GetCoordinate(9, 2, 1.0f, false), 1000 + 200 + 9);
    EXPECT_TRUE(messages.entries.empty());
    c.Close();
    EXPECT_FALSE(c.IsOpen());
    // Close drops the data and the groups, but the header counts read stay.
    EXPECT_FALSE(c.IsDataAllocated());
    EXPECT_TRUE(c.GetGroups().empty());
    EXPECT_EQ(c.GetPoints(), 2); // header members stay
}

TEST(CC3dRead, Open_FailsQuietlyAtOnce_WhenThePathIsANamedPipeOrAFolder)
{
    testing_support::TempDir dir;
    testing_support::RecordingMessageSink messages;
    CC3d c(&messages);
    // A 20-second alarm guards both paths, so an Open that blocks on the pipe ends the test
    // instead of hanging it.
    const testing_support::ScopedAlarm watchdog(20);
    for (const std::string &path : {testing_support::makeFifo(dir, "pipe.c3d"), dir.path()}) {
        c.SetFileName(path);
        EXPECT_FALSE(c.Open()) << path;
        EXPECT_FALSE(c.IsOpen());
        EXPECT_FALSE(kinora::CC3dTestAccess::IsFileOpen(c));
    }
    EXPECT_TRUE(messages.entries.empty());
}
