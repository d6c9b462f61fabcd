// Structural edits of the file in memory: parameter copies, frames inserted and deleted,
// analog channels and 3-D points added and removed, and the name rule.
#include "kestrum/CC3dFile.h"

#include "kestrum/CC3dFileText.h"

#include "platform/base/Convert.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace kestrum {

namespace {

// Stores a count in element 0 of a numeric parameter, in the parameter's type; a count the
// type cannot hold saturates (0xFFFF, like the header's frame words, or 255).
void StoreCount(CParam *p, std::int64_t count)
{
    // Does nothing for a null, character or empty parameter. Counts above the type's maximum
    // saturate, and a real stores the count as is.
    if (!p || !p->IsNumeric() || p->GetElementCount() < 1)
        return;
    if (p->GetType() == PARAM_BYTE)
        p->SetByte(0, static_cast<std::uint8_t>(std::min<std::int64_t>(count, 255)));
    else if (p->GetType() == PARAM_INTEGER)
        p->SetWord(0, static_cast<std::uint16_t>(std::min<std::int64_t>(count, 0xFFFF)));
    else
        p->SetReal(0, static_cast<float>(count));
}

// Element 0 of a numeric parameter without dimensions (the USED counts).
void StoreUsed(CParam *p, std::int64_t count)
{
    // Only a parameter without dimensions is changed, so an array-shaped USED is left untouched.
    if (p && p->IsNumeric() && p->GetDims().empty())
        StoreCount(p, count);
}

std::uint16_t LowWord(double v)
{
    // Truncates toward zero and keeps the low 16 bits: 2048.7 gives 2048, and -1.0 gives 0xFFFF.
    return static_cast<std::uint16_t>(platform::saturatingCast<std::int64_t>(std::trunc(v)));
}

// Residual word of a frame that holds no measurement: the point is not valid there.
constexpr std::uint16_t kInvalidWord = 0xFFFF;

} // namespace

// An out-of-range index stores a default CParam rather than nothing. The result is always 1.
int CC3dFile::CopyParameter(int index)
{
    CParam copy;
    if (index >= 0 && index < static_cast<int>(m_arParams.size()))
        CopyParameterContents(m_arParams[index], copy);
    m_pCopiedParam = std::move(copy);
    return 1;
}

int CC3dFile::RetrieveParameter(int index)
{
    // Returns 0 when nothing has been copied yet or when the target index is out of range.
    if (!m_pCopiedParam || index < 0 || index >= static_cast<int>(m_arParams.size()))
        return 0;
    CopyParameterContents(*m_pCopiedParam, m_arParams[index]);
    return 1;
}

void CC3dFile::CopyParameterContents(const CParam &source, CParam &target)
{
    // The whole target is replaced by the source, its name included.
    target = source;
}

void CC3dFile::SetParameterText(const std::string &group, const std::string &name,
                                const std::string &textValue)
{
    CParam *p = FindParam(group, name);
    // Only a numeric parameter without dimensions takes text. The value goes into element 0 in the
    // parameter's own type.
    if (!p || !p->IsNumeric() || !p->GetDims().empty() || p->GetElementCount() < 1)
        return;
    if (p->GetType() == PARAM_REAL)
        p->SetReal(0, static_cast<float>(text::RealValue(textValue)));
    else if (p->GetType() == PARAM_BYTE)
        p->SetByte(0, static_cast<std::uint8_t>(platform::parseLong(textValue)));
    else
        p->SetWord(0, static_cast<std::uint16_t>(platform::parseLong(textValue)));
}

void CC3dFile::SetHeaderFrames()
{
    // The header's frame words are 16-bit, so frame numbers above 65535 are stored as 0xFFFF.
    Header::m_nLastFrame = m_nLastFrame < 65536 ? static_cast<std::uint16_t>(m_nLastFrame) : 0xFFFF;
    Header::m_nFirstFrame =
        m_nFirstFrame <= 65535 ? static_cast<std::uint16_t>(m_nFirstFrame) : 0xFFFF;
}

// frames are 0-based indexes into the current frames. Duplicates and out-of-range entries are
// ignored, and with nothing valid, nothing changes.
void CC3dFile::DeleteFrames(const std::vector<int> &frames)
{
    const int count = GetFrameCount();
    std::vector<char> drop;
    try {
        drop.assign(static_cast<std::size_t>(count), 0);
    } catch (const std::bad_alloc &) {
        return;
    }
    int removed = 0;
    for (int f : frames)
        if (f >= 0 && f < count && !drop[f]) {
            drop[f] = 1;
            ++removed;
        }
    if (removed == 0)
        return;
    // Kept frames are copied forward in order and the tail is erased. This works in place because
    // the write position never passes the read position. With 5 frames of 4 values and frames 1
    // and 3 dropped, frames 0, 2 and 4 remain and 12 values are kept.
    auto compact = [&](CSampleBuffer &b, std::size_t perFrame) {
        std::size_t out = 0;
        const std::size_t have =
            std::min<std::size_t>(b.Size() / std::max<std::size_t>(perFrame, 1), count);
        for (std::size_t f = 0; f < have; ++f) {
            if (drop[f])
                continue;
            for (std::size_t k = 0; k < perFrame; ++k) {
                if (b.IsInteger())
                    b.SetWord(out + k, b.Word(f * perFrame + k));
                else
                    b.SetReal(out + k, b.Real(f * perFrame + k));
            }
            out += perFrame;
        }
        b.Erase(out, b.Size() - out);
    };
    for (CAnalog &a : m_arAnalog)
        compact(a.m_pData, m_nAVRatio);
    for (CVideo &v : m_arPoints)
        compact(v.m_pData, 4);
    // The first frame number stays unless every frame went, in which case both numbers become 0
    // and the count reads 0.
    m_nLastFrame -= removed;
    if (removed == count)
        m_nFirstFrame = m_nLastFrame = 0;
    SetHeaderFrames();
    if (CParam *p = FindParam("POINT", "FRAMES"))
        StoreCount(p, GetFrameCount());
}

