// The operations that change the file's records one at a time: an index that names no record
// changes nothing, index -1 names the held copy, a group goes with or without its parameters,
// and events, samples and frames are stored as the file's own values.
#include "kestrum/tests/CC3dFileFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

using namespace kestrum;
using namespace kestrum_test;

namespace {

// The records' names, numbers, counts and values, to compare before and after an operation.
std::string RecordsText(const CC3dFile &f)
{
    // Writes the groups, then the parameters with each element at 2 decimals, then the events,
    // then every raw word of each point and channel. Any change to a record therefore shows up as
    // a different string.
    std::ostringstream s;
    for (const CGroup &g : f.GetGroups())
        s << "group " << g.m_nNumber << ' ' << g.m_strName << ' ' << g.m_bLocked << ' '
          << g.m_strDescription << '\n';
    for (const CParam &p : f.GetParams()) {
        s << "param " << p.GetGroupNumber() << ' ' << p.GetName() << ' ' << p.IsLocked() << ' '
          << p.GetType() << ' ' << p.GetDimCount() << ' ' << p.GetElementCount() << ' '
          << p.GetDescription();
        for (int e = 0; e < p.GetElementCount(); ++e)
            s << ' ' << p.GetValueText(e, 2, true);
        s << '\n';
    }
    for (const CEvent &e : f.GetEvents())
        s << "event " << e.GetLabel() << ' ' << e.GetTime() << ' ' << int{e.GetDisplay()} << '\n';
    for (const CVideo &v : f.GetPoints3d())
        for (std::size_t i = 0; i < v.GetData().Size(); ++i)
            s << v.GetData().Word(i) << ' ';
    for (const CAnalog &a : f.GetAnalog())
        for (std::size_t i = 0; i < a.GetData().Size(); ++i)
            s << a.GetData().Word(i) << ' ';
    return s.str();
}

// An integer file of 3 frames with one channel, one point and two events.
void SmallFile(CC3dFile &f)
{
    NewFile(f, true, 1, 1, 3, 1);
    // AddEvent returns the new event's index. Both labels here are short enough to be kept whole.
    f.AddEvent("HS", 1, 0.5f);
    f.AddEvent("TO", 0, 1.0f);
}

} // namespace

// Each operation is given an index that names no record. It must return false and leave the text
// of all records unchanged.
TEST(CC3dFileRecords, IndexOfNoRecord_ChangesNothing)
{
    using Op = std::function<bool(CC3dFile &, int)>;
    const struct
    {
        const char *name;
        Op op;
    } cases[] = {
        {"SetGroupName", [](CC3dFile &f, int i) { return f.SetGroupName(i, "X"); }},
        {"SetGroupNumber", [](CC3dFile &f, int i) { return f.SetGroupNumber(i, -9); }},
        {"SetGroupDescription", [](CC3dFile &f, int i) { return f.SetGroupDescription(i, "X"); }},
        {"SetGroupLock", [](CC3dFile &f, int i) { return f.SetGroupLock(i, false); }},
        {"DeleteGroup", [](CC3dFile &f, int i) { return f.DeleteGroup(i, true); }},
        {"DeleteParameter", [](CC3dFile &f, int i) { return f.DeleteParameter(i); }},
        {"SetParameterName", [](CC3dFile &f, int i) { return f.SetParameterName(i, "X"); }},
        {"SetParameterNumber", [](CC3dFile &f, int i) { return f.SetParameterNumber(i, 9); }},
        {"SetParameterLock", [](CC3dFile &f, int i) { return f.SetParameterLock(i, false); }},
        {"SetParameterDescription",
         [](CC3dFile &f, int i) { return f.SetParameterDescription(i, "X"); }},
        {"SetParameterType", [](CC3dFile &f, int i) { return f.SetParameterType(i, PARAM_CHAR); }},
        {"SetParameterValue",
         [](CC3dFile &f, int i) { return f.SetParameterValue(i, 0, CValue::Int16(7)); }},
        {"SetParameterDimension",
         [](CC3dFile &f, int i) { return f.SetParameterDimension(i, 0, 9); }},
        {"RemoveParameterItem", [](CC3dFile &f, int i) { return f.RemoveParameterItem(i, 0); }},
        {"SetEventLabel", [](CC3dFile &f, int i) { return f.SetEventLabel(i, "X"); }},
        {"SetEventTime", [](CC3dFile &f, int i) { return f.SetEventTime(i, 9.0f); }},
        {"SetEventStatus", [](CC3dFile &f, int i) { return f.SetEventStatus(i, 0); }},
        {"DeleteEvent", [](CC3dFile &f, int i) { return f.DeleteEvent(i); }},
        {"SetAnalogSample",
         [](CC3dFile &f, int i) { return f.SetAnalogSample(i, 0, CValue::Int16(7)); }},
        {"SetPointRawValue",
         [](CC3dFile &f, int i) { return f.SetPointRawValue(i, 0, 0, CValue::Int16(7)); }},
        {"SetPointValue", [](CC3dFile &f, int i) { return f.SetPointValue(i, 0, 0, 7.0f); }},
        {"SetPointResidual", [](CC3dFile &f, int i) { return f.SetPointResidual(i, 0, 1.0f); }},
        {"SetPointMask", [](CC3dFile &f, int i) { return f.SetPointMask(i, 0, "1000000"); }},
    };
    for (const auto &c : cases) {
        CC3dFile f;
        SmallFile(f);
        const std::string before = RecordsText(f);
        // Past the last record of every kind, before the first, and -1 with no copy held.
        for (int index : {static_cast<int>(f.GetParams().size()), -2, -1}) {
            EXPECT_FALSE(c.op(f, index)) << c.name << " " << index;
            EXPECT_EQ(RecordsText(f), before) << c.name << " " << index;
        }
    }
}

