// BSTR: UTF-16 text preceded by its length in bytes (4 bytes) and followed by a zero, owned by
// whoever receives it. Conversions to the 8-bit texts of the files (Windows-1252) and to paths
// (UTF-8).
#pragma once

#include "platform/com/Types.h"

#include <string>
#include <string_view>

namespace platform::com {

BSTR SysAllocString(const OLECHAR *psz);
BSTR SysAllocStringLen(const OLECHAR *pch, UINT cch);
void SysFreeString(BSTR bstr);
// Characters, without the terminating zero; 0 for a null BSTR (which counts as empty text).
UINT SysStringLen(BSTR bstr);
UINT SysStringByteLen(BSTR bstr);

BSTR bstrFromUtf16(std::u16string_view text);
std::u16string_view bstrView(BSTR bstr);

// Text bytes of a file (Windows-1252) to and from BSTR. Characters without a Windows-1252 form
// become '?'.
BSTR bstrFromAnsi(std::string_view bytes);
std::string ansiFromBstr(BSTR bstr);
std::u16string utf16FromAnsi(std::string_view bytes);

// UTF-8 (file names, plain ASCII literals) to and from UTF-16; unpaired surrogates and invalid
// bytes become U+FFFD.
std::u16string utf16FromUtf8(std::string_view utf8);
std::string utf8FromUtf16(std::u16string_view text);
BSTR bstrFromUtf8(std::string_view utf8);
std::string utf8FromBstr(BSTR bstr);

// Owns one BSTR and frees it.
class BstrHolder
{
public:
    BstrHolder() = default;
    explicit BstrHolder(BSTR b) : m_bstr(b) {}
    ~BstrHolder() { SysFreeString(m_bstr); }
    BstrHolder(const BstrHolder &) = delete;
    BstrHolder &operator=(const BstrHolder &) = delete;
    BSTR get() const { return m_bstr; }
    // For an out argument: frees what is held and hands out the slot.
    BSTR *out()
    {
        SysFreeString(m_bstr);
        m_bstr = nullptr;
        return &m_bstr;
    }
    std::string utf8() const { return utf8FromBstr(m_bstr); }

private:
    BSTR m_bstr = nullptr;
};

} // namespace platform::com
