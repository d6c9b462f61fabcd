// The object C3D: its interfaces, the error setter, and the file, object and header methods.
#include "kestrum/CC3DObject.h"

#include "kestrum/CC3DObjectSupport.h"
#include "kestrum/KestrumStrings.h"
#include "kestrum/KestrumTypeLib.h"
#include "platform/base/AsciiText.h"
#include "platform/base/FileIO.h"
#include "platform/base/NumberText.h"
#include "platform/com/ErrorInfo.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace kestrum {

using namespace platform::com;
using support::NewText;
using support::Path;
using support::SetOut;

namespace {

// The error source clients see: the class's program identifier.
constexpr const char *kErrorSource = "Kestrum.C3D.1";

// 0, or why the object does not open or save the file: a save of it killed part-way may have
// left it incomplete (2000), and the object leaves the copy of its old contents for a program of
// the suite, which restores them or says why not and tells the user; or another program's save of
// it is still under way (2059). A file changed after a killed save is opened as it is, its old
// contents kept for the user: notice then says where (the error text of the call).
int InterruptedSave(const std::string &path, std::string &notice)
{
    std::string where;
    const platform::SaveRecovery what = platform::recoverInterruptedSave(path, false, &where);
    notice = platform::saveRecoveryMessage(what, path, where);
    switch (what) {
    case platform::SaveRecovery::Busy:
        return ErrorFileBusy;
    case platform::SaveRecovery::Uncertain:
    case platform::SaveRecovery::Interrupted:
    case platform::SaveRecovery::Failed:
    case platform::SaveRecovery::Unreadable:
    case platform::SaveRecovery::Untrusted:
        return ErrorOpenFile;
    default:
        return ErrorNone;
    }
}

// Limits of a new file: the parameter dimensions that count channels and points are one byte,
// frame numbers past 65535 do not fit the header, and the sample buffers stay below 2^28 values.
constexpr int kMaxNewChannels = 255;
constexpr int kMaxNewFrames = 65535;
constexpr std::int64_t kMaxNewValues = std::int64_t(1) << 28;

} // namespace

CC3DObject::CC3DObject(ComModule &module) : ObjectRoot(module) {}

CC3DObject::~CC3DObject() = default;

