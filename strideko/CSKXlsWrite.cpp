// Writing a spreadsheet export back (after a numbered backup of the file read) and switching it
// between the package's type 2 and type 3 forms.
#include "strideko/CSKXls.h"

#include "platform/base/AsciiText.h"
#include "platform/base/FileIO.h"
#include "platform/base/LineIO.h"
#include "platform/base/Message.h"
#include "platform/base/NumberText.h"

#include <filesystem>
#include <vector>

namespace strideko {

namespace {
bool fileExists(const std::string &path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

bool samePath(const std::string &a, const std::string &b)
{
    if (a == b)
        return true;
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

// Copies path to its first free backup name, which backups collects; false with the message
// shown when that fails.
bool backUp(const std::string &path, std::vector<std::string> &backups,
            platform::MessageSink &messages)
{
    const std::string backup = CSKXls::BackupName(path);
    std::string bytes;
    if (fileExists(backup) || platform::readWholeFile(path, bytes) != platform::FileError::None ||
        platform::saveFileAtomically(backup, bytes) != platform::FileError::None) {
        messages.show(platform::formatv("Could not backup %s to %s", path, backup));
        return false;
    }
    backups.push_back(backup);
    return true;
}

// A save that failed left every file as it was (the target is replaced only once it is
// written whole), so the copies made for it are removed rather than left to pile up.
void removeBackups(const std::vector<std::string> &backups)
{
    for (const std::string &backup : backups) {
        std::error_code error;
        std::filesystem::remove(backup, error);
    }
}
} // namespace

std::string CSKXls::BackupName(const std::string &path)
{
    for (long long n = 1;; ++n) {
        std::string candidate = path + ".old." + platform::formatInt(n);
        if (!fileExists(candidate))
            return candidate;
    }
}

std::string CSKXls::BuildText() const
{
    platform::LineWriter writer;
    for (const auto &header : m_arHeaderRows)
        writer.writeLine(header->m_strLine);
    std::string line;
    for (std::size_t i = 0; i < m_arColumns.size(); ++i) {
        if (i > 0)
            line += '\t';
        line += m_arColumns[i]->m_strName;
    }
    writer.writeLine(line);
    for (int row = 0; row < m_nRows; ++row) {
        line.clear();
        for (std::size_t i = 0; i < m_arColumns.size(); ++i) {
            if (i > 0)
                line += '\t';
            float value = 0.0f;
            if (m_arColumns[i]->GetValue(row, value))
                line += platform::formatFixed(value, 3);
        }
        writer.writeLine(line);
    }
    return writer.take();
}

bool CSKXls::Write(const std::string &target, platform::MessageSink &messages) const
{
    std::vector<std::string> backups;
    if (!backUp(m_strPathName, backups, messages))
        return false;
    // Writing over another existing file keeps a copy of that one too.
    if (!samePath(target, m_strPathName) && fileExists(target) &&
        !backUp(target, backups, messages)) {
        removeBackups(backups);
        return false;
    }
    platform::AtomicFile file;
    const platform::FileError opened = file.open(target);
    if (opened != platform::FileError::None || !file.write(BuildText()) ||
        file.commit() != platform::FileError::None) {
        file.cancel();
        removeBackups(backups);
        messages.show(opened == platform::FileError::UntrustedLink
                          ? platform::untrustedLinkMessage(target)
                          : std::string("Could not create output file"));
        return false;
    }
    if (!file.notice().empty())
        messages.show(file.notice());
    return true;
}

void CSKXls::SetVersion(float version)
{
    m_fVersion = version;
    const std::string number = platform::formatFixed(version, 0);
    m_strFirstLine = "Version\t" + number;
    const int row = FindHeaderRow("Version");
    if (row < 0)
        return;
    CSKHeader &header = *m_arHeaderRows[static_cast<std::size_t>(row)];
    if (header.m_arValues.empty())
        header.m_arValues.push_back(number);
    else
        header.m_arValues[0] = number;
    header.m_strLine = m_strFirstLine;
}

bool CSKXls::ConvertTypeEnabled(float version)
{
    return version >= 2.0f;
}

std::string CSKXls::ConvertTypeText(float version, const std::string &currentText)
{
    if (version >= 2.0f && version < 3.0f)
        return "Convert to Type 3";
    if (version >= 3.0f)
        return "Convert to Type 2";
    return currentText;
}

bool CSKXls::ConvertType(platform::MessageSink &messages)
{
    // The menu item is disabled below type 2; the command checks again so that no other way
    // of reaching it turns a type 1 file into type 2.
    if (!ConvertTypeEnabled(m_fVersion))
        return false;
    static constexpr const char *kTilts[2] = {"Trunk_Lat_Tilt", "Pelvis_Lat_Tilt"};
    bool found[2] = {false, false};
    for (int t = 0; t < 2; ++t) {
        for (auto &column : m_arColumns) {
            if (platform::equalNoCase(column->m_strName, kTilts[t])) {
                column->Negate();
                found[t] = true;
            }
        }
    }
    for (int t = 0; t < 2; ++t) {
        if (!found[t])
            messages.show(platform::formatv("Could not find the column %s", kTilts[t]));
    }
    if (!found[0] && !found[1])
        return false;
    SetVersion(m_fVersion >= 2.0f && m_fVersion < 3.0f ? 3.0f : 2.0f);
    return true;
}

} // namespace strideko
