// VARIANT handling: initialise, clear, copy and the conversion between types with the rules
// automation clients expect (numbers round half to even, out-of-range values overflow, text is
// parsed and written in the C locale whatever the process locale is).
#pragma once

#include "platform/com/Types.h"

#include <string_view>

namespace platform::com {

void VariantInit(VARIANT *pvarg);
// True when a VARIANT of type vt owns what it holds (a text, an array, an interface), so that
// clearing it frees something; numbers and by-reference values own nothing.
constexpr bool variantOwnsValue(VARTYPE vt)
{
    if (vt & VT_BYREF)
        return false;
    return (vt & VT_ARRAY) || vt == VT_BSTR || vt == VT_UNKNOWN || vt == VT_DISPATCH;
}
// Frees what the VARIANT owns (BSTR, array, interface) and leaves it VT_EMPTY.
HRESULT VariantClear(VARIANT *pvarg);
HRESULT VariantCopy(VARIANT *pvargDest, const VARIANT *pvargSrc);
// Converts a scalar to vt (a by-reference source is read through its reference). Returns
// DISP_E_TYPEMISMATCH when there is no conversion, DISP_E_OVERFLOW when the value does not fit;
// pvargDest is unchanged then. pvargDest may be pvargSrc.
HRESULT VariantChangeType(VARIANT *pvargDest, const VARIANT *pvargSrc, USHORT wFlags, VARTYPE vt);

// A by-reference VARIANT read as the value it refers to, without a copy (VT_BYREF|VT_VARIANT
// gives the VARIANT it points at).
HRESULT variantDereference(const VARIANT &src, VARIANT &out);

// Owns one VARIANT and clears it.
class Variant
{
public:
    Variant() { VariantInit(&m_v); }
    explicit Variant(std::int16_t v);
    explicit Variant(std::int32_t v);
    explicit Variant(std::uint8_t v);
    explicit Variant(float v);
    explicit Variant(double v);
    // Text in UTF-8, held as a BSTR.
    explicit Variant(std::string_view utf8);
    explicit Variant(const char *utf8) : Variant(std::string_view(utf8)) {}
    // Takes over an array.
    explicit Variant(SAFEARRAY *array, VARTYPE elementType);
    ~Variant() { VariantClear(&m_v); }
    Variant(const Variant &other);
    Variant &operator=(const Variant &other);

    VARIANT *get() { return &m_v; }
    // For an out argument: clears what is held and hands out the VARIANT.
    VARIANT *out()
    {
        VariantClear(&m_v);
        return &m_v;
    }
    const VARIANT *get() const { return &m_v; }
    const VARIANT &operator*() const { return m_v; }
    VARTYPE vt() const { return m_v.vt; }

private:
    VARIANT m_v;
};

} // namespace platform::com
