// Result codes of the engine and the automation object (0 is success); the texts of 2000 to
// 2059 are the module's string table.
#pragma once

namespace kestrum {

enum KestrumError : int {
    ErrorNone = 0,
    ErrorOpenFile = 2000,   // cannot open for reading / cannot create or write the target
    ErrorReadHeader = 2001, // fewer than 30 header bytes / source shorter than its first blocks
    ErrorNotC3d = 2002,     // header byte 1 is not 0x50
    ErrorFileFormat = 2003, // no processor format fits
    ErrorParamStart = 2004,
    ErrorGroupMemory = 2005,
    ErrorParamMemory = 2006,
    ErrorDataMemory = 2007,
    ErrorFileNotFound = 2008,
    ErrorNoReadPermission = 2009,
    ErrorNotOpen = 2010,
    ErrorBadIndex = 2011,
    ErrorBadFrame = 2012,
    ErrorBadChannel = 2013,
    ErrorNotLoaded = 2015, // not available in the mode the file was opened in
    ErrorEventsFull = 2016,
    ErrorEmptyEventLabel = 2017,
    ErrorEventTime = 2018,
    ErrorGroupNumber = 2019,
    ErrorGroupName = 2020,
    ErrorGroupNumberExists = 2021,
    ErrorGroupNameExists = 2022,
    ErrorParamName = 2023,
    ErrorParamNumber = 2024,
    ErrorParamExists = 2025,
    ErrorDataType = 2026,
    ErrorConversion = 2027,
    ErrorDimensionCount = 2028,
    ErrorDimensionIndex = 2029,
    ErrorTooLarge = 2030, // no valid value for a dimension
    ErrorGroupNotFound = 2031,
    ErrorDimListNotArray = 2032,
    ErrorDimListCount = 2033,
    ErrorArgumentType = 2034,
    ErrorDeleteChannel = 2035,
    ErrorFrameLimit = 2036,
    ErrorStartFrame = 2037,
    ErrorFrameCount = 2038,
    ErrorDeleteMarker = 2039,
    ErrorEmptyName = 2041,
    ErrorInterpolationGap = 2042,
    ErrorArrayDataType = 2043,
    ErrorArrayAccess = 2044,
    ErrorArrayBounds = 2045,
    ErrorSampleRate = 2046,
    ErrorPlateIndex = 2047,
    ErrorForceComponent = 2048,
    ErrorPlateTypeMissing = 2049,
    ErrorPlateTypeUnknown = 2050,
    ErrorPlateTypeUnsupported = 2051,
    ErrorZeroMethod = 2052,
    ErrorZeroFrames = 2053,
    ErrorType4Scaling = 2054,
    ErrorForceData = 2055,
    ErrorMomentData = 2056,
    ErrorChannelsExist = 2057,
    ErrorNegativeRatio = 2058,
    ErrorFileBusy = 2059, // Open, SaveFile: another program's save of the file in place is under
                          // way after as long as a save waits for another
};

} // namespace kestrum
