// Open, NewFile, SaveFile and the header through IC3D.
#include "ObjectTestFixture.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace kestrum_test;

namespace {

// Fixture for one test: a fresh temporary folder and a fresh IC3D object, so no file or last-error
// value carries over from another test.
class ObjectFile : public ::testing::Test
{
protected:
    // Passes the path through text() to IC3D::Open and returns its HRESULT; ret receives the
    // method's own flag, which these tests see as 1 after a refused open and 0 after a good one.
    HRESULT open(const std::string &path, int mode, INT &ret)
    {
        return c3d->Open(text(path).get(), mode, &ret);
    }
    testing_support::TempDir m_dir;
    Ref<IC3D> c3d = newC3D();
};

// Calls any INT getter of IC3D through a member pointer. v starts at -99 so a getter that fails
// without writing is visible, and EXPECT_EQ rather than ASSERT lets the calling test go on.
INT get(IC3D *c, HRESULT (IC3D::*getter)(INT *))
{
    INT v = -99;
    EXPECT_EQ((c->*getter)(&v), S_OK);
    return v;
}

} // namespace

TEST_F(ObjectFile, Open_RefusesWhatIsNoReadableC3dFile)
{
    // A full 512-byte buffer with only its first two bytes set, so it is long enough to read but
    // is not accepted as a C3D file (code 2002), unlike the two-byte "short header" case (code
    // 2001).
    std::string notC3d(512, '\0');
    notC3d[0] = 2;
    notC3d[1] = 0x51;
    struct Case
    {
        const char *what;
        std::string path;
        int code;
    };
    const Case cases[] = {
        {"missing", m_dir.file("missing.c3d"), 2008},
        {"empty name", "", 2008},
        {"folder", m_dir.path(), 2000},
        {"short header", m_dir.write("short.c3d", std::string("\x02\x50", 2)), 2001},
        {"not C3D", m_dir.write("other.c3d", notC3d), 2002},
    };
    // Every refusal has the same shape: E_FAIL, ret set to 1, and a last error that tells the
    // cases apart.
    for (const Case &c : cases) {
        INT ret = -1;
        EXPECT_EQ(open(c.path, 3, ret), E_FAIL) << c.what;
        EXPECT_EQ(ret, 1) << c.what;
        EXPECT_EQ(lastError(c3d.get()), c.code) << c.what;
    }
}

TEST_F(ObjectFile, Open_WithoutReadPermission_Gives2009)
{
    // Permission bits do not stop root from reading, so under root the open would succeed and the
    // test would prove nothing.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    const std::string path = m_dir.write("locked.c3d", smallBuilder().build());
    // 0200 leaves the owner write permission only, so the file exists but cannot be read.
    ASSERT_EQ(chmod(path.c_str(), 0200), 0);
    INT ret = -1;
    EXPECT_EQ(open(path, 3, ret), E_FAIL);
    EXPECT_EQ(lastError(c3d.get()), 2009);
}

TEST_F(ObjectFile, Open_ModesLoadHeaderParametersOrEverything)
{
    testing_support::C3dBuilder b = smallBuilder();
    const std::string path = m_dir.write("small.c3d", b.build());
    struct Case
    {
        int mode;
        bool params, data;
    };
    // Mode 1 loads the header only, mode 2 adds the parameters, and mode 3 loads the data too; 0,
    // 4 and -1 behave like 3. The point count comes from the header, so it is read in every mode.
    for (const Case &c : {Case{1, false, false}, Case{2, true, false}, Case{3, true, true},
                          Case{0, true, true}, Case{4, true, true}, Case{-1, true, true}}) {
        INT ret = -1, n = 0;
        ASSERT_EQ(open(path, c.mode, ret), S_OK) << c.mode;
        EXPECT_EQ(ret, 0);
        EXPECT_EQ(c3d->GetNumber3DPoints(&n), S_OK);
        EXPECT_EQ(c3d->GetNumberGroups(&n), c.params ? S_OK : E_FAIL) << c.mode;
        Variant v;
        EXPECT_EQ(c3d->GetAnalogData(0, 1, 1, 0, 0, 1, 0, v.out()), c.data ? S_OK : E_FAIL)
            << c.mode;
        // Asking for data the mode did not load sets 2015, whose text says the data is not
        // available in the mode the file was opened in.
        if (!c.data) {
            EXPECT_EQ(lastError(c3d.get()), 2015);
        }
    }
}

