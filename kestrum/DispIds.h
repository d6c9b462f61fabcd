// The dispatch identifiers of IC3D's methods, stated once: the interface's clients, the object's
// dispatch and the compiled-in type library all take them from this table, so that they cannot
// drift apart.
//
// A new method is appended: its entry goes after the last one here, as its declaration goes after
// the last method of IC3D (clients built against an older header call the methods by their slot
// in the interface, so a method put before others would move them). Its id is the next after the
// largest in the table; an id is never reused and the gaps stay (60, 61, 77, 78, 79, 85 and 88
// were never given).
#pragma once

#include "platform/com/Interfaces.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace kestrum {

struct DispIdEntry
{
    std::string_view name;
    platform::com::DISPID id;
};

// In the order of IC3D's methods, which is the type library's order.
inline constexpr std::array kC3DDispIds = {
    // The methods of the interface's first release.
    DispIdEntry{"Open", 1},
    DispIdEntry{"Close", 2},
    DispIdEntry{"NewFile", 83},
    DispIdEntry{"SaveFile", 40},
    DispIdEntry{"GetLastError", 35},
    DispIdEntry{"GetVersion", 80},
    DispIdEntry{"IsModified", 81},
    DispIdEntry{"SetStrictParameterChecking", 92},
    DispIdEntry{"GetNumber3DPoints", 3},
    DispIdEntry{"GetAnalogChannels", 4},
    DispIdEntry{"GetVideoFrame", 5},
    DispIdEntry{"GetMaxInterpolationGap", 6},
    DispIdEntry{"GetHeaderScaleFactor", 7},
    DispIdEntry{"GetStartingRecord", 8},
    DispIdEntry{"GetAnalogVideoRatio", 9},
    DispIdEntry{"GetVideoFrameRate", 10},
    DispIdEntry{"GetFileType", 31},
    DispIdEntry{"GetDataType", 32},
    DispIdEntry{"GetVideoFrameHeader", 33},
    DispIdEntry{"SetMaxInterpolationGap", 84},
    DispIdEntry{"SetAVRatio", 93},
    DispIdEntry{"GetNumberGroups", 11},
    DispIdEntry{"GetGroupName", 12},
    DispIdEntry{"GetGroupNumber", 13},
    DispIdEntry{"GetGroupDescription", 14},
    DispIdEntry{"GetGroupLock", 75},
    DispIdEntry{"GetGroupIndex", 34},
    DispIdEntry{"SetGroupName", 47},
    DispIdEntry{"SetGroupNumber", 48},
    DispIdEntry{"SetGroupDescription", 49},
    DispIdEntry{"SetGroupLock", 50},
    DispIdEntry{"AddGroup", 51},
    DispIdEntry{"DeleteGroup", 52},
    DispIdEntry{"GetNumberParameters", 15},
    DispIdEntry{"GetParameterName", 16},
    DispIdEntry{"GetParameterDescription", 17},
    DispIdEntry{"GetParameterNumber", 18},
    DispIdEntry{"GetParameterType", 19},
    DispIdEntry{"GetParameterNumberDim", 20},
    DispIdEntry{"GetParameterDimension", 21},
    DispIdEntry{"GetParameterLength", 22},
    DispIdEntry{"GetParameterValue", 23},
    DispIdEntry{"GetParameterIndex", 24},
    DispIdEntry{"GetParameterLock", 76},
    DispIdEntry{"SetParameterName", 53},
    DispIdEntry{"SetParameterNumber", 54},
    DispIdEntry{"SetParameterLock", 55},
    DispIdEntry{"SetParameterDescription", 56},
    DispIdEntry{"SetParameterType", 57},
    DispIdEntry{"SetParameterValue", 62},
    DispIdEntry{"CopyParameter", 58},
    DispIdEntry{"RetrieveParameter", 59},
    DispIdEntry{"AddParameter", 64},
    DispIdEntry{"DeleteParameter", 66},
    DispIdEntry{"AddParameterData", 82},
    DispIdEntry{"RemoveParameterData", 72},
    DispIdEntry{"GetNumberEvents", 29},
    DispIdEntry{"GetEventTime", 30},
    DispIdEntry{"GetEventLabel", 42},
    DispIdEntry{"GetEventStatus", 63},
    DispIdEntry{"AddEvent", 41},
    DispIdEntry{"SetEventLabel", 43},
    DispIdEntry{"SetEventTime", 44},
    DispIdEntry{"SetEventStatus", 45},
    DispIdEntry{"DeleteEvent", 46},
    DispIdEntry{"GetPointData", 26},
    DispIdEntry{"GetPointResidual", 27},
    DispIdEntry{"GetPointMask", 28},
    DispIdEntry{"GetPointDataEx", 37},
    DispIdEntry{"GetPointResidualEx", 38},
    DispIdEntry{"GetPointMaskEx", 39},
    DispIdEntry{"SetPointData", 67},
    DispIdEntry{"SetPointDataEx", 91},
    DispIdEntry{"SetPointDataExFP", 94},
    DispIdEntry{"GetAnalogData", 25},
    DispIdEntry{"GetAnalogDataEx", 36},
    DispIdEntry{"SetAnalogData", 65},
    DispIdEntry{"SetAnalogDataEx", 90},
    DispIdEntry{"ZeroAnalogChannel", 89},
    DispIdEntry{"GetForceData", 86},
    DispIdEntry{"GetMomentData", 87},
    DispIdEntry{"AddFrames", 73},
    DispIdEntry{"DeleteFrames", 74},
    DispIdEntry{"AddAnalogChannel", 70},
    DispIdEntry{"DeleteAnalogChannel", 68},
    DispIdEntry{"AddMarker", 71},
    DispIdEntry{"DeleteMarker", 69},
    // Methods added since, in the order they were added.
};

