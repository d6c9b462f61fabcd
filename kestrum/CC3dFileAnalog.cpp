// Analog channels as numbers: offsets and scales from the ANALOG group, the baseline from
// FORCE_PLATFORM:ZERO, type-4 plates combined through their calibration matrix, zeroing of a
// channel's stored samples, and the force-plate role of every channel.
#include "kestrum/CC3dFile.h"

#include "kestrum/CC3dFileText.h"

#include "platform/base/Convert.h"
#include "platform/base/NumberText.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace kestrum {

namespace {

// Element of a numeric parameter read for scaling: bytes signed, integers signed or by the
// file's signedness, reals as stored. False when missing, character, or past the end.
bool ScalingValue(const CParam *p, int element, bool integerSigned, float &value)
{
    // Fails for a null parameter, a character parameter or an out-of-range element, so each caller
    // keeps its own default in that case.
    if (!p || !p->IsNumeric() || element < 0 || element >= p->GetElementCount())
        return false;
    // A byte element is read as signed, whatever the file's signedness, so a stored 0xFF becomes
    // -1.
    if (p->GetType() == PARAM_BYTE)
        value = static_cast<std::int8_t>(p->GetByte(element));
    else if (p->GetType() == PARAM_INTEGER)
        value = integerSigned ? static_cast<float>(static_cast<std::int16_t>(p->GetWord(element)))
                              : static_cast<float>(p->GetWord(element));
    else
        value = p->GetReal(element);
    return true;
}

} // namespace

float CC3dFile::GetAnalogOffset(int channel) const
{
    float v = 2048.0f;
    // Without a usable OFFSET element the baseline is 2048. Integer elements follow the file's
    // signedness, so 0xF800 reads as -2048 in a signed file and 63488 otherwise.
    return ScalingValue(FindParam("ANALOG", "OFFSET"), channel, m_bSigned, v) ? v : 2048.0f;
}

float CC3dFile::GetAnalogScale(int channel) const
{
    float v = 1.0f;
    // Integer SCALE elements are always read as signed, unlike OFFSET. A missing element gives
    // scale 1.
    return ScalingValue(FindParam("ANALOG", "SCALE"), channel, true, v) ? v : 1.0f;
}

float CC3dFile::GetAnalogGenScale() const
{
    float v = 1.0f;
    // Only element 0 of GEN_SCALE is used. It multiplies every channel's scale in GetAnalogValues.
    return ScalingValue(FindParam("ANALOG", "GEN_SCALE"), 0, true, v) ? v : 1.0f;
}

std::string CC3dFile::FormatParameterValue(const CParam &param, int element, int decimals) const
{
    // Returns empty text for character parameters and out-of-range elements. GetZeroOffset uses
    // the empty result to fall back to the plain offset.
    if (element < 0 || element >= param.GetElementCount() || param.GetType() == PARAM_CHAR)
        return {};
    return param.GetValueText(element, decimals, m_bSigned);
}

