// Kestrum's C3D engine: one C3D file held in memory, read from disk in one of three depths,
// made from scratch, changed and written back in any of the three processor formats; with
// analog scaling and zeroing and force-platform forces and moments.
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
#include "platform/base/SampleArena.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {
class AtomicFile;
}

namespace common {
class C3dSource;
}

namespace kestrum {

enum : std::uint8_t { FILETYPE_PC = 1, FILETYPE_DEC = 2, FILETYPE_SGI = 3 };

// No operation lets an exception out: memory that cannot be had fails the operation with its
// result (an error code, 0 or -1) and, where the operation changes the file, changes nothing.
class CC3dFile
{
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
    // (stored as 3). After a failure nothing of the attempt remains and no file is open.
    int Open(const std::string &fileName, int mode);
    // The same from bytes in memory (fileName only names the file for the stamp).
    int OpenMemory(std::span<const std::byte> bytes, const std::string &fileName, int mode);
    // Bytes of frames that a file promises but does not hold which a read still keeps (as
    // missing frames) beyond as many as the file holds (common::kC3dMissingFrameAllowance unless
    // set); a header that promises more is refused before anything is allocated.
    void SetMissingDataAllowance(std::uint64_t bytes) { m_nMissingDataAllowance = bytes; }
    // Sample buffers of a file that take at least this many bytes in all share one arena (those
    // of every file unless set); smaller files keep them on the heap.
    void SetSampleArenaThreshold(std::size_t bytes) { m_nSampleArenaThreshold = bytes; }
    // Frees everything while a file is open.
    void Close();
    bool IsOpen() const { return m_bOpen; }
    // The blocks between the parameter section and the data, as read.
    int GetGapBlockCount() const { return static_cast<int>(m_pGapBlocks.size() / 512); }

    // ---- Lookups and counts ----
    int GetParameterIndex(const std::string &group, const std::string &name) const;
    int GetGroupIndex(const std::string &group) const;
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
    // header block). 0 or 2000, 2001, 2010, 2015, 2041; a file the format cannot hold is
    // refused before anything is written: 2019 (group number outside -1..-127), 2020 (group
    // name empty or over 127 bytes), 2023 (parameter name), 2024 (parameter's group number
    // outside 0..127), 2030 (a record, the parameter section or the data start too large).
    // sync: flush to the device before the new file replaces the old (off only for timing).
    int SaveFile(const std::string &fileName, int fileType, bool hasSource, bool sync = true);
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
    // Ascending 0-based frame indexes.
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
    // 0, or -1 for a type-4 channel whose plate is inconsistent (nothing written then).
    int GetAnalogValues(int channel, std::int64_t first, std::int64_t count, bool scaled, bool zero,
                        float callerScale, float callerOffset, bool useCaller, float *out) const;
    float GetZeroOffset(int channel) const;
    void ZeroAnalogChannel(int channel, int method, int framesToUse);
    void AssignForcePlateChannels();

    // ---- Force platforms (plates from 0; computing operations return 1 or 0) ----
    int GetForcePlateCount() const;
    int GetForcePlateChannel(int plate, int component) const;
    float GetForcePlateOrigin(int plate, int k) const;
    int GetPlateGeometryX(int plate, float &cx, float &cy, float &angle) const;
    int GetPlateGeometryY(int plate, float &cx, float &cy, float &angle) const;
    int GetPlateOrientation(int plate, int axis) const;
    int ComputeForceX(int plate, float *out, std::int64_t first, std::int64_t count) const;
    int ComputeForceY(int plate, float *out, std::int64_t first, std::int64_t count) const;
    int ComputeForceZ(int plate, float *out, std::int64_t first, std::int64_t count) const;
    int ComputeForceX8(int plate, float *out, std::int64_t first, std::int64_t count) const;
    int ComputeForceY8(int plate, float *out, std::int64_t first, std::int64_t count) const;
    int ComputeForceZ8(int plate, float *out, std::int64_t first, std::int64_t count) const;
    int ComputeLocalCopX(int plate, float *out, std::int64_t first, std::int64_t count) const;
    int ComputeLocalCopY(int plate, float *out, std::int64_t first, std::int64_t count) const;
    int ComputeLocalCopX8(int plate, float *out, std::int64_t first, std::int64_t count) const;
    int ComputeLocalCopY8(int plate, float *out, std::int64_t first, std::int64_t count) const;
    int ApplyForceGate(int plate, float *out, std::int64_t first, std::int64_t count) const;
    int ApplyForceGate8(int plate, float *out, std::int64_t first, std::int64_t count) const;
    int ComputeCopX(int plate, float *out, std::int64_t first, std::int64_t count) const;
    int ComputeCopY(int plate, float *out, std::int64_t first, std::int64_t count) const;
    int ComputeCopX8(int plate, float *out, std::int64_t first, std::int64_t count) const;
    int ComputeCopY8(int plate, float *out, std::int64_t first, std::int64_t count) const;
    int ComputeFreeMoment(int plate, float *out, std::int64_t first, std::int64_t count) const;
    int ComputeFreeMoment8(int plate, float *out, std::int64_t first, std::int64_t count) const;

    // The scaled values (ZERO baseline) of one component of a plate; false when its channel is
    // missing or cannot be read.
    bool ReadPlateChannel(int plate, int component, std::int64_t first, std::int64_t count,
                          std::vector<float> &values) const;

