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
#include <string_view>
#include <utility>
#include <vector>

namespace common {
class C3dSource;
}

namespace kinora {

class CC3d : public common::C3dHeaderValues<std::int16_t>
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

    // Reads the file SetFileName named whole, then decides the signedness, loads the analog
    // scaling and computes the ranges. False (and the model emptied) when it cannot.
    bool Open();
    // The same from bytes in memory.
    bool OpenBytes(std::span<const std::byte> bytes);
    // Frees groups, parameters, events and every sample block; keeps the file name and the
    // header members.
    void Close();

    // ---- The file ----
    const std::string &GetFileName() const { return m_strFileName; }
    // The file the next Open reads.
    void SetFileName(std::string fileName) { m_strFileName = std::move(fileName); }
    // The last open succeeded.
    bool IsOpen() const { return m_bOpen; }
    // 16-bit analog samples and integer parameter values are read signed.
    bool IsSigned() const { return m_bSigned; }
    // The channels and points exist with their sample blocks.
    bool IsDataAllocated() const { return m_bDataAllocated; }

    // ---- The header: as the last read left it (FILETYPE_PC for a new file), word 6 signed: the
    // getters of common::C3dHeaderValues ----

    // ---- The records: groups and parameters in file order, header events in slot order, one
    // channel per analog channel and one point per 3-D point ----
    const std::vector<CGroup> &GetGroups() const { return m_arGroups; }
    const std::vector<CParam> &GetParams() const { return m_arParams; }
    int GetGroupCount() const { return static_cast<int>(m_arGroups.size()); }
    int GetParameterCount() const { return static_cast<int>(m_arParams.size()); }
    const std::vector<CEvent> &GetEvents() const { return m_arEvents; }
    const std::vector<CParamEvent> &GetParamEvents() const { return m_arParamEvents; }
    const std::vector<CCalMatrix> &GetCalMatrices() const { return m_arCalMatrices; }
    const std::vector<CAnalog> &GetAnalog() const { return m_arAnalog; }
    const std::vector<CVideo> &GetPoints3d() const { return m_arPoints; }

    // ---- What the windows change: how a record is shown, never the file's values. Each
    // changes nothing and gives false when there is no such record. ----
    // A channel's user vertical range, raw units.
    bool SetChannelUserRange(int channel, bool use, float minimum, float maximum);
    // A point's user vertical range of X, Y and Z (minimum, maximum), real units.
    bool SetPointUserRange(int point, bool use, const float (&range)[3][2]);
    // The display flag of header event i.
    bool SetEventDisplay(int event, bool display);

    // ---- Accessors. Frame indexes count from 0 at the header's first frame, sample indexes
    // from 0 at the first sample of the first frame. ----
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

private:
    // The tests, fuzz targets and benchmarks set the limits of a read and the header members
    // directly and run the derived-value steps on their own (testing/KinoraC3dTestAccess.h);
    // the model's own operations do so only as they read.
    friend struct CC3dTestAccess;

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
    void FreeData();

    // Values derived after reading.
    void DetectSignedData();
    void LoadAnalogScaling();
    void CalcAnalogStatistics();
    void CalcAnalogRange();
    void CalcPointStatistics();

    bool finishOpen(bool read);
    bool isValidFrame(const CVideo &point, std::size_t frame) const;
    std::int16_t residualWord(const SampleBlock &data, std::size_t frame) const;
    float residualOf(std::int16_t word) const;
    bool readFrames();
    // The point statistics from the ranges the decode gathered, as CalcPointStatistics gives.
    void applyPointRanges();
    // The channel statistics from the ranges the read's workers gathered, as
    // CalcAnalogStatistics gives (which runs itself where the read gathered none).
    void applyChannelRanges();
    void setChannelRange(int channel, const common::C3dChannelRange &range, int lane);

    platform::FileReader m_file; // open only while reading
    std::string m_strFileName;
    bool m_bOpen = false;
    // The header members (m_nFileType to m_fFrameRate) come from common::C3dHeaderValues.
    std::vector<CGroup> m_arGroups; // the count is m_arGroups.size()
    std::vector<CParam> m_arParams; // the count is m_arParams.size()
    std::vector<CEvent> m_arEvents;
    std::vector<CParamEvent> m_arParamEvents;
    std::vector<CCalMatrix> m_arCalMatrices;
    bool m_bDataAllocated = false;
    std::vector<CAnalog> m_arAnalog;
    std::vector<CVideo> m_arPoints;
    bool m_bSigned = true;

    platform::MessageSink *m_pMessages;
    const common::C3dSource *m_pSource = nullptr; // the file or bytes being read
    // Sample memory the frames a file promises but does not hold may take beyond the file's size
    // (common::kC3dMissingFrameAllowance unless set; the file's size when that is more).
    std::uint64_t m_nMissingDataAllowance = common::kC3dMissingFrameAllowance;
    // Sample blocks of a file that take at least this many bytes in all share one arena (those of
    // every file unless set); smaller files keep them on the heap.
    std::size_t m_nSampleArenaThreshold = 0;
    std::shared_ptr<platform::SampleArena> m_pArena;      // from AllocateData to the read only
    std::vector<common::C3dPointRange> m_pointRanges;     // from the read to the end of the open
    std::vector<common::C3dChannelRange> m_channelRanges; // the same
    common::C3dNumbers m_numbers;
    std::array<std::byte, 512> m_header{};
    std::size_t m_nHeaderBytes = 0;
};

} // namespace kinora