// Fills out[0..count) and returns 0, or returns -1 on any bad channel, span or plate input. out
// must have room for count floats.
int CC3dFile::GetAnalogValues(int channel, std::int64_t first, std::int64_t count, bool scaled,
                              bool zero, float callerScale, float callerOffset, bool useCaller,
                              float *out) const
{
    if (channel < 0 || channel >= static_cast<int>(m_arAnalog.size()) || first < 0 || count < 0)
        return -1;
    const CAnalog &a = m_arAnalog[channel];
    // The span must lie inside this channel's stored samples, counted in samples rather than
    // frames.
    if (static_cast<std::uint64_t>(first + count) > a.m_pData.Size())
        return -1;
    const float g = GetAnalogGenScale();
    // With zero set, the baseline is the mean over the FORCE_PLATFORM:ZERO frames instead of
    // ANALOG:OFFSET.
    auto offsetOf = [&](int c) { return zero ? GetZeroOffset(c) : GetAnalogOffset(c); };

    // A type-4 channel's value mixes all six input channels of its plate, so this path reads six
    // buffers instead of one.
    if (a.GetPlateType() == 4) {
        // The channel is one component of a calibrated plate: every input channel must exist.
        if (a.GetPlate() < 0 || a.GetPlate() >= static_cast<int>(m_arCalMatrices.size()))
            return -1;
        const CCalMatrix &m = m_arCalMatrices[a.GetPlate()];
        int c[6];
        for (int t = 0; t < 6; ++t) {
            // Channel numbers are stored as floats, and a missing slot holds -1. A missing slot,
            // or any input buffer shorter than the span, fails the whole call.
            c[t] = platform::saturatingCast<int>(m.m_fChannels[t]);
            if (c[t] < 0 || c[t] >= m_nAnalogChannels ||
                c[t] >= static_cast<int>(m_arAnalog.size()) ||
                static_cast<std::uint64_t>(first + count) > m_arAnalog[c[t]].m_pData.Size())
                return -1;
        }
        // An unscaled request on a type-4 channel skips the matrix and falls through to this
        // channel's raw samples.
        if (scaled) {
            float s[6], o[6];
            for (int t = 0; t < 6; ++t) {
                s[t] = GetAnalogScale(c[t]) * g;
                o[t] = offsetOf(c[t]);
                // The caller's scale and offset replace only the input that is this very channel.
                // The other five keep their file values.
                if (useCaller && c[t] == channel) {
                    o[t] = callerOffset;
                    s[t] = g * callerScale;
                }
            }
            // The channel's component picks the matrix row, and a component of 6 or more uses row
            // 0. Output is the sum over t of M[k][t] * (raw_t - o_t) * s_t.
            const int k = a.GetComponent() < 6 ? a.GetComponent() : 0;
            for (std::int64_t i = 0; i < count; ++i) {
                float sum = 0.0f;
                for (int t = 0; t < 6; ++t)
                    sum += m.m_fMatrix[k][t] *
                           (m_arAnalog[c[t]].m_pData.Raw(first + i, m_bSigned) - o[t]) * s[t];
                out[i] = sum;
            }
            return 0;
        }
    }
    // Raw means the stored value as read with the file's signedness, with no offset or scale.
    if (!scaled) {
        for (std::int64_t i = 0; i < count; ++i)
            out[i] = a.m_pData.Raw(static_cast<std::size_t>(first + i), m_bSigned);
        return 0;
    }
    // With raw 2148, offset 2048, SCALE 0.5 and GEN_SCALE 2, the sample becomes (2148 - 2048) *
    // 1.0 = 100.
    float s = GetAnalogScale(channel) * g;
    float o = offsetOf(channel);
    if (useCaller) {
        o = callerOffset;
        s = g * callerScale;
    }
    for (std::int64_t i = 0; i < count; ++i)
        out[i] = (a.m_pData.Raw(static_cast<std::size_t>(first + i), m_bSigned) - o) * s;
    return 0;
}

// Returns the mean of the channel's samples over the 1-based frames ZERO[0]..ZERO[1] inclusive.
// Any unusable input falls back to GetAnalogOffset.
float CC3dFile::GetZeroOffset(int channel) const
{
    const float offset = GetAnalogOffset(channel);
    const CParam *zero = FindParam("FORCE_PLATFORM", "ZERO");
    if (!zero || m_nAVRatio < 1 || channel < 0 || channel >= static_cast<int>(m_arAnalog.size()))
        return offset;
    const std::string t0 = FormatParameterValue(*zero, 0, 0);
    const std::string t1 = FormatParameterValue(*zero, 1, 0);
    if (t0.empty() || t1.empty())
        return offset;
    const int z0 = text::IntValue(t0);
    const int z1 = text::IntValue(t1);
    // The range needs first < last, so a single-frame range falls back to the offset. The last
    // frame may not pass the frame count.
    if (!(1 <= z0 && z0 < z1 && z1 <= GetFrameCount()))
        return offset;
    const CSampleBuffer &data = m_arAnalog[channel].m_pData;
    // With frames 1..10 and 4 samples per frame, samples 0 to 39 are averaged. The end is also
    // clipped to the buffer's size.
    const std::size_t from = static_cast<std::size_t>(z0 - 1) * m_nAVRatio;
    const std::size_t to = std::min(static_cast<std::size_t>(z1) * m_nAVRatio, data.Size());
    if (to <= from)
        return offset;
    // The sum is long double so that long spans of large samples keep precision.
    long double sum = 0.0L;
    for (std::size_t i = from; i < to; ++i)
        sum += data.Raw(i, m_bSigned);
    return static_cast<float>(sum / static_cast<long double>(to - from));
}

