// The engine's life cycle, lookups and counts.
#include "kestrum/CC3dFile.h"

#include "kestrum/CC3dFileText.h"

namespace kestrum {

namespace {

// The header items of a file that is not open: PC format, integer data, every word 0.
constexpr common::C3dHeaderFields<std::uint16_t> kNoFileHeader{.m_nFileType = FILETYPE_PC,
                                                               .m_bIntegerData = true};

} // namespace

// The base starts from kNoFileHeader, the same header ResetFile restores, so a new engine and a
// closed one hold the same header items.
CC3dFile::CC3dFile() : C3dHeaderValues(kNoFileHeader) {}

CC3dFile::~CC3dFile()
{
    FreeData();
}

void CC3dFile::ResetFile()
{
    m_arGroups.clear();
    m_arParams.clear();
    m_arEvents.clear();
    m_pCopiedParam.reset();
    m_arCalMatrices.clear();
    FreeData();
    m_pTrailer.clear();
    m_pGapBlocks.clear();
    m_nParamBlocks = 0;
    m_bSigned = true;
    m_nFileStamp = 0;
    m_bFileStamp = false;
    // Assigns to the base part only, putting every header item back to the no-file values; the
    // engine's own frame range is reset on the next line.
    static_cast<Header &>(*this) = kNoFileHeader;
    m_nFirstFrame = m_nLastFrame = 0;
    m_bOpen = false;
}

void CC3dFile::Close()
{
    // Closing with no file open does nothing, so Close may be called repeatedly.
    if (!m_bOpen)
        return;
    ResetFile();
}

void CC3dFile::FreeData()
{
    // The arena of the samples goes as a whole with the last of them.
    for (CAnalog &a : m_arAnalog)
        a.m_pData.FreeWithArena();
    for (CVideo &v : m_arPoints)
        v.m_pData.FreeWithArena();
    m_arAnalog.clear();
    m_arPoints.clear();
    m_bDataAllocated = false;
}

// Returns the first group whose name matches without regard to case, or -1. A later group with the
// same name is never found.
int CC3dFile::GetGroupIndex(const std::string &group) const
{
    for (std::size_t i = 0; i < m_arGroups.size(); ++i)
        if (text::EqualNoCase(m_arGroups[i].m_strName, group))
            return static_cast<int>(i);
    return -1;
}

int CC3dFile::GetParameterIndex(const std::string &group, const std::string &name) const
{
    // Only the first group of a name is searched; parameters name their group by number.
    const int g = GetGroupIndex(group);
    if (g < 0)
        return -1;
    // Parameters store the group number without its sign, so group -3 is matched by parameters
    // numbered 3.
    const int number =
        m_arGroups[g].m_nNumber < 0 ? -m_arGroups[g].m_nNumber : m_arGroups[g].m_nNumber;
    for (std::size_t i = 0; i < m_arParams.size(); ++i)
        if (m_arParams[i].GetGroupNumber() == number &&
            text::EqualNoCase(m_arParams[i].GetName(), name))
            return static_cast<int>(i);
    return -1;
}

const CParam *CC3dFile::FindParam(const std::string &group, const std::string &name) const
{
    const int i = GetParameterIndex(group, name);
    return i < 0 ? nullptr : &m_arParams[i];
}

CParam *CC3dFile::FindParam(const std::string &group, const std::string &name)
{
    const int i = GetParameterIndex(group, name);
    return i < 0 ? nullptr : &m_arParams[i];
}

std::string CC3dFile::GetParameterText(const std::string &group, const std::string &name,
                                       int element, int decimals) const
{
    const CParam *p = FindParam(group, name);
    return p ? p->GetValueText(element, decimals, m_bSigned) : std::string();
}

int CC3dFile::GetFrameCount() const
{
    // A first and last frame of 0 mean no frames. Otherwise the range is inclusive and counted in
    // 64 bits: 1 to 100 gives 100, and 5 to 3 gives -1, which is reported as 0.
    if (m_nFirstFrame == 0 && m_nLastFrame == 0)
        return 0;
    const std::int64_t count = static_cast<std::int64_t>(m_nLastFrame) - m_nFirstFrame + 1;
    return count < 0 ? 0 : static_cast<int>(count);
}

std::int64_t CC3dFile::GetAnalogSampleCount() const
{
    // The product is taken in 64 bits: 100 frames at a ratio of 10 give 1000 samples.
    return static_cast<std::int64_t>(GetFrameCount()) * m_nAVRatio;
}

float CC3dFile::GetPointResidual(int point, int frame) const
{
    // There is no bounds test here: point must index the points, and frame must lie within that
    // point's frames.
    return m_arPoints[point].GetResidual(frame, m_bIntegerData, m_fResidualScale);
}

float CC3dFile::GetPointMask(int point, int frame, std::string &mask) const
{
    return m_arPoints[point].GetMask(frame, mask, m_bIntegerData, m_fResidualScale);
}

} // namespace kestrum
