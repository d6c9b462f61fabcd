// IC3D, the dual interface of Kestrum's automation object C3D, with the identifiers of the
// class, the interface and the type library: what a client includes to call C3D early-bound.
// Every method returns S_OK, or E_FAIL with its error code kept for GetLastError. The methods'
// dispatch identifiers, for a client that calls C3D late-bound, are the table of DispIds.h,
// in the order of the methods here.
//
// A client calls the methods early-bound by their slot in this interface: a new method is
// declared after the last one, never among the others (a client built against the older header
// would then call the wrong method), and its entry is appended to kC3DDispIds with the next id
// after the largest there (DispIds.h). kestrum/tests/DispIdsTest.cpp pins the slots.
#pragma once

#include "kestrum/DispIds.h"
#include "platform/com/Interfaces.h"

namespace kestrum {

using platform::com::BSTR;
using platform::com::BYTE;
using platform::com::HRESULT;
using platform::com::INT;
using platform::com::VARIANT;

// The class identifier a client names to create C3D. Its bytes are part of the published contract:
// a client built with the old value would no longer find the class if any byte changed.
inline constexpr platform::com::CLSID CLSID_C3D = {
    0x2A87366A, 0x624A, 0x4CA6, {0xAF, 0xBF, 0x0C, 0x4C, 0xEE, 0xF1, 0x60, 0x82}};
// The identifier a client passes to QueryInterface to get this interface. It stands for the slot
// order below, so the two must stay paired.
inline constexpr platform::com::IID IID_IC3D = {
    0x0374103E, 0xF3DE, 0x4E32, {0x82, 0x9A, 0xF1, 0x7B, 0x31, 0x4A, 0x99, 0xFE}};
// The identifier of the type library KESTRUMLib, which registration and late-bound clients use to
// find the descriptions of C3D and IC3D.
inline constexpr platform::com::GUID LIBID_KESTRUMLib = {
    0xCA76A2CA, 0xD4EC, 0x4AB6, {0x95, 0xA5, 0x91, 0xDC, 0xC3, 0xA4, 0x41, 0xAC}};

// Deriving from IDispatch puts the slots of IUnknown and IDispatch first, then the methods below
// in declaration order. A late-bound client reaches the same methods through Invoke by the ids of
// DispIds.h. Results come back through the pointer arguments; a method's HRESULT tells only
// success or E_FAIL.
struct IC3D : platform::com::IDispatch
{
    // nMode sets how much of the file is read; the fuzzers use modes 1 to 3 and read sample values
    // only after mode 3. Data the chosen mode did not load makes later calls fail with
    // ErrorNotLoaded (2015).
    virtual HRESULT Open(BSTR sFilename, INT nMode, INT *pReturn) = 0;
    virtual HRESULT Close() = 0;
    // The counts here size the new file's data, so large values ask for memory in proportion to
    // them. ErrorFrameLimit (2036) caps a file at 65535 frames.
    virtual HRESULT NewFile(BSTR sFile, INT nFiletype, INT nDataType, INT nAnalog, INT nAVRatio,
                            INT nMarkers, float fRate, float fScale, INT nFrames, INT *pReturn) = 0;
    // nFiletype is the processor format of the saved file: 1 PC, 2 DEC, 3 SGI. ErrorFileBusy
    // (2059) is reported while another program is saving the same file in place.
    virtual HRESULT SaveFile(BSTR sFilename, INT nFiletype, INT *pReturn) = 0;
    // Gives the KestrumErrors.h code of the last failed call; LoadKestrumString turns it into its
    // text.
    virtual HRESULT GetLastError(INT *pError) = 0;
    virtual HRESULT GetVersion(BSTR *pVersion) = 0;
    virtual HRESULT IsModified(BYTE *byModified) = 0;
    virtual HRESULT SetStrictParameterChecking(INT nValue) = 0;
    virtual HRESULT GetNumber3DPoints(INT *n3dPoints) = 0;
    virtual HRESULT GetAnalogChannels(INT *nAnalog) = 0;
    virtual HRESULT GetVideoFrame(INT nStartEnd, INT *nFrame) = 0;
    virtual HRESULT GetMaxInterpolationGap(INT *nIntGap) = 0;
    virtual HRESULT GetHeaderScaleFactor(float *fScale) = 0;
    virtual HRESULT GetStartingRecord(INT *nRecord) = 0;
    virtual HRESULT GetAnalogVideoRatio(INT *nAVRatio) = 0;
    virtual HRESULT GetVideoFrameRate(float *fVideoRate) = 0;
    virtual HRESULT GetFileType(INT *pType) = 0;
    virtual HRESULT GetDataType(INT *pType) = 0;
    virtual HRESULT GetVideoFrameHeader(INT nStartEnd, INT *nFrame) = 0;
    // The error table rejects a gap below zero with ErrorInterpolationGap (2042).
    virtual HRESULT SetMaxInterpolationGap(INT nGap, INT *pReturn) = 0;
    // The error table rejects a ratio below zero with ErrorNegativeRatio (2058).
    virtual HRESULT SetAVRatio(INT nAVRatio, INT *pReturn) = 0;
    virtual HRESULT GetNumberGroups(INT *nGroups) = 0;
    // Group and parameter methods take nIndex, a position in the object's list. This is apart from
    // the group or parameter number that the Number methods read and write; GetGroupIndex and
    // GetParameterIndex map names to positions.
    virtual HRESULT GetGroupName(INT nIndex, BSTR *sName) = 0;
    virtual HRESULT GetGroupNumber(INT nIndex, INT *pNumber) = 0;
    virtual HRESULT GetGroupDescription(INT nIndex, BSTR *pDesc) = 0;
    virtual HRESULT GetGroupLock(INT nIndex, BYTE *byLock) = 0;
    virtual HRESULT GetGroupIndex(BSTR sGroup, INT *pIndex) = 0;
    virtual HRESULT SetGroupName(INT nIndex, BSTR sName, INT *pReturn) = 0;
    virtual HRESULT SetGroupNumber(INT nIndex, INT nNumber, INT *pReturn) = 0;
    virtual HRESULT SetGroupDescription(INT nIndex, BSTR sDesc, INT *pReturn) = 0;
    virtual HRESULT SetGroupLock(INT nIndex, BYTE byLock, INT *pReturn) = 0;
    // ErrorGroupNumberExists (2021) and ErrorGroupNameExists (2022) are the codes for a number or
    // a name that is already taken.
    virtual HRESULT AddGroup(INT nNumber, BSTR sName, BSTR sDesc, BYTE byLock, INT *pReturn) = 0;
    virtual HRESULT DeleteGroup(INT nIndex, BYTE byDeleteParams, INT *pReturn) = 0;
    virtual HRESULT GetNumberParameters(INT *pNumber) = 0;
    virtual HRESULT GetParameterName(INT nIndex, BSTR *pName) = 0;
    virtual HRESULT GetParameterDescription(INT nIndex, BSTR *pDesc) = 0;
    virtual HRESULT GetParameterNumber(INT nIndex, INT *pNumber) = 0;
    virtual HRESULT GetParameterType(INT nIndex, INT *pType) = 0;
    virtual HRESULT GetParameterNumberDim(INT nIndex, INT *pNumDim) = 0;
    virtual HRESULT GetParameterDimension(INT nIndex, INT nDim, INT *pValue) = 0;
    virtual HRESULT GetParameterLength(INT nIndex, INT *pLength) = 0;
    virtual HRESULT GetParameterValue(INT nIndex, INT nItem, VARIANT *pValue) = 0;
    virtual HRESULT GetParameterIndex(BSTR sGroup, BSTR sParam, INT *pIndex) = 0;
    virtual HRESULT GetParameterLock(INT nIndex, BYTE *byLock) = 0;
    virtual HRESULT SetParameterName(INT nIndex, BSTR sName, INT *pReturn) = 0;
    virtual HRESULT SetParameterNumber(INT nIndex, INT nNumber, INT *pReturn) = 0;
    virtual HRESULT SetParameterLock(INT nIndex, BYTE byLock, INT *pReturn) = 0;
    virtual HRESULT SetParameterDescription(INT nIndex, BSTR sDesc, INT *pReturn) = 0;
    virtual HRESULT SetParameterType(INT nIndex, INT nType, INT *pReturn) = 0;
    virtual HRESULT SetParameterValue(INT nIndex, INT nItem, VARIANT vValue, INT *pReturn) = 0;
    virtual HRESULT CopyParameter(INT nIndex, INT *pReturn) = 0;
    virtual HRESULT RetrieveParameter(INT nIndex, INT *pReturn) = 0;
    // The error table's codes for vDimList are 2032 when it isn't an array and 2033 when its
    // element count is wrong. ErrorParamExists (2025) is the code for a name already used in the
    // group.
    virtual HRESULT AddParameter(BSTR sName, BSTR sDesc, BSTR sGroup, BYTE byLock, INT nType,
                                 INT nNumDim, VARIANT vDimList, VARIANT vData, INT *pIndex) = 0;
    virtual HRESULT DeleteParameter(INT nIndex, INT *pReturn) = 0;
    virtual HRESULT AddParameterData(INT nIndex, INT nItems, INT *pReturn) = 0;
    virtual HRESULT RemoveParameterData(INT nIndex, INT nItem, INT *pReturn) = 0;
    virtual HRESULT GetNumberEvents(INT *pEvents) = 0;
    virtual HRESULT GetEventTime(INT nIndex, float *fTime) = 0;
    virtual HRESULT GetEventLabel(INT nIndex, BSTR *sLabel) = 0;
    virtual HRESULT GetEventStatus(INT nIndex, BYTE *pbyStatus) = 0;
    // ErrorEventsFull (2016) and ErrorEmptyEventLabel (2017) are the codes for a full event list
    // and an empty label.
    virtual HRESULT AddEvent(BSTR sLabel, BYTE byStatus, float fTime, INT *pReturn) = 0;
    virtual HRESULT SetEventLabel(INT nIndex, BSTR sLabel, INT *pReturn) = 0;
    virtual HRESULT SetEventTime(INT nIndex, float fTime, INT *pReturn) = 0;
    virtual HRESULT SetEventStatus(INT nIndex, BYTE byStatus, INT *pReturn) = 0;
    virtual HRESULT DeleteEvent(INT nIndex, INT *pReturn) = 0;
    virtual HRESULT GetPointData(INT nChannel, INT nCord, INT nFrame, BYTE byScaled,
                                 VARIANT *pData) = 0;
    virtual HRESULT GetPointResidual(INT nChannel, INT nFrame, float *fValue) = 0;
    virtual HRESULT GetPointMask(INT nChannel, INT nFrame, BSTR *pMask) = 0;
    // The Ex forms take a frame range nStart to nEnd and return an array in the VARIANT, where the
    // plain forms take one frame.
    virtual HRESULT GetPointDataEx(INT nChannel, INT nCord, INT nStart, INT nEnd, BYTE byScaled,
                                   VARIANT *pData) = 0;
    virtual HRESULT GetPointResidualEx(INT nChannel, INT nStart, INT nEnd, VARIANT *pData) = 0;
    virtual HRESULT GetPointMaskEx(INT nChannel, INT nStart, INT nEnd, VARIANT *pData) = 0;
    virtual HRESULT SetPointData(INT nChannel, INT nCord, INT nFrame, VARIANT vData,
                                 INT *pReturn) = 0;
    virtual HRESULT SetPointDataEx(INT nChannel, INT nCord, INT nFrame, VARIANT vData,
                                   INT *pReturn) = 0;
    virtual HRESULT SetPointDataExFP(INT nChannel, INT nCord, INT nFrame, VARIANT vData,
                                     INT *pReturn) = 0;
    virtual HRESULT GetAnalogData(INT nChannel, INT nFrame, INT nSubframe, BYTE byScaled,
                                  float fOffset, float fScale, BYTE byUseScale, VARIANT *pData) = 0;
    virtual HRESULT GetAnalogDataEx(INT nChannel, INT nStart, INT nEnd, BYTE byScaled,
                                    float fOffset, float fScale, BYTE byUseScale,
                                    VARIANT *pData) = 0;
    virtual HRESULT SetAnalogData(INT nChannel, INT nFrame, INT nSubframe, VARIANT vData,
                                  INT *pReturn) = 0;
    virtual HRESULT SetAnalogDataEx(INT nChannel, INT nFrame, VARIANT vData, INT *pReturn) = 0;
    // nMethod selects how the offset is found (ErrorZeroMethod, 2052 if unknown), and nUseFrames
    // is the frame count averaged for it (ErrorZeroFrames, 2053).
    virtual HRESULT ZeroAnalogChannel(INT nChannel, INT nMethod, INT nUseFrames, INT *pReturn) = 0;
    // nFP is the force platform index (ErrorPlateIndex, 2047) and nCord the component
    // (ErrorForceComponent, 2048). The platform's type must be present and supported (2049 to
    // 2051).
    virtual HRESULT GetForceData(INT nCord, INT nFP, INT nStart, INT nEnd, VARIANT *pData) = 0;
    virtual HRESULT GetMomentData(INT nCord, INT nFP, INT nStart, INT nEnd, VARIANT *pData) = 0;
    virtual HRESULT AddFrames(INT nFrames, INT nInsertAt, INT *nReturn) = 0;
    virtual HRESULT DeleteFrames(INT nStartAt, INT nNumFrames, INT *pReturn) = 0;
    virtual HRESULT AddAnalogChannel(INT *pChannelIndex) = 0;
    virtual HRESULT DeleteAnalogChannel(INT nIndex, INT *pReturn) = 0;
    virtual HRESULT AddMarker(INT *pMarkerIndex) = 0;
    virtual HRESULT DeleteMarker(INT nIndex, INT *pReturn) = 0;

protected:
    // Protected and non-virtual, so no client can delete the object through an IC3D pointer; its
    // lifetime ends through Release, as the invoke fuzzer does.
    ~IC3D() = default;
};

} // namespace kestrum
