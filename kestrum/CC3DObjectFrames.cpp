// The force-plate, frame, channel and point methods of C3D.
#include "kestrum/CC3DObject.h"
#include "kestrum/ForcePlates.h"

#include "kestrum/CC3DObjectSupport.h"
#include "platform/base/NumberText.h"

#include <cstring>
#include <new>
#include <vector>

namespace kestrum {

using namespace platform::com;
using support::SetOut;

namespace {

// Frame numbers of the header and of POINT:FRAMES stop at 65535.
constexpr std::int64_t kMaxFrames = 65535;
// Header word 3 holds channels x samples per frame, and a frame record's point part 4 x points
// values: both must stay 16-bit.
constexpr std::int64_t kMaxWord = 65535;

using Compute = int (*)(const CC3dFile &, int, float *, std::int64_t, std::int64_t);

// Fills n VARIANTs of a new number array with VT_R4 values that compute writes as n floats. A
// run's values depend on one another, so the engine gives them all at once: into the array's
// own storage, as floats at its start, and from there into the elements from the last one back.
// Element i covers the bytes of floats i x (VARIANT size / float size) on, none before float i,
// so each float is read before its bytes are written over. When compute fails every element is
// still written (0), so that the array may go as one of numbers; false then.
template <typename Compute> bool WidenedReals(VARIANT *out, std::size_t n, Compute &&compute)
{
    static_assert(sizeof(VARIANT) % sizeof(float) == 0 && sizeof(VARIANT) >= sizeof(float));
    const bool ok = compute(reinterpret_cast<float *>(out));
    const auto *bytes = reinterpret_cast<const unsigned char *>(out);
    for (std::size_t i = n; i-- > 0;) {
        float value = 0.0f;
        if (ok)
            std::memcpy(&value, bytes + i * sizeof(float), sizeof value);
        support::PutR4(out[i], value);
    }
    return ok;
}

} // namespace

HRESULT CC3DObject::ForceChecks(INT nCord, INT nFP, int &plateType)
{
    if (!IsOpen())
        return Error(ErrorNotOpen);
    if (DataMissing())
        return Error(ErrorNotLoaded);
    if (nFP < 0 || nFP >= GetForcePlateCount(m_file))
        return Error(ErrorPlateIndex);
    if (nCord < 0 || nCord > 2)
        return Error(ErrorForceComponent);
    const int index = m_file.GetParameterIndex("FORCE_PLATFORM", "TYPE");
    const std::string text =
        index < 0 ? std::string() : m_file.FormatParameterValue(m_file.GetParams()[index], nFP, 0);
    if (text.empty())
        return Error(ErrorPlateTypeMissing);
    plateType = platform::atoi(text);
    if (plateType < 1 || plateType > 4)
        return Error(ErrorPlateTypeUnknown);
    if (plateType == 1)
        return Error(ErrorPlateTypeUnsupported);
    return S_OK;
}

HRESULT CC3DObject::ForceArray(INT nCord, INT nFP, INT nStart, INT nEnd, VARIANT *pData,
                               bool moments)
{
    int type = 0;
    return Method(
        [&] { return support::SetOutEmpty(pData); }, [&] { return ForceChecks(nCord, nFP, type); },
        [&]() -> HRESULT {
            static constexpr Compute kForces[2][3] = {
                {ComputeForceX, ComputeForceY, ComputeForceZ},
                {ComputeForceX8, ComputeForceY8, ComputeForceZ8}};
            static constexpr Compute kMoments[2][3] = {
                {ComputeCopX, ComputeCopY, &ComputeFreeMoment},
                {ComputeCopX8, ComputeCopY8, &ComputeFreeMoment8}};
            const int eight = type == 3 ? 1 : 0;
            const Compute compute = moments ? kMoments[eight][nCord] : kForces[eight][nCord];

            const int failed = moments ? ErrorMomentData : ErrorForceData;
            // The channels first: a plate whose channels are gone cannot be computed, however
            // many samples the header's ratio promises.
            if (!PlateChannelsPresent(m_file, nFP, eight != 0, moments, nCord))
                return Error(failed);
            std::int64_t start = 0, frames = 0;
            FrameRange(nStart, nEnd, start, frames);
            const std::int64_t first = start * m_file.GetAVRatio();
            const std::int64_t count = frames * m_file.GetAVRatio();
            // Memory for the result or the computation's own arrays running out is a failed
            // computation as well, with its code.
            try {
                VARIANT *out = support::NewNumberArray(static_cast<std::size_t>(count), pData);
                if (out && WidenedReals(out, static_cast<std::size_t>(count), [&](float *values) {
                        return compute(m_file, nFP, values, first, count) != 0;
                    }))
                    return S_OK;
            } catch (const std::bad_alloc &) {
            }
            VariantClear(pData);
            return Error(failed);
        });
}

HRESULT CC3DObject::GetForceData(INT nCord, INT nFP, INT nStart, INT nEnd, VARIANT *pData)
{
    return ForceArray(nCord, nFP, nStart, nEnd, pData, false);
}

HRESULT CC3DObject::GetMomentData(INT nCord, INT nFP, INT nStart, INT nEnd, VARIANT *pData)
{
    return ForceArray(nCord, nFP, nStart, nEnd, pData, true);
}

template <typename Checks, typename Count>
HRESULT CC3DObject::Resize(INT *out, Checks &&checks, Count &&resize, bool roles)
{
    const auto opening = [&]() -> HRESULT {
        if (const HRESULT hr = RequireOpenThenData(); FAILED(hr))
            return hr;
        return checks();
    };
    return Method([&] { return SetOut(out, -1); }, opening,
                  [&] {
                      *out = resize();
                      if (roles)
                          Roles();
                      m_bModified = true;
                      return S_OK;
                  });
}

HRESULT CC3DObject::AddFrames(INT nFrames, INT nInsertAt, INT *nReturn)
{
    return Resize(
        nReturn,
        [&]() -> HRESULT {
            if (std::int64_t(m_file.GetFrameCount()) + nFrames > kMaxFrames)
                return Error(ErrorFrameLimit);
            if (nInsertAt != -1 && nInsertAt != -2 && !ValidFrame(nInsertAt))
                return Error(ErrorStartFrame);
            return S_OK;
        },
        [&] { return m_file.AddFrames(nFrames, nInsertAt); });
}

HRESULT CC3DObject::DeleteFrames(INT nStartAt, INT nNumFrames, INT *pReturn)
{
    return Resize(
        pReturn,
        [&]() -> HRESULT {
            if (!ValidFrame(nStartAt))
                return Error(ErrorStartFrame);
            if (nNumFrames <= 0 || std::int64_t(nStartAt) + nNumFrames - 1 > m_file.GetLastFrame())
                return Error(ErrorFrameCount);
            return S_OK;
        },
        [&] {
            std::vector<int> frames(static_cast<std::size_t>(nNumFrames));
            for (int i = 0; i < nNumFrames; ++i)
                frames[i] = nStartAt - m_file.GetFirstFrame() + i;
            m_file.DeleteFrames(frames);
            return m_file.GetFrameCount();
        });
}

HRESULT CC3DObject::AddAnalogChannel(INT *pChannelIndex)
{
    return Resize(
        pChannelIndex,
        [&]() -> HRESULT {
            const std::int64_t ratio = std::max<std::int64_t>(m_file.GetAVRatio(), 1);
            if ((std::int64_t(m_file.GetAnalogChannels()) + 1) * ratio > kMaxWord)
                return Error(ErrorBadChannel);
            return S_OK;
        },
        [&] { return m_file.AddAnalogChannel(); }, true);
}

HRESULT CC3DObject::DeleteAnalogChannel(INT nIndex, INT *pReturn)
{
    return Edit(
        pReturn, [&] { return AnalogChecks(nIndex); },
        [&] { return m_file.DeleteAnalogChannel(nIndex) ? S_OK : Error(ErrorDeleteChannel); },
        true);
}

HRESULT CC3DObject::AddMarker(INT *pMarkerIndex)
{
    return Resize(
        pMarkerIndex,
        [&]() -> HRESULT {
            if ((std::int64_t(m_file.GetPoints()) + 1) * 4 > kMaxWord)
                return Error(ErrorBadChannel);
            return S_OK;
        },
        [&] { return m_file.AddMarker(); });
}

HRESULT CC3DObject::DeleteMarker(INT nIndex, INT *pReturn)
{
    return Edit(
        pReturn, [&] { return PointChecks(nIndex); },
        [&] { return m_file.DeleteMarker(nIndex) ? S_OK : Error(ErrorDeleteMarker); });
}

} // namespace kestrum
