// The sections of one INI file.
#include "strideko/CIniFile.h"

#include "platform/base/FileIO.h"

namespace strideko {

namespace {
// Mapping files are a few kilobytes; a larger one is not a mapping file.
constexpr std::uint64_t kMaxIniBytes = std::uint64_t(64) << 20;
} // namespace

bool CIniFile::Open(const std::string &path)
{
    Clear();
    m_strPath = path;
    std::string bytes;
    const platform::FileError error = platform::readWholeFile(path, bytes, kMaxIniBytes);
    if (error == platform::FileError::NotFound)
        return true;
    if (error != platform::FileError::None)
        return false;
    Parse(bytes);
    return true;
}

void CIniFile::Parse(std::string_view text)
{
    Clear();
    m_profile = platform::IniFile::parse(text);
    takeSections();
}

void CIniFile::takeSections()
{
    for (const std::string &name : m_profile.sections()) {
        auto section = std::make_unique<CIniSection>();
        section->m_strName = name;
        for (const std::string &key : m_profile.keys(name)) {
            section->m_arKeys.push_back(key);
            section->m_arValues.push_back(m_profile.string(name, key));
        }
        m_arSections.push_back(std::move(section));
    }
}

void CIniFile::Clear()
{
    m_arSections.clear();
    m_profile = platform::IniFile::parse({});
}

std::vector<std::string> CIniFile::GetSectionNames() const
{
    std::vector<std::string> names;
    names.reserve(m_arSections.size());
    for (const auto &section : m_arSections)
        names.push_back(section->m_strName);
    return names;
}

} // namespace strideko
