// The compiled-in type library against the table of dispatch identifiers: the same methods, under
// the same names and identifiers, in the same order, and the dispatcher finds each by its id; and
// IC3D's slots: the methods of the first release where clients built against it call them, the
// methods added since after them, in the table's order.
#include "kestrum/DispIds.h"
#include "kestrum/IC3D.h"
#include "kestrum/KestrumTypeLib.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

using kestrum::IC3D;
using kestrum::kC3DDispIds;

TEST(DispIds, TypeLibrary_ListsExactlyTheTable)
{
    const platform::com::DispatchTable &table = kestrum::C3DDispatchTable();
    // The two lists are compared by position, so the methods must also be in the same order.
    const auto &methods = table.methods();
    // Equal sizes keep the index loop inside both lists.
    ASSERT_EQ(methods.size(), kC3DDispIds.size());
    for (std::size_t i = 0; i < methods.size(); ++i) {
        EXPECT_EQ(methods[i].name, kC3DDispIds[i].name) << i;
        EXPECT_EQ(methods[i].dispid, kC3DDispIds[i].id) << methods[i].name;
        // Looking a method up by its id tests the dispatcher's search as well as the list order.
        const platform::com::MethodInfo *found = table.find(kC3DDispIds[i].id);
        ASSERT_NE(found, nullptr) << kC3DDispIds[i].name;
        EXPECT_EQ(found->name, kC3DDispIds[i].name);
    }
}

// The slot of a virtual member function in its class's table of virtual functions: under the
// Itanium C++ ABI (GCC and Clang on Linux) its pointer holds 1 + the slot's byte offset; -1 for
// a pointer that does not look like that.
template <typename Member> std::ptrdiff_t SlotOf(Member member)
{
    // Under this ABI a pointer to a member function is two words: the function address or the slot
    // offset, then the adjustment for this.
    static_assert(sizeof(Member) == 2 * sizeof(std::ptrdiff_t));
    std::ptrdiff_t words[2];
    std::memcpy(words, &member, sizeof words);
    // An even first word is a non-virtual function's address, and a non-zero second word means the
    // member is reached through a base class at an offset. Neither gives a slot in IC3D's own
    // table.
    if ((words[0] & 1) == 0 || words[1] != 0)
        return -1;
    // With 8-byte pointers, slot 7 is stored as 7 × 8 + 1 = 57, and (57 − 1) / 8 gives 7 back.
    return (words[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void *));
}

// Pairs the name and dispatch id a method should have with the slot measured for it.
struct Slot
{
    std::string_view name;
    platform::com::DISPID id;
    std::ptrdiff_t slot;
};

