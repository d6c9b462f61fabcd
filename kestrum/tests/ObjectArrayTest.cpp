// The array methods: frame ranges, element types, arrays given by the client in the right and
// the wrong shape, and the force-plate results.
#include "ObjectTestFixture.h"

#include <cmath>
#include <cstring>

using namespace kestrum_test;

namespace {

// Reads the array's storage directly. It is only valid for a non-null array of VARIANTs, so
// callers check size() first.
const VARIANT *elements(const Variant &v)
{
    return static_cast<const VARIANT *>(v.get()->parray->pvData);
}

std::size_t size(const Variant &v)
{
    // Anything other than an array of VARIANTs counts as 0 elements, so a missing result fails the
    // size check instead of being dereferenced.
    return v.vt() == (VT_ARRAY | VT_VARIANT) ? safeArrayElementCount(v.get()->parray) : 0;
}

class ObjectArrays : public ::testing::Test
{
protected:
    // Builds the file in the temporary directory and opens it in the fixture's object.
    void open(const testing_support::C3dBuilder &b) { openBuilt(c3d.get(), m_dir, b); }
    testing_support::TempDir m_dir;
    // Members are built in the order they are declared and destroyed in reverse, so the object is
    // released before the directory is removed.
    Ref<IC3D> c3d = newC3D();
};

struct RangeCase
{
    const char *name;
    INT start, end;
    int firstFrame; // frame of element 0
    // How many frames the arrays must hold.
    std::size_t frames;
};

class ObjectFrameRange : public ObjectArrays, public ::testing::WithParamInterface<RangeCase>
{
};

} // namespace

// The small file has frames 1 to 10.
TEST_P(ObjectFrameRange, ClampsLikeTheFileDoes)
{
    const RangeCase c = GetParam();
    testing_support::C3dBuilder b = smallBuilder();
    // The builder counts frames from 0, so the value is 10 × frame + coordinate: frame 3,
    // coordinate 1 gives f = 2 and 10 × 3 + 1 = 31. Coordinate 3 is set to 0.
    b.pointValue = [](int f, int p, int cord) { return cord == 3 ? 0 : 10 * (f + 1) + cord; };
    // Sample s of frame f is 100 × (f + 1) + s, so the second sample (s = 1) of frame 3 is 301.
    b.analogValue = [](int f, int s, int) { return 100 * (f + 1) + s; };
    open(b);
    Variant points, analog, residuals, masks;
    ASSERT_EQ(c3d->GetPointDataEx(0, 1, c.start, c.end, 0, points.out()), S_OK);
    // The small file has two analog samples a frame, so the analog array holds two elements for
    // each frame.
    ASSERT_EQ(c3d->GetAnalogDataEx(0, c.start, c.end, 0, 0, 1, 0, analog.out()), S_OK);
    ASSERT_EQ(c3d->GetPointResidualEx(0, c.start, c.end, residuals.out()), S_OK);
    ASSERT_EQ(c3d->GetPointMaskEx(0, c.start, c.end, masks.out()), S_OK);
    ASSERT_EQ(size(points), c.frames);
    ASSERT_EQ(size(residuals), c.frames);
    ASSERT_EQ(size(masks), c.frames);
    ASSERT_EQ(size(analog), 2 * c.frames);
    LONG lower = -1;
    // The arrays start at index 0, whatever the first frame is.
    SafeArrayGetLBound(points.get()->parray, 1, &lower);
    EXPECT_EQ(lower, 0);
    for (std::size_t i = 0; i < c.frames; ++i) {
        const int frame = c.firstFrame + static_cast<int>(i);
        ASSERT_EQ(elements(points)[i].vt, VT_I2);
        EXPECT_EQ(elements(points)[i].iVal, 10 * frame + 1);
        EXPECT_EQ(elements(analog)[2 * i + 1].vt, VT_I2);
        // Element 2i + 1 is the second sample of the i-th frame returned.
        EXPECT_EQ(elements(analog)[2 * i + 1].iVal, 100 * frame + 1);
        EXPECT_EQ(elements(residuals)[i].vt, VT_R4);
        EXPECT_EQ(elements(masks)[i].vt, VT_BSTR);
    }
}

