// Building and writing Strideko's GCD files.
#include "strideko/CGcd.h"

#include "strideko/SKNames.h"
#include "strideko/SKNumbers.h"
#include "strideko/SplitAtChar.h"

#include "platform/base/NumberText.h"

namespace strideko {

std::string CGcdData::BuildTitle() const
{
    std::string title = m_bNumeric ? "!" : "$";
    title += m_strName;
    for (std::uint8_t d : m_arDims)
        title += platform::formatv("-%d", static_cast<int>(d));
    if (m_nFilesAveraged != 0)
        title += platform::formatv(" %d", static_cast<int>(m_nFilesAveraged));
    return title;
}

bool CGcd::Open(const std::string &path, bool newFile)
{
    m_strFileName = path;
    m_bNewFile = newFile;
    return true;
}

void CGcd::AddSingleValue(const std::string &title, bool numeric, const std::string &value)
{
    auto section = std::make_unique<CGcdData>();
    section->m_strName = title;
    section->m_bNumeric = numeric ? 1 : 0;
    section->m_arLines.push_back(value);
    m_arSections.push_back(std::move(section));
}

void CGcd::AddSection(std::unique_ptr<CGcdData> section)
{
    if (section)
        m_arSections.push_back(std::move(section));
}

void CGcd::PrepareSections()
{
    for (const auto &section : m_arSections) {
        const std::string title = section->m_strName;
        section->m_bNumeric = (!title.empty() && title[0] == '$') ? 0 : 1;
        const std::string rest = title.empty() ? std::string() : title.substr(1);
        section->m_arDims.clear();
        if (!section->m_bNumeric) {
            section->m_strName = rest;
            continue;
        }
        const std::vector<std::string> pieces = SplitAtChar(rest, '-', false);
        if (pieces.size() <= 1) {
            section->m_strName = rest;
            continue;
        }
        section->m_strName = pieces[0];
        for (std::size_t i = 1; i < pieces.size(); ++i)
            section->m_arDims.push_back(static_cast<std::uint8_t>(LeadingInt(pieces[i]) & 0xFF));
    }
}

platform::FileError CGcd::OpenForWrite(bool create)
{
    m_error = m_file.open(m_strFileName);
    m_bFileOpen = m_error == platform::FileError::None;
    return m_error;
}

bool CGcd::writeLine(std::string_view line)
{
    if (!m_bFileOpen)
        return false;
    if (!m_file.write(line) || !m_file.write("\r\n", 2)) {
        if (m_error == platform::FileError::None)
            m_error = platform::FileError::WriteFailed;
        return false;
    }
    return true;
}

bool CGcd::WriteHeader()
{
    return writeLine(platform::formatv("#!DST-2.0 GCD KVQ STRIDEKO %s", kVersionText));
}

bool CGcd::WriteSections()
{
    for (const auto &section : m_arSections) {
        if (!section->m_bWrite)
            continue;
        if (!writeLine(section->BuildTitle()))
            return false;
        for (const std::string &line : section->m_arLines) {
            if (!writeLine(line))
                return false;
        }
    }
    return true;
}

platform::FileError CGcd::Close()
{
    if (m_bFileOpen) {
        if (m_error == platform::FileError::None)
            m_error = m_file.commit();
        else
            m_file.cancel();
        m_bFileOpen = false;
    }
    m_arSections.clear();
    return m_error;
}

platform::FileError CGcd::Write()
{
    if (OpenForWrite(true) != platform::FileError::None) {
        m_arSections.clear();
        return m_error;
    }
    WriteHeader();
    WriteSections();
    return Close();
}

} // namespace strideko
