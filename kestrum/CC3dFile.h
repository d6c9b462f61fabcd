// Kestrum's C3D engine: one C3D file held in memory, read from disk in one of three depths,
// made from scratch, changed and written back in any of the three processor formats; with
// analog scaling and zeroing (the force plates' arithmetic over it is kestrum/ForcePlates.h).
#pragma once

#include "kestrum/CAnalog.h"
#include "kestrum/CCalMatrix.h"
#include "kestrum/CEvent.h"
#include "kestrum/CGroup.h"
#include "kestrum/CParam.h"
#include "kestrum/CValue.h"
#include "kestrum/CVideo.h"
#include "kestrum/KestrumErrors.h"

#include "common/C3dFrames.h"
#include "common/C3dHeader.h"
#include "platform/base/SampleArena.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace platform {
class AtomicFile;
}

namespace common {
class C3dSource;
}

namespace kestrum {

enum : std::uint8_t { FILETYPE_PC = 1, FILETYPE_DEC = 2, FILETYPE_SGI = 3 };

// What a failed operation leaves:
// - Open and OpenMemory: no file open, no records and no samples (those of a file open before
//   are gone too); GetFileName and GetOpenMode give the name and mode of the attempt.
// - NewFile: arguments it refuses change nothing; memory running out leaves no file open, as a
//   failed Open does.
// - SaveFile: the groups and parameters are put back as they were before the save, as copies
//   (pointers to them taken before the save no longer hold), and so is the processor format;
//   nothing else has changed and the old file stays.
// - AssignForcePlateChannels, out of memory: no channel has a role and no plate a matrix.
// - Every other operation changes nothing when it fails, but for memory running out below.
// Memory that cannot be had fails an operation with its result (an error code, 0 or -1), and no
// exception leaves it, but for the operations that add a record, return or store a name or text,
// copy a parameter, or change a parameter's type or dimensions: they let std::bad_alloc out. Most
// have changed nothing then; but RetrieveParameter may have copied part of the held parameter,
// SetParameterType (between character and numeric) emptied the values, SetParameterDimension
// stored the new dimension without resizing the values to it, and UpdateTrialFrames added the
// TRIAL group with one or none of its parameters.
//
// The header items (the format, byte 0 and words 2 to 12, and what follows from them) are the
// common::C3dHeaderFields the viewer and the finder keep, with their getters: the header's words 4
// and 5 are its m_nFirstFrame and m_nLastFrame, which the engine shows as GetHeaderFirstFrame and
// GetHeaderLastFrame; the engine's own m_nFirstFrame and m_nLastFrame, which hide them, are the
// frame range in use (from TRIAL when present), and its GetFirstFrame and GetLastFrame give those.
class CC3dFile : public common::C3dHeaderValues<std::uint16_t>
{
    // The header items as stored in the base.
    using Header = common::C3dHeaderFields<std::uint16_t>;

public:
    // Result codes of the engine (0 is success), shared with the automation object.
    using Error = KestrumError;
    using enum KestrumError;
    enum OpenMode : int { OpenHeader = 1, OpenParameters = 2, OpenAll = 3 };

    CC3dFile();
    ~CC3dFile();
    CC3dFile(const CC3dFile &) = delete;
    CC3dFile &operator=(const CC3dFile &) = delete;

    // ---- Reading ----
    // 0 or an error code. Mode 1 header and events, 2 also parameters, anything else everything
    // (stored as 3). The file open before is closed first, whatever the outcome.
    int Open(const std::string &fileName, int mode);
    // The same from bytes in memory. fileName names the file as Open's does: the stamp is
    // computed from it, and a save without a name, or with the source's first blocks, uses it.
    int OpenMemory(std::span<const std::byte> bytes, const std::string &fileName, int mode);
    // Frees everything while a file is open.
    void Close();
    bool IsOpen() const { return m_bOpen; }
    // The blocks between the parameter section and the data, as read.
    int GetGapBlockCount() const { return static_cast<int>(m_pGapBlocks.size() / 512); }