// An end that is not after the start reads on to the last frame: start 3 and end 3 give frames 3
// to 10, which is 8 frames, and start 7 with end 2 gives 7 to 10. A start before frame 1 is raised
// to 1, an end past the last frame is cut back to 10, and a start past the last frame gives an
// empty array.
INSTANTIATE_TEST_SUITE_P(
    Cases, ObjectFrameRange,
    ::testing::Values(RangeCase{"All", -1, -1, 1, 10}, RangeCase{"SameStartAndEnd", 3, 3, 3, 8},
                      RangeCase{"StartBeforeFirst", -5, 4, 1, 4},
                      RangeCase{"EndPastLast", 6, 99, 6, 5}, RangeCase{"Middle", 2, 5, 2, 4},
                      RangeCase{"EndBeforeStart", 7, 2, 7, 4},
                      RangeCase{"StartPastLast", 11, -1, 0, 0}),
    [](const ::testing::TestParamInfo<RangeCase> &p) { return std::string(p.param.name); });

TEST_F(ObjectArrays, ScaledOrRealData_ComeAsReals)
{
    testing_support::C3dBuilder b = smallBuilder();
    // Frame f holds the value f + 1, so element 3 holds 4.
    b.pointValue = [](int f, int, int cord) { return cord == 3 ? 0 : f + 1; };
    open(b);
    Variant scaled;
    // A scaled value of 1 asks for scaled values, which come as reals even from the integer file.
    ASSERT_EQ(c3d->GetPointDataEx(0, 0, -1, -1, 1, scaled.out()), S_OK);
    ASSERT_EQ(elements(scaled)[3].vt, VT_R4);
    EXPECT_FLOAT_EQ(elements(scaled)[3].fltVal, 2.0f); // 4 x 0.5
    Variant analog;
    ASSERT_EQ(c3d->GetAnalogDataEx(0, -1, -1, 1, 0, 1, 0, analog.out()), S_OK);
    EXPECT_EQ(elements(analog)[0].vt, VT_R4);

    Ref<IC3D> real = newC3D();
    // smallBuilder(false) builds a file that stores reals, so even its raw values come as VT_R4.
    openBuilt(real.get(), m_dir, smallBuilder(false), 3, "real.c3d");
    Variant raw;
    ASSERT_EQ(real->GetPointDataEx(0, 0, -1, -1, 0, raw.out()), S_OK);
    EXPECT_EQ(elements(raw)[0].vt, VT_R4);
    ASSERT_EQ(real->GetAnalogDataEx(0, -1, -1, 0, 0, 1, 0, analog.out()), S_OK);
    EXPECT_EQ(elements(analog)[0].vt, VT_R4);
}

