// VARIANT lifetime and conversions.
#include "platform/com/Variant.h"

#include "platform/base/NumberText.h"
#include "platform/com/Bstr.h"
#include "platform/com/Interfaces.h"
#include "platform/com/SafeArray.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

namespace platform::com {

namespace {

// A scalar read out of a VARIANT, before it is written as the target type.
struct Scalar
{
    // Which member holds the value: i for Integer, r for Real, text for Text; Empty uses none.
    enum Kind { Integer, Real, Text, Empty } kind = Empty;
    std::int64_t i = 0;
    double r = 0;
    std::u16string_view text;
    // Set for VT_BOOL so that text conversion writes True or False instead of the integer -1 or 0.
    bool isBool = false;
};

// Widens every integer member to 64 bits, so toInteger checks one range for all targets.
HRESULT integer(Scalar &s, std::int64_t i)
{
    s.kind = Scalar::Integer;
    s.i = i;
    return S_OK;
}

HRESULT real(Scalar &s, double r)
{
    s.kind = Scalar::Real;
    s.r = r;
    return S_OK;
}

// Only scalars are read; errors, interfaces, VT_NULL, arrays and by-reference values give
// DISP_E_TYPEMISMATCH, so callers dereference first.
HRESULT readScalar(const VARIANT &v, Scalar &s)
{
    switch (v.vt) {
    case VT_EMPTY:
        s.kind = Scalar::Empty;
        return S_OK;
    case VT_I1:
        return integer(s, v.cVal);
    case VT_UI1:
        return integer(s, v.bVal);
    case VT_I2:
        return integer(s, v.iVal);
    case VT_UI2:
        return integer(s, v.uiVal);
    case VT_I4:
        return integer(s, v.lVal);
    case VT_INT:
        return integer(s, v.intVal);
    case VT_UI4:
        return integer(s, v.ulVal);
    case VT_UINT:
        return integer(s, v.uintVal);
    case VT_BOOL:
        s.isBool = true;
        // A true VARIANT_BOOL reads as -1, so true converts to -1 for signed targets and overflows
        // for unsigned ones: -1 is outside VT_UI1's range of 0 to 255.
        return integer(s, v.boolVal ? -1 : 0);
    case VT_R4:
        return real(s, v.fltVal);
    case VT_R8:
        return real(s, v.dblVal);
    case VT_BSTR:
        s.kind = Scalar::Text;
        s.text = bstrView(v.bstrVal);
        return S_OK;
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

} // namespace

// out is a shallow copy: a BSTR, array or interface in it still belongs to the referent, so out
// must not be cleared.
HRESULT variantDereference(const VARIANT &src, VARIANT &out)
{
    out = src;
    if (!(src.vt & VT_BYREF))
        return S_OK;
    if (!src.byref)
        return E_POINTER;
    const VARTYPE base = src.vt & ~VT_BYREF;
    // A by-reference array of any element type becomes the array itself; only the pointer is read,
    // and the elements stay shared.
    if (base & VT_ARRAY) {
        out.vt = base;
        out.parray = *src.pparray;
        return S_OK;
    }
    switch (base) {
    case VT_VARIANT:
        // Only one level of reference is followed: a VARIANT that itself points elsewhere is
        // refused rather than read twice through.
        if (src.pvarVal->vt & VT_BYREF)
            return DISP_E_TYPEMISMATCH;
        out = *src.pvarVal;
        return S_OK;
    case VT_I1:
        out.cVal = *src.pcVal;
        break;
    case VT_UI1:
        out.bVal = *src.pbVal;
        break;
    case VT_I2:
        out.iVal = *src.piVal;
        break;
    case VT_UI2:
        out.uiVal = *src.puiVal;
        break;
    case VT_I4:
        out.lVal = *src.plVal;
        break;
    case VT_INT:
        out.intVal = *src.pintVal;
        break;
    case VT_UI4:
        out.ulVal = *src.pulVal;
        break;
    case VT_UINT:
        out.uintVal = *src.puintVal;
        break;
    case VT_BOOL:
        out.boolVal = *src.pboolVal;
        break;
    case VT_R4:
        out.fltVal = *src.pfltVal;
        break;
    case VT_R8:
        out.dblVal = *src.pdblVal;
        break;
    case VT_ERROR:
        out.scode = *src.pscode;
        break;
    case VT_BSTR:
        out.bstrVal = *src.pbstrVal;
        break;
    case VT_UNKNOWN:
        out.punkVal = *src.ppunkVal;
        break;
    case VT_DISPATCH:
        out.pdispVal = *src.ppdispVal;
        break;
    default:
        return DISP_E_TYPEMISMATCH;
    }
    out.vt = base;
    return S_OK;
}

namespace {

// Round half to even, as automation's conversions to integers do.
double roundHalfEven(double x)
{
    // Worked values: 2.5 gives floor 2 and diff 0.5, and 2 is even, so the result is 2; 3.5 gives
    // 4; -2.5 gives floor -3, which is odd, so the result is -2.
    const double f = std::floor(x);
    const double diff = x - f;
    if (diff > 0.5)
        return f + 1;
    if (diff < 0.5)
        return f;
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'\v';
}

// Text to a number in the C locale; the whole text (blanks around it aside) must be the number.
HRESULT parseText(std::u16string_view text, double &value)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    std::string ascii;
    for (char16_t c : text) {
        if (c > 0x7F)
            return DISP_E_TYPEMISMATCH;
        ascii.push_back(static_cast<char>(c));
    }
    std::size_t consumed = 0;
    value = platform::parseDouble(ascii, &consumed);
    // An empty or all-blank text, trailing characters the parse did not take, or a NaN result are
    // all mismatches; infinities pass and are judged by the caller.
    if (ascii.empty() || consumed != ascii.size() || std::isnan(value))
        return DISP_E_TYPEMISMATCH;
    return S_OK;
}

// Converts to an integer in [lo, hi] or fails with DISP_E_OVERFLOW; text and reals go through a
// double and are rounded half to even first, so "2.5" to VT_I2 gives 2 and 32767.5 rounds to
// 32768, an overflow.
HRESULT toInteger(const Scalar &s, std::int64_t lo, std::int64_t hi, std::int64_t &out)
{
    double r = 0;
    switch (s.kind) {
    case Scalar::Empty:
        out = 0;
        return S_OK;
    case Scalar::Integer:
        if (s.i < lo || s.i > hi)
            return DISP_E_OVERFLOW;
        out = s.i;
        return S_OK;
    case Scalar::Text:
        if (HRESULT hr = parseText(s.text, r); FAILED(hr))
            return hr;
        break;
    case Scalar::Real:
        r = s.r;
        break;
    }
    if (!std::isfinite(r))
        return DISP_E_OVERFLOW;
    r = roundHalfEven(r);
    // The range test is on the rounded value, so 255.4 fits VT_UI1 as 255 and -0.5 fits as 0.
    if (r < double(lo) || r > double(hi))
        return DISP_E_OVERFLOW;
    out = static_cast<std::int64_t>(r);
    return S_OK;
}

HRESULT toReal(const Scalar &s, double &out)
{
    switch (s.kind) {
    case Scalar::Empty:
        out = 0;
        return S_OK;
    case Scalar::Integer:
        out = double(s.i);
        return S_OK;
    case Scalar::Real:
        out = s.r;
        return S_OK;
    case Scalar::Text:
        return parseText(s.text, out);
    }
    return DISP_E_TYPEMISMATCH;
}

// from is the source type, read only to pick the precision; Text is left to the caller, which
// keeps it in UTF-16 and does not call this for it.
HRESULT toText(const Scalar &s, VARTYPE from, std::string &out)
{
    switch (s.kind) {
    case Scalar::Empty:
        out.clear();
        return S_OK;
    case Scalar::Integer:
        out = s.isBool ? (s.i ? "True" : "False") : platform::formatInt(s.i);
        return S_OK;
    case Scalar::Real:
        // Single precision keeps 7 significant digits, double precision 15.
        out = platform::formatGeneral(s.r, from == VT_R4 ? 7 : 15);
        return S_OK;
    case Scalar::Text:
        return S_OK;
    }
    return DISP_E_TYPEMISMATCH;
}

// Reads src as a scalar and writes it as vt into out; if src is unreadable out is untouched, and a
// later failure leaves out VT_EMPTY.
HRESULT convert(const VARIANT &src, VARTYPE vt, VARIANT &out)
{
    Scalar s;
    if (HRESULT hr = readScalar(src, s); FAILED(hr))
        return hr;
    VariantInit(&out);
    std::int64_t i = 0;
    double r = 0;
    HRESULT hr = S_OK;
    switch (vt) {
    case VT_I1:
        hr = toInteger(s, INT8_MIN, INT8_MAX, i);
        out.cVal = std::int8_t(i);
        break;
    case VT_UI1:
        hr = toInteger(s, 0, UINT8_MAX, i);
        out.bVal = std::uint8_t(i);
        break;
    case VT_I2:
        hr = toInteger(s, INT16_MIN, INT16_MAX, i);
        out.iVal = std::int16_t(i);
        break;
    case VT_UI2:
        hr = toInteger(s, 0, UINT16_MAX, i);
        out.uiVal = std::uint16_t(i);
        break;
    case VT_I4:
    case VT_INT:
        hr = toInteger(s, INT32_MIN, INT32_MAX, i);
        out.lVal = std::int32_t(i);
        break;
    case VT_UI4:
    case VT_UINT:
        hr = toInteger(s, 0, UINT32_MAX, i);
        out.ulVal = std::uint32_t(i);
        break;
    case VT_BOOL:
        // Text is first matched against three spellings of each word; any other text, such as "1"
        // or "0.0", goes through the numeric path below, and "yes" fails as a mismatch.
        if (s.kind == Scalar::Text) {
            const std::string t = utf8FromUtf16(s.text);
            if (t == "True" || t == "true" || t == "TRUE") {
                out.boolVal = VARIANT_TRUE;
                break;
            }
            if (t == "False" || t == "false" || t == "FALSE") {
                out.boolVal = VARIANT_FALSE;
                break;
            }
        }
        hr = toReal(s, r);
        out.boolVal = r != 0 ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    case VT_R4:
        hr = toReal(s, r);
        // Finite doubles beyond the float range overflow, for example 1e39; infinities are not
        // checked and become float infinities.
        if (SUCCEEDED(hr) && std::isfinite(r) && std::fabs(r) > FLT_MAX)
            hr = DISP_E_OVERFLOW;
        out.fltVal = static_cast<float>(r);
        break;
    case VT_R8:
        hr = toReal(s, r);
        out.dblVal = r;
        break;
    case VT_BSTR: {
        if (s.kind == Scalar::Text) {
            out.bstrVal = bstrFromUtf16(s.text);
        } else {
            std::string text;
            hr = toText(s, src.vt, text);
            out.bstrVal = bstrFromUtf8(text);
        }
        if (SUCCEEDED(hr) && !out.bstrVal)
            hr = E_OUTOFMEMORY;
        break;
    }
    default:
        return DISP_E_BADVARTYPE;
    }
    if (FAILED(hr))
        return hr;
    out.vt = vt;
    return S_OK;
}

} // namespace

// Marks the VARIANT empty and zeroes the value through its double member; a null pointer is
// ignored.
void VariantInit(VARIANT *pvarg)
{
    if (!pvarg)
        return;
    pvarg->vt = VT_EMPTY;
    pvarg->wReserved1 = pvarg->wReserved2 = pvarg->wReserved3 = 0;
    pvarg->dblVal = 0;
}

HRESULT VariantClear(VARIANT *pvarg)
{
    if (!pvarg)
        return E_INVALIDARG;
    if (!(pvarg->vt & VT_BYREF)) {
        if (pvarg->vt & VT_ARRAY) {
            // If the array cannot be destroyed, the VARIANT is returned unchanged, still holding
            // it.
            const HRESULT hr = SafeArrayDestroy(pvarg->parray);
            if (FAILED(hr))
                return hr;
        } else if (pvarg->vt == VT_BSTR) {
            SysFreeString(pvarg->bstrVal);
        } else if ((pvarg->vt == VT_UNKNOWN || pvarg->vt == VT_DISPATCH) && pvarg->punkVal) {
            pvarg->punkVal->Release();
        }
    }
    VariantInit(pvarg);
    return S_OK;
}

// Deep copy: arrays are copied, BSTRs are reallocated at their full length (embedded nulls kept)
// and interfaces are AddRef'd; by-reference values share the referent. dest is released only after
// the copy has succeeded, so on failure it is unchanged.
HRESULT VariantCopy(VARIANT *dest, const VARIANT *src)
{
    if (!dest || !src)
        return E_INVALIDARG;
    if (dest == src)
        return S_OK;
    VARIANT copy = *src;
    if (!(src->vt & VT_BYREF)) {
        if (src->vt & VT_ARRAY) {
            if (HRESULT hr = SafeArrayCopy(src->parray, &copy.parray); FAILED(hr))
                return hr;
        } else if (src->vt == VT_BSTR && src->bstrVal) {
            copy.bstrVal = SysAllocStringLen(src->bstrVal, SysStringLen(src->bstrVal));
            if (!copy.bstrVal)
                return E_OUTOFMEMORY;
        } else if ((src->vt == VT_UNKNOWN || src->vt == VT_DISPATCH) && src->punkVal) {
            src->punkVal->AddRef();
        }
    }
    VariantClear(dest);
    *dest = copy;
    return S_OK;
}

// The flags argument is not read. The conversion works on a dereferenced view of src and builds a
// separate result, clearing dest only on success; this is why dest may be src.
HRESULT VariantChangeType(VARIANT *dest, const VARIANT *src, USHORT, VARTYPE vt)
{
    if (!dest || !src)
        return E_INVALIDARG;
    VARIANT value;
    if (HRESULT hr = variantDereference(*src, value); FAILED(hr))
        return hr;
    VARIANT result;
    VariantInit(&result);
    if (value.vt == vt) {
        if (HRESULT hr = VariantCopy(&result, &value); FAILED(hr))
            return hr;
    } else if ((value.vt & VT_ARRAY) || (vt & (VT_ARRAY | VT_BYREF))) {
        return DISP_E_TYPEMISMATCH;
    } else if (value.vt == VT_NULL || vt == VT_NULL || vt == VT_EMPTY) {
        return DISP_E_TYPEMISMATCH;
    } else if (HRESULT hr = convert(value, vt, result); FAILED(hr)) {
        return hr;
    }
    // result is independent of value, so clearing dest, even when it is src, leaves the result
    // valid.
    VariantClear(dest);
    *dest = result;
    return S_OK;
}

Variant::Variant(std::int16_t v) : Variant()
{
    m_v.vt = VT_I2;
    m_v.iVal = v;
}
Variant::Variant(std::int32_t v) : Variant()
{
    m_v.vt = VT_I4;
    m_v.lVal = v;
}
Variant::Variant(std::uint8_t v) : Variant()
{
    m_v.vt = VT_UI1;
    m_v.bVal = v;
}
Variant::Variant(float v) : Variant()
{
    m_v.vt = VT_R4;
    m_v.fltVal = v;
}
Variant::Variant(double v) : Variant()
{
    m_v.vt = VT_R8;
    m_v.dblVal = v;
}

Variant::Variant(std::string_view utf8) : Variant()
{
    m_v.bstrVal = bstrFromUtf8(utf8);
    m_v.vt = VT_BSTR;
}

// The Variant takes over array, so the destructor destroys it; the caller must not destroy it too.
Variant::Variant(SAFEARRAY *array, VARTYPE elementType) : Variant()
{
    m_v.parray = array;
    m_v.vt = VT_ARRAY | elementType;
}

Variant::Variant(const Variant &other) : Variant()
{
    VariantCopy(&m_v, &other.m_v);
}

Variant &Variant::operator=(const Variant &other)
{
    if (this != &other)
        VariantCopy(&m_v, &other.m_v);
    return *this;
}

} // namespace platform::com