// Frames run from 0 to 2, so frame 3 is one past the end for every point and sample setter. A
// negative coordinate and a fifth coordinate are refused too.
TEST(CC3dFileRecords, FramesAndSamplesPastTheData_AreRefused)
{
    CC3dFile f;
    SmallFile(f);
    const std::string before = RecordsText(f);
    EXPECT_FALSE(f.SetPointValue(0, 3, 0, 1.0f));
    EXPECT_FALSE(f.SetPointResidual(0, 3, 1.0f));
    EXPECT_FALSE(f.SetPointMask(0, 3, "1"));
    EXPECT_FALSE(f.SetPointRawValue(0, 3, 0, CValue::Int16(1)));
    EXPECT_FALSE(f.SetPointRawValue(0, 0, 4, CValue::Int16(1))); // no fifth coordinate
    EXPECT_FALSE(f.SetPointValue(0, 0, -1, 1.0f));
    EXPECT_FALSE(f.SetAnalogSample(0, 3, CValue::Int16(1)));
    // The file holds integer samples, so a real value is refused rather than converted.
    EXPECT_FALSE(f.SetAnalogSample(0, 0, CValue::Real(1.0f))); // not the file's kind
    EXPECT_EQ(RecordsText(f), before);
}

// Point values are stored in the file's own type. In the integer file, -70000.9 is cut to -70000
// and kept as a signed 16-bit word, which is -70000 + 131072 - 65536 = -4464. The real file keeps
// the value as given.
TEST(CC3dFileRecords, PointFrames_TakeTheFilesTypeAndResidualScale)
{
    for (bool integer : {true, false}) {
        SCOPED_TRACE(integer);
        CC3dFile f;
        ASSERT_EQ(f.NewFile("r.c3d", 1, integer ? 1 : 2, 0, 0, 1, 100.0f, 0.5f, 2), 1);
        ASSERT_TRUE(f.SetPointValue(0, 1, 2, -70000.9f));
        EXPECT_FLOAT_EQ(f.GetPoints3d()[0].GetValue(1, 2, 1.0f, integer, false),
                        integer ? static_cast<float>(static_cast<std::int16_t>(-70000))
                                : -70000.9f);
        ASSERT_TRUE(f.SetPointMask(0, 1, "1100000")); // not valid yet: stays so
        EXPECT_FLOAT_EQ(f.GetPointResidual(0, 1), -1.0f);
        // Setting a residual makes the frame valid, so the next mask is stored and reads back
        // together with the residual.
        ASSERT_TRUE(f.SetPointResidual(0, 1, 2.5f));
        ASSERT_TRUE(f.SetPointMask(0, 1, "0100000"));
        std::string mask;
        EXPECT_FLOAT_EQ(f.GetPointMask(0, 1, mask), 2.5f);
        EXPECT_EQ(mask, "0100000");
        EXPECT_FLOAT_EQ(f.GetPointResidual(0, 0), -1.0f); // the other frame as it was
    }
}

