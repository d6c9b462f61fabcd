// Building and writing Strideko's GCD files.
#include "strideko/CGcd.h"

#include "common/GcdGrammar.h"
#include "common/GcdKeywords.h"
#include "platform/base/NumberText.h"

namespace strideko {

std::string CGcdData::BuildTitle() const
{
    // The stored 8-bit dimensions are widened to the 16-bit list formatGcdTitle takes; the
    // averaged flag is simply whether the averaged-file count is nonzero.
    const std::vector<std::uint16_t> dims(m_arDims.begin(), m_arDims.end());
    return common::formatGcdTitle(m_bNumeric ? common::GcdSectionKind::Numeric
                                             : common::GcdSectionKind::Text,
                                  m_strName, dims, m_nFilesAveraged != 0, m_nFilesAveraged);
}

// Records the path and flag only and always succeeds; nothing is read or opened.
bool CGcd::Open(const std::string &path, bool newFile)
{
    m_strFileName = path;
    m_bNewFile = newFile;
    return true;
}

void CGcd::AddSingleValue(const std::string &title, bool numeric, const std::string &value)
{
    auto section = std::make_unique<CGcdData>();
    // The whole title, sign included, is stored as the name until PrepareSections splits it.
    section->m_strName = title;
    section->m_bNumeric = numeric ? 1 : 0;
    section->m_arLines.push_back(value);
    m_arSections.push_back(std::move(section));
}

void CGcd::AddSection(std::unique_ptr<CGcdData> section)
{
    // A null section is ignored.
    if (section)
        m_arSections.push_back(std::move(section));
}

// Must run once, after all sections are added: each pass drops the name's first character, so a
// second call would cut a real character from every name.
void CGcd::PrepareSections()
{
    for (const auto &section : m_arSections) {
        const std::string title = section->m_strName;
        section->m_bNumeric =
            common::gcdTitleKind(title) == common::GcdSectionKind::Numeric ? 1 : 0;
        const std::string_view rest =
            title.empty() ? std::string_view() : std::string_view(title).substr(1);
        section->m_arDims.clear();
        if (!section->m_bNumeric) {
            section->m_strName = rest;
            continue;
        }
        std::vector<std::uint16_t> dims;
        common::splitGcdDimensions(rest, section->m_strName, dims);
        // This writer keeps each dimension in 8 bits.
        for (std::uint16_t d : dims)
            section->m_arDims.push_back(static_cast<std::uint8_t>(d & 0xFF));
    }
}

platform::FileError CGcd::OpenForWrite(bool create)
{
    // Resets the buffer so no lines from an earlier write carry over.
    m_lines = platform::LineWriter();
    m_error = m_file.open(m_strFileName);
    m_bFileOpen = m_error == platform::FileError::None;
    return m_error;
}

bool CGcd::writeLine(std::string_view line)
{
    if (!m_bFileOpen)
        return false;
    // Lines collect in the shared line writer (CR LF ends) and go to the file in blocks.
    m_lines.writeLine(line);
    // Buffered text is written out once it reaches 64 KiB (65536 bytes).
    if (m_lines.text().size() >= kFlushBytes)
        return flushLines();
    return true;
}

bool CGcd::flushLines()
{
    if (!m_file.write(m_lines.take())) {
        // Keeps the first error recorded, so a failed open is not masked by a later write failure.
        if (m_error == platform::FileError::None)
            m_error = platform::FileError::WriteFailed;
        return false;
    }
    m_lines = platform::LineWriter();
    return true;
}

bool CGcd::WriteHeader()
{
    return writeLine(platform::formatv(common::GcdKeyword::convertHeaderFormat, kVersionText));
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
        // The file is committed only if nothing failed and the final flush succeeds; otherwise it
        // is cancelled and the old file stays.
        if (m_error == platform::FileError::None && flushLines())
            m_error = m_file.commit();
        else
            m_file.cancel();
        m_bFileOpen = false;
    }
    // Sections are cleared in every case, so a second write has nothing to write.
    m_arSections.clear();
    return m_error;
}

platform::FileError CGcd::Write()
{
    if (OpenForWrite(true) != platform::FileError::None) {
        m_arSections.clear();
        return m_error;
    }
    // Their results can be ignored: a failed write is recorded in m_error, and Close then cancels.
    WriteHeader();
    WriteSections();
    return Close();
}

} // namespace strideko