// The number of methods of the interface's first release, the table's first entries.
inline constexpr std::size_t kC3DFirstReleaseMethods = 87;

// The entry of the method called name (as IC3D spells it); a name not in the table does not
// compile.
consteval DispIdEntry C3DDispId(std::string_view name)
{
    for (const DispIdEntry &entry : kC3DDispIds) {
        if (entry.name == name)
            return entry;
    }
    throw "not a method of IC3D";
}

namespace dispids {

// Names are looked up without regard to case, so two names that differ only in case collide.
constexpr bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        const char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y)
            return false;
    }
    return true;
}

constexpr bool AllDistinct()
{
    for (std::size_t i = 0; i < kC3DDispIds.size(); ++i) {
        if (kC3DDispIds[i].id <= 0 || kC3DDispIds[i].name.empty())
            return false;
        for (std::size_t j = i + 1; j < kC3DDispIds.size(); ++j) {
            if (kC3DDispIds[i].id == kC3DDispIds[j].id ||
                SameName(kC3DDispIds[i].name, kC3DDispIds[j].name))
                return false;
        }
    }
    return true;
}

// Every entry after the first release's takes the next id after the largest before it.
constexpr bool AppendedTakeTheNextId()
{
    if (kC3DDispIds.size() < kC3DFirstReleaseMethods)
        return false;
    platform::com::DISPID largest = 0;
    for (std::size_t i = 0; i < kC3DDispIds.size(); ++i) {
        if (i >= kC3DFirstReleaseMethods && kC3DDispIds[i].id != largest + 1)
            return false;
        largest = kC3DDispIds[i].id > largest ? kC3DDispIds[i].id : largest;
    }
    return true;
}

} // namespace dispids

static_assert(dispids::AllDistinct(), "each IC3D method has a name and a positive id of its own");
static_assert(dispids::AppendedTakeTheNextId(),
              "a method added to IC3D is appended and takes the next id after the largest");

} // namespace kestrum
