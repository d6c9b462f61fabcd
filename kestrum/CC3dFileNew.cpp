// A new file in memory: header values, the default ANALOG, POINT and FORCE_PLATFORM groups
// with their parameters, and empty frame data in which no point is valid yet.
#include "kestrum/CC3dFile.h"

#include "platform/base/NumberText.h"

#include <cmath>
#include <new>

namespace kestrum {

namespace {

CParam Numeric(int group, const char *name, std::int16_t type, std::vector<std::uint8_t> dims,
               const char *description)
{
    return CParam(name, group, type, std::move(dims), description, true);
}

CParam Real(int group, const char *name, float value, const char *description)
{
    CParam p = Numeric(group, name, PARAM_REAL, {}, description);
    p.SetReal(0, value);
    return p;
}

CParam Integer(int group, const char *name, int value, const char *description)
{
    CParam p = Numeric(group, name, PARAM_INTEGER, {}, description);
    p.SetWord(0, static_cast<std::uint16_t>(value));
    return p;
}

CParam Labels(int group, const char *name, int length, int count, const char *format,
              const char *description)
{
    CParam p =
        Numeric(group, name, PARAM_CHAR,
                {static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(count)}, description);
    if (format)
        for (int i = 0; i < count; ++i)
            p.SetValueVariant(i, CValue::Text(platform::formatv(format, i + 1)));
    return p;
}

CGroup NewGroup(const char *name, int number, const char *description)
{
    CGroup g;
    g.m_strName = name;
    g.m_bLocked = true;
    g.m_nNumber = number;
    g.m_strDescription = description;
    return g;
}

} // namespace

int CC3dFile::NewFile(const std::string &fileName, int fileType, int dataType, int channels,
                      int avRatio, int points, float frameRate, float scale, int frames)
{
    try {
        return MakeNewFile(fileName, fileType, dataType, channels, avRatio, points, frameRate,
                           scale, frames);
    } catch (const std::bad_alloc &) {
        ResetFile();
        return 0;
    }
}

int CC3dFile::MakeNewFile(const std::string &fileName, int fileType, int dataType, int channels,
                          int avRatio, int points, float frameRate, float scale, int frames)
{
    // A dimension is one byte, so LABELS, SCALE and OFFSET cannot describe more than 255
    // channels or points; a negative count or rate makes no file either.
    if (channels < 0 || channels > 255 || points < 0 || points > 255 || avRatio < 0 || frames < 0 ||
        !(frameRate > 0.0f) || static_cast<std::int64_t>(channels) * avRatio > 0xFFFF)
        return 0;
    Close();
    ResetFile();
    m_strFileName = fileName;
    m_nFileType = static_cast<std::uint8_t>(fileType >= 1 && fileType <= 3 ? fileType : 1);
    m_bIntegerData = dataType != 2;
    m_nPoints = static_cast<std::uint16_t>(points);
    m_nAnalogChannels = static_cast<std::uint16_t>(avRatio == 0 ? 0 : channels);
    m_nAVRatio = static_cast<std::uint16_t>(avRatio);
    m_nAnalogPerFrame = static_cast<std::uint16_t>(m_nAnalogChannels * m_nAVRatio);
    m_fFrameRate = frameRate;
    m_nParamStart = 2;
    Header::m_nFirstFrame = 1;
    m_nFirstFrame = 1;
    m_nLastFrame = frames;
    // A frame count past the header's 16-bit word shows as 0xFFFF there; the save carries the
    // real range in TRIAL.
    Header::m_nLastFrame = frames <= 0xFFFF ? static_cast<std::uint16_t>(frames) : 0xFFFF;
    m_nMaxGap = 10;
    m_nDataStart = 7;
    // A real file needs a negative scale: -0.0 would be read back as integer data, so a scale
    // of 0 becomes -1 there.
    const float magnitude = std::fabs(scale);
    m_fScale = m_bIntegerData ? magnitude : (magnitude > 0.0f ? -magnitude : -1.0f);
    m_fResidualScale = m_fScale;
    m_nParamBlocks = 0;
    m_bFileStamp = false;
    m_nOpenMode = OpenAll;

    const int n = m_nAnalogChannels;
    const int m = points;
    m_arGroups.push_back(NewGroup("ANALOG", -1, "Analog Parameters"));
    m_arGroups.push_back(NewGroup("POINT", -2, "Point Parameters"));
    m_arGroups.push_back(NewGroup("FORCE_PLATFORM", -3, "Force Platform Parameters"));

    m_arParams.push_back(Real(1, "GEN_SCALE", 1.0f, "General Scale Factor"));
    m_arParams.push_back(
        Real(1, "RATE", static_cast<float>(avRatio) * frameRate, "Analog Base Sampling Rate"));
    m_arParams.push_back(Integer(1, "USED", n, "Number of analog channels used"));
    CParam analogScale =
        Numeric(1, "SCALE", PARAM_REAL, {static_cast<std::uint8_t>(n)}, "Analog scale factors");
    for (int i = 0; i < n; ++i)
        analogScale.SetReal(i, 1.0f);
    m_arParams.push_back(std::move(analogScale));
    CParam offset =
        Numeric(1, "OFFSET", PARAM_INTEGER, {static_cast<std::uint8_t>(n)}, "Analog Offsets");
    for (int i = 0; i < n; ++i)
        offset.SetWord(i, 2048);
    m_arParams.push_back(std::move(offset));
    m_arParams.push_back(Labels(1, "UNITS", 4, n, nullptr, "Analog units"));
    m_arParams.push_back(Labels(1, "LABELS", 6, n, "CH%03d", "Analog labels"));
    m_arParams.push_back(Labels(1, "DESCRIPTIONS", 32, n, "Channel %03d", "Analog descriptions"));

    m_arParams.push_back(Integer(2, "USED", m, "Number of Markers"));
    m_arParams.push_back(
        Integer(2, "FRAMES", frames <= 0xFFFF ? frames : 0xFFFF, "Number of Video Frames"));
    m_arParams.push_back(Integer(2, "DATA_START", 10, "Start Record for Data"));
    m_arParams.push_back(Real(2, "SCALE", m_fScale, "Scale factor for video data"));
    m_arParams.push_back(Real(2, "RATE", frameRate, "Video sampling rate"));
    m_arParams.push_back(Labels(2, "LABELS", 6, m, "MK%03d", "Marker labels"));
    m_arParams.push_back(Labels(2, "DESCRIPTIONS", 32, m, "Marker %03d", "Point descriptions"));

    m_arParams.push_back(Integer(3, "USED", 0, "Number of Force Plates"));

    if (AllocateData() != ErrorNone) {
        ResetFile();
        return 0;
    }
    // No point is valid yet: X = Y = Z = 0 and the residual word -1 in every frame.
    for (CVideo &v : m_arPoints)
        for (std::size_t f = 0; f < v.GetFrameCount(); ++f) {
            if (m_bIntegerData)
                v.m_pData.SetWord(f * 4 + 3, 0xFFFF);
            else
                v.m_pData.SetReal(f * 4 + 3, -1.0f);
        }
    m_bOpen = true;
    return 1;
}

} // namespace kestrum