TEST_F(ObjectFile, Header_ReportsTheFileFields)
{
    testing_support::C3dBuilder b = smallBuilder();
    // A value other than the builder's default, so the reported gap shows the field is really read
    // from the file.
    b.maxGap = 4;
    openBuilt(c3d.get(), m_dir, b);
    EXPECT_EQ(get(c3d.get(), &IC3D::GetNumber3DPoints), 2);
    EXPECT_EQ(get(c3d.get(), &IC3D::GetAnalogChannels), 3);
    EXPECT_EQ(get(c3d.get(), &IC3D::GetMaxInterpolationGap), 4);
    EXPECT_EQ(get(c3d.get(), &IC3D::GetAnalogVideoRatio), 2);
    // The starting record must match the block where the builder placed the data, not a fixed
    // number.
    EXPECT_EQ(get(c3d.get(), &IC3D::GetStartingRecord), b.dataStartBlock());
    EXPECT_EQ(get(c3d.get(), &IC3D::GetFileType), 1);
    EXPECT_EQ(get(c3d.get(), &IC3D::GetDataType), 1);
    float f = 0;
    c3d->GetHeaderScaleFactor(&f);
    EXPECT_FLOAT_EQ(f, 0.5f);
    c3d->GetVideoFrameRate(&f);
    EXPECT_FLOAT_EQ(f, 50.0f);
}

TEST_F(ObjectFile, TrialFrames_ReplaceTheHeaderRange)
{
    testing_support::C3dBuilder b = smallBuilder();
    // With TRIAL ACTUAL_START_FIELD 5 and ACTUAL_END_FIELD 14, GetVideoFrame reports 5 to 14.
    // GetVideoFrameHeader still gives the header's own range of 1 to 10.
    b.addGroup(3, "TRIAL");
    b.addIntParam(3, "ACTUAL_START_FIELD", {5, 0});
    b.addIntParam(3, "ACTUAL_END_FIELD", {14, 0});
    openBuilt(c3d.get(), m_dir, b);
    INT first = 0, last = 0, hFirst = 0, hLast = 0;
    c3d->GetVideoFrame(0, &first);
    c3d->GetVideoFrame(7, &last);
    c3d->GetVideoFrameHeader(0, &hFirst);
    c3d->GetVideoFrameHeader(1, &hLast);
    EXPECT_EQ(first, 5);
    EXPECT_EQ(last, 14);
    EXPECT_EQ(hFirst, 1);
    EXPECT_EQ(hLast, 10);
    Variant v;
    // Point data follows the trial range: frame 14 lies inside it, while frame 4, below the start
    // of 5, is refused.
    EXPECT_EQ(c3d->GetPointData(0, 0, 14, 0, v.out()), S_OK);
    EXPECT_EQ(c3d->GetPointData(0, 0, 4, 0, v.out()), E_FAIL);
}

TEST_F(ObjectFile, ModifiedFlag_FollowsEditsAndSaves)
{
    openBuilt(c3d.get(), m_dir, smallBuilder());
    // Starts at 9, a value IsModified never gives, so each call below must really write the flag.
    BYTE modified = 9;
    c3d->IsModified(&modified);
    EXPECT_EQ(modified, 0);
    INT ret = 0;
    ASSERT_EQ(c3d->SetMaxInterpolationGap(7, &ret), S_OK);
    c3d->IsModified(&modified);
    EXPECT_EQ(modified, 1);
    // A save to any name clears the flag, even though the object was opened from another file.
    ASSERT_EQ(c3d->SaveFile(text(m_dir.file("out.c3d")).get(), 0, &ret), S_OK);
    c3d->IsModified(&modified);
    EXPECT_EQ(modified, 0);
    // Saving with an empty name writes the file the object was opened with.
    ASSERT_EQ(c3d->SetMaxInterpolationGap(8, &ret), S_OK);
    ASSERT_EQ(c3d->SaveFile(nullptr, 0, &ret), S_OK);
    Ref<IC3D> back = newC3D();
    // Mode 1 is enough here because the maximum interpolation gap is a header field.
    ASSERT_EQ(back->Open(text(m_dir.file("small.c3d")).get(), 1, &ret), S_OK);
    EXPECT_EQ(get(back.get(), &IC3D::GetMaxInterpolationGap), 8);
}

