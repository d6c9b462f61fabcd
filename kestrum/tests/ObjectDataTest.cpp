// Events, single point and analog values, frames, channels and points through IC3D, with the
// edits read back from a saved file.
#include "ObjectTestFixture.h"

#include "platform/base/NumberText.h"

#include <string>
#include <vector>

using namespace kestrum_test;

namespace {

// Each test gets its own temporary directory and a new IC3D in c3d. The helpers open a built file
// there, save and reopen it, and read single values, checking each HRESULT without stopping the
// test.
class ObjectData : public ::testing::Test
{
protected:
    // The mode goes straight to openBuilt. The default, 3, loads the whole file, while
    // EventTime_WorksInHeaderMode passes 1 for a header-only open.
    void open(const testing_support::C3dBuilder &b, int mode = 3)
    {
        m_path = openBuilt(c3d.get(), m_dir, b, mode);
    }
    // Saves to a new file and opens it in a second object.
    Ref<IC3D> saveAndReopen(int fileType = 0)
    {
        // The counter gives each save its own name (saved1.c3d, saved2.c3d and so on), so no save
        // in a test overwrites an earlier one.
        const std::string saved = m_dir.file("saved" + platform::formatInt(++m_saves) + ".c3d");
        INT ret = 0;
        EXPECT_EQ(c3d->SaveFile(text(saved).get(), fileType, &ret), S_OK);
        EXPECT_EQ(ret, 1);
        // The reopened file lives in a separate object, so later edits to c3d, such as the final
        // DeleteFrames in Frames_AreInsertedAndDeletedByFrameNumber, do not reach it.
        Ref<IC3D> back = newC3D();
        EXPECT_EQ(back->Open(text(saved).get(), 3, &ret), S_OK);
        return back;
    }
    // Frames count from 1, so frame 4 reads stored index 3. The scaled flag becomes 1 or 0, and
    // the value must come back as VT_R4 in integer and real files alike.
    float point(IC3D *o, int p, int cord, int frame, bool scaled = false)
    {
        Variant v;
        EXPECT_EQ(o->GetPointData(p, cord, frame, scaled ? 1 : 0, v.out()), S_OK);
        EXPECT_EQ(v.vt(), VT_R4);
        return v.get()->fltVal;
    }
    // Frame and subframe count from 1. The fourth argument is 0 here, where the scaled reads in
    // AnalogSample_CountsSubframesFromOne pass 1, and the next two are offset 0 and scale 1.
    float analog(IC3D *o, int ch, int frame, int sub)
    {
        Variant v;
        EXPECT_EQ(o->GetAnalogData(ch, frame, sub, 0, 0, 1, 0, v.out()), S_OK);
        return v.get()->fltVal;
    }

    testing_support::TempDir m_dir;
    Ref<IC3D> c3d = newC3D();
    std::string m_path;
    int m_saves = 0;
};

} // namespace

TEST_F(ObjectData, AddEvent_CutsTheLabelAndRefusesThe19th)
{
    open(smallBuilder());
    INT index = -1;
    // The small file already holds two events, so this one gets index 2. Its label is cut to four
    // characters, so HEELSTRIKE becomes HEEL.
    ASSERT_EQ(c3d->AddEvent(text("HEELSTRIKE").get(), 1, 0.5f, &index), S_OK);
    EXPECT_EQ(index, 2);
    ASSERT_EQ(c3d->AddEvent(text("").get(), 0, 0.0f, &index), S_OK);
    BstrHolder label;
    c3d->GetEventLabel(2, label.out());
    EXPECT_EQ(label.utf8(), "HEEL");
    // The empty-label event took index 3, so these fourteen take indices 4 to 17 and bring the
    // count to 18.
    for (int i = 4; i < 18; ++i)
        ASSERT_EQ(c3d->AddEvent(text("E").get(), 0, float(i), &index), S_OK);
    // The 19th is refused, and the out index, which held 17 from the loop, is overwritten with -1.
    EXPECT_EQ(c3d->AddEvent(text("LAST").get(), 0, 1.0f, &index), E_FAIL);
    EXPECT_EQ(lastError(c3d.get()), 2016);
    EXPECT_EQ(index, -1);
}

