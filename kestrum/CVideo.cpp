// Coordinates, residuals and camera masks of one 3-D point.
#include "kestrum/CVideo.h"

#include "platform/base/Convert.h"

#include <cmath>

namespace kestrum {

namespace {

// Truncated toward zero, low 16 bits kept (total for any float).
std::uint16_t lowWord(float v)
{
    // The float is first brought into 64-bit range, so a value too large for an integer does not
    // make the conversion undefined. Only then are the low 16 bits kept: 70000.7 becomes 70000,
    // which is 0x11170, and is stored as 0x1170 = 4464; -1.5 becomes -1, stored as 65535.
    return static_cast<std::uint16_t>(platform::saturatingCast<std::int64_t>(v));
}

} // namespace

float CVideo::GetValue(std::size_t frame, int coordinate, float scale, bool bIntegerData,
                       bool bScaled) const
{
    // Each frame holds four slots (X, Y, Z, residual word), so frame 2's Z is slot 2 x 4 + 2 = 10.
    const std::size_t i = frame * 4 + static_cast<std::size_t>(coordinate);
    if (!bIntegerData)
        return m_pData.Real(i);
    // The word is read signed, so 0xFFFF gives -1 and not 65535.
    const float v = static_cast<std::int16_t>(m_pData.Word(i));
    return bScaled ? v * scale : v;
}

bool CVideo::SetRawValue(std::size_t frame, int coordinate, bool bIntegerData, const CValue &value)
{
    return StoreSample(m_pData, frame * 4 + static_cast<std::size_t>(coordinate), bIntegerData,
                       value);
}

void CVideo::SetValue(std::size_t frame, int coordinate, bool bIntegerData, float value)
{
    const std::size_t i = frame * 4 + static_cast<std::size_t>(coordinate);
    if (bIntegerData)
        m_pData.SetWord(i, lowWord(value));
    else
        m_pData.SetReal(i, value);
}

std::int16_t CVideo::GetResidualWord(std::size_t frame, bool bIntegerData) const
{
    const std::size_t i = frame * 4 + 3;
    if (bIntegerData)
        return static_cast<std::int16_t>(m_pData.Word(i));
    // A real file keeps the residual word as a float, so -1.0f reads back as word 0xFFFF, which is
    // -1.
    return static_cast<std::int16_t>(lowWord(m_pData.Real(i)));
}

float CVideo::GetResidual(std::size_t frame, bool bIntegerData, float scale) const
{
    const std::int16_t word = GetResidualWord(frame, bIntegerData);
    if (word < 0)
        return -1.0f;
    // The low byte is taken as signed 8 bits, so 0xFB counts as -5; with scale 0.1, both 0x05 and
    // 0xFB give 0.5.
    return std::fabs(static_cast<std::int8_t>(word & 0xFF) * scale);
}

float CVideo::GetMask(std::size_t frame, std::string &mask, bool bIntegerData, float scale) const
{
    const float residual = GetResidual(frame, bIntegerData, scale);
    mask = "0000000";
    if (residual == -1.0f)
        return residual;
    // Bits 0 to 6 of the high byte are the cameras; bit 7 makes the word negative, and that case
    // has already returned.
    const int high = (GetResidualWord(frame, bIntegerData) >> 8) & 0xFF;
    for (int i = 0; i < 7; ++i)
        if (high & (1 << i))
            mask[i] = '1';
    return residual;
}

std::uint8_t CVideo::MaskBits(const std::string &mask)
{
    std::uint8_t bits = 0;
    // Characters past the seventh are ignored, and any character other than '1' leaves its bit
    // clear.
    for (std::size_t i = 0; i < 7 && i < mask.size(); ++i)
        if (mask[i] == '1')
            bits = static_cast<std::uint8_t>(bits | (1u << i));
    return bits;
}

void CVideo::SetResidual(std::size_t frame, bool bIntegerData, float residual, float scale)
{
    const std::size_t i = frame * 4 + 3;
    std::string mask;
    // The current mask is read first so that the camera bits survive the new residual; on a frame
    // that is not valid it is "0000000".
    GetMask(frame, mask, bIntegerData, scale);
    // A negative residual marks the frame not valid: 0xFFFF or -1.0f, both read back as word -1.
    if (residual < 0.0f) {
        if (bIntegerData)
            m_pData.SetWord(i, 0xFFFF);
        else
            m_pData.SetReal(i, -1.0f);
        return;
    }
    // The residual byte is read back as a signed 8-bit value: quotients above 127 saturate
    // there instead of turning negative, and a scale of 0 (nothing to divide by) stores 0.
    const float quotient = scale != 0.0f ? std::fabs(residual / scale) : 0.0f;
    const int low = platform::saturatingCast<int>(std::fmin(quotient, 127.0f));
    // Example: residual 2.5 at scale 0.5 gives 5, and mask "1010000" gives bits 5, so the word is
    // 5 x 256 + 5 = 1285.
    const int word = MaskBits(mask) * 256 + low;
    if (bIntegerData)
        m_pData.SetWord(i, static_cast<std::uint16_t>(word));
    else
        m_pData.SetReal(i, static_cast<float>(word));
}

void CVideo::SetMask(std::size_t frame, const std::string &mask, bool bIntegerData, float scale)
{
    const std::size_t i = frame * 4 + 3;
    // A frame that is not valid stays so; its mask cannot be set until a residual is stored.
    if (GetResidual(frame, bIntegerData, scale) == -1.0f) {
        if (bIntegerData)
            m_pData.SetWord(i, 0xFFFF);
        else
            m_pData.SetReal(i, -1.0f);
        return;
    }
    // The present residual byte is kept under the new mask bits.
    const int low = GetResidualWord(frame, bIntegerData) & 0xFF;
    const int word = MaskBits(mask) * 256 + low;
    if (bIntegerData)
        m_pData.SetWord(i, static_cast<std::uint16_t>(word));
    else
        m_pData.SetReal(i, static_cast<float>(word));
}

} // namespace kestrum
