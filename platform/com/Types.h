// The component model's basic types: result codes, identifiers, strings, variants and arrays,
// laid out for this runtime only (clients and servers are built from the same headers).
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::com {

using HRESULT = std::int32_t;
using ULONG = std::uint32_t;
using LONG = std::int32_t;
using DWORD = std::uint32_t;
using WORD = std::uint16_t;
using USHORT = std::uint16_t;
using UINT = std::uint32_t;
using INT = std::int32_t;
using BYTE = std::uint8_t;
using LCID = std::uint32_t;
using DISPID = std::int32_t;
using VARTYPE = std::uint16_t;
using VARIANT_BOOL = std::int16_t;
using SCODE = std::int32_t;
using OLECHAR = char16_t;
using BSTR = OLECHAR *;
using LPOLESTR = OLECHAR *;
using LPCOLESTR = const OLECHAR *;

// Turns a code written as its 32-bit unsigned pattern into the signed HRESULT; a pattern with the
// top bit set becomes negative.
constexpr HRESULT hresult(std::uint32_t bits)
{
    return static_cast<HRESULT>(bits);
}
// Only the sign counts: S_OK and S_FALSE (1) both succeed, and any code with the top bit set
// fails.
constexpr bool SUCCEEDED(HRESULT hr)
{
    return hr >= 0;
}
constexpr bool FAILED(HRESULT hr)
{
    return hr < 0;
}

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
// Each failure code below has the top bit set, so FAILED holds for all of them.
constexpr HRESULT E_NOTIMPL = hresult(0x80004001);
constexpr HRESULT E_NOINTERFACE = hresult(0x80004002);
constexpr HRESULT E_POINTER = hresult(0x80004003);
constexpr HRESULT E_FAIL = hresult(0x80004005);
constexpr HRESULT E_UNEXPECTED = hresult(0x8000FFFF);
constexpr HRESULT E_OUTOFMEMORY = hresult(0x8007000E);
constexpr HRESULT E_INVALIDARG = hresult(0x80070057);
constexpr HRESULT E_ACCESSDENIED = hresult(0x80070005);
constexpr HRESULT CLASS_E_NOAGGREGATION = hresult(0x80040110);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = hresult(0x80040111);
constexpr HRESULT REGDB_E_CLASSNOTREG = hresult(0x80040154);
constexpr HRESULT REGDB_E_WRITEREGDB = hresult(0x80040151);
constexpr HRESULT CO_E_CLASSSTRING = hresult(0x800401F3);
constexpr HRESULT CO_E_DLLNOTFOUND = hresult(0x800401F8);
constexpr HRESULT CO_E_ERRORINDLL = hresult(0x800401F9);
constexpr HRESULT DISP_E_UNKNOWNINTERFACE = hresult(0x80020001);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = hresult(0x80020003);
constexpr HRESULT DISP_E_PARAMNOTFOUND = hresult(0x80020004);
constexpr HRESULT DISP_E_TYPEMISMATCH = hresult(0x80020005);
constexpr HRESULT DISP_E_UNKNOWNNAME = hresult(0x80020006);
constexpr HRESULT DISP_E_NONAMEDARGS = hresult(0x80020007);
constexpr HRESULT DISP_E_BADVARTYPE = hresult(0x80020008);
constexpr HRESULT DISP_E_EXCEPTION = hresult(0x80020009);
constexpr HRESULT DISP_E_OVERFLOW = hresult(0x8002000A);
constexpr HRESULT DISP_E_BADINDEX = hresult(0x8002000B);
constexpr HRESULT DISP_E_BADPARAMCOUNT = hresult(0x8002000E);
constexpr HRESULT DISP_E_ARRAYISLOCKED = hresult(0x8002000D);

// Four fields that together make 16 bytes of identifier; Guid.h writes and reads them as registry
// text.
struct GUID
{
    std::uint32_t Data1;
    std::uint16_t Data2;
    std::uint16_t Data3;
    std::uint8_t Data4[8];
};
using IID = GUID;
using CLSID = GUID;
using REFIID = const IID &;
using REFCLSID = const CLSID &;
using REFGUID = const GUID &;

// Compares field by field rather than as raw memory, and is constexpr, so the constant IIDs can be
// compared at compile time.
constexpr bool operator==(const GUID &a, const GUID &b)
{
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
        return false;
    for (int i = 0; i < 8; ++i) {
        if (a.Data4[i] != b.Data4[i])
            return false;
    }
    return true;
}
inline constexpr GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr IID IID_NULL = GUID_NULL;

// True is -1, all 16 bits set, not 1; a test against 1 misses a true value.
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

// The type tag of a VARIANT or of an array's elements.
enum VARENUM : VARTYPE {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_INT = 22,
    VT_UINT = 23,
    // VT_ARRAY and VT_BYREF are flags above VT_TYPEMASK, so vt & VT_TYPEMASK drops them: (VT_ARRAY
    // | VT_BSTR) & VT_TYPEMASK is VT_BSTR.
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
    VT_TYPEMASK = 0x0FFF,
};

struct IUnknown;
struct IDispatch;
struct SAFEARRAY;

// A VARIANT of this runtime: the type tag and one value. By-reference forms point at storage
// the caller owns.
struct VARIANT
{
    VARTYPE vt;
    // With vt these fill 8 bytes, so the union starts at offset 8, aligned for a double or a
    // pointer.
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    // One member at a time is valid, the one vt names; the pointer members are the by-reference
    // forms.
    union {
        std::int8_t cVal;
        std::int16_t iVal;
        std::int32_t lVal;
        std::int32_t intVal;
        std::uint8_t bVal;
        std::uint16_t uiVal;
        std::uint32_t ulVal;
        std::uint32_t uintVal;
        float fltVal;
        double dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        BSTR bstrVal;
        IUnknown *punkVal;
        IDispatch *pdispVal;
        SAFEARRAY *parray;
        std::int8_t *pcVal;
        std::int16_t *piVal;
        std::int32_t *plVal;
        std::int32_t *pintVal;
        std::uint8_t *pbVal;
        std::uint16_t *puiVal;
        std::uint32_t *pulVal;
        std::uint32_t *puintVal;
        float *pfltVal;
        double *pdblVal;
        VARIANT_BOOL *pboolVal;
        SCODE *pscode;
        BSTR *pbstrVal;
        IUnknown **ppunkVal;
        IDispatch **ppdispVal;
        SAFEARRAY **pparray;
        VARIANT *pvarVal;
        void *byref;
    };
};
using VARIANTARG = VARIANT;

// The upper bound is lLbound + cElements - 1: 5 elements from 1 run to 5; cElements may be 0.
struct SAFEARRAYBOUND
{
    ULONG cElements;
    LONG lLbound;
};

// rgsabound has room for this many dimensions, so every descriptor has one size; createArray
// refuses cDims above it.
constexpr USHORT kMaxArrayDims = 8;

// An array of one element type with up to kMaxArrayDims dimensions; rgsabound[0] is the first
// (for the arrays the servers pass, the only) dimension.
struct SAFEARRAY
{
    USHORT cDims;
    // Feature bits; this runtime keeps kFeatureNumbersOnly here.
    USHORT fFeatures;
    ULONG cbElements;
    // Counts the SafeArrayAccessData calls not yet matched by an unaccess; destroying needs 0.
    ULONG cLocks;
    VARTYPE vt;
    // Either just past the descriptor in the same block, or a separate allocation that
    // SafeArrayDestroy frees on its own.
    void *pvData;
    SAFEARRAYBOUND rgsabound[kMaxArrayDims];
};

struct DISPPARAMS
{
    VARIANTARG *rgvarg; // the arguments, last argument first
    DISPID *rgdispidNamedArgs;
    UINT cArgs;
    UINT cNamedArgs;
};

struct EXCEPINFO
{
    WORD wCode;
    WORD wReserved;
    BSTR bstrSource;
    BSTR bstrDescription;
    BSTR bstrHelpFile;
    DWORD dwHelpContext;
    void *pvReserved;
    HRESULT (*pfnDeferredFillIn)(EXCEPINFO *);
    SCODE scode;
};

// Each flag is a distinct bit, so they combine with |.
constexpr WORD DISPATCH_METHOD = 0x1;
constexpr WORD DISPATCH_PROPERTYGET = 0x2;
constexpr WORD DISPATCH_PROPERTYPUT = 0x4;
constexpr WORD DISPATCH_PROPERTYPUTREF = 0x8;
constexpr DISPID DISPID_UNKNOWN = -1;

constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;

} // namespace platform::com
