// The sections of one INI file with their entries, in file order. Each section is also kept as
// a profile of its own, so that looking up its keys costs no walk over the whole file.
#pragma once

#include "platform/base/IniFile.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace strideko {

class CIniSection
{
public:
    // The value of a key of this section as the profile reads it; none when the key is missing.
    std::optional<std::string> Value(std::string_view key) const;
    std::string String(std::string_view key) const;
    int Integer(std::string_view key, int defaultValue) const;

    std::string m_strName;
    // Every "key=value" line, cut at "=" (pieces trimmed): the first piece and the second.
    std::vector<std::string> m_arKeys;
    std::vector<std::string> m_arValues;
    // The section's lines alone (all blocks of that name, in file order).
    platform::IniFile m_profile;
    // The keys present, upper-cased: a missing key is answered without a walk over the lines.
    std::unordered_set<std::string> m_keys;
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
    // The section of that name (case ignored), or nullptr.
    const CIniSection *FindSection(std::string_view name) const;
    const std::vector<std::unique_ptr<CIniSection>> &GetSections() const { return m_arSections; }

private:
    static void takeEntries(CIniSection &section, std::string_view text);

    std::vector<std::unique_ptr<CIniSection>> m_arSections;
    std::string m_strPath;
};

} // namespace strideko
