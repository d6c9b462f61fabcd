// Texts, values and arrays across the interface.
#include "kestrum/CC3DObjectSupport.h"

#include "platform/base/AsciiText.h"

#include <limits>

namespace kestrum::support {

using namespace platform::com;

std::string Trim(std::string_view text)
{
    // Leading and trailing spaces are stripped by platform::trimSpace. The result is a new string,
    // so the view may point into a temporary.
    return std::string(platform::trimSpace(text));
}

bool ToValue(const VARIANT &v, VARTYPE vt, CValue &out)
{
    // The conversion goes into a local VARIANT, which leaves the client's value unchanged. After a
    // successful conversion, c is cleared before each return.
    VARIANT c;
    VariantInit(&c);
    if (FAILED(VariantChangeType(&c, &v, 0, vt)))
        return false;
    switch (vt) {
    case VT_UI1:
        out = CValue::Byte(c.bVal);
        break;
    case VT_I2:
        out = CValue::Int16(c.iVal);
        break;
    case VT_R4:
        out = CValue::Real(c.fltVal);
        break;
    case VT_BSTR:
        out = CValue::Text(ansiFromBstr(c.bstrVal));
        break;
    // A VARTYPE other than the four is refused after the conversion, and its converted copy is
    // freed.
    default:
        VariantClear(&c);
        return false;
    }
    VariantClear(&c);
    return true;
}

void FromValue(const CValue &value, VARIANT *out)
{
    VariantInit(out);
    switch (value.m_type) {
    case CValue::Type::Empty:
        break;
    case CValue::Type::Byte:
        out->vt = VT_UI1;
        out->bVal = static_cast<std::uint8_t>(value.m_nValue);
        break;
    case CValue::Type::Int16:
        out->vt = VT_I2;
        out->iVal = static_cast<std::int16_t>(value.m_nValue);
        break;
    case CValue::Type::Int32:
        out->vt = VT_I4;
        out->lVal = value.m_nValue;
        break;
    case CValue::Type::Real:
        out->vt = VT_R4;
        out->fltVal = value.m_fValue;
        break;
    case CValue::Type::Text:
        out->bstrVal = bstrFromAnsi(value.m_strValue);
        // When the BSTR cannot be made, the result stays VT_EMPTY rather than being VT_BSTR with a
        // null.
        out->vt = out->bstrVal ? VT_BSTR : VT_EMPTY;
        break;
    }
}

namespace {

VARIANT *variantArray(std::size_t n, VARIANT *out, bool zeroed)
{
    VariantInit(out);
    // out is made VT_EMPTY first, so either failure leaves it empty: n too large for a ULONG, or
    // the array not created.
    if (n > std::numeric_limits<ULONG>::max())
        return nullptr;
    SAFEARRAY *psa = zeroed ? SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(n))
                            : safeArrayCreateNumberVector(VT_VARIANT, 0, static_cast<ULONG>(n));
    if (!psa)
        return nullptr;
    out->vt = VT_ARRAY | VT_VARIANT;
    out->parray = psa;
    return static_cast<VARIANT *>(psa->pvData);
}

} // namespace

VARIANT *NewVariantArray(std::size_t n, VARIANT *out)
{
    return variantArray(n, out, true);
}

VARIANT *NewNumberArray(std::size_t n, VARIANT *out)
{
    return variantArray(n, out, false);
}

SAFEARRAY *ArrayOf(const VARIANT &v, VARTYPE vt)
{
    VARIANT d;
    if (FAILED(variantDereference(v, d)))
        return nullptr;
    // A VARIANT that refers to another is followed to its target. The type must be exactly
    // VT_ARRAY with vt, the array one-dimensional and its own element type vt, so a VT_VARIANT
    // array is refused when vt is VT_I2.
    if (d.vt != (VT_ARRAY | vt) || !d.parray || d.parray->cDims != 1 || d.parray->vt != vt)
        return nullptr;
    return d.parray;
}

} // namespace kestrum::support
