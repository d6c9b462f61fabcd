// Saving the editor's file: the header line, then every section's title and lines, written to a
// temporary file that replaces the old one only when all of it was written.
#include "stavlo/CGcd.h"

#include "common/GcdSave.h"

#include <new>
#include <utility>
#include <vector>

namespace stavlo {

bool CGcd::Save(const std::string &path)
{
    // The lines of changed sections are formatted once, written from there, and become the
    // sections' lines only once the file is in place: a save that fails, for want of memory
    // too, leaves every section and the file's name as they were.
    std::vector<std::pair<std::size_t, common::GcdLines>> regenerated;
    std::string savedName;
    try {
        // What would not read back as held is refused before anything is written.
        for (const auto &section : sections()) {
            const std::string problem = section->WriteProblem();
            if (!problem.empty()) {
                showMessage(problem);
                return false;
            }
        }
        savedName = path;
        if (!common::saveGcdFile(
                path, GetHeader(), GetSections().size(),
                [this](std::size_t i) -> const std::string & { return sections()[i]->GetHeader(); },
                [this, &regenerated](std::size_t i, std::string &out) {
                    const CGcdData &section = *sections()[i];
                    out.append(section.GetHeader());
                    out.append("\r\n", 2);
                    if (section.AreLinesStale() && !section.IsText()) {
                        regenerated.emplace_back(i, section.FormatLines());
                        regenerated.back().second.appendWithLineEnds(out);
                    } else {
                        section.GetLines().appendWithLineEnds(out);
                    }
                },
                *m_messages, *m_progress))
            return false;
    } catch (const std::bad_alloc &) {
        showMessage(common::gcdNoMemoryToSaveText(path));
        return false;
    }
    for (auto &[index, lines] : regenerated)
        sections()[index]->AdoptLines(std::move(lines));
    SetFileName(std::move(savedName));
    return true;
}

} // namespace stavlo