int CC3dFile::AddFrames(int frames, int position)
{
    if (frames < 1)
        return -1;
    const int count = GetFrameCount();
    int at = 0; // 0-based frame index where the new frames go
    // -2 appends and -1 prepends. Any other position must be a frame number from first to last,
    // and the new frames go after it: with first 1 and position 5 they start at 0-based index 5.
    if (position == -2)
        at = count;
    else if (position == -1)
        at = 0;
    else if (count > 0 && position >= m_nFirstFrame && position <= m_nLastFrame)
        at = position - m_nFirstFrame + 1;
    else
        return -1;
    const std::int64_t total = static_cast<std::int64_t>(count) + frames;
    // The new last frame number, first + total - 1, must still fit in an int.
    if (total > 0x7FFFFFFF - static_cast<std::int64_t>(std::max(m_nFirstFrame, 1)))
        return -1;
    // Every buffer gets its room first, so that memory running out changes nothing.
    try {
        for (CAnalog &a : m_arAnalog)
            a.m_pData.Reserve(static_cast<std::size_t>(total) * m_nAVRatio);
        for (CVideo &v : m_arPoints)
            v.m_pData.Reserve(static_cast<std::size_t>(total) * 4);
    } catch (const std::bad_alloc &) {
        return -1;
    }
    for (std::size_t c = 0; c < m_arAnalog.size(); ++c) {
        CSampleBuffer &b = m_arAnalog[c].m_pData;
        const std::size_t per = m_nAVRatio;
        // A file without frames keeps a one-frame placeholder buffer: it gives way here.
        if (b.Size() != static_cast<std::size_t>(count) * per)
            b.Erase(std::min(b.Size(), static_cast<std::size_t>(count) * per),
                    b.Size() - std::min(b.Size(), static_cast<std::size_t>(count) * per));
        // New analog frames hold the channel's offset, so before zeroing they scale to 0. For
        // example, an offset of 2048 stores 2048.
        const float offset = GetAnalogOffset(static_cast<int>(c));
        if (b.IsInteger())
            b.InsertWords(static_cast<std::size_t>(at) * per,
                          static_cast<std::size_t>(frames) * per, LowWord(offset));
        else
            b.InsertReals(static_cast<std::size_t>(at) * per,
                          static_cast<std::size_t>(frames) * per, offset);
    }
    for (CVideo &v : m_arPoints) {
        CSampleBuffer &b = v.m_pData;
        // Point buffers are cut to the current frame count before the insertion, like the analog
        // buffers above.
        const std::size_t keep = std::min(b.Size(), static_cast<std::size_t>(count) * 4);
        b.Erase(keep, b.Size() - keep);
        const std::size_t pos = static_cast<std::size_t>(at) * 4;
        if (b.IsInteger())
            b.InsertWords(pos, static_cast<std::size_t>(frames) * 4, 0);
        else
            b.InsertReals(pos, static_cast<std::size_t>(frames) * 4, 0.0f);
        // New frames hold no measurement: their residual word marks the point not valid.
        for (int f = 0; f < frames; ++f) {
            // Value 3 of each 4-value point frame is the residual word.
            if (b.IsInteger())
                b.SetWord(pos + f * 4u + 3, kInvalidWord);
            else
                b.SetReal(pos + f * 4u + 3, -1.0f);
        }
    }
    // Frames added to a file whose frames were all deleted (first = last = 0) start at 1, so
    // that the frame count is not read as 0 again.
    if (count == 0 && m_nFirstFrame == 0)
        m_nFirstFrame = 1;
    // With first frame 1, 10 frames and 5 added, the last frame becomes 15.
    m_nLastFrame = static_cast<int>(m_nFirstFrame + total - 1);
    SetHeaderFrames();
    if (CParam *p = FindParam("POINT", "FRAMES"))
        StoreCount(p, total);
    return static_cast<int>(total);
}

