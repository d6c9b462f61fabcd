// The string table of the module.
#include "kestrum/KestrumStrings.h"

#include "kestrum/KestrumErrors.h"

#include <array>
#include <utility>

namespace kestrum {

namespace {

// The 59 entries are the numbers 2000 to 2059 except 2014, with 2040 holding the version text. The
// count is part of the type. With an extra entry the initializer no longer compiles; with one too
// few, the last element stays value-initialized as {0, empty}. That only makes id 0 map to an
// empty text, which is what a missing entry gives anyway. Order doesn't matter to the lookup, but
// with a repeated number the first entry wins.
constexpr std::array<std::pair<int, std::string_view>, 59> kStrings = {{
    {ErrorOpenFile, "Could not open the selected file"},
    {ErrorReadHeader, "Could not read the header information"},
    {ErrorNotC3d, "Selected file is not a C3D file"},
    {ErrorFileFormat, "Could not find the file format of the selected file"},
    {ErrorParamStart, "Could not find the location of first parameter record"},
    {ErrorGroupMemory, "No memory to create groups"},
    {ErrorParamMemory, "No memory to create parameters"},
    {ErrorDataMemory, "No Memory to create data"},
    {ErrorFileNotFound, "File not found in specified location"},
    {ErrorNoReadPermission, "File does not have Read permission"},
    {ErrorNotOpen, "File is not open"},
    {ErrorBadIndex, "Invalid Index has been used"},
    {ErrorBadFrame, "Invalid Frame Number"},
    {ErrorBadChannel, "Invalid Channel Number"},
    {ErrorNotLoaded, "The requested data is not available in the mode the file was opened in"},
    {ErrorEventsFull, "No more events can be added"},
    {ErrorEmptyEventLabel, "The event label cannot be empty"},
    {ErrorEventTime, "Invalid Event Time"},
    {ErrorGroupNumber, "Incorrect value for group number"},
    {ErrorGroupName, "Invalid Group Name"},
    {ErrorGroupNumberExists, "Group Number already exists"},
    {ErrorGroupNameExists, "Group name already exists"},
    {ErrorParamName, "Invalid Parameter name"},
    {ErrorParamNumber, "Parameter Number has to be greater than zero"},
    {ErrorParamExists, "This parameter already exists within the group"},
    {ErrorDataType, "Incorrect Data type"},
    {ErrorConversion, "Conversion not possible to this data type"},
    {ErrorDimensionCount, "Incorrect number of dimensions specified"},
    {ErrorDimensionIndex, "Invalid index into the dimension list"},
    {ErrorTooLarge, "Invalid value for the dimension"},
    {ErrorGroupNotFound, "Could not find the selected group"},
    {ErrorDimListNotArray, "The DimList parameter needs to be an array"},
    {ErrorDimListCount, "Incorrect number of elements in DimList"},
    {ErrorArgumentType, "Incorrect data type passed to the function"},
    {ErrorDeleteChannel, "Could not delete analog channel"},
    {ErrorFrameLimit, "The frame limit of 65535 frames has been exceeded by this request"},
    {ErrorStartFrame, "Invalid start frame number"},
    {ErrorFrameCount, "Incorrect number of frames specified"},
    {ErrorDeleteMarker, "Could not delete marker"},
    {IDS_VERSION, "1.142"},
    {ErrorEmptyName, "The file name cannot be empty"},
    {ErrorInterpolationGap, "The value of Interpolation Gap cannot be less than zero"},
    {ErrorArrayDataType, "Incorrect type of data present in array"},
    {ErrorArrayAccess, "Could not access array"},
    {ErrorArrayBounds, "Could not get array bounds"},
    {ErrorSampleRate, "Incorrect sampling rate"},
    {ErrorPlateIndex, "Incorrect Force Platform index"},
    {ErrorForceComponent, "Incorrect Force Component"},
    {ErrorPlateTypeMissing, "Could not find the Type of the Force Platform"},
    {ErrorPlateTypeUnknown, "Unknown Force Platform Type"},
    {ErrorPlateTypeUnsupported, "Unsupported Force Platform Type"},
    {ErrorZeroMethod, "Incorrect Method to Zero Analog Channel"},
    {ErrorZeroFrames, "Incorrect number of frames supplied for averaging offset"},
    {ErrorType4Scaling, "Not able to scale type 4 Force Plate due to inconsistent parameters"},
    {ErrorForceData, "Could not calculate force data"},
    {ErrorMomentData, "Could not calculate moment data"},
    {ErrorChannelsExist, "Analog channels already exists in the file"},
    {ErrorNegativeRatio, "You have to provide a ratio greater than or equal to zero"},
    {ErrorFileBusy, "The file is being saved by another program"},
}};

} // namespace

// A linear scan of at most 59 entries. The returned view points at a string literal, so it stays
// valid for the whole run and the caller needn't copy it before the next call.
std::string_view LoadKestrumString(int id)
{
    for (const auto &[number, text] : kStrings) {
        // Compares the number only. For example, ErrorNone (0) matches no entry and gets the empty
        // result below.
        if (number == id)
            return text;
    }
    // Empty for 2014, for 0 and for any number outside the table, so callers can't tell an unknown
    // id from an empty text.
    return {};
}

} // namespace kestrum
