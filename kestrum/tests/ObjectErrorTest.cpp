// Every method's checks as one table: the state of the object, the call, the code it must
// record, and the out value it must leave; the text posted for the caller is the code's entry.
#include "ObjectTestFixture.h"

#include "kestrum/KestrumStrings.h"

#include <functional>

using namespace kestrum_test;

namespace {

// None: a new object. Header/Params/Full: the small file opened with mode 1, 2 or 3.
// Closed: opened with mode 3, then closed (the loaded flags stay as they were).
enum class State { None, Header, Params, Full, Closed };

// One table row. Its call makes its own out-value checks, and code picks which of the two outcomes
// the parameterised test expects.
struct ErrorCase
{
    // This becomes the generated test's name, so it must be unique and made only of letters,
    // digits and underscores.
    const char *name;
    State state;
    int code; // 0: the call succeeds
    // Receives the object already put in the row's state and returns the method's HRESULT
    // unchanged.
    std::function<HRESULT(IC3D *)> call;
};

// Makes a fresh object per call. The small file is written into dir, which must outlive the
// object's use, as the test's local TempDir does.
Ref<IC3D> objectIn(State state, const testing_support::TempDir &dir)
{
    Ref<IC3D> c3d = newC3D();
    if (state == State::None)
        return c3d;
    // Closed shares mode 3 with Full, so every part is loaded before the close.
    const int mode = state == State::Header ? 1 : state == State::Params ? 2 : 3;
    openBuilt(c3d.get(), dir, smallBuilder(), mode);
    // Because the loaded flags survive, a Closed row shows whether a method checks for an open
    // file even after its loaded-part checks pass.
    if (state == State::Closed)
        c3d->Close();
    return c3d;
}

// Calls a method with an INT out value and checks the value left on failure.
template <typename F> std::function<HRESULT(IC3D *)> intOut(F f, INT onFailure)
{
    return [f, onFailure](IC3D *c) {
        // Seeded with 12345, so a match with onFailure shows the method wrote the failure value.
        // After a success the value is not checked.
        INT v = 12345;
        const HRESULT hr = f(c, &v);
        if (FAILED(hr)) {
            EXPECT_EQ(v, onFailure);
        }
        return hr;
    };
}

// Calls a method with a float out value: on failure it is left at 0.
template <typename F> std::function<HRESULT(IC3D *)> floatOut(F f)
{
    return [f](IC3D *c) {
        // Uses the same kind of seed, and after a failure only 0 is accepted.
        float v = 12345.0f;
        const HRESULT hr = f(c, &v);
        if (FAILED(hr)) {
            EXPECT_EQ(v, 0.0f);
        }
        return hr;
    };
}

// Calls a method with a BSTR out value; after a failure the text must read as empty.
template <typename F> std::function<HRESULT(IC3D *)> textOut(F f)
{
    return [f](IC3D *c) {
        BstrHolder b;
        const HRESULT hr = f(c, b.out());
        if (FAILED(hr)) {
            EXPECT_EQ(b.utf8(), "");
        }
        return hr;
    };
}

// Calls a method with a VARIANT out value; after a failure the variant must still be VT_EMPTY, as
// the Variant starts.
template <typename F> std::function<HRESULT(IC3D *)> variantOut(F f)
{
    return [f](IC3D *c) {
        Variant v;
        const HRESULT hr = f(c, v.get());
        if (FAILED(hr)) {
            EXPECT_EQ(v.vt(), VT_EMPTY);
        }
        return hr;
    };
}

// Each macro wraps a call, written with o as its out argument, in a captureless lambda for the
// matching wrapper, so each row stays one expression. The two BYTE out values, in the
// GetParameterLock and GetEventStatus rows, use hand-written lambdas that seed 9 and expect 0. The
// macros are undefined right after the table.
#define INT_CALL(expr, fail) intOut([](IC3D *c, INT *o) { return c->expr; }, fail)
#define FLOAT_CALL(expr) floatOut([](IC3D *c, float *o) { return c->expr; })
#define TEXT_CALL(expr) textOut([](IC3D *c, BSTR *o) { return c->expr; })
#define VAR_CALL(expr) variantOut([](IC3D *c, VARIANT *o) { return c->expr; })

// Built once in a function-local static and handed to ValuesIn. Code 0 marks a call that must
// succeed in that state: the point count, header scale or an event time after a header-only open;
// GetGroupIndex with an unknown name; GetParameterValue with item 9; AddFrames with 0. Methods
// that hand back an index or the new frame count, such as AddGroup, AddEvent, AddMarker,
// GetGroupIndex and AddFrames, must leave -1 on failure. Counts and setter results must leave 0.
const std::vector<ErrorCase> &cases()
{
    // The rows fix which check each method makes first. SetMaxInterpolationGap, GetNumberGroups,
    // SetGroupName, SetParameterName and SetEventLabel report 2015 on a new object, not 2010, so
    // they test what is loaded before whether a file is open. Their Closed rows then report 2010.
    // SaveFile, GetGroupName, SetParameterLock and GetPointResidual report 2010 on a new object,
    // and 2015 only after an open that loaded too little.
    static const std::vector<ErrorCase> all = {
        // Header: only the open check.
        {"Points_NoFile", State::None, 2010, INT_CALL(GetNumber3DPoints(o), 0)},
        {"Points_Header", State::Header, 0, INT_CALL(GetNumber3DPoints(o), 0)},
        {"Points_Closed", State::Closed, 2010, INT_CALL(GetNumber3DPoints(o), 0)},
        {"FrameHeader_NoFile", State::None, 2010, INT_CALL(GetVideoFrameHeader(0, o), 0)},
        {"Scale_NoFile", State::None, 2010, FLOAT_CALL(GetHeaderScaleFactor(o))},
        {"Scale_Header", State::Header, 0, FLOAT_CALL(GetHeaderScaleFactor(o))},
        {"Scale_Closed", State::Closed, 2010, FLOAT_CALL(GetHeaderScaleFactor(o))},
        {"VideoRate_NoFile", State::None, 2010, FLOAT_CALL(GetVideoFrameRate(o))},
        {"VideoRate_Header", State::Header, 0, FLOAT_CALL(GetVideoFrameRate(o))},
        {"VideoRate_Closed", State::Closed, 2010, FLOAT_CALL(GetVideoFrameRate(o))},
        {"Gap_DataFirst", State::None, 2015, INT_CALL(SetMaxInterpolationGap(3, o), 0)},
        {"Gap_ClosedAfterData", State::Closed, 2010, INT_CALL(SetMaxInterpolationGap(3, o), 0)},
        {"Gap_Negative", State::Full, 2042, INT_CALL(SetMaxInterpolationGap(-1, o), 0)},
        {"Gap_Params", State::Params, 2015, INT_CALL(SetMaxInterpolationGap(3, o), 0)},
        {"AVRatio_NoFile", State::None, 2010, INT_CALL(SetAVRatio(2, o), 0)},
        {"AVRatio_Negative", State::Full, 2058, INT_CALL(SetAVRatio(-1, o), 0)},
        {"AVRatio_Channels", State::Full, 2057, INT_CALL(SetAVRatio(4, o), 0)},
        {"Save_NoFile", State::None, 2010, INT_CALL(SaveFile(nullptr, 1, o), 0)},
        {"Save_Params", State::Params, 2015, INT_CALL(SaveFile(nullptr, 1, o), 0)},
        {"NewFile_Rate", State::Full, 2046,
         INT_CALL(NewFile(nullptr, 1, 1, 1, 1, 1, 0.0f, 1.0f, 1, o), 0)},
        {"NewFile_Frames", State::None, 2038,
         INT_CALL(NewFile(nullptr, 1, 1, 1, 1, 1, 50.0f, 1.0f, -1, o), 0)},
        // Groups.
        {"Groups_ParamsFirst", State::None, 2015, INT_CALL(GetNumberGroups(o), 0)},
        {"Groups_Header", State::Header, 2015, INT_CALL(GetNumberGroups(o), 0)},
        {"Groups_Closed", State::Closed, 2010, INT_CALL(GetNumberGroups(o), 0)},
        {"GroupName_NoFile", State::None, 2010, TEXT_CALL(GetGroupName(0, o))},
        {"GroupName_Header", State::Header, 2015, TEXT_CALL(GetGroupName(0, o))},
        {"GroupName_Index", State::Params, 2011, TEXT_CALL(GetGroupName(2, o))},
        {"GroupName_Negative", State::Params, 2011, TEXT_CALL(GetGroupName(-1, o))},
        {"GroupNumber_Index", State::Params, 2011, INT_CALL(GetGroupNumber(9, o), 0)},
        {"GroupDesc_Index", State::Params, 2011, TEXT_CALL(GetGroupDescription(9, o))},
        {"GroupIndex_Header", State::Header, 2015, INT_CALL(GetGroupIndex(nullptr, o), -1)},
        {"GroupIndex_Unknown", State::Params, 0,
         INT_CALL(GetGroupIndex(text("NOSUCH").get(), o), -1)},
        {"SetGroupName_DataFirst", State::None, 2015,
         INT_CALL(SetGroupName(0, text("A").get(), o), 0)},
        {"SetGroupName_Params", State::Params, 2015,
         INT_CALL(SetGroupName(0, text("A").get(), o), 0)},
        {"SetGroupName_BadName", State::Full, 2020,
         INT_CALL(SetGroupName(9, text("1A").get(), o), 0)},
        {"SetGroupName_Index", State::Full, 2011, INT_CALL(SetGroupName(9, text("A").get(), o), 0)},
        {"SetGroupName_Same", State::Full, 2022,
         INT_CALL(SetGroupName(0, text(" analog ").get(), o), 0)},
        {"SetGroupNumber_Positive", State::Full, 2019, INT_CALL(SetGroupNumber(9, 3, o), 0)},
        {"SetGroupNumber_Index", State::Full, 2011, INT_CALL(SetGroupNumber(9, -3, o), 0)},
        {"SetGroupNumber_Used", State::Full, 2021, INT_CALL(SetGroupNumber(0, -2, o), 0)},
        {"SetGroupNumber_TooLow", State::Full, 2019, INT_CALL(SetGroupNumber(0, -200, o), 0)},
        {"SetGroupDesc_Index", State::Full, 2011,
         INT_CALL(SetGroupDescription(2, text("d").get(), o), 0)},
        {"SetGroupLock_Index", State::Full, 2011, INT_CALL(SetGroupLock(-1, 1, o), 0)},
        {"AddGroup_Positive", State::Full, 2019,
         INT_CALL(AddGroup(2, text("NEW").get(), nullptr, 0, o), -1)},
        {"AddGroup_Name", State::Full, 2020,
         INT_CALL(AddGroup(0, text("NE-W").get(), nullptr, 0, o), -1)},
        {"AddGroup_Number", State::Full, 2021,
         INT_CALL(AddGroup(-2, text("NEW").get(), nullptr, 0, o), -1)},
        {"AddGroup_StrictName", State::Full, 2022,
         INT_CALL(AddGroup(0, text("ANALOG2").get(), nullptr, 0, o), -1)},
        {"DeleteGroup_Index", State::Full, 2011, INT_CALL(DeleteGroup(5, 0, o), 0)},
        // Parameters.
        {"Params_NoFile", State::None, 2010, INT_CALL(GetNumberParameters(o), 0)},
        {"Params_Header", State::Header, 2015, INT_CALL(GetNumberParameters(o), 0)},
        {"ParamName_Index", State::Params, 2011, TEXT_CALL(GetParameterName(11, o))},
        {"ParamName_NoCopy", State::Params, 2011, TEXT_CALL(GetParameterName(-1, o))},
        {"ParamDesc_Header", State::Header, 2015, TEXT_CALL(GetParameterDescription(0, o))},
        {"ParamNumber_Index", State::Params, 2011, INT_CALL(GetParameterNumber(-2, o), 0)},
        {"ParamType_Index", State::Params, 2011, INT_CALL(GetParameterType(99, o), 0)},
        {"ParamNumDim_Index", State::Params, 2011, INT_CALL(GetParameterNumberDim(99, o), -1)},
        {"ParamDim_Dim", State::Params, 2011, INT_CALL(GetParameterDimension(9, 5, o), -1)},
        {"ParamDim_Copy", State::Params, 2011, INT_CALL(GetParameterDimension(-1, 0, o), -1)},
        {"ParamLength_Index", State::Params, 2011, INT_CALL(GetParameterLength(99, o), -1)},
        {"ParamValue_Index", State::Params, 2011, VAR_CALL(GetParameterValue(99, 0, o))},
        {"ParamValue_ItemPastEnd", State::Params, 0, VAR_CALL(GetParameterValue(0, 9, o))},
        {"ParamIndex_NoFile", State::None, 2010,
         INT_CALL(GetParameterIndex(nullptr, nullptr, o), -1)},
        {"ParamLock_Index", State::Params, 2011,
         [](IC3D *c) { BYTE b = 9; HRESULT hr = c->GetParameterLock(99, &b); EXPECT_EQ(b, 0); return hr; }},
        {"SetParamName_DataFirst", State::None, 2015,
         INT_CALL(SetParameterName(0, text("X").get(), o), 0)},
        {"SetParamName_Name", State::Full, 2023,
         INT_CALL(SetParameterName(99, text("_X").get(), o), 0)},
        {"SetParamName_Index", State::Full, 2011,
         INT_CALL(SetParameterName(99, text("X").get(), o), 0)},
        {"SetParamName_Same", State::Full, 2025,
         INT_CALL(SetParameterName(0, text("frames").get(), o), 0)},
        {"SetParamNumber_Index", State::Full, 2011, INT_CALL(SetParameterNumber(99, 0, o), 0)},
        {"SetParamNumber_Zero", State::Full, 2024, INT_CALL(SetParameterNumber(0, 0, o), 0)},
        {"SetParamLock_OpenFirst", State::None, 2010, INT_CALL(SetParameterLock(0, 1, o), 0)},
        {"SetParamLock_Params", State::Params, 2015, INT_CALL(SetParameterLock(0, 1, o), 0)},
        {"SetParamDesc_Index", State::Full, 2011,
         INT_CALL(SetParameterDescription(99, nullptr, o), 0)},
        {"SetParamType_Type", State::Full, 2026, INT_CALL(SetParameterType(99, 3, o), 0)},
        {"SetParamType_Index", State::Full, 2011, INT_CALL(SetParameterType(99, 2, o), 0)},
        {"SetParamValue_Item", State::Full, 2011,
         INT_CALL(SetParameterValue(0, 1, *Variant(1).get(), o), 0)},
        {"Copy_Index", State::Full, 2011, INT_CALL(CopyParameter(99, o), 0)},
        {"Copy_Params", State::Params, 2015, INT_CALL(CopyParameter(0, o), 0)},
        {"Retrieve_Index", State::Full, 2011, INT_CALL(RetrieveParameter(-1, o), 0)},
        {"AddParam_Group", State::Full, 2031,
         INT_CALL(AddParameter(text("X").get(), nullptr, text("NONE").get(), 0, 2, 0,
                               *Variant().get(), *Variant().get(), o),
                  -1)},
        {"AddParam_Name", State::Full, 2023,
         INT_CALL(AddParameter(text("").get(), nullptr, text("POINT").get(), 0, 2, 0,
                               *Variant().get(), *Variant().get(), o),
                  -1)},
        {"AddParam_Same", State::Full, 2025,
         INT_CALL(AddParameter(text("used").get(), nullptr, text("POINT").get(), 0, 2, 0,
                               *Variant().get(), *Variant().get(), o),
                  -1)},
        {"AddParam_Type", State::Full, 2026,
         INT_CALL(AddParameter(text("NEWP").get(), nullptr, text("POINT").get(), 0, 3, 0,
                               *Variant().get(), *Variant().get(), o),
                  -1)},
        {"AddParam_Dims", State::Full, 2028,
         INT_CALL(AddParameter(text("NEWP").get(), nullptr, text("POINT").get(), 0, 2, -1,
                               *Variant().get(), *Variant().get(), o),
                  -1)},
        {"DeleteParam_Index", State::Full, 2011, INT_CALL(DeleteParameter(-1, o), 0)},
        {"AddParamData_Items", State::Full, 2030, INT_CALL(AddParameterData(0, 0, o), -1)},
        {"AddParamData_Index", State::Full, 2011, INT_CALL(AddParameterData(99, 1, o), -1)},
        {"AddParamData_NoDims", State::Full, 0, INT_CALL(AddParameterData(0, 1, o), -1)},
        {"RemoveParamData_Index", State::Full, 2011, INT_CALL(RemoveParameterData(99, 0, o), 0)},
        // Events.
        {"Events_NoFile", State::None, 2010, INT_CALL(GetNumberEvents(o), 0)},
        {"EventTime_Header", State::Header, 0, INT_CALL(GetNumberEvents(o), 0)},
        {"EventLabel_Header", State::Header, 2015, TEXT_CALL(GetEventLabel(0, o))},
        {"EventTime_NoFile", State::None, 2010, FLOAT_CALL(GetEventTime(0, o))},
        {"EventTime_HeaderOnly", State::Header, 0, FLOAT_CALL(GetEventTime(0, o))},
        {"EventTime_Closed", State::Closed, 2010, FLOAT_CALL(GetEventTime(0, o))},
        {"EventTime_Index", State::Full, 2011, FLOAT_CALL(GetEventTime(2, o))},
        {"EventLabel_Index", State::Full, 2011, TEXT_CALL(GetEventLabel(2, o))},
        {"EventStatus_Index", State::Header, 2011,
         [](IC3D *c) { BYTE b = 9; HRESULT hr = c->GetEventStatus(2, &b); EXPECT_EQ(b, 0); return hr; }},
        {"AddEvent_Params", State::Params, 2015,
         INT_CALL(AddEvent(text("A").get(), 1, 1.0f, o), -1)},
        {"AddEvent_Time", State::Full, 2018, INT_CALL(AddEvent(text("A").get(), 1, -0.5f, o), -1)},
        {"SetEventLabel_DataFirst", State::None, 2015,
         INT_CALL(SetEventLabel(0, nullptr, o), 0)},
        {"SetEventTime_Index", State::Full, 2011, INT_CALL(SetEventTime(2, 1.0f, o), 0)},
        {"SetEventStatus_Index", State::Full, 2011, INT_CALL(SetEventStatus(-1, 1, o), 0)},
        {"DeleteEvent_Index", State::Full, 2011, INT_CALL(DeleteEvent(2, o), 0)},
        // Points.
        {"PointData_Params", State::Params, 2015, VAR_CALL(GetPointData(0, 0, 1, 0, o))},
        {"PointData_Channel", State::Full, 2013, VAR_CALL(GetPointData(2, 0, 1, 0, o))},
        {"PointData_Frame", State::Full, 2012, VAR_CALL(GetPointData(0, 0, 11, 0, o))},
        {"PointData_FrameZero", State::Full, 2012, VAR_CALL(GetPointData(0, 0, 0, 0, o))},
        {"PointData_Cord", State::Full, 2011, VAR_CALL(GetPointData(0, 3, 1, 0, o))},
        {"Residual_NoFile", State::None, 2010, FLOAT_CALL(GetPointResidual(0, 1, o))},
        {"Residual_Header", State::Header, 2015, FLOAT_CALL(GetPointResidual(0, 1, o))},
        {"Residual_Closed", State::Closed, 2010, FLOAT_CALL(GetPointResidual(0, 1, o))},
        {"Residual_Channel", State::Full, 2013, FLOAT_CALL(GetPointResidual(2, 1, o))},
        {"Residual_Frame", State::Full, 2012, FLOAT_CALL(GetPointResidual(0, 99, o))},
        {"Mask_Channel", State::Full, 2013, TEXT_CALL(GetPointMask(-1, 1, o))},
        {"PointDataEx_Cord", State::Full, 2011, VAR_CALL(GetPointDataEx(0, -1, -1, -1, 0, o))},
        {"PointDataEx_Channel", State::Full, 2013, VAR_CALL(GetPointDataEx(5, 0, -1, -1, 0, o))},
        {"ResidualEx_Channel", State::Full, 2013, VAR_CALL(GetPointResidualEx(5, -1, -1, o))},
        {"MaskEx_NoFile", State::None, 2010, VAR_CALL(GetPointMaskEx(0, -1, -1, o))},
        {"SetPoint_Cord", State::Full, 2011,
         INT_CALL(SetPointData(0, 5, 1, *Variant(1).get(), o), 0)},
        {"SetPoint_Convert", State::Full, 2034,
         INT_CALL(SetPointData(0, 0, 1, *Variant("abc").get(), o), 0)},
        {"SetPointEx_Frame", State::Full, 2012,
         INT_CALL(SetPointDataEx(0, 0, 11, *Variant().get(), o), 0)},
        {"SetPointEx_NotArray", State::Full, 2034,
         INT_CALL(SetPointDataEx(0, 0, 1, *Variant(std::int16_t(1)).get(), o), 0)},
        {"SetPointExFP_Channel", State::Full, 2013,
         INT_CALL(SetPointDataExFP(2, 0, 1, *Variant().get(), o), 0)},
        // Analog.
        {"Analog_Channel", State::Full, 2013, VAR_CALL(GetAnalogData(3, 1, 1, 0, 0, 1, 0, o))},
        {"Analog_SubframeZero", State::Full, 2012, VAR_CALL(GetAnalogData(0, 1, 0, 0, 0, 1, 0, o))},
        {"Analog_SubframePast", State::Full, 2012, VAR_CALL(GetAnalogData(0, 1, 3, 0, 0, 1, 0, o))},
        {"Analog_Header", State::Header, 2015, VAR_CALL(GetAnalogData(0, 1, 1, 0, 0, 1, 0, o))},
        {"AnalogEx_Channel", State::Full, 2013, VAR_CALL(GetAnalogDataEx(-1, -1, -1, 0, 0, 1, 0, o))},
        {"SetAnalog_Frame", State::Full, 2012,
         INT_CALL(SetAnalogData(0, 11, 1, *Variant(std::int16_t(1)).get(), o), 0)},
        {"SetAnalog_I4Overflow", State::Full, 2034,
         INT_CALL(SetAnalogData(0, 1, 1, *Variant(40000).get(), o), 0)},
        {"SetAnalogEx_Type", State::Full, 2034,
         INT_CALL(SetAnalogDataEx(0, 1, *Variant("1").get(), o), 0)},
        {"Zero_Method", State::Full, 2052, INT_CALL(ZeroAnalogChannel(0, 5, 0, o), 0)},
        {"Zero_Frames", State::Full, 2053, INT_CALL(ZeroAnalogChannel(0, 3, 11, o), 0)},
        {"Zero_NegativeFrames", State::Full, 2053, INT_CALL(ZeroAnalogChannel(0, 4, -1, o), 0)},
        {"Zero_Channel", State::Full, 2013, INT_CALL(ZeroAnalogChannel(3, 1, 0, o), 0)},
        // Force plates: the small file has none.
        {"Force_Plate", State::Full, 2047, VAR_CALL(GetForceData(0, 0, -1, -1, o))},
        {"Moment_Params", State::Params, 2015, VAR_CALL(GetMomentData(0, 0, -1, -1, o))},
        // Frames, channels, points.
        {"AddFrames_Limit", State::Full, 2036, INT_CALL(AddFrames(65526, -2, o), -1)},
        {"AddFrames_HugeCount", State::Full, 2036, INT_CALL(AddFrames(0x7FFFFFFF, -2, o), -1)},
        {"AddFrames_Position", State::Full, 2037, INT_CALL(AddFrames(10, 11, o), -1)},
        {"AddFrames_None", State::Full, 0, INT_CALL(AddFrames(0, -2, o), -1)},
        {"DeleteFrames_Start", State::Full, 2037, INT_CALL(DeleteFrames(0, 1, o), -1)},
        {"DeleteFrames_Count", State::Full, 2038, INT_CALL(DeleteFrames(5, 7, o), -1)},
        {"DeleteFrames_HugeCount", State::Full, 2038, INT_CALL(DeleteFrames(5, 0x7FFFFFFF, o), -1)},
        {"DeleteFrames_Zero", State::Full, 2038, INT_CALL(DeleteFrames(5, 0, o), -1)},
        {"AddChannel_Params", State::Params, 2015, INT_CALL(AddAnalogChannel(o), -1)},
        {"DeleteChannel_Index", State::Full, 2013, INT_CALL(DeleteAnalogChannel(3, o), 0)},
        {"AddMarker_NoFile", State::None, 2010, INT_CALL(AddMarker(o), -1)},
        {"DeleteMarker_Index", State::Full, 2013, INT_CALL(DeleteMarker(2, o), 0)},
    };
    // The bounds follow the small file. With 10 frames, frame 0 or 11 gives 2012, and with two
    // samples per frame so does subframe 3. Channel 3 and point 2 give 2013. Coordinate 3 gives
    // 2011 for GetPointData, but for SetPointData, which takes residual and mask at 3 and 4, only
    // coordinate 5 does. Adding 65526 frames to the 10 makes 65536 and is refused with 2036.
    // Deleting 7 frames from frame 5 would run to frame 11, which gives 2038.
    return all;
}

#undef INT_CALL
#undef FLOAT_CALL
#undef TEXT_CALL
#undef VAR_CALL

// Parameterised over ErrorCase; its cases come from the table through the instantiation below.
class ObjectErrors : public ::testing::TestWithParam<ErrorCase>
{
};

} // namespace

