// The point and analog data methods of C3D. Frames are absolute frame numbers (the file's first
// frame to its last); analog sub-samples count from 1 within a frame; the Ex methods return
// one-dimensional VARIANT arrays with lower bound 0.
#include "kestrum/CC3DObject.h"

#include "kestrum/CC3DObjectSupport.h"

#include <algorithm>
#include <vector>

namespace kestrum {

using namespace platform::com;
using support::NewText;

namespace {

// Sets the tag and the value directly, without clearing what v held before. In this file it is
// only used on an out value that the first lambda given to Method has already emptied.
void setR4(VARIANT &v, float f)
{
    v.vt = VT_R4;
    v.fltVal = f;
}

} // namespace

// A frame is valid only when the file has frames and the frame lies between the first and last
// absolute frame, both included. With first frame 1 and 100 frames, 1 through 100 pass while 0 and
// 101 fail.
bool CC3DObject::ValidFrame(INT nFrame) const
{
    return m_file.GetFrameCount() > 0 && nFrame >= m_file.GetFirstFrame() &&
           nFrame <= m_file.GetLastFrame();
}

// Turns an absolute frame range into a 0-based start index and an element count. A start of -1, or
// one before the first frame, means index 0. An end of -1, an end not after the start, or an end
// past the last frame means the last frame. Example with first frame 1 and 100 frames (last index
// 99): nStart 10 and nEnd 20 give start 9 and count 11. nStart 50 and nEnd 10 give start 49, end
// 99 and count 51.
void CC3DObject::FrameRange(INT nStart, INT nEnd, std::int64_t &start, std::int64_t &count) const
{
    const std::int64_t last = std::int64_t(m_file.GetFrameCount()) - 1;
    start = std::int64_t(nStart) - m_file.GetFirstFrame();
    if (nStart == -1 || start < 0)
        start = 0;
    std::int64_t end = std::int64_t(nEnd) - m_file.GetFirstFrame();
    if (nEnd == -1 || end <= start || end > last)
        end = last;
    // A start past the last frame (or a file without frames) gives an empty array.
    count = start > last ? 0 : end - start + 1;
}

// The channel range comes from the 3D point list, so it runs from 0 to its size minus one. The
// open-and-data requirement is checked first, and its error wins over a bad channel.
HRESULT CC3DObject::PointChecks(INT nChannel)
{
    if (const HRESULT hr = RequireOpenThenData(); FAILED(hr))
        return hr;
    if (nChannel < 0 || nChannel >= static_cast<INT>(m_file.GetPoints3d().size()))
        return Error(ErrorBadChannel);
    return S_OK;
}

// On success frame holds the 0-based index into the file's frames, so the file's first frame maps
// to 0. On failure frame is left unchanged.
HRESULT CC3DObject::FrameCheck(INT nFrame, std::size_t &frame)
{
    if (!ValidFrame(nFrame))
        return Error(ErrorBadFrame);
    frame = static_cast<std::size_t>(nFrame - m_file.GetFirstFrame());
    return S_OK;
}

// Channel errors are reported before frame errors.
HRESULT CC3DObject::PointFrameChecks(INT nChannel, INT nFrame, std::size_t &frame)
{
    if (const HRESULT hr = PointChecks(nChannel); FAILED(hr))
        return hr;
    return FrameCheck(nFrame, frame);
}

// Shared by the Ex getters. The first lambda empties the out value and the second checks the point
// and a coordinate of 0 to 2. The third sizes a 0-based array from FrameRange and hands its
// elements, the 0-based start frame and the count to fill. numbers picks a number array over a
// VARIANT array.
template <typename Fill>
HRESULT CC3DObject::PointFrames(INT nChannel, INT nCord, INT nStart, INT nEnd, VARIANT *pData,
                                bool numbers, Fill &&fill)
{
    return Method([&] { return support::SetOutEmpty(pData); },
                  [&]() -> HRESULT {
                      if (const HRESULT hr = PointChecks(nChannel); FAILED(hr))
                          return hr;
                      return nCord < 0 || nCord > 2 ? Error(ErrorBadIndex) : S_OK;
                  },
                  [&]() -> HRESULT {
                      std::int64_t start = 0, count = 0;
                      FrameRange(nStart, nEnd, start, count);
                      const auto n = static_cast<std::size_t>(count);
                      VARIANT *out = numbers ? support::NewNumberArray(n, pData)
                                             : support::NewVariantArray(n, pData);
                      if (!out)
                          return E_OUTOFMEMORY;
                      fill(out, start, count);
                      return S_OK;
                  });
}

HRESULT CC3DObject::GetPointData(INT nChannel, INT nCord, INT nFrame, BYTE byScaled, VARIANT *pData)
{
    // frame is filled by the check lambda and read by the result lambda through the reference
    // capture, so the checks must have succeeded before the value is read.
    std::size_t frame = 0;
    return Method([&] { return support::SetOutEmpty(pData); },
                  [&]() -> HRESULT {
                      if (const HRESULT hr = PointFrameChecks(nChannel, nFrame, frame); FAILED(hr))
                          return hr;
                      return nCord < 0 || nCord > 2 ? Error(ErrorBadIndex) : S_OK;
                  },
                  [&] {
                      // The result is always tagged VT_R4, for integer files as well, whether or
                      // not byScaled asks for scaling.
                      setR4(*pData, m_file.GetPoints3d()[nChannel].GetValue(
                                        frame, nCord, m_file.GetScale(), m_file.IsIntegerData(),
                                        byScaled != 0));
                      return S_OK;
                  });
}

// Passes 0 as the default value alongside the checks. The 0-based frame set by the checks is
// narrowed to int for the file call.
HRESULT CC3DObject::GetPointResidual(INT nChannel, INT nFrame, float *fValue)
{
    std::size_t frame = 0;
    return Get(
        fValue, 0, [&] { return PointFrameChecks(nChannel, nFrame, frame); },
        [&] { return m_file.GetPointResidual(nChannel, static_cast<int>(frame)); });
}

HRESULT CC3DObject::GetPointMask(INT nChannel, INT nFrame, BSTR *pMask)
{
    std::size_t frame = 0;
    return GetText(
        pMask, [&] { return PointFrameChecks(nChannel, nFrame, frame); },
        [&] {
            std::string mask;
            m_file.GetPointMask(nChannel, static_cast<int>(frame), mask);
            return mask;
        });
}

namespace {

// One coordinate of a point over n frames from frame index start, as GetPointDataEx returns it:
// the samples hold 4 values a frame (X, Y, Z, residual), so the coordinate is every fourth from
// its offset. One pass per kind of file, each element written once; the values are those of
// CVideo::GetValue.
void FillCoordinate(VARIANT *out, const CSampleBuffer &data, std::size_t start, int cord,
                    std::size_t n, bool integer, bool scaled, float scale)
{
    // Offset of the wanted coordinate within the first frame. With start 2 and cord 1 it is 9, and
    // element i then reads sample 9 + 4i, so 9, 13, 17 and so on.
    const std::size_t first = start * 4 + static_cast<std::size_t>(cord);
    // Real files hold floats in the buffer, and these are copied unchanged whatever scaled says.
    if (!integer) {
        const float *values = data.Reals() + first;
        for (std::size_t i = 0; i < n; ++i)
            support::PutR4(out[i], values[i * 4]);
        return;
    }
    const std::uint16_t *words = data.Words() + first;
    if (!scaled) {
        // Each 16-bit word is read as signed, so a stored 0xFFFF comes out as -1.
        for (std::size_t i = 0; i < n; ++i)
            support::PutI2(out[i], static_cast<std::int16_t>(words[i * 4]));
        return;
    }
    // Scaled integer values are the signed word times the file's scale. For example, -1 with scale
    // 0.5 gives -0.5, stored as VT_R4.
    for (std::size_t i = 0; i < n; ++i) {
        const float raw = static_cast<std::int16_t>(words[i * 4]);
        support::PutR4(out[i], raw * scale);
    }
}

} // namespace

// Returns a number array with one coordinate per frame, taken from the point's sample buffer.
// FrameRange keeps start + count within the file's frames: the last element read is the end frame,
// which is never past the last one.
HRESULT CC3DObject::GetPointDataEx(INT nChannel, INT nCord, INT nStart, INT nEnd, BYTE byScaled,
                                   VARIANT *pData)
{
    return PointFrames(nChannel, nCord, nStart, nEnd, pData, true,
                       [&](VARIANT *out, std::int64_t start, std::int64_t count) {
                           FillCoordinate(out, m_file.GetPoints3d()[nChannel].GetData(),
                                          std::size_t(start), nCord, std::size_t(count),
                                          m_file.IsIntegerData(), byScaled != 0, m_file.GetScale());
                       });
}

HRESULT CC3DObject::GetPointResidualEx(INT nChannel, INT nStart, INT nEnd, VARIANT *pData)
{
    // Coordinate 0 is passed only to satisfy the coordinate test shared with GetPointDataEx;
    // residuals have no coordinate.
    return PointFrames(nChannel, 0, nStart, nEnd, pData, true,
                       [&](VARIANT *out, std::int64_t start, std::int64_t count) {
                           for (std::int64_t i = 0; i < count; ++i) {
                               const int frame = static_cast<int>(start + i);
                               support::PutR4(out[i], m_file.GetPointResidual(nChannel, frame));
                           }
                       });
}

HRESULT CC3DObject::GetPointMaskEx(INT nChannel, INT nStart, INT nEnd, VARIANT *pData)
{
    // numbers is false, so the elements are VARIANTs, and each one takes a BSTR made from that
    // frame's mask text.
    return PointFrames(nChannel, 0, nStart, nEnd, pData, false,
                       [&](VARIANT *out, std::int64_t start, std::int64_t count) {
                           std::string mask;
                           for (std::int64_t i = 0; i < count; ++i) {
                               m_file.GetPointMask(nChannel, static_cast<int>(start + i), mask);
                               out[i].bstrVal = NewText(mask);
                               out[i].vt = VT_BSTR;
                           }
                       });
}

// The checks of the point setters: the point, the frame, then the coordinate (0 to 4).
HRESULT CC3DObject::SetPointChecks(INT nChannel, INT nCord, INT nFrame, std::size_t &frame)
{
    // Unlike the getters, coordinate 3 means the residual and 4 the mask, which is why the upper
    // bound is 4 rather than 2.
    if (const HRESULT hr = PointFrameChecks(nChannel, nFrame, frame); FAILED(hr))
        return hr;
    return nCord < 0 || nCord > 4 ? Error(ErrorBadIndex) : S_OK;
}

HRESULT CC3DObject::SetPointData(INT nChannel, INT nCord, INT nFrame, VARIANT vData, INT *pReturn)
{
    std::size_t frame = 0;
    return Edit(
        pReturn, [&] { return SetPointChecks(nChannel, nCord, nFrame, frame); },
        [&]() -> HRESULT {
            // Coordinates 0 to 2 are converted to the file's storage type and stored through
            // SetPointRawValue. That type is a 16-bit integer for integer files and a float
            // otherwise. A failed conversion and a value the setter refuses both report
            // ErrorArgumentType.
            const bool integer = m_file.IsIntegerData();
            CValue value;
            if (nCord <= 2) {
                if (!support::ToValue(vData, integer ? VT_I2 : VT_R4, value) ||
                    !m_file.SetPointRawValue(nChannel, frame, nCord, value))
                    return Error(ErrorArgumentType);
            } else if (nCord == 3) {
                // The residual is always converted to a float, whatever the file's storage type.
                if (!support::ToValue(vData, VT_R4, value))
                    return Error(ErrorArgumentType);
                m_file.SetPointResidual(nChannel, frame, value.m_fValue);
            } else {
                // Coordinate 4 takes text, which is stored as the frame's mask.
                if (!support::ToValue(vData, VT_BSTR, value))
                    return Error(ErrorArgumentType);
                m_file.SetPointMask(nChannel, frame, value.m_strValue);
            }
            return S_OK;
        });
}

namespace {

// Element type a point array must have: floats says the coordinates come as reals whatever the
// file holds.
VARTYPE pointArrayType(INT nCord, bool integerFile, bool floats)
{
    // Examples: coordinate 1 in an integer file needs VT_I2, or VT_R4 when floats is set. In a
    // real file it needs VT_R4 either way. The residual and the mask ignore floats.
    if (nCord == 3)
        return VT_R4;
    if (nCord == 4)
        return VT_BSTR;
    return integerFile && !floats ? VT_I2 : VT_R4;
}

} // namespace

HRESULT CC3DObject::SetPointDataEx(INT nChannel, INT nCord, INT nFrame, VARIANT vData, INT *pReturn)
{
    // floats is false, so coordinates must arrive in the file's own storage type.
    return SetPointArray(nChannel, nCord, nFrame, vData, pReturn, false);
}

HRESULT CC3DObject::SetPointDataExFP(INT nChannel, INT nCord, INT nFrame, VARIANT vData,
                                     INT *pReturn)
{
    // floats is true: coordinates arrive as VT_R4 even for integer files, and they go through
    // SetPointValue instead of the raw setter.
    return SetPointArray(nChannel, nCord, nFrame, vData, pReturn, true);
}

// Writes consecutive frames from nFrame onward, one array element per frame, into the coordinate,
// residual or mask picked by nCord. When ArrayOf gives no array for the expected element type,
// nothing is written and ErrorArgumentType is returned.
HRESULT CC3DObject::SetPointArray(INT nChannel, INT nCord, INT nFrame, const VARIANT &vData,
                                  INT *pReturn, bool floats)
{
    std::size_t frame = 0;
    return Edit(
        pReturn, [&] { return SetPointChecks(nChannel, nCord, nFrame, frame); },
        [&]() -> HRESULT {
            const bool integer = m_file.IsIntegerData();
            SAFEARRAY *array = support::ArrayOf(vData, pointArrayType(nCord, integer, floats));
            if (!array)
                return Error(ErrorArgumentType);
            const std::size_t frames = static_cast<std::size_t>(m_file.GetFrameCount());
            // Elements past the last frame are dropped. With 100 frames, a start index of 95 and
            // 10 elements, 5 are written. After the checks frame is below frames, so the
            // subtraction cannot wrap.
            const std::size_t n = std::min(support::ElementCount(array), frames - frame);
            for (std::size_t i = 0; i < n; ++i) {
                const std::size_t f = frame + i;
                if (nCord == 3) {
                    m_file.SetPointResidual(nChannel, f, support::Elements<float>(array)[i]);
                } else if (nCord == 4) {
                    m_file.SetPointMask(nChannel, f,
                                        support::Text(support::Elements<BSTR>(array)[i]));
                } else if (floats) {
                    m_file.SetPointValue(nChannel, f, nCord, support::Elements<float>(array)[i]);
                } else if (integer) {
                    m_file.SetPointRawValue(
                        nChannel, f, nCord,
                        CValue::Int16(support::Elements<std::int16_t>(array)[i]));
                } else {
                    m_file.SetPointRawValue(nChannel, f, nCord,
                                            CValue::Real(support::Elements<float>(array)[i]));
                }
            }
            return S_OK;
        });
}

} // namespace kestrum