TEST_F(ObjectFile, SaveInAnotherFormat_KeepsTheObjectsOwnFormat)
{
    openBuilt(c3d.get(), m_dir, smallBuilder());
    const std::string sgi = m_dir.file("sgi.c3d");
    INT ret = 0;
    // Format 3 applies only to the written file: the object keeps reporting type 1, and only a
    // reopened copy reports 3.
    ASSERT_EQ(c3d->SaveFile(text(sgi).get(), 3, &ret), S_OK);
    EXPECT_EQ(get(c3d.get(), &IC3D::GetFileType), 1);
    const std::string bytes = testing_support::readFile(sgi);
    // The first byte of the file gives a 1-based block number and blocks are 512 bytes long; a
    // first byte of 2 gives offset 512.
    const std::size_t section = (std::size_t(static_cast<unsigned char>(bytes[0])) - 1) * 512;
    ASSERT_GT(bytes.size(), section + 3);
    EXPECT_EQ(static_cast<unsigned char>(bytes[section + 3]), 86);
    Ref<IC3D> back = newC3D();
    ASSERT_EQ(back->Open(text(sgi).get(), 3, &ret), S_OK);
    EXPECT_EQ(get(back.get(), &IC3D::GetFileType), 3);
    // Analog values read from both objects at the first and the last frame must be equal, so the
    // samples survive the save in format 3.
    for (int frame : {1, 10}) {
        Variant a, b;
        c3d->GetAnalogData(2, frame, 2, 0, 0, 1, 0, a.out());
        back->GetAnalogData(2, frame, 2, 0, 0, 1, 0, b.out());
        EXPECT_EQ(a.get()->fltVal, b.get()->fltVal);
    }
}

TEST_F(ObjectFile, NewFile_MakesAFileThatSavesAndReadsBack)
{
    INT ret = 0;
    // NewFile reports 1 in ret when it succeeds, and the new object starts out modified because it
    // has never been saved.
    ASSERT_EQ(c3d->NewFile(nullptr, 7, 5, 3, 2, 2, 100.0f, 0.1f, 20, &ret), S_OK);
    EXPECT_EQ(ret, 1);
    EXPECT_EQ(get(c3d.get(), &IC3D::GetFileType), 1);
    EXPECT_EQ(get(c3d.get(), &IC3D::GetDataType), 1);
    BYTE modified = 0;
    c3d->IsModified(&modified);
    EXPECT_EQ(modified, 1);
    // No file name yet: the save needs one.
    EXPECT_EQ(c3d->SaveFile(nullptr, 0, &ret), E_FAIL);
    EXPECT_EQ(lastError(c3d.get()), 2041);
    INT labels = -1;
    c3d->GetParameterIndex(text("ANALOG").get(), text("LABELS").get(), &labels);
    Variant label;
    // The channel count of 3 gives three analog labels; index 2 is the third label, CH003.
    ASSERT_EQ(c3d->GetParameterValue(labels, 2, label.out()), S_OK);
    EXPECT_EQ(text(label.get()->bstrVal), "CH003");
    float residual = 0;
    // Residuals start at -1 in a new file; frame 20 is its last frame, as the read-back below
    // confirms.
    c3d->GetPointResidual(1, 20, &residual);
    EXPECT_FLOAT_EQ(residual, -1.0f);
    const std::string path = m_dir.file("new.c3d");
    ASSERT_EQ(c3d->SaveFile(text(path).get(), 2, &ret), S_OK);
    Ref<IC3D> back = newC3D();
    ASSERT_EQ(back->Open(text(path).get(), 3, &ret), S_OK);
    EXPECT_EQ(get(back.get(), &IC3D::GetFileType), 2);
    EXPECT_EQ(get(back.get(), &IC3D::GetAnalogChannels), 3);
    INT last = 0;
    back->GetVideoFrame(1, &last);
    EXPECT_EQ(last, 20);
}

