// A PRM parameter file: a C3D parameter section on its own, read into groups and parameters.
#pragma once

#include "kinora/models/C3dTypes.h"
#include "kinora/models/CGroup.h"
#include "kinora/models/CParam.h"

#include "common/C3dNumbers.h"
#include "common/C3dParameters.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {
class MessageSink;
}

namespace kinora {

class CParFile
{
public:
    explicit CParFile(platform::MessageSink &messages);
    CParFile();
    CParFile(const CParFile &) = delete;
    CParFile &operator=(const CParFile &) = delete;
    ~CParFile();

    // The file Open reads.
    void SetFileName(const std::string &path) { m_strFileName = path; }
    const std::string &GetFileName() const { return m_strFileName; }
    // Reads the file named; a file that cannot be opened gives FALSE without a message.
    bool Open();
    // The same from bytes already in memory.
    bool Open(std::string bytes);
    void Close();

    // Whether the last open read the file.
    bool IsRead() const { return m_bRead; }
    // The processor format of the file read (FILETYPE_PC until one is).
    std::uint8_t GetFileType() const { return m_nFileType; }
    const std::vector<std::unique_ptr<CGroup>> &GetGroups() const { return m_arGroups; }
    const std::vector<std::unique_ptr<CParam>> &GetParams() const { return m_arParams; }
    int GetGroupCount() const { return static_cast<int>(m_arGroups.size()); }
    int GetParameterCount() const { return static_cast<int>(m_arParams.size()); }

private:
    friend struct CParFileTestAccess;

    bool Read();
    bool ReadParameterSection();
    // One record each, decoded by the shared parameter-record layer; FALSE when its object
    // cannot be created (after the memory message).
    bool ReadGroup(const common::C3dRecord &record);
    bool ReadParameter(const common::C3dRecord &record, common::C3dNumbers numbers);

    std::string m_strFileName;
    bool m_bRead = false;
    std::uint8_t m_nFileType = FILETYPE_PC;
    std::vector<std::unique_ptr<CGroup>> m_arGroups;
    std::vector<std::unique_ptr<CParam>> m_arParams;
    platform::MessageSink *m_messages;
    // The open file: its bytes, held only while reading.
    std::string m_file;
};

} // namespace kinora