// The point arrays are written straight into the array's storage: every element equals the
// single-value method, all of its bytes are set (nothing of the allocator's shows through) and
// the array tells its client that it holds numbers alone; the text arrays do not.
TEST_F(ObjectArrays, PointArrays_EqualTheSingleValuesInEveryKindOfFile)
{
    struct Case
    {
        const char *what;
        bool integer;
        BYTE scaled;
        // The element type the array must use for this kind of file and this scaling.
        VARTYPE vt;
    };
    for (const Case c :
         {Case{"integer raw", true, 0, VT_I2}, Case{"integer scaled", true, 1, VT_R4},
          Case{"real raw", false, 0, VT_R4}, Case{"real scaled", false, 1, VT_R4}}) {
        SCOPED_TRACE(c.what);
        testing_support::C3dBuilder b = smallBuilder(c.integer);
        b.pointValue = [](int f, int p, int cord) {
            // The fractional values make a real file differ from an integer one, where values are
            // stored as whole numbers.
            return cord == 3 ? 0.25 * f : -7.25 + 3.5 * f + 11 * p + 100 * cord;
        };
        Ref<IC3D> file = newC3D();
        openBuilt(file.get(), m_dir, b, 3, c.integer ? "integer.c3d" : "real.c3d");
        for (INT point = 0; point < 2; ++point) {
            for (INT cord = 0; cord < 3; ++cord) {
                Variant values;
                ASSERT_EQ(file->GetPointDataEx(point, cord, -1, -1, c.scaled, values.out()), S_OK);
                ASSERT_EQ(size(values), 10u);
                // The array's features must include kFeatureNumbersOnly.
                EXPECT_TRUE(values.get()->parray->fFeatures & kFeatureNumbersOnly);
                for (INT f = 1; f <= 10; ++f) {
                    const VARIANT &e = elements(values)[f - 1];
                    VARIANT expected;
                    VariantInit(&expected);
                    expected.vt = c.vt;
                    Variant single;
                    ASSERT_EQ(file->GetPointData(point, cord, f, c.scaled, single.out()), S_OK);
                    // The single-value method always gives a float; for raw integers it is
                    // narrowed to 16 bits to build the expected element.
                    if (c.vt == VT_I2)
                        expected.iVal = static_cast<std::int16_t>(single.get()->fltVal);
                    else
                        expected.fltVal = single.get()->fltVal;
                    // The whole VARIANT is compared byte by byte, padding included, not just vt
                    // and the value.
                    EXPECT_EQ(std::memcmp(&e, &expected, sizeof(VARIANT)), 0)
                        << "point " << point << " coordinate " << cord << " frame " << f;
                }
            }
        }
        Variant residuals, masks;
        ASSERT_EQ(file->GetPointResidualEx(1, -1, -1, residuals.out()), S_OK);
        EXPECT_TRUE(residuals.get()->parray->fFeatures & kFeatureNumbersOnly);
        for (INT f = 1; f <= 10; ++f) {
            float residual = 0;
            file->GetPointResidual(1, f, &residual);
            EXPECT_EQ(elements(residuals)[f - 1].vt, VT_R4);
            EXPECT_EQ(elements(residuals)[f - 1].fltVal, residual);
        }
        ASSERT_EQ(file->GetPointMaskEx(1, -1, -1, masks.out()), S_OK);
        // The masks are text, so their array must not have the numbers-only flag.
        EXPECT_FALSE(masks.get()->parray->fFeatures & kFeatureNumbersOnly);
    }
}

// A file of 1,500 frames of 2 samples (3,000 a channel, more than the analog arrays convert at
// a time) with one type-2 plate on its 6 channels, corners axis-aligned so that its forces are
// channels 1 to 3 as scaled; scales, offsets and signed samples that differ from channel to
// channel and from sample to sample.
testing_support::C3dBuilder plateBuilder(bool integer)
{
    testing_support::C3dBuilder b = smallBuilder(integer);
    b.analogChannels = 6;
    b.lastFrame = 1500;
    b.analogValue = [](int f, int s, int c) {
        // Samples range from −100 to 100, and channel 2 is shifted by −400. For frame 1, sample 0,
        // channel 2: (7 + 0 + 22) % 201 − 100 − 400 = −471.
        return (f * 7 + s * 3 + c * 11) % 201 - 100 + (c == 2 ? -400 : 0);
    };
    b.records.clear();
    b.addStandardParameters();
    // The standard group 2 SCALE and OFFSET are removed so the values given per channel below are
    // the only ones.
    std::erase_if(b.records, [](const testing_support::C3dBuilderRecord &r) {
        return !r.group && r.number == 2 && (r.name == "SCALE" || r.name == "OFFSET");
    });
    b.addFloatParam(2, "SCALE", {0.5f, -2.0f, 1.25f, 1, 1, 1});
    b.addIntParam(2, "OFFSET", {3, -2, 0, 0, 0, 0});
    b.addTypeTwoForcePlate();
    return b;
}