TEST_F(ObjectFile, NewFile_RefusalsLeaveTheOpenFile)
{
    openBuilt(c3d.get(), m_dir, smallBuilder());
    INT ret = 9;
    // Each refused NewFile returns E_FAIL with ret 0 and its own error code: 2046 for the negative
    // rate.
    EXPECT_EQ(c3d->NewFile(nullptr, 1, 1, 1, 1, 1, -5.0f, 1, 10, &ret), E_FAIL);
    EXPECT_EQ(ret, 0);
    EXPECT_EQ(lastError(c3d.get()), 2046);
    // Sizes no file can hold are refused before anything is allocated.
    EXPECT_EQ(c3d->NewFile(nullptr, 1, 1, 1, 1, 1, 50.0f, 1, 70000, &ret), E_FAIL);
    EXPECT_EQ(lastError(c3d.get()), 2038);
    // A third count of 300 is refused with 2013, and all the largest counts together are refused
    // with 2007.
    EXPECT_EQ(c3d->NewFile(nullptr, 1, 1, 300, 1, 1, 50.0f, 1, 10, &ret), E_FAIL);
    EXPECT_EQ(lastError(c3d.get()), 2013);
    EXPECT_EQ(c3d->NewFile(nullptr, 1, 1, 255, 65535, 255, 50.0f, 1, 65535, &ret), E_FAIL);
    EXPECT_EQ(lastError(c3d.get()), 2007);
    // The point count of the file opened before is still 2, so no refused call replaced the open
    // file.
    EXPECT_EQ(get(c3d.get(), &IC3D::GetNumber3DPoints), 2);
}

TEST_F(ObjectFile, SetAVRatio_OnAFileWithoutChannelsSetsTheAnalogRate)
{
    INT ret = 0;
    // The file has no analog channels, yet the ratio is still stored. It also sets ANALOG RATE to
    // video rate × ratio: 120 × 3 = 360.
    ASSERT_EQ(c3d->NewFile(nullptr, 1, 1, 0, 0, 1, 120.0f, 0.1f, 5, &ret), S_OK);
    ASSERT_EQ(c3d->SetAVRatio(3, &ret), S_OK);
    EXPECT_EQ(get(c3d.get(), &IC3D::GetAnalogVideoRatio), 3);
    INT rate = -1;
    c3d->GetParameterIndex(text("ANALOG").get(), text("RATE").get(), &rate);
    Variant v;
    ASSERT_EQ(c3d->GetParameterValue(rate, 0, v.out()), S_OK);
    EXPECT_FLOAT_EQ(v.get()->fltVal, 360.0f);
}

TEST_F(ObjectFile, NamesHoldingANul_AreRefused)
{
    // Cut at the NUL, each of these names would be another file: the readable one or out.c3d.
    const std::string path = m_dir.write("small.c3d", smallBuilder().build());
    const std::string out = m_dir.file("out.c3d");
    // The length of 7 keeps the embedded NUL inside the std::string; a two-argument constructor
    // from a plain literal would stop at it.
    const std::string tail("\0.other", 7);
    INT ret = -1;
    EXPECT_EQ(open(path + tail, 3, ret), E_FAIL);
    EXPECT_EQ(ret, 1);
    EXPECT_EQ(lastError(c3d.get()), 2000);
    ASSERT_EQ(open(path, 3, ret), S_OK);
    const INT points = get(c3d.get(), &IC3D::GetNumber3DPoints);
    EXPECT_EQ(c3d->SaveFile(text(out + tail).get(), 0, &ret), E_FAIL);
    EXPECT_EQ(ret, 0);
    EXPECT_EQ(lastError(c3d.get()), 2000);
    // The refused save must not have created out.c3d under the shortened name.
    EXPECT_NE(access(out.c_str(), F_OK), 0);
    EXPECT_EQ(c3d->NewFile(text(out + tail).get(), 1, 1, 0, 0, 1, 100.0f, 0.1f, 5, &ret), E_FAIL);
    EXPECT_EQ(lastError(c3d.get()), 2000);
    EXPECT_EQ(get(c3d.get(), &IC3D::GetNumber3DPoints), points); // the open file stays
}
