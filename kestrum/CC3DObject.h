// The automation object C3D: one C3D engine and the state the interface IC3D needs (what the
// last open loaded, the modified flag, the last error, strict name checking). Each method checks
// its arguments in a fixed order, records the first failure's code and posts its text as the
// thread's error information.
#pragma once

#include "kestrum/CC3DObjectSupport.h"
#include "kestrum/CC3dFile.h"
#include "kestrum/IC3D.h"
#include "platform/com/ObjectRoot.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <type_traits>

namespace kestrum {

class CC3DObject final : public IC3D,
                         public platform::com::ISupportErrorInfo,
                         private platform::com::ObjectRoot
{
public:
    explicit CC3DObject(platform::com::ComModule &module);
    ~CC3DObject() override;

    // IUnknown
    HRESULT QueryInterface(const platform::com::IID &riid, void **ppv) override;
    platform::com::ULONG AddRef() override;
    platform::com::ULONG Release() override;

    // IDispatch, from the compiled-in type library (the names and identifiers of DispIds.h)
    HRESULT GetTypeInfoCount(platform::com::UINT *pctinfo) override;
    HRESULT GetTypeInfo(platform::com::UINT iTInfo, platform::com::LCID lcid,
                        platform::com::ITypeInfo **ppTInfo) override;
    HRESULT GetIDsOfNames(const platform::com::IID &riid, platform::com::LPOLESTR *rgszNames,
                          platform::com::UINT cNames, platform::com::LCID lcid,
                          platform::com::DISPID *rgDispId) override;
    HRESULT Invoke(platform::com::DISPID dispIdMember, const platform::com::IID &riid,
                   platform::com::LCID lcid, platform::com::WORD wFlags,
                   platform::com::DISPPARAMS *pDispParams, VARIANT *pVarResult,
                   platform::com::EXCEPINFO *pExcepInfo, platform::com::UINT *puArgErr) override;

    // ISupportErrorInfo
    HRESULT InterfaceSupportsErrorInfo(const platform::com::IID &riid) override;

    // IC3D
    HRESULT Open(BSTR sFilename, INT nMode, INT *pReturn) override;
    HRESULT Close() override;
    HRESULT NewFile(BSTR sFile, INT nFiletype, INT nDataType, INT nAnalog, INT nAVRatio,
                    INT nMarkers, float fRate, float fScale, INT nFrames, INT *pReturn) override;
    HRESULT SaveFile(BSTR sFilename, INT nFiletype, INT *pReturn) override;
    HRESULT GetLastError(INT *pError) override;
    HRESULT GetVersion(BSTR *pVersion) override;
    HRESULT IsModified(BYTE *byModified) override;
    HRESULT SetStrictParameterChecking(INT nValue) override;
    HRESULT GetNumber3DPoints(INT *n3dPoints) override;
    HRESULT GetAnalogChannels(INT *nAnalog) override;
    HRESULT GetVideoFrame(INT nStartEnd, INT *nFrame) override;
    HRESULT GetMaxInterpolationGap(INT *nIntGap) override;
    HRESULT GetHeaderScaleFactor(float *fScale) override;
    HRESULT GetStartingRecord(INT *nRecord) override;
    HRESULT GetAnalogVideoRatio(INT *nAVRatio) override;
    HRESULT GetVideoFrameRate(float *fVideoRate) override;
    HRESULT GetFileType(INT *pType) override;
    HRESULT GetDataType(INT *pType) override;
    HRESULT GetVideoFrameHeader(INT nStartEnd, INT *nFrame) override;
    HRESULT SetMaxInterpolationGap(INT nGap, INT *pReturn) override;
    HRESULT SetAVRatio(INT nAVRatio, INT *pReturn) override;
    HRESULT GetNumberGroups(INT *nGroups) override;
    HRESULT GetGroupName(INT nIndex, BSTR *sName) override;
    HRESULT GetGroupNumber(INT nIndex, INT *pNumber) override;
    HRESULT GetGroupDescription(INT nIndex, BSTR *pDesc) override;
    HRESULT GetGroupLock(INT nIndex, BYTE *byLock) override;
    HRESULT GetGroupIndex(BSTR sGroup, INT *pIndex) override;
    HRESULT SetGroupName(INT nIndex, BSTR sName, INT *pReturn) override;
    HRESULT SetGroupNumber(INT nIndex, INT nNumber, INT *pReturn) override;
    HRESULT SetGroupDescription(INT nIndex, BSTR sDesc, INT *pReturn) override;
    HRESULT SetGroupLock(INT nIndex, BYTE byLock, INT *pReturn) override;
    HRESULT AddGroup(INT nNumber, BSTR sName, BSTR sDesc, BYTE byLock, INT *pReturn) override;
    HRESULT DeleteGroup(INT nIndex, BYTE byDeleteParams, INT *pReturn) override;
    HRESULT GetNumberParameters(INT *pNumber) override;
    HRESULT GetParameterName(INT nIndex, BSTR *pName) override;
    HRESULT GetParameterDescription(INT nIndex, BSTR *pDesc) override;
    HRESULT GetParameterNumber(INT nIndex, INT *pNumber) override;
    HRESULT GetParameterType(INT nIndex, INT *pType) override;
    HRESULT GetParameterNumberDim(INT nIndex, INT *pNumDim) override;
    HRESULT GetParameterDimension(INT nIndex, INT nDim, INT *pValue) override;
    HRESULT GetParameterLength(INT nIndex, INT *pLength) override;
    HRESULT GetParameterValue(INT nIndex, INT nItem, VARIANT *pValue) override;
    HRESULT GetParameterIndex(BSTR sGroup, BSTR sParam, INT *pIndex) override;
    HRESULT GetParameterLock(INT nIndex, BYTE *byLock) override;
    HRESULT SetParameterName(INT nIndex, BSTR sName, INT *pReturn) override;
    HRESULT SetParameterNumber(INT nIndex, INT nNumber, INT *pReturn) override;
    HRESULT SetParameterLock(INT nIndex, BYTE byLock, INT *pReturn) override;
    HRESULT SetParameterDescription(INT nIndex, BSTR sDesc, INT *pReturn) override;
    HRESULT SetParameterType(INT nIndex, INT nType, INT *pReturn) override;
    HRESULT SetParameterValue(INT nIndex, INT nItem, VARIANT vValue, INT *pReturn) override;
    HRESULT CopyParameter(INT nIndex, INT *pReturn) override;
    HRESULT RetrieveParameter(INT nIndex, INT *pReturn) override;
    HRESULT AddParameter(BSTR sName, BSTR sDesc, BSTR sGroup, BYTE byLock, INT nType, INT nNumDim,
                         VARIANT vDimList, VARIANT vData, INT *pIndex) override;
    HRESULT DeleteParameter(INT nIndex, INT *pReturn) override;
    HRESULT AddParameterData(INT nIndex, INT nItems, INT *pReturn) override;
    HRESULT RemoveParameterData(INT nIndex, INT nItem, INT *pReturn) override;
    HRESULT GetNumberEvents(INT *pEvents) override;
    HRESULT GetEventTime(INT nIndex, float *fTime) override;
    HRESULT GetEventLabel(INT nIndex, BSTR *sLabel) override;
    HRESULT GetEventStatus(INT nIndex, BYTE *pbyStatus) override;
    HRESULT AddEvent(BSTR sLabel, BYTE byStatus, float fTime, INT *pReturn) override;
    HRESULT SetEventLabel(INT nIndex, BSTR sLabel, INT *pReturn) override;
    HRESULT SetEventTime(INT nIndex, float fTime, INT *pReturn) override;
    HRESULT SetEventStatus(INT nIndex, BYTE byStatus, INT *pReturn) override;
    HRESULT DeleteEvent(INT nIndex, INT *pReturn) override;
    HRESULT GetPointData(INT nChannel, INT nCord, INT nFrame, BYTE byScaled,
                         VARIANT *pData) override;
    HRESULT GetPointResidual(INT nChannel, INT nFrame, float *fValue) override;
    HRESULT GetPointMask(INT nChannel, INT nFrame, BSTR *pMask) override;
    HRESULT GetPointDataEx(INT nChannel, INT nCord, INT nStart, INT nEnd, BYTE byScaled,
                           VARIANT *pData) override;
    HRESULT GetPointResidualEx(INT nChannel, INT nStart, INT nEnd, VARIANT *pData) override;
    HRESULT GetPointMaskEx(INT nChannel, INT nStart, INT nEnd, VARIANT *pData) override;
    HRESULT SetPointData(INT nChannel, INT nCord, INT nFrame, VARIANT vData, INT *pReturn) override;
    HRESULT SetPointDataEx(INT nChannel, INT nCord, INT nFrame, VARIANT vData,
                           INT *pReturn) override;
    HRESULT SetPointDataExFP(INT nChannel, INT nCord, INT nFrame, VARIANT vData,
                             INT *pReturn) override;
    HRESULT GetAnalogData(INT nChannel, INT nFrame, INT nSubframe, BYTE byScaled, float fOffset,
                          float fScale, BYTE byUseScale, VARIANT *pData) override;
    HRESULT GetAnalogDataEx(INT nChannel, INT nStart, INT nEnd, BYTE byScaled, float fOffset,
                            float fScale, BYTE byUseScale, VARIANT *pData) override;
    HRESULT SetAnalogData(INT nChannel, INT nFrame, INT nSubframe, VARIANT vData,
                          INT *pReturn) override;
    HRESULT SetAnalogDataEx(INT nChannel, INT nFrame, VARIANT vData, INT *pReturn) override;
    HRESULT ZeroAnalogChannel(INT nChannel, INT nMethod, INT nUseFrames, INT *pReturn) override;
    HRESULT GetForceData(INT nCord, INT nFP, INT nStart, INT nEnd, VARIANT *pData) override;
    HRESULT GetMomentData(INT nCord, INT nFP, INT nStart, INT nEnd, VARIANT *pData) override;
    HRESULT AddFrames(INT nFrames, INT nInsertAt, INT *nReturn) override;
    HRESULT DeleteFrames(INT nStartAt, INT nNumFrames, INT *pReturn) override;
    HRESULT AddAnalogChannel(INT *pChannelIndex) override;
    HRESULT DeleteAnalogChannel(INT nIndex, INT *pReturn) override;
    HRESULT AddMarker(INT *pMarkerIndex) override;
    HRESULT DeleteMarker(INT nIndex, INT *pReturn) override;

    // The engine, for tests that look behind the interface.
    const CC3dFile &Engine() const { return m_file; }

private:
    // The error setter: keeps the code, posts its text for the caller, returns E_FAIL.
    HRESULT Error(int code);
    // A failure of code told with text instead of the code's own (text empty: the code's own).
    HRESULT Error(int code, const std::string &text);
    // Runs a method's body so that no exception leaves the library: memory that runs out gives
    // E_OUTOFMEMORY with the memory error code, anything else E_UNEXPECTED.
    template <typename F> HRESULT Guarded(F &&body) noexcept
    {
        try {
            return body();
        } catch (...) {
            return Failure(std::current_exception());
        }
    }
    HRESULT Failure(std::exception_ptr e) noexcept;
    // The frame of a method: reset sets the out value to its default (E_POINTER without one),
    // checks are the opening checks in the contract's order, fill does the work. The first
    // failure ends the method.
    template <typename Reset, typename Checks, typename Fill>
    HRESULT Method(Reset &&reset, Checks &&checks, Fill &&fill)
    {
        return Guarded([&]() -> HRESULT {
            if (const HRESULT hr = reset(); platform::com::FAILED(hr))
                return hr;
            if (const HRESULT hr = checks(); platform::com::FAILED(hr))
                return hr;
            return fill();
        });
    }
    // A value getter: out is def until the checks pass, then value().
    template <typename T, typename Checks, typename Value>
    HRESULT Get(T *out, std::type_identity_t<T> def, Checks &&checks, Value &&value)
    {
        return Method([&] { return support::SetOut(out, def); }, checks,
                      [&] {
                          *out = static_cast<T>(value());
                          return platform::com::S_OK;
                      });
    }
    // A text getter: out is an empty text until the checks pass, then value()'s text.
    template <typename Checks, typename Value>
    HRESULT GetText(BSTR *out, Checks &&checks, Value &&value)
    {
        return Method([&] { return support::SetOutText(out); }, checks,
                      [&] {
                          const std::string text = value();
                          platform::com::SysFreeString(*out);
                          *out = support::NewText(text);
                          return platform::com::S_OK;
                      });
    }
    // A change: out 0 until the checks pass and change() succeeds (it returns nothing or an
    // HRESULT); then the file is modified, force-plate roles are assigned again where roles says,
    // and out is 1.
    template <typename Checks, typename Change>
    HRESULT Edit(INT *pReturn, Checks &&checks, Change &&change, bool roles = false)
    {
        return Method([&] { return support::SetOut(pReturn, 0); }, checks,
                      [&]() -> HRESULT {
                          if constexpr (std::is_void_v<decltype(change())>) {
                              change();
                          } else if (const HRESULT hr = change(); platform::com::FAILED(hr)) {
                              return hr;
                          }
                          m_bModified = true;
                          if (roles)
                              Roles();
                          *pReturn = 1;
                          return platform::com::S_OK;
                      });
    }
    // A header field: 2010 when no file is open, the out value 0 then.
    template <typename T, typename F> HRESULT Header(T *out, F &&value)
    {
        return Get(
            out, 0, [&] { return RequireOpen(); }, value);
    }
    // The opening checks the methods share, each in the order its contract names: 2010 without an
    // open file, 2015 when what the method needs was not loaded; S_OK when they pass.
    HRESULT RequireOpen() { return IsOpen() ? platform::com::S_OK : Error(ErrorNotOpen); }
    HRESULT RequireOpenThenData()
    {
        if (!IsOpen())
            return Error(ErrorNotOpen);
        return DataMissing() ? Error(ErrorNotLoaded) : platform::com::S_OK;
    }
    HRESULT RequireDataThenOpen()
    {
        if (DataMissing())
            return Error(ErrorNotLoaded);
        return RequireOpen();
    }
    HRESULT RequireOpenThenParams()
    {
        if (!IsOpen())
            return Error(ErrorNotOpen);
        return ParamsMissing() ? Error(ErrorNotLoaded) : platform::com::S_OK;
    }
    // Then the method's own index: open, data, channel 2013 (analog channel or point).
    HRESULT AnalogChecks(INT nChannel);
    // The analog checks, then frame and sub-sample (2012 otherwise): the sample index.
    HRESULT AnalogSampleChecks(INT nChannel, INT nFrame, INT nSubframe, std::int64_t &sample);
    HRESULT AnalogFrameChecks(INT nChannel, INT nFrame);
    HRESULT ZeroChecks(INT nChannel, INT nMethod, INT nUseFrames);
    HRESULT PointChecks(INT nChannel);
    // A frame number in range (2012 otherwise) as the 0-based frame.
    HRESULT FrameCheck(INT nFrame, std::size_t &frame);
    // The point checks, then the frame.
    HRESULT PointFrameChecks(INT nChannel, INT nFrame, std::size_t &frame);
    HRESULT SetPointChecks(INT nChannel, INT nCord, INT nFrame, std::size_t &frame);
    // The Ex getters of a point: out VT_EMPTY, the point checks, the coordinate (0 to 2, 2011
    // otherwise), then fill(out, start, count) fills the new array of the frames nStart to nEnd.
    // numbers: fill writes every element with support::PutR4 or PutI2 (the array is not cleared
    // first); otherwise the elements start as VT_EMPTY.
    template <typename Fill>
    HRESULT PointFrames(INT nChannel, INT nCord, INT nStart, INT nEnd, VARIANT *pData, bool numbers,
                        Fill &&fill);
    // An event index in range (2011 otherwise). The getters check open (then data where data
    // says) and index; the setters data, open, index.
    HRESULT EventIndexCheck(INT nIndex);
    HRESULT EventChecks(INT nIndex, bool data);
    HRESULT EventSetterChecks(INT nIndex);
    // Open, parameters, index 2011 (group, or parameter where -1 may name the held copy).
    HRESULT GroupChecks(INT nIndex);
    HRESULT ParamChecks(INT nIndex, bool copyAllowed);
    // The setters' checks: data then open (groups), open then data (parameters), then the index.
    HRESULT GroupSetterChecks(INT nIndex);
    HRESULT ParamSetterChecks(INT nIndex, bool copyAllowed);
    // The renaming setters: data, then open, then the new name (trimmed) valid, badName otherwise.
    HRESULT NewNameChecks(BSTR sName, int badName, std::string &name);
    // Force-plate roles after a change of groups, parameters or channels.
    void Roles() { m_file.AssignForcePlateChannels(); }

    bool ParamsMissing() const { return !m_bParamsLoaded; }
    bool DataMissing() const { return !m_bDataLoaded; }
    bool IsOpen() const { return m_file.IsOpen(); }
    bool ValidGroup(int index) const;
    // Parameter index check; -1 names the held copy where allowed and while a copy is held.
    bool ValidParam(int index, bool copyAllowed) const;
    const CParam &Param(int index) const;
    // "The same" name: without regard to case, only the first 6 characters when strict.
    bool SameName(const std::string &a, const std::string &b) const;
    // 0-based first frame index and frame count of a client's nStart/nEnd (count 0: none).
    void FrameRange(INT nStart, INT nEnd, std::int64_t &start, std::int64_t &count) const;
    bool ValidFrame(INT nFrame) const;
    HRESULT ForceChecks(INT nCord, INT nFP, int &plateType);
    // Adding or deleting frames, channels or points: out -1 until open, data and the checks pass,
    // then what resize() returns (force-plate roles assigned again where roles says); the file is
    // modified.
    template <typename Checks, typename Count>
    HRESULT Resize(INT *out, Checks &&checks, Count &&resize, bool roles = false);
    // SetPointDataEx (coordinates in the file's kind) and SetPointDataExFP (as reals).
    HRESULT SetPointArray(INT nChannel, INT nCord, INT nFrame, const VARIANT &vData, INT *pReturn,
                          bool floats);
    HRESULT ForceArray(INT nCord, INT nFP, INT nStart, INT nEnd, VARIANT *pData, bool moments);
    bool ValidChannel(INT nChannel) const;

    std::string m_strOpenName;
    CC3dFile m_file;
    bool m_bModified = false;
    int m_nLastError = 0;
    bool m_bParamsLoaded = false;
    bool m_bDataLoaded = false;
    bool m_bNoSourceFile = true;
    bool m_bStrictNames = true;
};

} // namespace kestrum
