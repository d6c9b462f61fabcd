// Saving the editor's file: the header line, then every section's title and lines, written to a
// temporary file that replaces the old one only when all of it was written.
#include "stavlo/CGcd.h"

#include "common/GcdSave.h"
#include "platform/base/LineIO.h"

namespace stavlo {

bool CGcd::Save(const std::string &path)
{
    // What would not read back as held is refused before anything is written.
    for (const auto &section : m_arSections) {
        const std::string problem = section->WriteProblem();
        if (!problem.empty()) {
            showMessage(problem);
            return false;
        }
    }
    if (!common::saveGcdFile(
            path, m_strHeader, m_arSections.size(),
            [this](std::size_t i) -> const std::string & { return m_arSections[i]->GetHeader(); },
            [this](std::size_t i, platform::LineWriter &lines) { m_arSections[i]->Write(lines); },
            *m_messages, *m_progress))
        return false;
    m_strFileName = path;
    return true;
}

} // namespace stavlo