    // ---- Lookups and counts ----
    int GetParameterIndex(const std::string &group, const std::string &name) const;
    int GetGroupIndex(const std::string &group) const;
    // The parameter of a group by name (names compared without regard to case), or null.
    const CParam *FindParam(const std::string &group, const std::string &name) const;
    std::string GetParameterText(const std::string &group, const std::string &name, int element,
                                 int decimals) const;
    int GetFrameCount() const;
    std::int64_t GetAnalogSampleCount() const;
    int GetGroupCount() const { return static_cast<int>(m_arGroups.size()); }
    int GetParameterCount() const { return static_cast<int>(m_arParams.size()); }
    float GetPointResidual(int point, int frame) const;
    float GetPointMask(int point, int frame, std::string &mask) const;

    // ---- Writing ----
    // Writes the file in memory to fileName (empty: m_strFileName; both empty: 2041) through an
    // atomic save, so a failure leaves the old file. fileType 1-3 overrides the processor format
    // for this save only. hasSource: the first blocks are taken from m_strFileName (else a fresh
    // header block). 0 or 2000, 2001, 2007 (memory ran out), 2010, 2015, 2041; a file the
    // format cannot hold is refused before anything is written: 2019 (group number outside
    // -1..-127), 2020 (group name empty or over 127 bytes), 2023 (parameter name), 2024
    // (parameter's group number outside 0..127), 2030 (a record, the parameter section or the
    // data start too large). A save that succeeds leaves the file in memory describing the file
    // written: the TRIAL frame parameters (added when the frame range passes the header's words),
    // POINT:DATA_START, the parameter start and block count, the data start, the analog values per
    // frame, the scale and the signedness. sync: flush to the device before the new file replaces
    // the old (off only for timing).
    int SaveFile(const std::string &fileName, int fileType, bool hasSource, bool sync = true);
    // What the last SaveFile has to tell beyond its code: a link another user could have placed
    // that it did not follow, or where the old contents of an earlier save it settled are kept;
    // empty when nothing.
    const std::string &GetSaveNotice() const { return m_strSaveNotice; }
    // Steps of a save: the TRIAL frame parameters brought up to date from the frame range (the
    // TRIAL group and its two parameters added when the range passes the header's 16-bit
    // words); a fresh first block.
    void UpdateTrialFrames();
    void MakeHeaderBlock(std::uint8_t *block512) const;

    // ---- New files ----
    int NewFile(const std::string &fileName, int fileType, int dataType, int channels, int avRatio,
                int points, float frameRate, float scale, int frames);

    // ---- Structural edits ----
    int CopyParameter(int index);
    int RetrieveParameter(int index);
    static void CopyParameterContents(const CParam &source, CParam &target);
    void SetParameterText(const std::string &group, const std::string &name,
                          const std::string &text);
    // 0-based frame indexes, in any order; repeated ones and those past the frames are ignored.
    void DeleteFrames(const std::vector<int> &frames);
    // position: -2 after the last frame, -1 before the first, else after that frame number.
    int AddFrames(int frames, int position);
    bool DeleteAnalogChannel(int channel);
    bool DeleteMarker(int point);
    int AddAnalogChannel();
    int AddMarker();
    static bool IsValidName(const std::string &name);

    // ---- Analog scaling and zeroing ----
    float GetAnalogOffset(int channel) const;
    float GetAnalogScale(int channel) const;
    float GetAnalogGenScale() const;
    std::string FormatParameterValue(const CParam &param, int element, int decimals) const;
    // 0, or -1 writing nothing: no such channel, first and count outside its samples, or a
    // type-4 channel whose plate is inconsistent.
    int GetAnalogValues(int channel, std::int64_t first, std::int64_t count, bool scaled, bool zero,
                        float callerScale, float callerOffset, bool useCaller, float *out) const;
    float GetZeroOffset(int channel) const;
    void ZeroAnalogChannel(int channel, int method, int framesToUse);
    void AssignForcePlateChannels();