TEST_F(ObjectData, EventEdits_AreReadBackFromTheSavedFile)
{
    open(smallBuilder());
    INT ret = 0;
    ASSERT_EQ(c3d->SetEventLabel(0, text("RHS").get(), &ret), S_OK);
    ASSERT_EQ(c3d->SetEventTime(1, 0.75f, &ret), S_OK);
    ASSERT_EQ(c3d->SetEventStatus(1, 7, &ret), S_OK);
    ASSERT_EQ(c3d->AddEvent(text("LTO").get(), 0, 0.9f, &ret), S_OK);
    // Deleting event 0 shifts the rest down: the retimed event becomes 0 and LTO moves from 2 to
    // 1. The saved file holds two events, and status 7 reads back as 1.
    ASSERT_EQ(c3d->DeleteEvent(0, &ret), S_OK);
    Ref<IC3D> back = saveAndReopen();
    INT n = 0;
    back->GetNumberEvents(&n);
    ASSERT_EQ(n, 2);
    float t = 0;
    back->GetEventTime(0, &t);
    EXPECT_FLOAT_EQ(t, 0.75f);
    BYTE status = 0;
    back->GetEventStatus(0, &status);
    EXPECT_EQ(status, 1);
    BstrHolder label;
    back->GetEventLabel(1, label.out());
    EXPECT_EQ(label.utf8(), "LTO "); // written blank-padded to 4 characters
}

TEST_F(ObjectData, EventLabelPaddedWithZeros_EndsThereAndTheNextLabelIsRead)
{
    testing_support::C3dBuilder b = smallBuilder();
    b.addZeroPaddedEvents();
    open(b);
    auto labels = [](IC3D *o) {
        std::vector<std::string> all;
        INT n = 0;
        EXPECT_EQ(o->GetNumberEvents(&n), S_OK);
        for (INT i = 0; i < n; ++i) {
            BstrHolder label;
            EXPECT_EQ(o->GetEventLabel(i, label.out()), S_OK);
            all.push_back(label.utf8());
        }
        return all;
    };
    // One of the built labels is padded with zero bytes, so it ends at its first zero as LTO. The
    // label after it is still read from its own slot as RTO, with its blank padding.
    const std::vector<std::string> expected = {"RHS ", "LTO", "RTO "};
    EXPECT_EQ(labels(c3d.get()), expected);
    Ref<IC3D> back = saveAndReopen();
    EXPECT_EQ(labels(back.get()), expected);
}

TEST_F(ObjectData, EventTime_WorksInHeaderMode)
{
    open(smallBuilder(), 1);
    float t = 0;
    ASSERT_EQ(c3d->GetEventTime(1, &t), S_OK);
    EXPECT_FLOAT_EQ(t, 0.3f);
    BYTE status = 9;
    ASSERT_EQ(c3d->GetEventStatus(1, &status), S_OK);
    EXPECT_EQ(status, 0);
}

TEST_F(ObjectData, PointValues_AreRawOrScaledInAnIntegerFile)
{
    testing_support::C3dBuilder b = smallBuilder();
    // Word 3 holds the residual and mask, and 0x0305 gives every point mask byte 3 and residual
    // byte 5. The other words are 100 x point + 10 x coordinate + frame index, so point 1,
    // coordinate 2, frame 4 gives 100 + 20 + 3 = 123.
    b.pointValue = [](int f, int p, int c) { return c == 3 ? 0x0305 : 100 * p + 10 * c + f; };
    open(b);
    EXPECT_FLOAT_EQ(point(c3d.get(), 1, 2, 4), 123.0f);      // frame 4 is index 3
    EXPECT_FLOAT_EQ(point(c3d.get(), 1, 2, 4, true), 61.5f); // x 0.5
    float residual = 0;
    ASSERT_EQ(c3d->GetPointResidual(0, 1, &residual), S_OK);
    // The residual is byte 5 times the scale of 0.5 seen in the scaled read.
    EXPECT_FLOAT_EQ(residual, 2.5f);
    BstrHolder mask;
    ASSERT_EQ(c3d->GetPointMask(0, 1, mask.out()), S_OK);
    // Mask byte 3 sets bits 0 and 1, written lowest bit first as seven characters.
    EXPECT_EQ(mask.utf8(), "1100000");
}