// The analog and force arrays are written straight into the array's storage, as the point
// arrays are: every analog element equals the single-value method (for any range, scaled or
// raw, with the file's scale or the caller's), every element has all of its bytes set, and the
// arrays tell their client that they hold numbers alone.
TEST_F(ObjectArrays, AnalogAndForceArrays_EqualTheSingleValuesInEveryKindOfFile)
{
    struct Case
    {
        const char *what;
        bool integer;
        BYTE scaled, useScale;
        INT start, end;
        VARTYPE vt;
    };
    const auto full = [](const VARIANT &e, VARTYPE vt, float value) {
        VARIANT expected;
        VariantInit(&expected);
        expected.vt = vt;
        // A raw sample of the integer file is its 16-bit word: an unsigned one (the file's
        // samples are, without ANALOG:FORMAT) keeps its bit pattern.
        if (vt == VT_I2)
            expected.iVal = static_cast<std::int16_t>(
                static_cast<std::uint16_t>(static_cast<std::int32_t>(value)));
        else
            expected.fltVal = value;
        return std::memcmp(&e, &expected, sizeof(VARIANT)) == 0;
    };
    for (const Case c : {Case{"integer raw", true, 0, 0, -1, -1, VT_I2},
                         Case{"integer scaled", true, 1, 0, -1, -1, VT_R4},
                         Case{"integer, the caller's scale", true, 1, 1, -1, -1, VT_R4},
                         Case{"integer raw, frames 700 to 1,499", true, 0, 0, 700, 1499, VT_I2},
                         Case{"real raw", false, 0, 0, -1, -1, VT_R4},
                         Case{"real scaled", false, 1, 0, -1, -1, VT_R4},
                         Case{"real scaled, frames 2 to 1,025", false, 1, 0, 2, 1025, VT_R4}}) {
        SCOPED_TRACE(c.what);
        Ref<IC3D> file = newC3D();
        openBuilt(file.get(), m_dir, plateBuilder(c.integer), 3,
                  c.integer ? "integer.c3d" : "real.c3d");
        const INT first = c.start < 0 ? 1 : c.start;
        // A full read gives 1500 frames; frames 700 to 1,499 give 800.
        const std::size_t frames = std::size_t((c.end < 0 ? 1500 : c.end) - first + 1);
        for (INT channel = 0; channel < 6; ++channel) {
            Variant values;
            // With c.useScale set, the two constants passed here are used instead of the file's
            // scale.
            ASSERT_EQ(file->GetAnalogDataEx(channel, c.start, c.end, c.scaled, 1.5f, 0.25f,
                                            c.useScale, values.out()),
                      S_OK);
            ASSERT_EQ(size(values), 2 * frames);
            EXPECT_TRUE(values.get()->parray->fFeatures & kFeatureNumbersOnly);
            for (std::size_t i = 0; i < 2 * frames; ++i) {
                // Element i is frame first + i / 2 and sample i % 2 + 1, so i = 5 is the second
                // sample of frame first + 2.
                const INT frame = first + INT(i / 2), sub = INT(i % 2) + 1;
                Variant single;
                ASSERT_EQ(file->GetAnalogData(channel, frame, sub, c.scaled, 1.5f, 0.25f,
                                              c.useScale, single.out()),
                          S_OK);
                ASSERT_TRUE(full(elements(values)[i], c.vt, single.get()->fltVal))
                    << "channel " << channel << " frame " << frame << " sample " << sub;
            }
        }
        // Forces are only compared with the file's own scaling, so the cases that use the caller's
        // scale stop here.
        if (c.useScale)
            continue;
        // The plate's forces are its first three channels as the file scales them.
        for (INT cord = 0; cord < 3; ++cord) {
            Variant force, moment;
            ASSERT_EQ(file->GetForceData(cord, 0, c.start, c.end, force.out()), S_OK);
            ASSERT_EQ(file->GetMomentData(cord, 0, c.start, c.end, moment.out()), S_OK);
            ASSERT_EQ(size(force), 2 * frames);
            ASSERT_EQ(size(moment), 2 * frames);
            EXPECT_TRUE(force.get()->parray->fFeatures & kFeatureNumbersOnly);
            EXPECT_TRUE(moment.get()->parray->fFeatures & kFeatureNumbersOnly);
            for (std::size_t i = 0; i < 2 * frames; ++i) {
                const INT frame = first + INT(i / 2), sub = INT(i % 2) + 1;
                Variant channel;
                ASSERT_EQ(file->GetAnalogData(cord, frame, sub, 1, 0, 1, 0, channel.out()), S_OK);
                const VARIANT &e = elements(force)[i];
                // Only the value's own bytes are compared here, to check that nothing else in the
                // element is left unset; the value itself is checked next, within 1e-3.
                ASSERT_TRUE(full(e, VT_R4, e.fltVal)) << "force " << cord << " element " << i;
                ASSERT_NEAR(e.fltVal, channel.get()->fltVal, 1e-3f)
                    << "force " << cord << " frame " << frame << " sample " << sub;
                const VARIANT &m = elements(moment)[i];
                ASSERT_TRUE(full(m, VT_R4, m.fltVal) && std::isfinite(m.fltVal))
                    << "moment " << cord << " element " << i;
            }
        }
    }
}