TEST(DispIds, InterfaceSlots_KeepTheFirstReleaseAndFollowTheTable)
{
    // IC3D as clients of its first release were built against it: never edited.
    const Slot firstRelease[] = {
        {"Open", 1, SlotOf(&IC3D::Open)},
        {"Close", 2, SlotOf(&IC3D::Close)},
        {"NewFile", 83, SlotOf(&IC3D::NewFile)},
        {"SaveFile", 40, SlotOf(&IC3D::SaveFile)},
        {"GetLastError", 35, SlotOf(&IC3D::GetLastError)},
        {"GetVersion", 80, SlotOf(&IC3D::GetVersion)},
        {"IsModified", 81, SlotOf(&IC3D::IsModified)},
        {"SetStrictParameterChecking", 92, SlotOf(&IC3D::SetStrictParameterChecking)},
        {"GetNumber3DPoints", 3, SlotOf(&IC3D::GetNumber3DPoints)},
        {"GetAnalogChannels", 4, SlotOf(&IC3D::GetAnalogChannels)},
        {"GetVideoFrame", 5, SlotOf(&IC3D::GetVideoFrame)},
        {"GetMaxInterpolationGap", 6, SlotOf(&IC3D::GetMaxInterpolationGap)},
        {"GetHeaderScaleFactor", 7, SlotOf(&IC3D::GetHeaderScaleFactor)},
        {"GetStartingRecord", 8, SlotOf(&IC3D::GetStartingRecord)},
        {"GetAnalogVideoRatio", 9, SlotOf(&IC3D::GetAnalogVideoRatio)},
        {"GetVideoFrameRate", 10, SlotOf(&IC3D::GetVideoFrameRate)},
        {"GetFileType", 31, SlotOf(&IC3D::GetFileType)},
        {"GetDataType", 32, SlotOf(&IC3D::GetDataType)},
        {"GetVideoFrameHeader", 33, SlotOf(&IC3D::GetVideoFrameHeader)},
        {"SetMaxInterpolationGap", 84, SlotOf(&IC3D::SetMaxInterpolationGap)},
        {"SetAVRatio", 93, SlotOf(&IC3D::SetAVRatio)},
        {"GetNumberGroups", 11, SlotOf(&IC3D::GetNumberGroups)},
        {"GetGroupName", 12, SlotOf(&IC3D::GetGroupName)},
        {"GetGroupNumber", 13, SlotOf(&IC3D::GetGroupNumber)},
        {"GetGroupDescription", 14, SlotOf(&IC3D::GetGroupDescription)},
        {"GetGroupLock", 75, SlotOf(&IC3D::GetGroupLock)},
        {"GetGroupIndex", 34, SlotOf(&IC3D::GetGroupIndex)},
        {"SetGroupName", 47, SlotOf(&IC3D::SetGroupName)},
        {"SetGroupNumber", 48, SlotOf(&IC3D::SetGroupNumber)},
        {"SetGroupDescription", 49, SlotOf(&IC3D::SetGroupDescription)},
        {"SetGroupLock", 50, SlotOf(&IC3D::SetGroupLock)},
        {"AddGroup", 51, SlotOf(&IC3D::AddGroup)},
        {"DeleteGroup", 52, SlotOf(&IC3D::DeleteGroup)},
        {"GetNumberParameters", 15, SlotOf(&IC3D::GetNumberParameters)},
        {"GetParameterName", 16, SlotOf(&IC3D::GetParameterName)},
        {"GetParameterDescription", 17, SlotOf(&IC3D::GetParameterDescription)},
        {"GetParameterNumber", 18, SlotOf(&IC3D::GetParameterNumber)},
        {"GetParameterType", 19, SlotOf(&IC3D::GetParameterType)},
        {"GetParameterNumberDim", 20, SlotOf(&IC3D::GetParameterNumberDim)},
        {"GetParameterDimension", 21, SlotOf(&IC3D::GetParameterDimension)},
        {"GetParameterLength", 22, SlotOf(&IC3D::GetParameterLength)},
        {"GetParameterValue", 23, SlotOf(&IC3D::GetParameterValue)},
        {"GetParameterIndex", 24, SlotOf(&IC3D::GetParameterIndex)},
        {"GetParameterLock", 76, SlotOf(&IC3D::GetParameterLock)},
        {"SetParameterName", 53, SlotOf(&IC3D::SetParameterName)},
        {"SetParameterNumber", 54, SlotOf(&IC3D::SetParameterNumber)},
        {"SetParameterLock", 55, SlotOf(&IC3D::SetParameterLock)},
        {"SetParameterDescription", 56, SlotOf(&IC3D::SetParameterDescription)},
        {"SetParameterType", 57, SlotOf(&IC3D::SetParameterType)},
        {"SetParameterValue", 62, SlotOf(&IC3D::SetParameterValue)},
        {"CopyParameter", 58, SlotOf(&IC3D::CopyParameter)},
        {"RetrieveParameter", 59, SlotOf(&IC3D::RetrieveParameter)},
        {"AddParameter", 64, SlotOf(&IC3D::AddParameter)},
        {"DeleteParameter", 66, SlotOf(&IC3D::DeleteParameter)},
        {"AddParameterData", 82, SlotOf(&IC3D::AddParameterData)},
        {"RemoveParameterData", 72, SlotOf(&IC3D::RemoveParameterData)},
        {"GetNumberEvents", 29, SlotOf(&IC3D::GetNumberEvents)},
        {"GetEventTime", 30, SlotOf(&IC3D::GetEventTime)},
        {"GetEventLabel", 42, SlotOf(&IC3D::GetEventLabel)},
        {"GetEventStatus", 63, SlotOf(&IC3D::GetEventStatus)},
        {"AddEvent", 41, SlotOf(&IC3D::AddEvent)},
        {"SetEventLabel", 43, SlotOf(&IC3D::SetEventLabel)},
        {"SetEventTime", 44, SlotOf(&IC3D::SetEventTime)},
        {"SetEventStatus", 45, SlotOf(&IC3D::SetEventStatus)},
        {"DeleteEvent", 46, SlotOf(&IC3D::DeleteEvent)},
        {"GetPointData", 26, SlotOf(&IC3D::GetPointData)},
        {"GetPointResidual", 27, SlotOf(&IC3D::GetPointResidual)},
        {"GetPointMask", 28, SlotOf(&IC3D::GetPointMask)},
        {"GetPointDataEx", 37, SlotOf(&IC3D::GetPointDataEx)},
        {"GetPointResidualEx", 38, SlotOf(&IC3D::GetPointResidualEx)},
        {"GetPointMaskEx", 39, SlotOf(&IC3D::GetPointMaskEx)},
        {"SetPointData", 67, SlotOf(&IC3D::SetPointData)},
        {"SetPointDataEx", 91, SlotOf(&IC3D::SetPointDataEx)},
        {"SetPointDataExFP", 94, SlotOf(&IC3D::SetPointDataExFP)},
        {"GetAnalogData", 25, SlotOf(&IC3D::GetAnalogData)},
        {"GetAnalogDataEx", 36, SlotOf(&IC3D::GetAnalogDataEx)},
        {"SetAnalogData", 65, SlotOf(&IC3D::SetAnalogData)},
        {"SetAnalogDataEx", 90, SlotOf(&IC3D::SetAnalogDataEx)},
        {"ZeroAnalogChannel", 89, SlotOf(&IC3D::ZeroAnalogChannel)},
        {"GetForceData", 86, SlotOf(&IC3D::GetForceData)},
        {"GetMomentData", 87, SlotOf(&IC3D::GetMomentData)},
        {"AddFrames", 73, SlotOf(&IC3D::AddFrames)},
        {"DeleteFrames", 74, SlotOf(&IC3D::DeleteFrames)},
        {"AddAnalogChannel", 70, SlotOf(&IC3D::AddAnalogChannel)},
        {"DeleteAnalogChannel", 68, SlotOf(&IC3D::DeleteAnalogChannel)},
        {"AddMarker", 71, SlotOf(&IC3D::AddMarker)},
        {"DeleteMarker", 69, SlotOf(&IC3D::DeleteMarker)},
    };
    // Methods added since, in the order they were appended to IC3D and to the table:
    // {"Name", id, SlotOf(&IC3D::Name)}.
    const std::vector<Slot> added = {};

    // IC3D's own methods must start right after IDispatch::Invoke. If Invoke is in slot 6, Open
    // must be in slot 7.
    const std::ptrdiff_t first = SlotOf(&platform::com::IDispatch::Invoke) + 1;
    // SlotOf's −1 would make first 0, so a member pointer of an unexpected layout stops the test
    // here.
    ASSERT_GT(first, 0);
    // Checked at compile time: the hand-written list and the header's count of first-release
    // methods must agree.
    static_assert(std::size(firstRelease) == kestrum::kC3DFirstReleaseMethods);
    // Every table entry must have a slot listed here, so a method added to the table but not to
    // added fails this check.
    ASSERT_EQ(kC3DDispIds.size(), std::size(firstRelease) + added.size())
        << "a method added to IC3D is listed in added, after the others";
    std::vector<Slot> slots(std::begin(firstRelease), std::end(firstRelease));
    slots.insert(slots.end(), added.begin(), added.end());
    for (std::size_t i = 0; i < slots.size(); ++i) {
        SCOPED_TRACE(slots[i].name);
        // The i-th method, counting first-release methods and then added ones, must sit i slots
        // after the first.
        EXPECT_EQ(slots[i].slot, first + static_cast<std::ptrdiff_t>(i));
        // The table must use the same order, names and ids as the interface.
        EXPECT_EQ(kC3DDispIds[i].name, slots[i].name);
        EXPECT_EQ(kC3DDispIds[i].id, slots[i].id);
    }
}

} // namespace