TEST_F(ObjectData, SetPointData_RoundsVariantsAndSetsResidualAndMask)
{
    testing_support::C3dBuilder b = smallBuilder();
    // -1 in word 3 marks every point invalid, which is why the first residual read is -1.
    b.pointValue = [](int, int, int c) { return c == 3 ? -1 : 0; }; // no point valid
    open(b);
    INT ret = 0;
    // In this integer file the double 3.6 is stored rounded, as 4. The text 2.5 below is converted
    // and stored as 2.
    ASSERT_EQ(c3d->SetPointData(0, 0, 2, *Variant(3.6).get(), &ret), S_OK);
    EXPECT_EQ(ret, 1);
    EXPECT_FLOAT_EQ(point(c3d.get(), 0, 0, 2), 4.0f);
    ASSERT_EQ(c3d->SetPointData(0, 1, 2, *Variant("2.5").get(), &ret), S_OK);
    EXPECT_FLOAT_EQ(point(c3d.get(), 0, 1, 2), 2.0f);
    // This is a one-element VT_R4 array. Through SetPointDataExFP its 3.6 is stored as 3, not the
    // 4 that SetPointData gives.
    Variant fp(SafeArrayCreateVector(VT_R4, 0, 1), VT_R4);
    static_cast<float *>(fp.get()->parray->pvData)[0] = 3.6f;
    ASSERT_EQ(c3d->SetPointDataExFP(0, 2, 2, *fp.get(), &ret), S_OK);
    EXPECT_FLOAT_EQ(point(c3d.get(), 0, 2, 2), 3.0f);

    float residual = 0;
    c3d->GetPointResidual(0, 3, &residual);
    EXPECT_FLOAT_EQ(residual, -1.0f);
    // Coordinate 3 writes the residual, which makes the invalid point valid with an all-zero mask.
    // Coordinate 4 below writes the mask from seven characters.
    ASSERT_EQ(c3d->SetPointData(0, 3, 3, *Variant(2.0f).get(), &ret), S_OK);
    c3d->GetPointResidual(0, 3, &residual);
    EXPECT_FLOAT_EQ(residual, 2.0f);
    BstrHolder mask;
    c3d->GetPointMask(0, 3, mask.out());
    EXPECT_EQ(mask.utf8(), "0000000");
    ASSERT_EQ(c3d->SetPointData(0, 4, 3, *Variant("0100001").get(), &ret), S_OK);
    Ref<IC3D> back = saveAndReopen();
    back->GetPointMask(0, 3, mask.out());
    EXPECT_EQ(mask.utf8(), "0100001");
    back->GetPointResidual(0, 3, &residual);
    EXPECT_FLOAT_EQ(residual, 2.0f);
    EXPECT_FLOAT_EQ(point(back.get(), 0, 0, 2), 4.0f);
}

TEST_F(ObjectData, SetPointData_InARealFileStoresTheFloat)
{
    // Built with false, the file reports data type 2, and the scaled read returns the stored 3.6
    // without rounding.
    open(smallBuilder(false));
    INT ret = 0;
    ASSERT_EQ(c3d->SetPointData(1, 0, 10, *Variant(3.6).get(), &ret), S_OK);
    EXPECT_FLOAT_EQ(point(c3d.get(), 1, 0, 10, true), 3.6f);
    INT type = 0;
    c3d->GetDataType(&type);
    EXPECT_EQ(type, 2);
}

TEST_F(ObjectData, AnalogSample_CountsSubframesFromOne)
{
    testing_support::C3dBuilder b = smallBuilder();
    // Values are 1000 x channel + 10 x frame index + sample index, with both indices from 0.
    // Channel 2, frame 3, subframe 1 gives 2000 + 20 + 0 = 2020, and channel 1, frame 1, subframe
    // 1 gives the 1000 read below.
    b.analogValue = [](int f, int s, int c) { return 1000 * c + 10 * f + s; };
    open(b);
    EXPECT_FLOAT_EQ(analog(c3d.get(), 2, 3, 1), 2020.0f);
    EXPECT_FLOAT_EQ(analog(c3d.get(), 2, 3, 2), 2021.0f); // the last sample of frame 3
    // Scaled with the file's offset 0 and scale 1, then with the caller's.
    Variant v;
    ASSERT_EQ(c3d->GetAnalogData(1, 1, 1, 1, 0, 1, 0, v.out()), S_OK);
    EXPECT_FLOAT_EQ(v.get()->fltVal, 1000.0f);
    ASSERT_EQ(c3d->GetAnalogData(1, 1, 1, 1, 500.0f, 2.0f, 1, v.out()), S_OK);
    EXPECT_FLOAT_EQ(v.get()->fltVal, 1000.0f);
    INT ret = 0;
    // Frame 10, subframe 2 is the file's last sample, and the saved copy must hold -123 there.
    ASSERT_EQ(c3d->SetAnalogData(0, 10, 2, *Variant(-123).get(), &ret), S_OK);
    Ref<IC3D> back = saveAndReopen();
    EXPECT_FLOAT_EQ(analog(back.get(), 0, 10, 2), -123.0f);
}