// A type-4 plate whose last channel is missing cannot scale its channels: no array comes back.
TEST_F(ObjectArrays, AnalogArrays_OfAPlateThatCannotBeScaled_Give2054AndNoArray)
{
    testing_support::C3dBuilder b = plateBuilder(true);
    std::erase_if(b.records, [](const testing_support::C3dBuilderRecord &r) {
        // The plate's group 3 TYPE and CHANNEL are removed so that type 4 and a channel list with
        // channel 9 can take their place; the file has only 6 channels.
        return !r.group && r.number == 3 && (r.name == "TYPE" || r.name == "CHANNEL");
    });
    b.addIntParam(3, "TYPE", {4});
    b.addIntParam(3, "CHANNEL", {1, 2, 3, 4, 5, 9}, {6, 1});
    b.addFloatParam(3, "CAL_MATRIX", std::vector<float>(36, 1.0f), {6, 6, 1});
    open(b);
    for (const BYTE scaled : {BYTE{0}, BYTE{1}}) {
        Variant values;
        EXPECT_EQ(c3d->GetAnalogDataEx(0, -1, -1, scaled, 0, 1, 0, values.out()), E_FAIL);
        EXPECT_EQ(lastError(c3d.get()), 2054);
        // The failure leaves the output VT_EMPTY, for both raw and scaled reads.
        EXPECT_EQ(values.vt(), VT_EMPTY);
    }
}

TEST_F(ObjectArrays, SetPointDataEx_TakesTheFilesTypeFromTheGivenFrame)
{
    open(smallBuilder());
    INT ret = 0;
    // Point 1, coordinate 2, from frame 9: 7 and 8 land on frames 9 and 10, and the rest is past
    // frame 10.
    ASSERT_EQ(c3d->SetPointDataEx(1, 2, 9, *array<std::int16_t>(VT_I2, {7, 8, 9, 10}).get(), &ret),
              S_OK);
    Variant out;
    ASSERT_EQ(c3d->GetPointDataEx(1, 2, 8, -1, 0, out.out()), S_OK);
    ASSERT_EQ(size(out), 3u);
    EXPECT_EQ(elements(out)[1].iVal, 7);
    EXPECT_EQ(elements(out)[2].iVal, 8); // the array ran past the last frame
    // Coordinate 3 writes residuals, so −1.0 lands on frame 2.
    ASSERT_EQ(c3d->SetPointDataEx(1, 3, 1, *array<float>(VT_R4, {1.0f, -1.0f}).get(), &ret), S_OK);
    float r = 0;
    c3d->GetPointResidual(1, 2, &r);
    EXPECT_FLOAT_EQ(r, -1.0f);
    BSTR masks[] = {SysAllocString(u"1000000")};
    SAFEARRAY *m = SafeArrayCreateVector(VT_BSTR, 0, 1);
    LONG at = 0;
    SafeArrayPutElement(m, &at, masks[0]);
    // SafeArrayPutElement stores its own copy of the string, so the original can be freed straight
    // away.
    SysFreeString(masks[0]);
    Variant maskArray(m, VT_BSTR);
    // Coordinate 4 writes masks, given as strings.
    ASSERT_EQ(c3d->SetPointDataEx(1, 4, 1, *maskArray.get(), &ret), S_OK);
    BstrHolder mask;
    c3d->GetPointMask(1, 1, mask.out());
    EXPECT_EQ(mask.utf8(), "1000000");
}

