// The sections of one INI file.
#include "strideko/CIniFile.h"

#include "strideko/SKNames.h"
#include "strideko/SplitAtChar.h"

#include "platform/base/AsciiText.h"
#include "platform/base/FileIO.h"
#include "platform/base/LineIO.h"
#include "platform/base/NumberText.h"

#include <unordered_map>

namespace strideko {

namespace {
// Mapping files are a few kilobytes; a larger one is not a mapping file.
constexpr std::uint64_t kMaxIniBytes = std::uint64_t(64) << 20;

// The name of a section line as the profile reads it ("[name]", blanks around it trimmed);
// false for any other line.
bool sectionName(std::string_view line, std::string_view &name)
{
    // For "  [ Mapping 1 ]x" the name is "Mapping 1". A "[" without "]" takes the rest of the
    // line, and "[]" gives an empty name, which Parse skips.
    const std::string_view t = platform::trimSpace(line);
    if (t.empty() || t.front() != '[')
        return false;
    const std::size_t close = t.find(']');
    name = platform::trimSpace(t.substr(1, close == std::string_view::npos ? t.npos : close - 1));
    return true;
}
} // namespace

bool CIniFile::Open(const std::string &path)
{
    // Clearing first means a failed read leaves no sections from an earlier file. The path is
    // stored even when the read fails.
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
    // texts runs parallel to m_arSections by index. byName maps each upper-cased name to that
    // index, so a later "[a]" appends to the block of an earlier "[A]", and the section keeps the
    // first spelling.
    Clear();
    // Sections are found without regard to case; every block of one name belongs to it.
    std::vector<std::string> texts;
    std::unordered_map<std::string, std::size_t> byName;
    std::string *current = nullptr;
    platform::LineReader reader(text);
    std::string_view line;
    while (reader.next(line)) {
        std::string_view name;
        if (sectionName(line, name)) {
            // Lines after an empty-named section, like lines before the first section, belong to
            // no section and are dropped.
            current = nullptr;
            if (name.empty())
                continue;
            auto [it, added] = byName.try_emplace(ToUpper(name), m_arSections.size());
            if (added) {
                auto section = std::make_unique<CIniSection>();
                section->m_strName = std::string(name);
                m_arSections.push_back(std::move(section));
                texts.emplace_back();
            }
            current = &texts[it->second];
        }
        // The section lines themselves are copied as well, so each section's own profile finds its
        // entries under a section heading.
        if (current) {
            current->append(line);
            current->append("\n");
        }
    }
    // Entries are taken only after all blocks of each name have been gathered.
    for (std::size_t i = 0; i < m_arSections.size(); ++i)
        takeEntries(*m_arSections[i], texts[i]);
}

void CIniFile::takeEntries(CIniSection &section, std::string_view text)
{
    section.m_profile = platform::IniFile::parse(text);
    platform::LineReader reader(text);
    std::string_view line;
    while (reader.next(line)) {
        std::string_view name;
        const std::string_view t = platform::trimSpace(line);
        // Blank lines, ";" comments and the copied section lines are skipped, and a line without
        // "=" is no entry.
        if (t.empty() || t.front() == ';' || sectionName(line, name))
            continue;
        if (t.find('=') == std::string_view::npos)
            continue;
        const std::vector<std::string> pieces = SplitAtChar(t, '=', true);
        section.m_arKeys.push_back(pieces.empty() ? std::string() : pieces[0]);
        section.m_arValues.push_back(pieces.size() < 2 ? std::string() : pieces[1]);
        // An empty key is still kept in the arrays but not in m_keys, so Value never finds it.
        if (!section.m_arKeys.back().empty())
            section.m_keys.insert(ToUpper(section.m_arKeys.back()));
    }
}

std::optional<std::string> CIniSection::Value(std::string_view key) const
{
    // The key is trimmed and upper-cased just as stored keys are, and a miss returns without
    // consulting the profile.
    if (!m_keys.contains(ToUpper(platform::trimSpace(key))))
        return std::nullopt;
    return m_profile.value(m_strName, key);
}

std::string CIniSection::String(std::string_view key) const
{
    return Value(key).value_or(std::string());
}

int CIniSection::Integer(std::string_view key, int defaultValue) const
{
    const std::optional<std::string> value = Value(key);
    return value ? platform::atoi(*value) : defaultValue;
}

const CIniSection *CIniFile::FindSection(std::string_view name) const
{
    for (const auto &section : m_arSections) {
        // The search is case-insensitive, just as Parse merges names, so at most one section can
        // match.
        if (platform::equalNoCase(section->m_strName, name))
            return section.get();
    }
    return nullptr;
}

void CIniFile::Clear()
{
    m_arSections.clear();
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
