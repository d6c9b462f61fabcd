// The analog data methods of C3D. Sample s of a channel belongs to frame index s / samples per
// frame (0-based from the first frame) and sub-sample s % samples per frame + 1.
#include "kestrum/CC3DObject.h"

#include "kestrum/CC3DObjectSupport.h"
#include "platform/base/Convert.h"

#include <algorithm>

namespace kestrum {

using namespace platform::com;

namespace {

// A raw sample as the integer file's 16-bit word: an unsigned sample keeps its bit pattern.
std::int16_t word16(float raw)
{
    const auto wide = platform::saturatingCast<std::int32_t>(raw);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(wide & 0xFFFF));
}

// Samples converted at a time into the analog arrays.
constexpr std::int64_t kAnalogPiece = 2048;

} // namespace

bool CC3DObject::ValidChannel(INT nChannel) const
{
    return nChannel >= 0 && nChannel < static_cast<INT>(m_file.GetAnalog().size());
}

HRESULT CC3DObject::AnalogChecks(INT nChannel)
{
    if (const HRESULT hr = RequireOpenThenData(); FAILED(hr))
        return hr;
    return ValidChannel(nChannel) ? S_OK : Error(ErrorBadChannel);
}

HRESULT CC3DObject::AnalogSampleChecks(INT nChannel, INT nFrame, INT nSubframe,
                                       std::int64_t &sample)
{
    if (const HRESULT hr = AnalogChecks(nChannel); FAILED(hr))
        return hr;
    if (!ValidFrame(nFrame) || nSubframe < 1 || nSubframe > m_file.GetAVRatio())
        return Error(ErrorBadFrame);
    sample = std::int64_t(nFrame - m_file.GetFirstFrame()) * m_file.GetAVRatio() + nSubframe - 1;
    return S_OK;
}

// The frame an analog array is written from: in range, and a file with samples (2012 otherwise).
HRESULT CC3DObject::AnalogFrameChecks(INT nChannel, INT nFrame)
{
    if (const HRESULT hr = AnalogChecks(nChannel); FAILED(hr))
        return hr;
    return !ValidFrame(nFrame) || m_file.GetAVRatio() == 0 ? Error(ErrorBadFrame) : S_OK;
}

// Zeroing: methods 1 to 4, and for 3 and 4 a count of frames the file has (2053, 2052 otherwise).
HRESULT CC3DObject::ZeroChecks(INT nChannel, INT nMethod, INT nUseFrames)
{
    if (const HRESULT hr = AnalogChecks(nChannel); FAILED(hr))
        return hr;
    if (nMethod == 3 || nMethod == 4) {
        if (nUseFrames < 0 || nUseFrames > m_file.GetFrameCount())
            return Error(ErrorZeroFrames);
    } else if (nMethod != 1 && nMethod != 2) {
        return Error(ErrorZeroMethod);
    }
    return S_OK;
}

HRESULT CC3DObject::GetAnalogData(INT nChannel, INT nFrame, INT nSubframe, BYTE byScaled,
                                  float fOffset, float fScale, BYTE byUseScale, VARIANT *pData)
{
    std::int64_t sample = 0;
    return Method([&] { return support::SetOutEmpty(pData); },
                  [&] { return AnalogSampleChecks(nChannel, nFrame, nSubframe, sample); },
                  [&]() -> HRESULT {
                      float value = 0;
                      if (m_file.GetAnalogValues(nChannel, sample, 1, byScaled != 0, false, fScale,
                                                 fOffset, byUseScale != 0, &value) != 0)
                          return Error(ErrorType4Scaling);
                      pData->vt = VT_R4;
                      pData->fltVal = value;
                      return S_OK;
                  });
}