TEST_F(ObjectArrays, WrongArrays_AreRefusedWith2034)
{
    open(smallBuilder());
    const SAFEARRAYBOUND square[2] = {{2, 0}, {2, 0}};
    Variant twoDims(SafeArrayCreate(VT_I2, 2, square), VT_I2);
    Variant variants(SafeArrayCreateVector(VT_VARIANT, 0, 2), VT_VARIANT);
    Variant reals = array<float>(VT_R4, {1.0f});
    Variant scalar(std::int16_t(3));
    Variant nullArray;
    // A hand-made VARIANT that claims to be an array but has no array.
    nullArray.get()->vt = VT_ARRAY | VT_I2;
    nullArray.get()->parray = nullptr;
    struct Case
    {
        const char *what;
        const Variant &v;
        INT cord;
    };
    const Case cases[] = {{"two dimensions", twoDims, 0},         {"variants", variants, 0},
                          {"reals in an integer file", reals, 0}, {"scalar", scalar, 0},
                          {"null array", nullArray, 1},           {"reals as masks", reals, 4}};
    for (const Case &c : cases) {
        // 9 is a marker value: each refusal must overwrite it with 0.
        INT ret = 9;
        EXPECT_EQ(c3d->SetPointDataEx(0, c.cord, 1, *c.v.get(), &ret), E_FAIL) << c.what;
        EXPECT_EQ(ret, 0) << c.what;
        EXPECT_EQ(lastError(c3d.get()), 2034) << c.what;
    }
    INT ret = 0;
    EXPECT_EQ(c3d->SetAnalogDataEx(0, 1, *twoDims.get(), &ret), E_FAIL);
    EXPECT_EQ(lastError(c3d.get()), 2034);
    // The FP variant refuses an array of 16-bit integers.
    EXPECT_EQ(c3d->SetPointDataExFP(0, 0, 1, *array<std::int16_t>(VT_I2, {1}).get(), &ret), E_FAIL);
    EXPECT_EQ(lastError(c3d.get()), 2034);
    // Clears the type so that nothing later treats the null pointer as an array.
    nullArray.get()->vt = VT_EMPTY;
}

TEST_F(ObjectArrays, ArrayByReference_IsAccepted)
{
    open(smallBuilder());
    Variant values = array<std::int16_t>(VT_I2, {42});
    SAFEARRAY *psa = values.get()->parray;
    VARIANT ref;
    VariantInit(&ref);
    ref.vt = VT_BYREF | VT_ARRAY | VT_I2;
    // The reference points at a local pointer to the array, which values still owns.
    ref.pparray = &psa;
    INT ret = 0;
    ASSERT_EQ(c3d->SetPointDataEx(0, 0, 5, ref, &ret), S_OK);
    Variant v;
    c3d->GetPointData(0, 0, 5, 0, v.out());
    EXPECT_FLOAT_EQ(v.get()->fltVal, 42.0f);
}