TEST_P(ObjectErrors, RecordsTheCodeAndPostsItsText)
{
    const ErrorCase &c = GetParam();
    testing_support::TempDir dir;
    // Each row gets its own directory and object, so no row sees another's state or recorded code.
    Ref<IC3D> c3d = objectIn(c.state, dir);
    ASSERT_TRUE(c3d);
    errorDescription(); // nothing left over from the set-up
    // The text is read straight after the call, so what it holds was posted by this call.
    const HRESULT hr = c.call(c3d.get());
    const std::string posted = errorDescription();
    // A row that succeeds must also leave no code recorded.
    if (c.code == 0) {
        EXPECT_EQ(hr, S_OK);
        EXPECT_EQ(lastError(c3d.get()), 0);
        return;
    }
    // Failures must report E_FAIL itself, not some other failing HRESULT.
    EXPECT_EQ(hr, E_FAIL);
    EXPECT_EQ(lastError(c3d.get()), c.code);
    EXPECT_EQ(posted, kestrum::LoadKestrumString(c.code));
}

INSTANTIATE_TEST_SUITE_P(Cases, ObjectErrors, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<ErrorCase> &p) {
                             // The row's name becomes the instance suffix, as in
                             // Cases/ObjectErrors.RecordsTheCodeAndPostsItsText/Points_NoFile.
                             return std::string(p.param.name);
                         });

