// The sections of one INI file with their entries, in file order.
#pragma once

#include "platform/base/IniFile.h"

#include <memory>
#include <string>
#include <vector>

namespace strideko {

class CIniSection
{
public:
    std::string m_strName;
    std::vector<std::string> m_arKeys;
    std::vector<std::string> m_arValues;
};

class CIniFile
{
public:
    // Reads the file (a missing file has no sections); false when it cannot be read.
    bool Open(const std::string &path);
    // Reads INI text already in memory.
    void Parse(std::string_view text);
    void Clear();
    std::vector<std::string> GetSectionNames() const;
    const platform::IniFile &GetProfile() const { return m_profile; }
    const std::vector<std::unique_ptr<CIniSection>> &GetSections() const { return m_arSections; }

private:
    void takeSections();

    std::vector<std::unique_ptr<CIniSection>> m_arSections;
    std::string m_strPath;
    platform::IniFile m_profile;
};

} // namespace strideko
