// One value as the engine hands it to the automation layer and takes it back: the kind of
// VARIANT it stands for (VT_UI1, VT_I2, VT_I4, VT_R4, VT_BSTR) and its content. The automation
// layer converts client VARIANTs to the kind the engine asks for and builds VARIANTs from these.
#pragma once

#include <cstdint>
#include <string>

namespace kestrum {

struct CValue
{
    enum class Type : std::uint8_t { Empty, Byte, Int16, Int32, Real, Text };

    Type m_type = Type::Empty;
    std::int32_t m_nValue = 0; // Byte (0..255), Int16 (-32768..32767), Int32
    float m_fValue = 0.0f;     // Real
    std::string m_strValue;    // Text, as 8-bit bytes

    static CValue Byte(std::uint8_t v) { return {Type::Byte, v, 0.0f, {}}; }
    static CValue Int16(std::int16_t v) { return {Type::Int16, v, 0.0f, {}}; }
    static CValue Int32(std::int32_t v) { return {Type::Int32, v, 0.0f, {}}; }
    static CValue Real(float v) { return {Type::Real, 0, v, {}}; }
    static CValue Text(std::string v) { return {Type::Text, 0, 0.0f, std::move(v)}; }
};

} // namespace kestrum