// CopyParameter holds a copy that index -1 edits without touching the file's records.
// RetrieveParameter then adds that copy back into the file.
TEST(CC3dFileRecords, HeldCopy_IsChangedByIndexMinusOne)
{
    CC3dFile f;
    SmallFile(f);
    const int labels = f.GetParameterIndex("ANALOG", "LABELS");
    ASSERT_EQ(f.CopyParameter(labels), 1);
    const std::string before = RecordsText(f);
    ASSERT_TRUE(f.SetParameterName(-1, "NAMES"));
    // Dimension 1 of a text parameter is its string count, so setting it to 3 gives three strings
    // and makes element 2 exist.
    ASSERT_TRUE(f.SetParameterDimension(-1, 1, 3));
    ASSERT_TRUE(f.SetParameterValue(-1, 2, CValue::Text("THIRD")));
    EXPECT_EQ(RecordsText(f), before); // the file's own parameters are untouched
    ASSERT_NE(f.GetParam(-1), nullptr);
    EXPECT_EQ(f.GetParam(-1)->GetName(), "NAMES");
    EXPECT_EQ(f.GetParam(-1)->GetElementCount(), 3);
    ASSERT_EQ(f.RetrieveParameter(labels), 1);
    // The retrieved copy is found under its new name in ANALOG and keeps the labels it was copied
    // with.
    EXPECT_EQ(f.GetParameterText("ANALOG", "NAMES", 2, 0), "THIRD");
    EXPECT_EQ(f.GetParameterText("ANALOG", "NAMES", 0, 0), "CH001");
}

// DeleteGroup removes POINT, and removes the parameters carrying its number only when its flag is
// set.
TEST(CC3dFileRecords, DeleteGroup_TakesItsParametersOnlyWhenAsked)
{
    for (bool withParams : {false, true}) {
        CC3dFile f;
        SmallFile(f);
        const std::size_t params = f.GetParams().size();
        const int point = f.GetGroupIndex("POINT");
        std::size_t ofPoint = 0;
        for (const CParam &p : f.GetParams())
            ofPoint += p.GetGroupNumber() == 2 ? 1 : 0;
        ASSERT_GT(ofPoint, 0u);
        ASSERT_TRUE(f.DeleteGroup(point, withParams));
        EXPECT_EQ(f.GetGroupIndex("POINT"), -1);
        EXPECT_EQ(f.GetGroups().size(), 2u);
        EXPECT_EQ(f.GetParams().size(), withParams ? params - ofPoint : params);
        // ANALOG's parameters stay in either case.
        EXPECT_GE(f.GetParameterIndex("ANALOG", "USED"), 0);
    }
}

// Added events, groups and parameters go at the end, and each add returns the new record's index.
TEST(CC3dFileRecords, AddedRecords_GoAtTheEndWithTheirIndex)
{
    CC3dFile f;
    SmallFile(f);
    ASSERT_EQ(f.AddEvent("HEELSTRIKE", 1, 0.25f), 2);
    // Labels are cut to 4 characters, so "HEELSTRIKE" becomes "HEEL" and "TOEOFF" becomes "TOEO".
    EXPECT_EQ(f.GetEvents()[2].GetLabel(), "HEEL");
    EXPECT_EQ(f.GetEvents()[2].GetFrame(), 26); // ceil(0.25 x 100 + 1)
    ASSERT_TRUE(f.SetEventLabel(2, "TOEOFF"));
    EXPECT_EQ(f.GetEvents()[2].GetLabel(), "TOEO");
    // Group -4 is matched by parameters numbered 4, so LIST lands in EXTRA.
    EXPECT_EQ(f.AddGroup({"EXTRA", false, -4, ""}), 3);
    const int count = static_cast<int>(f.GetParams().size());
    // The returned index equals the count before the add. A text parameter with dims {5, 2} holds
    // 2 strings.
    EXPECT_EQ(f.AddParameter(CParam("LIST", 4, PARAM_CHAR, {5, 2})), count);
    EXPECT_EQ(f.GetParams().back().GetElementCount(), 2);
    EXPECT_EQ(f.GetParameterIndex("EXTRA", "LIST"), count);
}