HRESULT CC3DObject::GetAnalogDataEx(INT nChannel, INT nStart, INT nEnd, BYTE byScaled,
                                    float fOffset, float fScale, BYTE byUseScale, VARIANT *pData)
{
    return Method(
        [&] { return support::SetOutEmpty(pData); }, [&] { return AnalogChecks(nChannel); },
        [&]() -> HRESULT {
            std::int64_t start = 0, frames = 0;
            FrameRange(nStart, nEnd, start, frames);
            const std::int64_t first = start * m_file.GetAVRatio();
            const std::int64_t count = frames * m_file.GetAVRatio();
            const bool words = !byScaled && m_file.IsIntegerData();
            // The values come a piece at a time through a small buffer straight into the array,
            // each sample computed on its own. Whether the engine can give the range at all
            // depends only on where it ends, so the last piece is asked for before the array is
            // made: an error then leaves no array behind.
            float piece[kAnalogPiece];
            const auto values = [&](std::int64_t from, std::int64_t n) {
                return m_file.GetAnalogValues(nChannel, from, n, byScaled != 0, false, fScale,
                                              fOffset, byUseScale != 0, piece) == 0;
            };
            const auto put = [&](VARIANT *to, std::int64_t n) {
                for (std::int64_t i = 0; i < n; ++i) {
                    if (words)
                        support::PutI2(to[i], word16(piece[i]));
                    else
                        support::PutR4(to[i], piece[i]);
                }
            };
            const std::int64_t lastFrom =
                count == 0 ? 0 : (count - 1) / kAnalogPiece * kAnalogPiece;
            if (!values(first + lastFrom, count - lastFrom))
                return Error(ErrorType4Scaling);
            VARIANT *out = support::NewNumberArray(static_cast<std::size_t>(count), pData);
            if (!out)
                return E_OUTOFMEMORY;
            put(out + lastFrom, count - lastFrom);
            bool failed = false;
            for (std::int64_t from = 0; from < lastFrom; from += kAnalogPiece) {
                // Cannot fail where the last piece did not; were it to, the array is still
                // written whole before it goes.
                if (!failed && !values(first + from, kAnalogPiece)) {
                    failed = true;
                    std::fill_n(piece, kAnalogPiece, 0.0f);
                }
                put(out + from, kAnalogPiece);
            }
            if (failed) {
                VariantClear(pData);
                return Error(ErrorType4Scaling);
            }
            return S_OK;
        });
}

HRESULT CC3DObject::SetAnalogData(INT nChannel, INT nFrame, INT nSubframe, VARIANT vData,
                                  INT *pReturn)
{
    std::int64_t sample = 0;
    return Edit(
        pReturn, [&] { return AnalogSampleChecks(nChannel, nFrame, nSubframe, sample); },
        [&]() -> HRESULT {
            const bool integer = m_file.IsIntegerData();
            CValue value;
            if (!support::ToValue(vData, integer ? VT_I2 : VT_R4, value) ||
                !m_file.SetAnalogSample(nChannel, static_cast<std::size_t>(sample), value))
                return Error(ErrorArgumentType);
            return S_OK;
        });
}

HRESULT CC3DObject::SetAnalogDataEx(INT nChannel, INT nFrame, VARIANT vData, INT *pReturn)
{
    return Edit(
        pReturn, [&] { return AnalogFrameChecks(nChannel, nFrame); },
        [&]() -> HRESULT {
            VARTYPE vt = VT_I2;
            SAFEARRAY *array = support::ArrayOf(vData, VT_I2);
            if (!array) {
                vt = VT_R4;
                array = support::ArrayOf(vData, VT_R4);
            }
            if (!array)
                return Error(ErrorArgumentType);
            const CAnalog &channel = m_file.GetAnalog()[nChannel];
            const bool integer = m_file.IsIntegerData();
            const std::size_t first =
                std::size_t(nFrame - m_file.GetFirstFrame()) * m_file.GetAVRatio();
            const std::size_t samples = std::min<std::size_t>(
                static_cast<std::size_t>(m_file.GetAnalogSampleCount()), channel.GetData().Size());
            const std::size_t n =
                first < samples ? std::min(support::ElementCount(array), samples - first) : 0;
            for (std::size_t i = 0; i < n; ++i) {
                VARIANT element;
                VariantInit(&element);
                element.vt = vt;
                if (vt == VT_I2)
                    element.iVal = support::Elements<std::int16_t>(array)[i];
                else
                    element.fltVal = support::Elements<float>(array)[i];
                // An element that does not fit the file's sample type is skipped.
                CValue value;
                if (support::ToValue(element, integer ? VT_I2 : VT_R4, value))
                    m_file.SetAnalogSample(nChannel, first + i, value);
            }
            return S_OK;
        });
}

HRESULT CC3DObject::ZeroAnalogChannel(INT nChannel, INT nMethod, INT nUseFrames, INT *pReturn)
{
    return Edit(
        pReturn, [&] { return ZeroChecks(nChannel, nMethod, nUseFrames); },
        [&] { m_file.ZeroAnalogChannel(nChannel, nMethod, nUseFrames); });
}

} // namespace kestrum