TEST_F(ObjectData, ZeroAnalogChannel_MovesTheMeanToTheOffset)
{
    testing_support::C3dBuilder b = smallBuilder();
    // Every channel gets 100 + 2 x frame index + sample index, a mean of 109.5 over channel 0's 20
    // samples.
    b.analogValue = [](int f, int s, int) { return 100 + f * 2 + s; };
    open(b);
    INT ret = 0;
    // The 0.51 tolerance below lets the samples stay whole numbers after a shift of 109.5.
    ASSERT_EQ(c3d->ZeroAnalogChannel(0, 1, 0, &ret), S_OK);
    double sum = 0;
    for (int f = 1; f <= 10; ++f)
        sum += analog(c3d.get(), 0, f, 1) + analog(c3d.get(), 0, f, 2);
    EXPECT_NEAR(sum / 20, 0.0, 0.51); // ANALOG:OFFSET is 0
    BYTE modified = 0;
    c3d->IsModified(&modified);
    EXPECT_EQ(modified, 1);
}

TEST_F(ObjectData, Frames_AreInsertedAndDeletedByFrameNumber)
{
    testing_support::C3dBuilder b = smallBuilder();
    // A word 3 of 0 keeps every point valid. Here x is 10 x frame index + point, so point 0 reads
    // 0, 10 and 20 for the old frames 1, 2 and 3.
    b.pointValue = [](int f, int p, int c) { return c == 3 ? 0 : 10 * f + p; };
    open(b);
    INT n = 0;
    // -1 puts the five new frames before frame 1, so old frames 1 to 10 become frames 6 to 15.
    ASSERT_EQ(c3d->AddFrames(5, -1, &n), S_OK);
    EXPECT_EQ(n, 15);
    INT last = 0;
    c3d->GetVideoFrame(1, &last);
    EXPECT_EQ(last, 15);
    EXPECT_FLOAT_EQ(point(c3d.get(), 0, 0, 6), 0.0f); // old frame 1 is frame 6 now
    EXPECT_FLOAT_EQ(point(c3d.get(), 0, 0, 7), 10.0f);
    // 7 inserts after frame 7, so old frame 3, which had become frame 8, moves to frame 10.
    ASSERT_EQ(c3d->AddFrames(2, 7, &n), S_OK);
    EXPECT_EQ(n, 17);
    EXPECT_FLOAT_EQ(point(c3d.get(), 0, 0, 10), 20.0f);
    // Frames 1 to 5 are the five inserted first. Removing them leaves 12 frames, with old frame 2
    // back at frame 2.
    ASSERT_EQ(c3d->DeleteFrames(1, 5, &n), S_OK);
    EXPECT_EQ(n, 12);
    EXPECT_FLOAT_EQ(point(c3d.get(), 0, 0, 2), 10.0f);
    Ref<IC3D> back = saveAndReopen();
    back->GetVideoFrame(1, &last);
    EXPECT_EQ(last, 12);
    EXPECT_FLOAT_EQ(point(back.get(), 0, 0, 2), 10.0f);
    // This acts on c3d only, so the reopened copy keeps its 12 frames.
    ASSERT_EQ(c3d->DeleteFrames(1, 12, &n), S_OK);
    EXPECT_EQ(n, 0);
    // With no frames left there is no frame to address.
    EXPECT_EQ(c3d->GetPointData(0, 0, 0, 0, Variant().get()), E_FAIL);
    EXPECT_EQ(lastError(c3d.get()), 2012);
    Variant all;
    // The ranged read with -1, -1 still succeeds with no frames and returns an array with no
    // elements.
    ASSERT_EQ(c3d->GetPointDataEx(0, 0, -1, -1, 0, all.out()), S_OK);
    EXPECT_EQ(safeArrayElementCount(all.get()->parray), 0u);
}

TEST_F(ObjectData, ChannelsAndPoints_AreAddedAndDeleted)
{
    open(smallBuilder());
    INT index = -1, ret = 0, n = 0;
    // The small file has analog channels 0 to 2 and points 0 and 1, so the new ones take 3 and 2.
    // After the deletions below they become 2 and 1.
    ASSERT_EQ(c3d->AddAnalogChannel(&index), S_OK);
    EXPECT_EQ(index, 3);
    ASSERT_EQ(c3d->AddMarker(&index), S_OK);
    EXPECT_EQ(index, 2);
    ASSERT_EQ(c3d->DeleteAnalogChannel(0, &ret), S_OK);
    ASSERT_EQ(c3d->DeleteMarker(0, &ret), S_OK);
    Ref<IC3D> back = saveAndReopen();
    back->GetAnalogChannels(&n);
    EXPECT_EQ(n, 3);
    back->GetNumber3DPoints(&n);
    EXPECT_EQ(n, 2);
    // ANALOG:OFFSET names 0 for the new channel's neighbours: new samples hold the offset.
    EXPECT_FLOAT_EQ(analog(back.get(), 2, 5, 1), 0.0f);
}
