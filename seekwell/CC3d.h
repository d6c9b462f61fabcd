// The finder's C3D model: the header block, the header events and the parameter section of one
// file, never its data section. One object serves a whole search, opened and closed per file.
#pragma once

#include "seekwell/CEvent.h"
#include "seekwell/CGroup.h"
#include "seekwell/CParam.h"

#include "common/C3dHeader.h"
#include "common/C3dNumbers.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {
class MessageSink;
}

namespace seekwell {

constexpr std::uint8_t FILETYPE_PC = static_cast<std::uint8_t>(common::C3dFormat::Pc);
constexpr std::uint8_t FILETYPE_DEC = static_cast<std::uint8_t>(common::C3dFormat::Dec);
constexpr std::uint8_t FILETYPE_SGI = static_cast<std::uint8_t>(common::C3dFormat::Sgi);

class C3dPrefix;

// What a read keeps when its caller knows all it will ask of the file, as a search's filter
// does: the header members always; the events only when wanted; of the parameter section the
// groups of the names given (without regard to case) and, of each pair of a group name and a
// parameter name, the parameters of that name in the first group of that name, in file order
// and each with all it holds. Every record is walked and counted as in a whole read, so the
// same files can be read and the same are refused, and GetGroupIndex and GetParameterIndex
// find what they would find in the whole model for the names kept.
struct ReadScope
{
    bool events = false;
    std::vector<std::string> groups;
    std::vector<std::pair<std::string, std::string>> parameters; // group, parameter
};

class CC3d : public common::C3dHeaderValues<std::uint16_t>
{
public:
    // Messages for exhausted memory go to messages (none are shown otherwise).
    explicit CC3d(platform::MessageSink *messages = nullptr);

    // Reads the file SetFileName named. False (after Close) when the file cannot be opened or
    // read.
    bool Open();
    // The same over bytes in memory, for tests and fuzzing.
    bool OpenBytes(std::span<const std::byte> bytes);
    // As Open and OpenBytes, keeping only what the scope names.
    bool Open(const ReadScope &scope);
    bool OpenBytes(std::span<const std::byte> bytes, const ReadScope &scope);
    // Empties groups, parameters and events; keeps the header members.
    void Close();

    // Index in GetGroups() of the first group of that name (without regard to case), or -1.
    int GetGroupIndex(std::string_view name) const;
    // Index in GetParams() of the parameter of the first group of that name, or -1.
    int GetParameterIndex(std::string_view group, std::string_view param) const;

    // ---- The file ----
    const std::string &GetFileName() const { return m_strFileName; }
    // The file the next Open reads.
    void SetFileName(std::string fileName) { m_strFileName = std::move(fileName); }
    // The last open succeeded.
    bool IsOpen() const { return m_bOpen; }

    // ---- The header: as the last read left it, the words unsigned: the getters of
    // common::C3dHeaderValues ----

    // ---- The records, in file order ----
    const std::vector<CGroup> &GetGroups() const { return m_arGroups; }
    const std::vector<CParam> &GetParams() const { return m_arParams; }
    const std::vector<CEvent> &GetEvents() const { return m_arEvents; }
    int GetGroupCount() const { return static_cast<int>(m_arGroups.size()); }
    int GetParameterCount() const { return static_cast<int>(m_arParams.size()); }

private:
    // The fuzz targets set a model's header counts and records directly
    // (seekwell/tests/CC3dTestAccess.h); the model's own operations set them only as they read.
    friend struct CC3dTestAccess;

    std::string m_strFileName;
    bool m_bOpen = false;
    // The header members (m_nFileType to m_fFrameRate) come from common::C3dHeaderValues.
    std::vector<CGroup> m_arGroups; // the count is m_arGroups.size()
    std::vector<CParam> m_arParams; // the count is m_arParams.size()
    std::vector<CEvent> m_arEvents;

    bool OpenFile(const ReadScope *scope);
    bool Read(C3dPrefix &source, const ReadScope *scope);
    bool ReadHeader(C3dPrefix &source);
    bool ReadEvents(C3dPrefix &source);
    bool ReadParameterSection(C3dPrefix &source, const ReadScope *scope);
    bool ReadGroup(const common::C3dRecord &record);
    bool ReadParameter(const common::C3dRecord &record, common::C3dNumbers numbers);
    bool ReadScopedParameters(std::span<const std::byte> bytes, common::C3dNumbers numbers,
                              const ReadScope &scope);
    void ReadAnalogUsed(std::uint64_t fileSize);
    bool Finish(bool ok);

    platform::MessageSink *m_messages;
    // The bytes read of the file being opened, kept from file to file so that a search does not
    // allocate them anew for each.
    std::vector<std::byte> m_prefix;
    // Where the parameters of a scoped read's names start, while the walk has not yet met every
    // group they may belong to.
    std::vector<std::uint64_t> m_candidates;
};

} // namespace seekwell
