// What the methods of C3D share: texts between BSTRs and the engine's 8-bit strings, VARIANTs to
// and from engine values, and the arrays that cross the interface.
#pragma once

#include "kestrum/CValue.h"
#include "platform/com/Bstr.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace kestrum::support {

using platform::com::BSTR;
using platform::com::SAFEARRAY;
using platform::com::VARIANT;
using platform::com::VARTYPE;

// Client text to the engine's bytes (Windows-1252) and back; the result is the client's.
inline std::string Text(BSTR b)
{
    return platform::com::ansiFromBstr(b);
}
inline BSTR NewText(std::string_view bytes)
{
    return platform::com::bstrFromAnsi(bytes);
}
// File names are UTF-8 on this system. False for a name holding a NUL character, which no file
// name can: cut there it would name another file.
inline bool Path(BSTR b, std::string &path)
{
    path = platform::com::utf8FromBstr(b);
    return path.find('\0') == std::string::npos;
}

std::string Trim(std::string_view text);

// Converts a client VARIANT to vt (VT_UI1, VT_I2, VT_R4 or VT_BSTR) as an engine value; false
// when the conversion fails.
bool ToValue(const VARIANT &v, VARTYPE vt, CValue &out);
// An engine value as a new VARIANT (out is overwritten, not cleared).
void FromValue(const CValue &value, VARIANT *out);

// Sets out to a new VT_ARRAY | VT_VARIANT vector of n VT_EMPTY elements, lower bound 0, and
// returns its elements; nullptr (out VT_EMPTY) when it cannot be made.
VARIANT *NewVariantArray(std::size_t n, VARIANT *out);
// As NewVariantArray for a fill that writes every element with PutR4 or PutI2 and cannot stop
// part-way: the elements are not set to VT_EMPTY first, so a large result is written once, and
// the client frees the array without reading them (safeArrayCreateNumberVector).
VARIANT *NewNumberArray(std::size_t n, VARIANT *out);
// One element of such an array, all of its bytes written (the unused ones zero).
// Written as two 8-byte halves: the type with the reserved words, then the value with its
// unused bytes.
inline void PutR4(VARIANT &e, float value)
{
    static_assert(sizeof(VARIANT) == 16 && offsetof(VARIANT, fltVal) == 8);
    const std::uint64_t head = platform::com::VT_R4;
    const std::uint64_t tail = std::bit_cast<std::uint32_t>(value);
    std::memcpy(&e, &head, 8);
    std::memcpy(reinterpret_cast<unsigned char *>(&e) + 8, &tail, 8);
}
inline void PutI2(VARIANT &e, std::int16_t value)
{
    static_assert(sizeof(VARIANT) == 16 && offsetof(VARIANT, iVal) == 8);
    const std::uint64_t head = platform::com::VT_I2;
    const std::uint64_t tail = static_cast<std::uint16_t>(value);
    std::memcpy(&e, &head, 8);
    std::memcpy(reinterpret_cast<unsigned char *>(&e) + 8, &tail, 8);
}

// The client's one-dimensional array of element type vt (the VARIANT may refer to it), or
// nullptr for anything else.
SAFEARRAY *ArrayOf(const VARIANT &v, VARTYPE vt);
// Its elements, counted from the lower bound.
template <typename T> const T *Elements(SAFEARRAY *psa)
{
    return static_cast<const T *>(psa->pvData);
}
inline std::size_t ElementCount(SAFEARRAY *psa)
{
    return psa->rgsabound[0].cElements;
}

// A method's out value, checked and set to its default before anything else: E_POINTER without
// one, S_OK otherwise.
template <typename T> platform::com::HRESULT SetOut(T *out, std::type_identity_t<T> value)
{
    if (!out)
        return platform::com::E_POINTER;
    *out = value;
    return platform::com::S_OK;
}
// A text out value set to an empty text (made only when there is somewhere to put it).
inline platform::com::HRESULT SetOutText(BSTR *out)
{
    if (!out)
        return platform::com::E_POINTER;
    *out = NewText("");
    return platform::com::S_OK;
}
// A VARIANT out value set to VT_EMPTY.
inline platform::com::HRESULT SetOutEmpty(VARIANT *out)
{
    if (!out)
        return platform::com::E_POINTER;
    platform::com::VariantInit(out);
    return platform::com::S_OK;
}

} // namespace kestrum::support