    // ---- The file, fields in the order of the data model ----
    bool m_bSigned = true;
    int m_nFileStamp = 0;
    bool m_bFileStamp = false;
    std::vector<std::byte> m_pTrailer; // bytes after the block that ends the frame data
    int m_nParamBlocks = 0;
    std::vector<std::byte> m_pGapBlocks; // whole blocks between parameters and data, as read
    const common::C3dSource *m_file = nullptr; // the file while it is being read
    std::string m_strFileName;
    std::uint8_t m_nFileType = FILETYPE_PC;
    bool m_bIntegerData = true;
    std::uint8_t m_nParamStart = 0;
    std::uint16_t m_nPoints = 0;
    std::uint16_t m_nAnalogPerFrame = 0;
    std::uint16_t m_wHeaderFirstFrame = 0;
    std::uint16_t m_wHeaderLastFrame = 0;
    int m_nFirstFrame = 0;
    int m_nLastFrame = 0;
    std::uint16_t m_nMaxGap = 0;
    std::uint16_t m_nAVRatio = 0;
    std::uint16_t m_nDataStart = 0;
    std::uint16_t m_nAnalogChannels = 0;
    float m_fResidualScale = 0.0f;
    float m_fScale = 0.0f;
    float m_fFrameRate = 0.0f;
    std::vector<CGroup> m_arGroups; // file order; the count is m_arGroups.size()
    std::vector<CParam> m_arParams; // file order; the count is m_arParams.size()
    std::vector<CEvent> m_arEvents;
    std::optional<CParam> m_pCopiedParam; // held by CopyParameter for RetrieveParameter
    bool m_bDataAllocated = false;
    std::vector<CAnalog> m_arAnalog;
    std::vector<CVideo> m_arPoints;
    std::vector<CCalMatrix> m_arCalMatrices;
    bool m_bOpen = false;
    int m_nOpenMode = OpenAll;

private:
    std::uint64_t m_nMissingDataAllowance = common::kC3dMissingFrameAllowance;
    std::size_t m_nSampleArenaThreshold = 0;

    // Steps of reading.
    void DetectSignedData();
    void ReadTrialFrames();
    int AllocateData();
    void FreeData();
    void ComputeFileStamp(const std::string &fileName);
    int OpenSource(const common::C3dSource *source, const std::string &fileName, int mode);
    int Read();
    int ReadHeader();
    void ReadEvents();
    int ReadParameterSection();
    void ReadGapBlocks();
    int ReadFrameData();
    void ReadTrailer(std::uint64_t dataEnd);
    void ResetFile();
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

    const CParam *FindParam(const std::string &group, const std::string &name) const;
    CParam *FindParam(const std::string &group, const std::string &name);
    // Force platforms: the scaled, zero-based channel values of a plate's first n components
    // over the samples asked for; false when a channel is missing or cannot be read.
    bool ReadPlateChannels(int plate, int n, std::int64_t first, std::int64_t count,
                           std::vector<std::vector<float>> &values) const;
    // Centre of pressure in plate coordinates of a six- or eight-channel plate, not yet gated.
    // Unrotated (rotate false) for a plate taken in its own axes.
    bool LocalCop(int plate, int axis, std::int64_t first, std::int64_t count,
                  std::vector<float> &out, bool rotate = true) const;
    bool LocalCop8(int plate, int axis, std::int64_t first, std::int64_t count,
                   std::vector<float> &out) const;
    // The lab centre of pressure from the local one: rotated, signed and moved to the centre.
    bool VerticalForce(int plate, bool eight, std::int64_t first, std::int64_t count,
                       std::vector<float> &fz) const;
    int VerticalForceOut(int plate, bool eight, float *out, std::int64_t first,
                         std::int64_t count) const;
    int HorizontalForce(int plate, int axis, bool eight, float *out, std::int64_t first,
                        std::int64_t count) const;
    int GatedLocalCop(int plate, int axis, bool eight, float *out, std::int64_t first,
                      std::int64_t count) const;
    int LabCop(int plate, int axis, bool eight, float *out, std::int64_t first,
               std::int64_t count) const;
    // Where the top surface's centre lies from the transducer origin, in plate x and y, for a
    // six-channel plate: ORIGIN x and y as stored when ORIGIN z is negative; negated with z
    // when z is positive, since such a file gives the vector from the surface to the transducer.
    void SurfaceCentreOffset(int plate, float &ox, float &oy) const;
    // Centre of pressure on the top surface relative to its centre, in plate axes, gated (gated
    // samples and those without vertical force give the centre itself).
    bool SurfaceCop(int plate, int axis, bool eight, bool rotate, std::int64_t first,
                    std::int64_t count, std::vector<float> &out) const;

    // A plate's axes in lab coordinates, from its corners in three dimensions.
    struct PlateAxes
    {
        float r[3][3] = {};    // r[lab axis][plate axis]
        float centre[3] = {};  // centre of the top surface
        float normalUp = 1.0f; // plate z along the lab axis it lies closest to
    };
    // True with the plate's axes when its corners show that the per-axis angles and signs cannot
    // describe it (not level in a Z-up lab, or mirrored); false for such plates and no corners.
    bool PlateFrame(int plate, PlateAxes &axes) const;
    // Force component k (0 x, 1 y, 2 z) of a plate in its own axes.
    bool PlateForce(int plate, int k, bool eight, std::int64_t first, std::int64_t count,
                    std::vector<float> &f) const;
    int FrameForce(int plate, int axis, bool eight, const PlateAxes &frame, float *out,
                   std::int64_t first, std::int64_t count) const;
    int FrameCop(int plate, int axis, bool eight, const PlateAxes &frame, float *out,
                 std::int64_t first, std::int64_t count) const;
};

} // namespace kestrum