TEST_F(ObjectArrays, SetAnalogDataEx_ConvertsAndSkipsWhatDoesNotFit)
{
    open(smallBuilder());
    INT ret = 0;
    // 3.6 is stored as 4, rounded and not cut down. The array starts at frame 10, sample 1, so 5.0
    // falls past the last frame.
    ASSERT_EQ(c3d->SetAnalogDataEx(1, 10, *array<float>(VT_R4, {3.6f, 40000.0f, 5.0f}).get(), &ret),
              S_OK);
    Variant out;
    ASSERT_EQ(c3d->GetAnalogDataEx(1, 10, -1, 0, 0, 1, 0, out.out()), S_OK);
    ASSERT_EQ(size(out), 2u);
    EXPECT_EQ(elements(out)[0].iVal, 4);
    EXPECT_NE(elements(out)[1].iVal, -25536); // 40000 does not fit a signed sample: skipped
    ASSERT_EQ(c3d->SetAnalogDataEx(2, 1, *array<std::int16_t>(VT_I2, {-7}).get(), &ret), S_OK);
    Variant v;
    c3d->GetAnalogData(2, 1, 1, 0, 0, 1, 0, v.out());
    EXPECT_FLOAT_EQ(v.get()->fltVal, -7.0f);
}

TEST_F(ObjectArrays, ForcePlates_OfARealFileGiveOneValuePerSample)
{
    std::string path;
    ASSERT_NO_FATAL_FAILURE(testing_support::corpusFile("c3d/FP_Type3.c3d", path));
    if (path.empty())
        return;
    INT ret = 0;
    ASSERT_EQ(c3d->Open(text(path).get(), 3, &ret), S_OK);
    INT first = 0, last = 0, ratio = 0;
    c3d->GetVideoFrame(0, &first);
    c3d->GetVideoFrame(1, &last);
    c3d->GetAnalogVideoRatio(&ratio);
    // One element for each analog sample: the number of frames times the samples a frame.
    const std::size_t samples = std::size_t(last - first + 1) * ratio;
    for (int plate = 0; plate < 2; ++plate) {
        for (int cord = 0; cord < 3; ++cord) {
            Variant force, moment;
            ASSERT_EQ(c3d->GetForceData(cord, plate, -1, -1, force.out()), S_OK);
            ASSERT_EQ(c3d->GetMomentData(cord, plate, -1, -1, moment.out()), S_OK);
            ASSERT_EQ(size(force), samples);
            ASSERT_EQ(size(moment), samples);
            EXPECT_EQ(elements(force)[0].vt, VT_R4);
            EXPECT_TRUE(std::isfinite(elements(moment)[samples - 1].fltVal));
        }
    }
    Variant none;
    // Plates 0 and 1 exist, so plate 2 gives 2047; coordinate 3 is out of range and gives 2048.
    EXPECT_EQ(c3d->GetForceData(0, 2, -1, -1, none.out()), E_FAIL);
    EXPECT_EQ(lastError(c3d.get()), 2047);
    EXPECT_EQ(c3d->GetMomentData(3, 0, -1, -1, none.out()), E_FAIL);
    EXPECT_EQ(lastError(c3d.get()), 2048);
    EXPECT_EQ(none.vt(), VT_EMPTY);
}

TEST_F(ObjectArrays, ForcePlateTypes_AreCheckedBeforeComputing)
{
    struct Case
    {
        const char *what;
        std::vector<int> types; // empty: no TYPE parameter
        int code;
    };
    // Each case must stop before any computation, with its own code.
    const Case cases[] = {{"type 1", {1}, 2051}, {"type 7", {7}, 2050}, {"no TYPE", {}, 2049}};
    for (const Case &c : cases) {
        testing_support::C3dBuilder b = smallBuilder();
        b.analogChannels = 6;
        b.records.clear();
        b.addStandardParameters();
        b.addGroup(3, "FORCE_PLATFORM");
        b.addIntParam(3, "USED", {1});
        // An empty list leaves the file without a TYPE parameter.
        if (!c.types.empty())
            b.addIntParam(3, "TYPE", c.types);
        b.addIntParam(3, "CHANNEL", {1, 2, 3, 4, 5, 6}, {6, 1});
        Ref<IC3D> o = newC3D();
        openBuilt(o.get(), m_dir, b, 3, "plate.c3d");
        Variant v;
        EXPECT_EQ(o->GetForceData(0, 0, -1, -1, v.out()), E_FAIL) << c.what;
        EXPECT_EQ(lastError(o.get()), c.code) << c.what;
    }
}

