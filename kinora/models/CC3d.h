// The viewer's C3D file: header items, header events, groups, parameters, and every analog
// channel's and 3-D point's samples, read whole from the file in any processor format.
#pragma once

#include "kinora/models/C3dTypes.h"
#include "kinora/models/CAnalog.h"
#include "kinora/models/CCalMatrix.h"
#include "kinora/models/CEvent.h"
#include "kinora/models/CGroup.h"
#include "kinora/models/CParam.h"
#include "kinora/models/CParamEvent.h"
#include "kinora/models/CVideo.h"

#include "common/C3dFrames.h"
#include "common/C3dHeader.h"
#include "common/C3dNumbers.h"
#include "common/C3dParameters.h"
#include "platform/base/FileIO.h"
#include "platform/base/Message.h"
#include "platform/base/SampleArena.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace common {
class C3dSource;
}

namespace kinora {

class CC3d : public common::C3dHeaderFields<std::int16_t>
{
public:
    // Messages (exhausted memory, a TRIAL range that disagrees with the header) go to messages;
    // none given: they are dropped.
    explicit CC3d(platform::MessageSink *messages = nullptr);
    ~CC3d();
    CC3d(const CC3d &) = delete;
    CC3d &operator=(const CC3d &) = delete;
    // An opened model handed on whole (its message sink too, which the new owner sets anew).
    CC3d(CC3d &&) noexcept;
    CC3d &operator=(CC3d &&) noexcept;

    void SetMessageSink(platform::MessageSink *messages);
    platform::MessageSink *GetMessageSink() const { return m_pMessages; }
    // Sample memory the frames a file promises but does not hold may take beyond the file's size
    // (common::kC3dMissingFrameAllowance unless set; the file's size when that is more).
    void SetMissingDataAllowance(std::uint64_t bytes) { m_nMissingDataAllowance = bytes; }
    // Sample blocks of a file that take at least this many bytes in all share one arena (those of
    // every file unless set); smaller files keep them on the heap.
    void SetSampleArenaThreshold(std::size_t bytes) { m_nSampleArenaThreshold = bytes; }

    // Reads m_strFileName whole, then decides the signedness, loads the analog scaling and
    // computes the ranges. False (and the model emptied) when it cannot.
    bool Open();
    // The same from bytes in memory.
    bool OpenBytes(std::span<const std::byte> bytes);
    // Frees groups, parameters, events and every sample block; keeps the file name and the
    // header members.
    void Close();
    void FreeData();

    // The reading stages, on the file or bytes Open gave.
    bool Read();
    bool ReadHeader();
    void ReadEvents();
    bool ReadParameterSection();
    // One record of the walk; false ends the walk.
    bool ReadGroup(const common::C3dRecord &record);
    bool ReadParameter(const common::C3dRecord &record);
    bool CheckTrialFrames();
    bool AllocateData();
    // The frame codec decodes 16-bit words and floats alike, each into its blocks' own type:
    // one body reads both kinds of data.
    bool ReadIntegerData();
    bool ReadRealData() { return ReadIntegerData(); }

    // Values derived after reading.
    void DetectSignedData();
    void LoadAnalogScaling();
    void CalcAnalogStatistics();
    void CalcAnalogRange();
    void CalcPointStatistics();

    // Accessors. Frame indexes count from 0 at the header's first frame, sample indexes from 0 at
    // the first sample of the first frame.
    int GetParameterIndex(std::string_view group, std::string_view parameter) const;
    std::string GetParameterText(std::string_view group, std::string_view parameter, int index,
                                 int decimals) const;
    // m_nLastFrame - m_nFirstFrame + 1, and 0 for a range that runs backwards.
    int GetFrameCount() const;
    std::int64_t GetAnalogSampleCount() const;
    float GetAnalogValue(int channel, std::int64_t sample, float offset, float scale,
                         bool scaled) const;
    int GetFirstValidFrame(int point) const;
    int GetLastValidFrame(int point) const;
    float GetPointResidual(int point, int frame) const;
    float GetPointMask(int point, int frame, std::string &mask) const;

    platform::FileReader m_file; // open only while reading
    std::string m_strFileName;
    bool m_bOpen = false;
    // The header members (m_nFileType to m_fFrameRate, FILETYPE_PC for a new file) come from
    // common::C3dHeaderFields, word 6 signed.
    std::vector<std::unique_ptr<CGroup>> m_arGroups;
    int m_nGroups = 0;
    std::vector<std::unique_ptr<CParam>> m_arParams;
    int m_nParams = 0;
    std::vector<std::unique_ptr<CEvent>> m_arEvents;
    std::vector<std::unique_ptr<CParamEvent>> m_arParamEvents;
    std::vector<std::unique_ptr<CCalMatrix>> m_arCalMatrices;
    bool m_bDataAllocated = false;
    std::vector<std::unique_ptr<CAnalog>> m_arAnalog;
    std::vector<std::unique_ptr<CVideo>> m_arPoints;
    bool m_bSigned = true;

private:
    bool finishOpen(bool read);
    bool isValidFrame(const CVideo &point, std::size_t frame) const;
    std::int16_t residualWord(const SampleBlock &data, std::size_t frame) const;
    float residualOf(std::int16_t word) const;
    bool readFrames();
    // The point statistics from the ranges the decode gathered, as CalcPointStatistics gives.
    void applyPointRanges();

    platform::MessageSink *m_pMessages;
    const common::C3dSource *m_pSource = nullptr; // the file or bytes being read
    std::uint64_t m_nMissingDataAllowance = common::kC3dMissingFrameAllowance;
    std::size_t m_nSampleArenaThreshold = 0;
    std::shared_ptr<platform::SampleArena> m_pArena;  // from AllocateData to the read only
    std::vector<common::C3dPointRange> m_pointRanges; // from the read to the end of the open
    common::C3dNumbers m_numbers;
    std::array<std::byte, 512> m_header{};
    std::size_t m_nHeaderBytes = 0;
};

} // namespace kinora