HRESULT CC3DObject::QueryInterface(const IID &riid, void **ppv)
{
    if (!ppv)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IC3D)
        *ppv = static_cast<IC3D *>(this);
    else if (riid == IID_ISupportErrorInfo)
        *ppv = static_cast<ISupportErrorInfo *>(this);
    else {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG CC3DObject::AddRef()
{
    return internalAddRef();
}

ULONG CC3DObject::Release()
{
    return internalRelease();
}

HRESULT CC3DObject::GetTypeInfoCount(UINT *pctinfo)
{
    if (!pctinfo)
        return E_POINTER;
    // The type library is the compiled-in table; no ITypeInfo is handed out.
    *pctinfo = 0;
    return S_OK;
}

HRESULT CC3DObject::GetTypeInfo(UINT, LCID, ITypeInfo **ppTInfo)
{
    if (ppTInfo)
        *ppTInfo = nullptr;
    return E_NOTIMPL;
}

HRESULT CC3DObject::GetIDsOfNames(const IID &riid, LPOLESTR *rgszNames, UINT cNames, LCID,
                                  DISPID *rgDispId)
{
    try {
        return C3DDispatchTable().getIDsOfNames(riid, rgszNames, cNames, rgDispId);
    } catch (const std::bad_alloc &) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

HRESULT CC3DObject::Invoke(DISPID dispIdMember, const IID &riid, LCID, WORD wFlags,
                           DISPPARAMS *pDispParams, VARIANT *pVarResult, EXCEPINFO *pExcepInfo,
                           UINT *puArgErr)
{
    // The argument conversions allocate from what the client sends; the methods guard themselves.
    return Guarded([&] {
        return C3DDispatchTable().invoke(static_cast<IC3D *>(this), dispIdMember, riid, wFlags,
                                         pDispParams, pVarResult, pExcepInfo, puArgErr);
    });
}

HRESULT CC3DObject::InterfaceSupportsErrorInfo(const IID &riid)
{
    return riid == IID_IC3D ? S_OK : S_FALSE;
}

HRESULT CC3DObject::Error(int code)
{
    return Error(code, std::string());
}

HRESULT CC3DObject::Error(int code, const std::string &text)
{
    m_nLastError = code;
    postError(IID_IC3D, kErrorSource, text.empty() ? LoadKestrumString(code) : text);
    return E_FAIL;
}

HRESULT CC3DObject::Failure(std::exception_ptr e) noexcept
{
    try {
        std::rethrow_exception(e);
    } catch (const std::bad_alloc &) {
        m_nLastError = ErrorDataMemory;
        try {
            postError(IID_IC3D, kErrorSource, LoadKestrumString(ErrorDataMemory));
        } catch (...) {
            // no memory left even for the error text: the code alone tells
        }
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_UNEXPECTED;
    }
}

bool CC3DObject::SameName(const std::string &a, const std::string &b) const
{
    std::size_t n = std::max(a.size(), b.size());
    if (m_bStrictNames)
        n = std::min<std::size_t>(n, 6);
    for (std::size_t i = 0; i < n; ++i) {
        if (i >= a.size() || i >= b.size())
            return false;
        // ASCII only: the library runs inside other programs, whatever their locale.
        if (platform::toLowerAscii(a[i]) != platform::toLowerAscii(b[i]))
            return false;
    }
    return true;
}

HRESULT CC3DObject::NewNameChecks(BSTR sName, int badName, std::string &name)
{
    if (const HRESULT hr = RequireDataThenOpen(); FAILED(hr))
        return hr;
    name = support::Trim(support::Text(sName));
    return CC3dFile::IsValidName(name) ? S_OK : Error(badName);
}

// ---- File and object ----

HRESULT CC3DObject::Open(BSTR sFilename, INT nMode, INT *pReturn)
{
    return Guarded([&]() -> HRESULT {
        if (!pReturn)
            return E_POINTER;
        *pReturn = 1;
        m_nLastError = 0;
        std::string name;
        if (!Path(sFilename, name))
            return Error(ErrorOpenFile);
        m_strOpenName = name;
        const std::string &path = m_strOpenName;
        if (path.empty() || access(path.c_str(), F_OK) != 0)
            return Error(ErrorFileNotFound);
        if (access(path.c_str(), R_OK) != 0)
            return Error(ErrorNoReadPermission);
        // A folder, a pipe or a device is no file to read (a pipe would block the caller).
        struct stat st
        {
        };
        if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            return Error(ErrorOpenFile);
        std::string notice;
        if (const int code = InterruptedSave(path, notice); code != ErrorNone)
            return Error(code, notice);
        m_file.Close();
        if (const int code = m_file.Open(path, nMode); code != 0)
            return Error(code, code == ErrorFileBusy ? platform::saveRecoveryMessage(
                                                           platform::SaveRecovery::Busy, path)
                                                     : std::string());
        // Opened; where the old contents of a save it settled are kept is the call's error text.
        if (!notice.empty())
            postError(IID_IC3D, kErrorSource, notice);
        m_bParamsLoaded = nMode != 1;
        m_bDataLoaded = nMode != 1 && nMode != 2;
        m_bModified = false;
        m_bNoSourceFile = false;
        *pReturn = 0;
        return S_OK;
    });
}

HRESULT CC3DObject::Close()
{
    return Guarded([&]() -> HRESULT {
        m_file.Close();
        return S_OK;
    });
}

HRESULT CC3DObject::NewFile(BSTR sFile, INT nFiletype, INT nDataType, INT nAnalog, INT nAVRatio,
                            INT nMarkers, float fRate, float fScale, INT nFrames, INT *pReturn)
{
    return Guarded([&]() -> HRESULT {
        if (!pReturn)
            return E_POINTER;
        *pReturn = 0;
        if (!(fRate > 0) || !std::isfinite(fRate))
            return Error(ErrorSampleRate);
        if (nFrames < 0 || nFrames > kMaxNewFrames)
            return Error(ErrorFrameCount);
        if (nFiletype < 1 || nFiletype > 3)
            nFiletype = 1;
        if (nDataType != 1 && nDataType != 2)
            nDataType = 1;
        nAnalog = std::max(nAnalog, 0);
        nAVRatio = std::max(nAVRatio, 0);
        nMarkers = std::max(nMarkers, 0);
        if (nAVRatio == 0)
            nAnalog = 0;
        if (nAnalog > kMaxNewChannels || nMarkers > kMaxNewChannels)
            return Error(ErrorBadChannel);
        if (nAVRatio > 65535)
            return Error(ErrorSampleRate);
        const std::int64_t values = std::int64_t(std::max(nFrames, 1)) *
                                    (std::int64_t(4) * nMarkers + std::int64_t(nAnalog) * nAVRatio);
        if (values > kMaxNewValues)
            return Error(ErrorDataMemory);
        std::string name;
        if (!Path(sFile, name))
            return Error(ErrorOpenFile);
        m_file.NewFile(name, nFiletype, nDataType, nAnalog, nAVRatio, nMarkers, fRate, fScale,
                       nFrames);
        m_bParamsLoaded = true;
        m_bDataLoaded = true;
        m_bModified = true;
        m_bNoSourceFile = true;
        Roles();
        *pReturn = 1;
        return S_OK;
    });
}

HRESULT CC3DObject::SaveFile(BSTR sFilename, INT nFiletype, INT *pReturn)
{
    return Guarded([&]() -> HRESULT {
        if (const HRESULT hr = SetOut(pReturn, 0); FAILED(hr))
            return hr;
        if (const HRESULT hr = RequireOpen(); FAILED(hr))
            return hr;
        if (DataMissing())
            return Error(ErrorNotLoaded);
        std::string name;
        if (!Path(sFilename, name))
            return Error(ErrorOpenFile);
        std::string notice;
        if (const int code = name.empty() ? ErrorNone : InterruptedSave(name, notice);
            code != ErrorNone)
            return Error(code, notice);
        if (const int code = m_file.SaveFile(name, nFiletype, !m_bNoSourceFile); code != 0)
            return Error(code, m_file.GetSaveNotice());
        if (!m_file.GetSaveNotice().empty())
            notice = m_file.GetSaveNotice();
        // Saved; where the old contents of a save it settled are kept is the call's error text.
        if (!notice.empty())
            postError(IID_IC3D, kErrorSource, notice);
        m_bModified = false;
        m_bNoSourceFile = false;
        *pReturn = 1;
        return S_OK;
    });
}

HRESULT CC3DObject::GetLastError(INT *pError)
{
    return Guarded([&]() -> HRESULT {
        if (!pError)
            return E_POINTER;
        *pError = m_nLastError;
        return S_OK;
    });
}

HRESULT CC3DObject::GetVersion(BSTR *pVersion)
{
    return Guarded([&]() -> HRESULT {
        if (!pVersion)
            return E_POINTER;
        *pVersion = NewText(LoadKestrumString(IDS_VERSION));
        return *pVersion ? S_OK : E_OUTOFMEMORY;
    });
}

HRESULT CC3DObject::IsModified(BYTE *byModified)
{
    return Guarded([&]() -> HRESULT {
        if (!byModified)
            return E_POINTER;
        *byModified = m_bModified ? 1 : 0;
        return S_OK;
    });
}

HRESULT CC3DObject::SetStrictParameterChecking(INT nValue)
{
    return Guarded([&]() -> HRESULT {
        m_bStrictNames = nValue != 0;
        return S_OK;
    });
}

// ---- Header ----

HRESULT CC3DObject::GetNumber3DPoints(INT *n3dPoints)
{
    return Header(n3dPoints, [&] { return m_file.GetPoints(); });
}

HRESULT CC3DObject::GetAnalogChannels(INT *nAnalog)
{
    return Header(nAnalog, [&] { return m_file.GetAnalogChannels(); });
}

HRESULT CC3DObject::GetMaxInterpolationGap(INT *nIntGap)
{
    return Header(nIntGap, [&] { return m_file.GetMaxGap(); });
}

HRESULT CC3DObject::GetHeaderScaleFactor(float *fScale)
{
    return Header(fScale, [&] { return m_file.GetScale(); });
}

HRESULT CC3DObject::GetStartingRecord(INT *nRecord)
{
    return Header(nRecord, [&] { return m_file.GetDataStart(); });
}

HRESULT CC3DObject::GetAnalogVideoRatio(INT *nAVRatio)
{
    return Header(nAVRatio, [&] { return m_file.GetAVRatio(); });
}

HRESULT CC3DObject::GetVideoFrameRate(float *fVideoRate)
{
    return Header(fVideoRate, [&] { return m_file.GetFrameRate(); });
}

HRESULT CC3DObject::GetFileType(INT *pType)
{
    return Header(pType, [&] { return m_file.GetFileType(); });
}

HRESULT CC3DObject::GetDataType(INT *pType)
{
    return Header(pType, [&] { return m_file.IsIntegerData() ? 1 : 2; });
}

HRESULT CC3DObject::GetVideoFrame(INT nStartEnd, INT *nFrame)
{
    return Header(nFrame,
                  [&] { return nStartEnd != 0 ? m_file.GetLastFrame() : m_file.GetFirstFrame(); });
}

HRESULT CC3DObject::GetVideoFrameHeader(INT nStartEnd, INT *nFrame)
{
    return Header(nFrame, [&] {
        return nStartEnd != 0 ? m_file.GetHeaderLastFrame() : m_file.GetHeaderFirstFrame();
    });
}

HRESULT CC3DObject::SetMaxInterpolationGap(INT nGap, INT *pReturn)
{
    return Edit(
        pReturn,
        [&]() -> HRESULT {
            if (const HRESULT hr = RequireDataThenOpen(); FAILED(hr))
                return hr;
            // The gap is header word 6: a value past 65535 cannot be stored.
            return nGap < 0 || nGap > 65535 ? Error(ErrorInterpolationGap) : S_OK;
        },
        [&] { m_file.SetMaxGap(static_cast<std::uint16_t>(nGap)); });
}

HRESULT CC3DObject::SetAVRatio(INT nAVRatio, INT *pReturn)
{
    return Edit(
        pReturn,
        [&]() -> HRESULT {
            if (const HRESULT hr = RequireOpen(); FAILED(hr))
                return hr;
            // Header word 10 holds the ratio: past 65535 it cannot be stored.
            if (nAVRatio < 0 || nAVRatio > 65535)
                return Error(ErrorNegativeRatio);
            return m_file.GetAnalogChannels() != 0 ? Error(ErrorChannelsExist) : S_OK;
        },
        [&] {
            m_file.SetAVRatio(static_cast<std::uint16_t>(nAVRatio));
            m_file.SetParameterText(
                "ANALOG", "RATE",
                platform::format("%.2f", {double(nAVRatio) * m_file.GetFrameRate()}));
        });
}

} // namespace kestrum