TEST(ObjectErrorsAcrossCalls, CodeStaysUntilTheNextFailureOrOpen)
{
    testing_support::TempDir dir;
    Ref<IC3D> c3d = newC3D();
    INT ret = 0, n = 0;
    // Opening a file that does not exist fails with 2008, yet ret is still set to 1.
    EXPECT_EQ(c3d->Open(text(dir.file("missing.c3d")).get(), 3, &ret), E_FAIL);
    EXPECT_EQ(ret, 1);
    EXPECT_EQ(lastError(c3d.get()), 2008);
    // A call that succeeds leaves the 2008 in place.
    EXPECT_EQ(c3d->GetVersion(BstrHolder().out()), S_OK);
    EXPECT_EQ(lastError(c3d.get()), 2008);
    // A successful open resets the recorded code to 0.
    openBuilt(c3d.get(), dir, smallBuilder());
    EXPECT_EQ(lastError(c3d.get()), 0);
    // Frame 99 is past the small file's 10 frames. The 2012 this records outlasts the successful
    // GetNumber3DPoints after it.
    EXPECT_EQ(c3d->GetPointData(0, 0, 99, 0, Variant().get()), E_FAIL);
    EXPECT_EQ(c3d->GetNumber3DPoints(&n), S_OK);
    EXPECT_EQ(lastError(c3d.get()), 2012);
}

TEST(ObjectErrorsAcrossCalls, NullOutPointers_AreRefusedWithoutARecord)
{
    testing_support::TempDir dir;
    Ref<IC3D> c3d = newC3D();
    openBuilt(c3d.get(), dir, smallBuilder());
    // Each null out pointer returns E_POINTER, and none of the five records a code, so the 0 left
    // by the open is still there afterwards.
    EXPECT_EQ(c3d->GetNumber3DPoints(nullptr), E_POINTER);
    EXPECT_EQ(c3d->GetGroupName(0, nullptr), E_POINTER);
    EXPECT_EQ(c3d->GetPointDataEx(0, 0, -1, -1, 0, nullptr), E_POINTER);
    EXPECT_EQ(c3d->Open(nullptr, 3, nullptr), E_POINTER);
    EXPECT_EQ(c3d->GetLastError(nullptr), E_POINTER);
    EXPECT_EQ(lastError(c3d.get()), 0);
    // A null BSTR is an empty text.
    INT ret = 0;
    // With ret given, the open gets past the pointer check and fails the way a missing file does,
    // recording 2008.
    EXPECT_EQ(c3d->Open(nullptr, 3, &ret), E_FAIL);
    EXPECT_EQ(lastError(c3d.get()), 2008);
}