bool CC3dFile::DeleteAnalogChannel(int channel)
{
    if (channel < 0 || channel >= static_cast<int>(m_arAnalog.size()))
        return false;
    m_arAnalog.erase(m_arAnalog.begin() + channel);
    m_nAnalogChannels = static_cast<std::uint16_t>(m_arAnalog.size());
    // Samples per frame are recomputed as channels times the analog-to-video ratio, which is what
    // header word 3 holds.
    m_nAnalogPerFrame = static_cast<std::uint16_t>(m_nAnalogChannels * m_nAVRatio);
    // ANALOG:USED follows the channel count, as it does when a channel is added.
    StoreUsed(FindParam("ANALOG", "USED"), m_nAnalogChannels);
    return true;
}

bool CC3dFile::DeleteMarker(int point)
{
    if (point < 0 || point >= static_cast<int>(m_arPoints.size()))
        return false;
    m_arPoints.erase(m_arPoints.begin() + point);
    m_nPoints = static_cast<std::uint16_t>(m_arPoints.size());
    StoreUsed(FindParam("POINT", "USED"), m_nPoints);
    return true;
}

// Gives the frame count the existing buffers actually hold: from the first point, else the first
// analog channel. With neither, it uses the frame count, and at least 1, the one-frame
// placeholder.
static std::size_t BufferFrames(const CC3dFile &f)
{
    if (!f.GetPoints3d().empty())
        return f.GetPoints3d().front().GetData().Size() / 4;
    if (!f.GetAnalog().empty() && f.GetAVRatio() > 0)
        return f.GetAnalog().front().GetData().Size() / f.GetAVRatio();
    return static_cast<std::size_t>(std::max(f.GetFrameCount(), 1));
}

int CC3dFile::AddAnalogChannel()
{
    // A ratio of 0 is treated as 1 and is kept as the file's ratio once the channel is added.
    const std::uint16_t ratio = m_nAVRatio == 0 ? 1 : m_nAVRatio;
    // The header's word 3 holds channels x samples per frame: refuse what it cannot hold.
    if ((m_arAnalog.size() + 1) * ratio > 0xFFFF)
        return -1;
    const std::size_t frames = BufferFrames(*this);
    float fill = 2048.0f;
    if (const CParam *offset = FindParam("ANALOG", "OFFSET")) {
        const int channels = static_cast<int>(m_arAnalog.size());
        // The fill comes from the OFFSET element at the new channel's index if there is one,
        // otherwise from the last existing channel's element. With 3 channels and 3 elements,
        // element 2 is reused.
        const int e = offset->GetElementCount() > channels ? channels : channels - 1;
        if (e >= 0 && e < offset->GetElementCount())
            fill = static_cast<float>(offset->GetValue(e, m_bSigned));
    }
    CAnalog a;
    try {
        a.m_pData.Allocate(frames * ratio, m_bIntegerData);
        // Room is reserved before anything changes, so the later push_back cannot fail with the
        // file half updated.
        m_arAnalog.reserve(m_arAnalog.size() + 1);
    } catch (const std::bad_alloc &) {
        return -1;
    }
    for (std::size_t i = 0; i < a.m_pData.Size(); ++i) {
        if (m_bIntegerData)
            a.m_pData.SetWord(i, LowWord(fill));
        else
            a.m_pData.SetReal(i, fill);
    }
    m_nAVRatio = ratio;
    m_arAnalog.push_back(std::move(a));
    m_nAnalogChannels = static_cast<std::uint16_t>(m_arAnalog.size());
    m_nAnalogPerFrame = static_cast<std::uint16_t>(m_nAnalogChannels * m_nAVRatio);
    StoreUsed(FindParam("ANALOG", "USED"), m_nAnalogChannels);
    // Returns the new channel's index, or -1 when the header cannot count it or memory runs out.
    return m_nAnalogChannels - 1;
}

int CC3dFile::AddMarker()
{
    if (m_arPoints.size() >= 0xFFFF)
        return -1;
    CVideo v;
    const std::size_t frames = BufferFrames(*this);
    try {
        // A new point has zero coordinates in every frame, and its residual marks each frame not
        // valid.
        v.m_pData.Allocate(frames * 4, m_bIntegerData);
        m_arPoints.reserve(m_arPoints.size() + 1);
    } catch (const std::bad_alloc &) {
        return -1;
    }
    for (std::size_t f = 0; f < frames; ++f) {
        if (m_bIntegerData)
            v.m_pData.SetWord(f * 4 + 3, kInvalidWord);
        else
            v.m_pData.SetReal(f * 4 + 3, -1.0f);
    }
    m_arPoints.push_back(std::move(v));
    m_nPoints = static_cast<std::uint16_t>(m_arPoints.size());
    StoreUsed(FindParam("POINT", "USED"), m_nPoints);
    return m_nPoints - 1;
}

// Accepts a trimmed name of 1 to 127 characters that starts with an ASCII letter and holds only
// letters, digits and underscores.
bool CC3dFile::IsValidName(const std::string &name)
{
    const std::string s = text::Trim(name);
    // A name's length is one signed byte in its record: more than 127 cannot be written.
    if (s.empty() || s.size() > 127)
        return false;
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (!letter(s[0]))
        return false;
    for (char c : s)
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '_')
            return false;
    return true;
}

} // namespace kestrum