// The channels a result needs are looked for before its array is made: a file whose analog
// channels are all gone answers with the computation's code at once, whatever number of samples
// per frame its header gives (65,535 here: 68 GB of results for 65,535 frames, more than a
// machine gives), while a plate that has the channels of one result still gives that one.
TEST_F(ObjectArrays, ForcePlateChannels_AreCheckedBeforeTheResultIsMade)
{
    struct Case
    {
        const char *what;
        int type;
        std::uint16_t channels, samplesPerFrame;
        std::vector<int> plateChannels;
        bool moments;
        INT cord;
        int code; // 0: computed
    };
    const std::vector<int> six = {1, 2, 3, 4, 5, 6}, eight = {1, 2, 3, 4, 5, 6, 7, 8};
    const Case cases[] = {
        {"no channels, type 2, force X", 2, 0, 65535, six, false, 0, 2055},
        {"no channels, type 2, force Z", 2, 0, 65535, six, false, 2, 2055},
        {"no channels, type 2, moment", 2, 0, 65535, six, true, 2, 2056},
        {"no channels, type 3, force Y", 3, 0, 65535, eight, false, 1, 2055},
        {"no channels, type 3, moment", 3, 0, 65535, eight, true, 0, 2056},
        {"no channels, type 4, centre of pressure", 4, 0, 65535, six, true, 1, 2056},
        {"only Fx there, force X", 2, 1, 2, {1, 9, 9, 9, 9, 9}, false, 0, 0},
        {"only Fx there, force Z", 2, 1, 2, {1, 9, 9, 9, 9, 9}, false, 2, 2055},
        {"only Fx there, moment", 2, 1, 2, {1, 9, 9, 9, 9, 9}, true, 0, 2056},
        {"type 3 without its fourth vertical force", 3, 7, 2, eight, false, 2, 2055},
        {"type 3 with its X pair, force X", 3, 2, 2, {1, 2, 9, 9, 9, 9, 9, 9}, false, 0, 0},
    };
    for (const Case &c : cases) {
        testing_support::C3dBuilder b = smallBuilder();
        b.analogChannels = c.channels;
        b.samplesPerFrame = c.samplesPerFrame;
        // The file with no channels also has no points, and 65,535 frames. At 65,535 samples a
        // frame a full result would be about 4.3 billion values.
        b.points = c.channels == 0 ? 0 : b.points;
        b.lastFrame = c.channels == 0 ? 65535 : 10;
        b.records.clear();
        b.addStandardParameters();
        b.addGroup(3, "FORCE_PLATFORM");
        b.addIntParam(3, "USED", {1});
        b.addIntParam(3, "TYPE", {c.type});
        const int n = static_cast<int>(c.plateChannels.size());
        // Channel 9 is not in the file, so in the "only Fx" cases only the plate's first channel
        // exists.
        b.addIntParam(3, "CHANNEL", c.plateChannels, {n, 1});
        Ref<IC3D> o = newC3D();
        openBuilt(o.get(), m_dir, b, 3, "plate.c3d");
        Variant v;
        const HRESULT hr = c.moments ? o->GetMomentData(c.cord, 0, -1, -1, v.out())
                                     : o->GetForceData(c.cord, 0, -1, -1, v.out());
        if (c.code == 0) {
            EXPECT_EQ(hr, S_OK) << c.what;
            // A computed result has 10 frames × 2 samples, so 20 elements.
            EXPECT_EQ(size(v), std::size_t(10) * c.samplesPerFrame) << c.what;
            continue;
        }
        EXPECT_EQ(hr, E_FAIL) << c.what;
        EXPECT_EQ(lastError(o.get()), c.code) << c.what;
        EXPECT_EQ(v.vt(), VT_EMPTY) << c.what;
    }
}
