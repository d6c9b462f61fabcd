// Values the viewer derives from a read C3D file: signedness, analog scaling, channel and point
// ranges, residuals and camera masks.
#include "kinora/models/CC3d.h"

#include "kinora/models/C3dText.h"

#include "common/NumberHelpers.h"
#include "platform/base/Convert.h"
#include "platform/base/NumberText.h"

#include <cmath>

namespace kinora {

void CC3d::DetectSignedData()
{
    m_bSigned = true;
    if (equalC3dNames(trimmedC3dText(GetParameterText("ANALOG", "FORMAT", 0, 0)), "UNSIGNED")) {
        m_bSigned = false;
        return;
    }
    // Any integer parameter holding 32768 or more makes the whole file unsigned.
    for (const CParam &p : m_arParams) {
        if (p.m_nType != PARAM_INTEGER)
            continue;
        for (std::uint32_t cell : p.m_pData) {
            if (static_cast<std::int16_t>(cell & 0xFFFF) < 0) {
                m_bSigned = false;
                return;
            }
        }
    }
}

void CC3d::LoadAnalogScaling()
{
    // The numbers pass through their texts ("%d", or 8 decimals), as the views show them.
    auto number = [this](std::string_view name, int index, float fallback) {
        const int i = GetParameterIndex("ANALOG", name);
        if (i < 0 || m_arParams[std::size_t(i)].m_nType == PARAM_CHAR)
            return fallback;
        const std::string text = m_arParams[std::size_t(i)].GetValueText(index, 8, m_bSigned);
        if (text.empty() || !common::IsNumeric(text))
            return fallback;
        return static_cast<float>(platform::atof(text));
    };
    const float general = number("gen_scale", 0, 1.0f);
    for (std::size_t c = 0; c < m_arAnalog.size(); ++c) {
        CAnalog &channel = m_arAnalog[c];
        const int index = static_cast<int>(c);
        channel.m_fOffset = number("offset", index, 0.0f);
        channel.m_fScale = number("scale", index, 1.0f) * general;
    }
}

void CC3d::CalcAnalogStatistics()
{
    CalcAnalogRange();
}

float CC3d::GetAnalogValue(int channel, std::int64_t sample, float offset, float scale,
                           bool scaled) const
{
    if (channel < 0 || std::size_t(channel) >= m_arAnalog.size() || sample < 0)
        return 0.0f;
    const SampleBlock &data = m_arAnalog[std::size_t(channel)].m_pData;
    const auto i = static_cast<std::size_t>(sample);
    float raw = 0.0f;
    if (!m_bIntegerData)
        raw = data.real(i);
    else if (m_bSigned)
        raw = float(data.word(i));
    else
        raw = float(static_cast<std::uint16_t>(data.word(i)));
    return scaled ? (raw - offset) * scale : raw;
}

void CC3d::CalcAnalogRange()
{
    // Each channel's samples taken one after another from the first (ties: the last counts),
    // as the read's workers take them.
    const int lane = m_bIntegerData && !m_bSigned ? 1 : 0;
    for (std::size_t c = 0; c < m_arAnalog.size(); ++c) {
        CAnalog &a = m_arAnalog[c];
        const SampleBlock &data = a.m_pData;
        common::C3dChannelRange r;
        if (data.size() > 0)
            r.gather(m_bIntegerData ? static_cast<const void *>(data.words())
                                    : static_cast<const void *>(data.reals()),
                     m_bIntegerData, 0, data.size());
        setChannelRange(static_cast<int>(c), r, lane);
    }
}

// The ranges the read gathered hold the smallest and largest raw value of each channel with the
// sample that holds each, taken as CalcAnalogRange takes them, both for the samples as signed
// and as unsigned words (which of them is known only once the parameters are looked at).
void CC3d::applyChannelRanges()
{
    if (m_channelRanges.size() != m_arAnalog.size()) {
        CalcAnalogStatistics();
        return;
    }
    const int lane = m_bIntegerData && !m_bSigned ? 1 : 0;
    for (std::size_t c = 0; c < m_arAnalog.size(); ++c)
        setChannelRange(static_cast<int>(c), m_channelRanges[c], lane);
    m_channelRanges.clear();
    m_channelRanges.shrink_to_fit();
}

// The range members of a channel from its samples' range (lane 0 of floats or signed words, 1 of
// unsigned words); all 0 for a channel without samples.
void CC3d::setChannelRange(int channel, const common::C3dChannelRange &r, int lane)
{
    CAnalog &a = m_arAnalog[std::size_t(channel)];
    const bool any = r.any && a.m_pData.size() > 0;
    a.m_fMin = any ? r.lo[lane] : 0.0f;
    a.m_fMax = any ? r.hi[lane] : 0.0f;
    a.m_fScaledMin =
        any ? GetAnalogValue(channel, std::int64_t(r.loAt[lane]), a.m_fOffset, a.m_fScale, true)
            : 0.0f;
    a.m_fScaledMax =
        any ? GetAnalogValue(channel, std::int64_t(r.hiAt[lane]), a.m_fOffset, a.m_fScale, true)
            : 0.0f;
    a.m_fUserMin = a.m_fMin;
    a.m_fUserMax = a.m_fMax;
}

// An integer frame is valid when its residual word is not -1 or a coordinate is not 0; a float
// frame when a coordinate is not 0.
bool CC3d::isValidFrame(const CVideo &point, std::size_t frame) const
{
    const std::size_t i = frame * 4;
    if (m_bIntegerData) {
        const std::int16_t *v = point.m_pData.words();
        return v[i + 3] != -1 || v[i] != 0 || v[i + 1] != 0 || v[i + 2] != 0;
    }
    const float *v = point.m_pData.reals();
    return v[i] != 0.0f || v[i + 1] != 0.0f || v[i + 2] != 0.0f;
}

int CC3d::GetFirstValidFrame(int point) const
{
    if (point < 0 || std::size_t(point) >= m_arPoints.size())
        return -1;
    const CVideo &p = m_arPoints[std::size_t(point)];
    const int frames = static_cast<int>(p.m_pData.size() / 4);
    for (int f = 0; f < frames; ++f)
        if (isValidFrame(p, std::size_t(f)))
            return f;
    return -1;
}

int CC3d::GetLastValidFrame(int point) const
{
    if (point < 0 || std::size_t(point) >= m_arPoints.size())
        return -1;
    const CVideo &p = m_arPoints[std::size_t(point)];
    for (int f = static_cast<int>(p.m_pData.size() / 4) - 1; f >= 0; --f)
        if (isValidFrame(p, std::size_t(f)))
            return f;
    return -1;
}

void CC3d::CalcPointStatistics()
{
    for (std::size_t n = 0; n < m_arPoints.size(); ++n) {
        CVideo &p = m_arPoints[n];
        const int point = static_cast<int>(n);
        const int g = GetFirstValidFrame(point);
        const int h = GetLastValidFrame(point);
        for (int k = 0; k < 4; ++k)
            p.m_fMin[k] = p.m_fMax[k] = 0.0f;
        for (auto &range : p.m_fUserRange)
            range[0] = range[1] = 0.0f;
        p.m_fMin[3] = -1.0f;
        if (g < 0)
            continue;
        // 0 stands for a missing value and takes no part in a range.
        bool any[3] = {false, false, false};
        float lo[3] = {}, hi[3] = {};
        for (int f = g; f <= h; ++f) {
            for (int k = 0; k < 3; ++k) {
                const std::size_t i = std::size_t(f) * 4 + std::size_t(k);
                const float v = m_bIntegerData ? float(p.m_pData.words()[i]) : p.m_pData.reals()[i];
                if (v == 0.0f)
                    continue;
                lo[k] = any[k] ? std::min(lo[k], v) : v;
                hi[k] = any[k] ? std::max(hi[k], v) : v;
                any[k] = true;
            }
        }
        const float s = m_bIntegerData ? m_fScale : 1.0f;
        for (int k = 0; k < 3; ++k) {
            p.m_fMin[k] = lo[k];
            p.m_fMax[k] = hi[k];
            p.m_fUserRange[k][0] = lo[k] * s;
            p.m_fUserRange[k][1] = hi[k] * s;
        }
        float largest = 0.0f;
        const std::size_t frames = p.m_pData.size() / 4;
        for (std::size_t f = 0; f < frames; ++f)
            largest = std::max(largest, residualOf(residualWord(p.m_pData, f)));
        p.m_fMax[3] = largest;
    }
}

// The ranges gathered in the decode's pass hold what CalcPointStatistics finds in passes of its
// own: frames that are not valid hold zeros only (and in an integer file the residual word -1),
// which take no part in a range, so the range of the valid frames is that of all frames; the
// largest residual is the largest magnitude of a low byte times the residual scale, as each
// magnitude is the same product, and a NaN product (a scale of NaN or of infinity times 0) never
// wins over the 0 it starts from.
void CC3d::applyPointRanges()
{
    const float s = m_bIntegerData ? m_fScale : 1.0f;
    for (std::size_t n = 0; n < m_arPoints.size(); ++n) {
        CVideo &p = m_arPoints[n];
        for (int k = 0; k < 4; ++k)
            p.m_fMin[k] = p.m_fMax[k] = 0.0f;
        for (auto &range : p.m_fUserRange)
            range[0] = range[1] = 0.0f;
        p.m_fMin[3] = -1.0f;
        if (n >= m_pointRanges.size())
            continue;
        const common::C3dPointRange &r = m_pointRanges[n];
        const bool valid = r.any[0] || r.any[1] || r.any[2] || (m_bIntegerData && r.residualSet[3]);
        if (!valid)
            continue; // no valid frame
        for (std::size_t k = 0; k < 3; ++k) {
            const float lo = r.any[k] ? r.lowest(int(k)) : 0.0f;
            const float hi = r.any[k] ? r.highest(int(k)) : 0.0f;
            p.m_fMin[k] = lo;
            p.m_fMax[k] = hi;
            p.m_fUserRange[k][0] = lo * s;
            p.m_fUserRange[k][1] = hi * s;
        }
        p.m_fMax[3] = std::max(0.0f, float(r.key[3]) * std::fabs(m_fResidualScale));
    }
    m_pointRanges.clear();
    m_pointRanges.shrink_to_fit();
}

// The residual word of a frame: stored as such in an integer file, as a number in a float file
// (truncated, its low 16 bits taken as a signed word).
std::int16_t CC3d::residualWord(const SampleBlock &data, std::size_t frame) const
{
    const std::size_t i = frame * 4 + 3;
    if (m_bIntegerData)
        return data.word(i);
    const float v = data.real(i);
    std::int32_t whole = 0;
    if (v > -2147483648.0f && v < 2147483648.0f)
        whole = static_cast<std::int32_t>(v);
    else if (v == v)
        whole = platform::saturatingCast<std::int32_t>(v);
    return static_cast<std::int16_t>(whole & 0xFFFF);
}

// -1 for a negative word; else the magnitude of its low byte (signed) x the residual scale.
float CC3d::residualOf(std::int16_t word) const
{
    if (word < 0)
        return -1.0f;
    return std::fabs(float(static_cast<std::int8_t>(word & 0xFF)) * m_fResidualScale);
}

float CC3d::GetPointResidual(int point, int frame) const
{
    if (point < 0 || std::size_t(point) >= m_arPoints.size() || frame < 0)
        return -1.0f;
    const SampleBlock &data = m_arPoints[std::size_t(point)].m_pData;
    if (std::size_t(frame) >= data.size() / 4)
        return -1.0f;
    return residualOf(residualWord(data, std::size_t(frame)));
}

float CC3d::GetPointMask(int point, int frame, std::string &mask) const
{
    mask = "0000000";
    const float residual = GetPointResidual(point, frame);
    if (residual == -1.0f)
        return residual;
    const auto w = static_cast<std::uint16_t>(
        residualWord(m_arPoints[std::size_t(point)].m_pData, std::size_t(frame)));
    for (int bit = 0; bit < 7; ++bit)
        mask[std::size_t(bit)] = ((w >> (8 + bit)) & 1) ? '1' : '0';
    return residual;
}

} // namespace kinora