// Shifts every stored sample so that the mean over a chosen span equals ANALOG:OFFSET. Method 1
// uses all frames, 2 uses the ZERO range, 3 uses the first framesToUse frames and 4 uses the last
// ones. Any other method, or any failure, changes nothing.
void CC3dFile::ZeroAnalogChannel(int channel, int method, int framesToUse)
{
    if (channel < 0 || channel >= static_cast<int>(m_arAnalog.size()))
        return;
    const int frames = GetFrameCount();
    int spanFirst = 0, spanCount = 0; // 0-based frame indexes
    switch (method) {
    case 1:
        spanCount = frames;
        break;
    case 2: {
        const CParam *zero = FindParam("FORCE_PLATFORM", "ZERO");
        if (!zero)
            return;
        const std::string t0 = text::Trim(zero->GetValueText(0, 1, m_bSigned));
        const std::string t1 = text::Trim(zero->GetValueText(1, 1, m_bSigned));
        if (t0.empty() || t1.empty())
            return;
        const int z0 = text::IntValue(t0), z1 = text::IntValue(t1);
        // Unlike GetZeroOffset, a range of one frame (z0 == z1) is accepted here.
        if (z0 < 1 || z1 < 1 || z1 < z0 || z1 > frames)
            return;
        spanFirst = z0 - 1;
        spanCount = z1 - z0 + 1;
        break;
    }
    case 3:
        spanCount = std::clamp(framesToUse, 0, frames);
        break;
    case 4:
        // With 100 frames and framesToUse 10, frames 90..99 are used. At 2 samples per frame that
        // is samples 180..199.
        spanCount = std::clamp(framesToUse, 0, frames);
        spanFirst = frames - spanCount;
        break;
    default:
        return;
    }
    const std::int64_t first = static_cast<std::int64_t>(spanFirst) * m_nAVRatio;
    const std::int64_t count = static_cast<std::int64_t>(spanCount) * m_nAVRatio;
    if (count <= 0)
        return;
    std::vector<float> raw;
    try {
        raw.resize(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc &) {
        return; // nothing changes when the span cannot be read
    }
    // Raw values are read, so the mean is in stored units and matches the samples rewritten below.
    if (GetAnalogValues(channel, first, count, false, false, 0, 0, false, raw.data()) != 0)
        return;
    double sum = 0.0;
    for (float v : raw)
        sum += v;
    // With an offset of 2048 and a mean of 2050.4, delta is -2.4, and a sample of 2050 becomes
    // trunc(2047.6) = 2047.
    const double delta = GetAnalogOffset(channel) - sum / static_cast<double>(count);

    // Every sample of the channel moves by delta, cut to a whole number; 16-bit samples
    // saturate at the bounds of their signedness instead of wrapping around.
    CSampleBuffer &data = m_arAnalog[channel].m_pData;
    const std::size_t n = data.Size();
    for (std::size_t i = 0; i < n; ++i) {
        const double v = std::trunc(static_cast<double>(data.Raw(i, m_bSigned)) + delta);
        if (!data.IsInteger())
            data.SetReal(i, static_cast<float>(v));
        else if (m_bSigned)
            data.SetWord(i, static_cast<std::uint16_t>(platform::saturatingCast<std::int16_t>(v)));
        else
            data.SetWord(i, platform::saturatingCast<std::uint16_t>(v));
    }
}

// If memory runs out partway, every role is reset and the matrices are dropped, so no
// half-assigned plate remains.
void CC3dFile::AssignForcePlateChannels()
{
    try {
        AssignRoles();
    } catch (const std::bad_alloc &) {
        for (CAnalog &a : m_arAnalog)
            a.SetRole(-1, 0, 0);
        m_arCalMatrices.clear();
    }
}

// Gives each channel its plate, type and component from the FORCE_PLATFORM group, and builds one
// calibration record per plate in plate order. Record p is the one GetAnalogValues looks up
// through GetPlate.
void CC3dFile::AssignRoles()
{
    for (CAnalog &a : m_arAnalog)
        a.SetRole(-1, 0, 0);
    m_arCalMatrices.clear();
    const std::string used = text::Trim(GetParameterText("FORCE_PLATFORM", "USED", 0, 1));
    if (used.empty() || text::IntValue(used) <= 0)
        return;
    const CParam *type = FindParam("FORCE_PLATFORM", "TYPE");
    const CParam *channel = FindParam("FORCE_PLATFORM", "CHANNEL");
    if (!type || !channel)
        return;
    const CParam *cal = FindParam("FORCE_PLATFORM", "CAL_MATRIX");
    auto textOf = [&](const CParam *p, int e, int decimals) {
        return text::Trim(p->GetValueText(e, decimals, m_bSigned));
    };
    // A USED that asks for more plates than TYPE and CHANNEL could describe is cut there: the
    // plates past it would all re-read the same CHANNEL elements.
    const int plates =
        std::min(text::IntValue(used), type->GetElementCount() + channel->GetElementCount());
    // base is the first CHANNEL element of the current plate. Plates take 6 consecutive elements
    // for types 1, 2 and 4, 8 for type 3 and none otherwise.
    int base = 0;
    for (int p = 0; p < plates; ++p) {
        const std::string typeText = textOf(type, p, 1);
        const int t = typeText.empty() ? 2 : text::IntValue(typeText);
        const int count = (t == 1 || t == 2 || t == 4) ? 6 : (t == 3 ? 8 : 0);
        int slots[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
        int filled = 0;
        for (int e = base; e < base + count; ++e) {
            const std::string ct = textOf(channel, e, 1);
            if (ct.empty())
                continue;
            // CHANNEL holds 1-based channel numbers. A number outside the channels leaves a -1
            // slot but still uses up a component, so later components keep their positions.
            const int c = text::IntValue(ct) - 1;
            if (c >= 0 && c < m_nAnalogChannels && c < static_cast<int>(m_arAnalog.size())) {
                m_arAnalog[c].SetRole(p, static_cast<std::uint8_t>(t),
                                      static_cast<std::uint8_t>(filled));
                slots[filled] = c;
            } else {
                slots[filled] = -1;
            }
            ++filled;
        }
        CCalMatrix m;
        if (cal && t == 4) {
            for (int row = 0; row < 6; ++row)
                for (int col = 0; col < 6; ++col) {
                    // Each plate's 36 entries are stored by column. For plate 1, row 2, column 3
                    // the element is 36 + 2 + 18 = 56.
                    const std::string v = textOf(cal, 36 * p + row + 6 * col, 8);
                    if (v.empty())
                        m.m_nStatus = CCalMatrix::StatusEntryMissing;
                    m.m_fMatrix[row][col] =
                        v.empty() ? 0.0f : static_cast<float>(text::RealValue(v));
                }
        }
        // Only the first six slots become matrix inputs, and a missing one sets ChannelMissing.
        // That status is written after EntryMissing, so it wins when both occur.
        for (int i = 0; i < 6; ++i) {
            m.m_fChannels[i] = static_cast<float>(slots[i]);
            if (slots[i] < 0)
                m.m_nStatus = CCalMatrix::StatusChannelMissing;
        }
        m_arCalMatrices.push_back(m);
        // An empty TYPE counts as type 2 for its own plate but moves the later plates by 0.
        const int v = typeText.empty() ? 0 : t;
        base += (v == 1 || v == 2 || v == 4) ? 6 : (v == 3 ? 8 : 0);
    }
}

} // namespace kestrum