    // ---- The file's header and layout ----
    // 16-bit samples and integer parameter values are read signed.
    bool IsSigned() const { return m_bSigned; }
    int GetFileStamp() const { return m_nFileStamp; }
    // The parameter section's header held the file stamp GetFileStamp gives.
    bool HasFileStamp() const { return m_bFileStamp; }
    int GetParamBlocks() const { return m_nParamBlocks; }
    const std::string &GetFileName() const { return m_strFileName; }
    // The header items: the getters of common::C3dHeaderValues (GetFileType, IsIntegerData,
    // GetParamStart, GetPoints, GetAnalogPerFrame, GetMaxGap, GetAVRatio, GetDataStart,
    // GetAnalogChannels, GetResidualScale, GetScale, GetFrameRate), and the frame words:
    std::uint16_t GetHeaderFirstFrame() const { return Header::m_nFirstFrame; }
    std::uint16_t GetHeaderLastFrame() const { return Header::m_nLastFrame; }
    // The frame range in use.
    int GetFirstFrame() const { return m_nFirstFrame; }
    int GetLastFrame() const { return m_nLastFrame; }
    // The channel and point buffers exist.
    bool IsDataAllocated() const { return m_bDataAllocated; }
    // 1 header, 2 also parameters, 3 everything.
    int GetOpenMode() const { return m_nOpenMode; }
    void SetMaxGap(std::uint16_t gap) { m_nMaxGap = gap; }
    // Analog samples per frame (the analog values per frame are brought up to date by the next
    // channel edit or save).
    void SetAVRatio(std::uint16_t ratio) { m_nAVRatio = ratio; }

    // The kept bytes after the block that ends the frame data, and the whole blocks between the
    // parameter section and the data, as read.
    const std::vector<std::byte> &GetTrailer() const { return m_pTrailer; }
    const std::vector<std::byte> &GetGapBlocks() const { return m_pGapBlocks; }
    // The parameter CopyParameter holds, or null.
    const CParam *GetCopiedParam() const { return m_pCopiedParam ? &*m_pCopiedParam : nullptr; }

    // ---- The file's records, in file order ----
    const std::vector<CGroup> &GetGroups() const { return m_arGroups; }
    const std::vector<CParam> &GetParams() const { return m_arParams; }
    const std::vector<CEvent> &GetEvents() const { return m_arEvents; }
    // One per analog channel, one per 3-D point, one per force plate.
    const std::vector<CAnalog> &GetAnalog() const { return m_arAnalog; }
    const std::vector<CVideo> &GetPoints3d() const { return m_arPoints; }
    const std::vector<CCalMatrix> &GetCalMatrices() const { return m_arCalMatrices; }

    // ---- Changing the records ----
    // The records change only through these and the structural edits above, which keep the
    // counts, the channels' and points' sample counts and the parameters' element counts in step
    // with what they change. Each takes an index and changes nothing, returning false, when there
    // is no such record. A name, number or value is stored as given: the automation object checks
    // them first, and a save refuses what a file cannot hold.

    // Groups. A new group goes after the last (its index is returned). A group's number can
    // change without its parameters: they keep the number they name. Deleting a group with
    // deleteParams deletes every parameter whose group number is its number without the sign.
    int AddGroup(CGroup group);
    bool SetGroupName(int index, std::string name);
    bool SetGroupNumber(int index, int number);
    bool SetGroupDescription(int index, std::string description);
    bool SetGroupLock(int index, bool locked);
    bool DeleteGroup(int index, bool deleteParams);

    // Parameters, index -1 naming the one CopyParameter holds (false when none is held). A new
    // parameter goes after the last (its index is returned); it cannot be the held one.
    const CParam *GetParam(int index) const;
    int AddParameter(CParam param);
    bool DeleteParameter(int index);
    bool SetParameterName(int index, std::string name);
    bool SetParameterNumber(int index, int groupNumber);
    bool SetParameterLock(int index, bool locked);
    bool SetParameterDescription(int index, std::string description);
    // CParam::SetType, SetValueVariant, SetDimension and RemoveItem on the parameter.
    bool SetParameterType(int index, int type);
    bool SetParameterValue(int index, int element, const CValue &value);
    bool SetParameterDimension(int index, int dimension, int value);
    bool RemoveParameterItem(int index, int item);

    // Header events. A new event goes after the last (its index is returned), its frame counted
    // from the time as a read counts it; labels are cut to 4 characters.
    int AddEvent(const std::string &label, std::uint8_t display, float time);
    bool SetEventLabel(int index, const std::string &label);
    bool SetEventTime(int index, float time);
    bool SetEventStatus(int index, std::uint8_t display);
    bool DeleteEvent(int index);

