// Reading a PRM file: the 4-byte section header at byte 0, then the group and parameter records.
#include "kinora/models/CParFile.h"

#include "common/C3dNumbers.h"
#include "common/C3dParameters.h"
#include "platform/base/FileIO.h"
#include "platform/base/Message.h"

#include <new>

namespace kinora {

namespace {

// Byte 1 of the section header, as in the header block of a C3D file.
constexpr std::uint8_t sectionKey = 0x50;
constexpr std::uint64_t blockSize = 512;

} // namespace

CParFile::CParFile(platform::MessageSink &messages) : m_messages(&messages) {}

CParFile::CParFile() : CParFile(platform::silentMessages()) {}

CParFile::~CParFile()
{
    Close();
}

bool CParFile::Open()
{
    m_bRead = false;
    std::string bytes;
    if (platform::readWholeFile(m_strFileName, bytes) != platform::FileError::None)
        return false;
    return Open(std::move(bytes));
}

bool CParFile::Open(std::string bytes)
{
    m_bRead = false;
    m_file = std::move(bytes);
    m_bRead = Read();
    m_file = std::string();
    return m_bRead;
}

bool CParFile::Read()
{
    return ReadParameterSection();
}

bool CParFile::ReadParameterSection()
{
    const auto bytes = std::as_bytes(std::span<const char>(m_file));
    if (bytes.size() < 4 || std::to_integer<std::uint8_t>(bytes[1]) != sectionKey)
        return false;
    // Byte 3 is the processor type, 83 plus the format; a PRM file has no frame rate to tell
    // the format otherwise.
    const int format = std::to_integer<int>(bytes[3]) - common::kC3dProcessorBase;
    if (format < FILETYPE_PC || format > FILETYPE_SGI)
        return false;
    m_nFileType = static_cast<std::uint8_t>(format);
    const common::C3dNumbers numbers(static_cast<common::C3dFormat>(format));
    // Byte 2 counts the 512-byte blocks of the section, which starts at byte 0 here.
    const std::uint64_t end = std::to_integer<std::uint64_t>(bytes[2]) * blockSize;

    bool stored = true;
    std::uint64_t next = common::kC3dFirstRecord;
    const common::C3dWalkEnd walkEnd = common::walkC3dParameters(
        bytes, common::kC3dFirstRecord, end, numbers, [&](const common::C3dRecord &record) {
            stored = record.isGroup() ? ReadGroup(record) : ReadParameter(record, numbers);
            next = record.next();
            return stored ? common::C3dVisit::Continue : common::C3dVisit::Stop;
        });
    switch (walkEnd) {
    case common::C3dWalkEnd::ZeroNameLength:
    case common::C3dWalkEnd::SectionEnd:
    // The record with the negative offset is stored and ends the section: the read succeeds.
    case common::C3dWalkEnd::NegativeOffset:
        return true;
    case common::C3dWalkEnd::Truncated:
        // The records may end with the file itself (no terminating zero, a block count that
        // reaches further); a record that begins but does not fit fails the read.
        return next >= bytes.size();
    case common::C3dWalkEnd::Stopped:
        return false;
    }
    return false;
}

bool CParFile::ReadGroup(const common::C3dRecord &record)
{
    std::unique_ptr<CGroup> group;
    try {
        // Unlike a C3D file's walk, a group is kept even when its name is empty.
        group = std::make_unique<CGroup>(common::groupOfRecord(record));
        m_arGroups.push_back(std::move(group));
    } catch (const std::bad_alloc &) {
        m_messages->show("Not Enough Memory", platform::MessageIcon::Warning,
                         platform::MessageButtons::Ok);
        return false;
    }
    return true;
}

bool CParFile::ReadParameter(const common::C3dRecord &record, common::C3dNumbers numbers)
{
    try {
        auto param = std::make_unique<CParam>();
        common::takeC3dParameterNames(*param, record);
        // A PRM file's strings keep their blanks.
        param->SetFromRecord(record, numbers, false);
        m_arParams.push_back(std::move(param));
    } catch (const std::bad_alloc &) {
        m_messages->show("Not enough memory", platform::MessageIcon::Warning,
                         platform::MessageButtons::Ok);
        return false;
    }
    return true;
}

void CParFile::Close()
{
    m_arGroups.clear();
    m_arParams.clear();
}

} // namespace kinora
