// The application's variable mappings.
#include "strideko/CMappingSet.h"

#include "strideko/CIniFile.h"
#include "strideko/SKNames.h"

#include "platform/base/AsciiText.h"
#include "platform/base/FileIO.h"
#include "platform/base/Message.h"
#include "platform/base/NumberText.h"

#include <algorithm>
#include <filesystem>

namespace strideko {

void CMappingSet::SetPath(const std::string &path)
{
    // Reading and saving then use the same file.
    SetPath(path, path);
}

void CMappingSet::SetPath(const std::string &path, const std::string &savePath)
{
    m_strIniPath = path;
    m_strSavePath = savePath;
}

bool CMappingSet::Load()
{
    // Pending changes are saved to the current save path before the set is emptied, and only that
    // save's result is returned.
    const bool saved = Clear();
    std::error_code error;
    // A failing existence check is treated as an absent file.
    if (m_strIniPath.empty() || !std::filesystem::exists(m_strIniPath, error))
        return saved;
    platform::MessageSink &messages = m_pMessages ? *m_pMessages : platform::silentMessages();
    // Not read while another program is saving it (the user is told).
    const bool busy =
        platform::recoverBeforeUse(m_strIniPath, messages) == platform::SaveRecovery::Busy;
    CIniFile ini;
    // A busy or unreadable file leaves the set empty without affecting the return value.
    if (!busy && ini.Open(m_strIniPath)) {
        // Each mapping may take at most the smaller of what remains and kMaxVariables. Only
        // mappings that loaded without error use up the budget; with 8000 columns already used,
        // the next gets at most 192. Mappings with a load error stay in the set, so conversion can
        // report them.
        int budget = kMaxSetVariables;
        for (const auto &section : ini.GetSections()) {
            auto mapping = std::make_unique<CVariableMapping>();
            mapping->Load(*section, std::min(budget, CVariableMapping::kMaxVariables));
            budget -= mapping->GetLoadError().empty() ? mapping->GetVariableCount() : 0;
            m_arMappings.push_back(std::move(mapping));
        }
    }
    // m_nMappings follows the vector's size after every change.
    m_nMappings = static_cast<int>(m_arMappings.size());
    m_bModified = false;
    return saved;
}

bool CMappingSet::Clear()
{
    bool saved = true;
    if (m_bModified)
        saved = Save();
    m_arMappings.clear();
    m_nMappings = 0;
    m_bModified = false;
    return saved;
}

bool CMappingSet::Save()
{
    m_strError.clear();
    if (m_strSavePath.empty())
        return true;
    // INI sections are found without regard to case: two mappings of one name would be
    // merged into one section on reading back.
    for (std::size_t i = 0; i < m_arMappings.size(); ++i) {
        // The first failing name check or the first duplicate stops the save before anything is
        // written.
        m_strError = m_arMappings[i]->CheckNames();
        if (!m_strError.empty())
            return false;
        // Each mapping is compared with all earlier ones, so "Angle" and "ANGLE" are rejected
        // together.
        for (std::size_t j = 0; j < i; ++j) {
            if (platform::equalNoCase(m_arMappings[j]->m_strGcdName,
                                      m_arMappings[i]->m_strGcdName)) {
                m_strError = platform::formatv("The GCD Variable %s is defined more than once",
                                               m_arMappings[i]->m_strGcdName);
                return false;
            }
        }
    }
    // One profile per mapping: a profile finds keys by walking its lines, so one profile for
    // the whole file would make saving a large set quadratic in the file's length.
    std::string text;
    for (const auto &mapping : m_arMappings) {
        platform::IniFile profile = platform::IniFile::parse({});
        mapping->Save(profile);
        text += profile.text();
    }
    // The user's settings folder may not exist yet on a fresh install.
    const std::filesystem::path folder = std::filesystem::path(m_strSavePath).parent_path();
    std::error_code error;
    // A failure to create the folder is not reported here; the write below then fails and sets the
    // error.
    if (!folder.empty())
        std::filesystem::create_directories(folder, error);
    platform::recoverBeforeUse(m_strSavePath,
                               m_pMessages ? *m_pMessages : platform::silentMessages());
    if (platform::saveFileAtomically(m_strSavePath, text) != platform::FileError::None) {
        m_strError = platform::formatv("Could not save the mapping file %s", m_strSavePath);
        return false;
    }
    // After a successful save, later loads read the user's copy.
    m_strIniPath = m_strSavePath;
    return true;
}

void CMappingSet::Add(std::unique_ptr<CVariableMapping> mapping)
{
    // A null mapping is ignored and does not mark the set modified.
    if (!mapping)
        return;
    m_arMappings.push_back(std::move(mapping));
    m_nMappings = static_cast<int>(m_arMappings.size());
    m_bModified = true;
}

void CMappingSet::Remove(int index)
{
    if (index < 0 || index >= m_nMappings)
        return;
    m_arMappings.erase(m_arMappings.begin() + index);
    m_nMappings = static_cast<int>(m_arMappings.size());
    m_bModified = true;
}

CVariableMapping *CMappingSet::GetAt(int index)
{
    if (index < 0 || index >= m_nMappings)
        return nullptr;
    return m_arMappings[static_cast<std::size_t>(index)].get();
}

const CVariableMapping *CMappingSet::GetAt(int index) const
{
    // The const overload goes through the non-const one, which changes nothing.
    return const_cast<CMappingSet *>(this)->GetAt(index);
}

std::string CMappingSet::FindGcdName(const std::string &xlsName) const
{
    // Both names are normalised, and the first mapping in set order wins.
    const std::string wanted = NormalizeName(xlsName);
    for (const auto &mapping : m_arMappings) {
        for (int j = 0; j < mapping->GetVariableCount(); ++j) {
            if (platform::equalNoCase(NormalizeName(mapping->GetXlsName(j)), wanted))
                return mapping->m_strGcdName;
        }
    }
    return {};
}

} // namespace strideko