    // Samples of a channel and frames of a point (0-based frame indexes, coordinate 0 X, 1 Y,
    // 2 Z, 3 the residual word), as CAnalog::SetSample and CVideo's setters store them with the
    // file's data type and residual scale; false past the channel's samples or the point's
    // frames, and for a value of another kind than the file's.
    bool SetAnalogSample(int channel, std::size_t sample, const CValue &value);
    bool SetPointRawValue(int point, std::size_t frame, int coordinate, const CValue &value);
    bool SetPointValue(int point, std::size_t frame, int coordinate, float value);
    bool SetPointResidual(int point, std::size_t frame, float residual);
    bool SetPointMask(int point, std::size_t frame, const std::string &mask);

private:
    // The tests and fuzz targets set the signedness, name, frame range and block count of a file
    // in memory and the limits of a read directly (kestrum/tests/CC3dFileTestAccess.h); the
    // engine's own operations set them only as they read, make and save files.
    friend struct CC3dFileTestAccess;

    // The file, fields in the order of the data model.
    std::vector<CGroup> m_arGroups; // file order; the count is m_arGroups.size()
    std::vector<CParam> m_arParams; // file order; the count is m_arParams.size()
    std::vector<CEvent> m_arEvents;
    std::vector<CAnalog> m_arAnalog;
    std::vector<CVideo> m_arPoints;
    std::vector<CCalMatrix> m_arCalMatrices;
    std::vector<std::byte> m_pTrailer;         // bytes after the block that ends the frame data
    std::vector<std::byte> m_pGapBlocks;       // whole blocks between parameters and data, as read
    const common::C3dSource *m_file = nullptr; // the file while it is being read
    std::optional<CParam> m_pCopiedParam;      // held by CopyParameter for RetrieveParameter
    bool m_bOpen = false;
    bool m_bSigned = true;
    int m_nFileStamp = 0;
    bool m_bFileStamp = false;
    int m_nParamBlocks = 0;
    std::string m_strFileName;
    std::string m_strSaveNotice;
    // The header items are the base's (m_nFileType to m_fFrameRate); the frame range in use:
    int m_nFirstFrame = 0;
    int m_nLastFrame = 0;
    bool m_bDataAllocated = false;
    int m_nOpenMode = OpenAll;

    // Bytes of promised frames a read keeps beyond those the file holds; the size from which a
    // file's sample buffers share one arena (0: every file's).
    std::uint64_t m_nMissingDataAllowance = common::kC3dMissingFrameAllowance;
    std::size_t m_nSampleArenaThreshold = 0;

    // Steps of reading.
    void DetectSignedData();
    // What DetectSignedData sets: no ANALOG:FORMAT of UNSIGNED and no negative integer value.
    bool HasSignedData() const;
    void ReadTrialFrames();
    int AllocateData();
    void FreeData();
    void ComputeFileStamp(const std::string &fileName);
    int OpenSource(const common::C3dSource *source, const std::string &fileName, int mode);
    int Read();
    int ReadHeader();
    void ReadEvents();
    int ReadParameterSection();
    void ReadGapBlocks(int sectionBlocks);
    void ReadAnalogUsed();
    int ReadFrameData();
    void ReadTrailer(std::uint64_t dataEnd);
    void ResetFile();
    struct ReadGuard;

    // Steps of the edits, the saves and the new files.
    // The header's frame words from the frame range (0xFFFF past what a word holds).
    void SetHeaderFrames();
    int Save(const std::string &fileName, int fileType, bool hasSource, bool sync);
    int MakeNewFile(const std::string &fileName, int fileType, int dataType, int channels,
                    int avRatio, int points, float frameRate, float scale, int frames);
    int CheckWritable() const;
    void AssignRoles();
    // Where a save places the parameter section and the data: known once the section is
    // written, kept by the file only once the save succeeded.
    struct SaveLayout
    {
        std::uint8_t paramStart = 2;
        int paramBlocks = 0;
        std::uint16_t dataStart = 0;
    };
    void WriteHeader(std::vector<std::byte> &front, std::uint8_t paramStart) const;
    void WriteEvents(std::vector<std::byte> &front) const;
    int WriteParameterSection(std::vector<std::byte> &front, SaveLayout &layout) const;
    bool WriteFrames(platform::AtomicFile &out) const;

    CParam *FindParam(const std::string &group, const std::string &name);
    CParam *EditParam(int index);
    CVideo *EditPoint(int point, std::size_t frame);
};

} // namespace kestrum
