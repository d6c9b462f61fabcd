// Saving the editor's file: the header line, then every section's title and lines, written to a
// temporary file that replaces the old one only when all of it was written.
#include "stavlo/CGcd.h"

#include "platform/base/Convert.h"
#include "platform/base/FileIO.h"
#include "platform/base/LineIO.h"
#include "platform/base/Message.h"
#include "platform/base/NumberText.h"
#include "platform/base/Progress.h"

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
    if (!writeSections(path))
        return false;
    m_strFileName = path;
    return true;
}

bool CGcd::writeSections(const std::string &path)
{
    platform::AtomicFile file;
    if (file.open(path) != platform::FileError::None) {
        showMessage(platform::formatv("Could not open (or create) %s for writing", path));
        return false;
    }
    platform::LineWriter lines;
    lines.writeLine(m_strHeader);
    bool written = file.write(lines.take());
    m_progress->beginProgress(0, platform::saturatingNarrow<int>(m_arSections.size()), 1, false,
                              "");
    for (std::size_t i = 0; written && i < m_arSections.size(); ++i) {
        CGcdData &section = *m_arSections[i];
        m_progress->setProgressText("Saving : " + section.m_strHeader);
        section.Write(lines);
        written = file.write(lines.take());
        m_progress->stepProgress();
    }
    m_progress->endProgress();
    // A write that failed part-way (a full disk) or a failed rename leaves the old file as it
    // was; the temporary file is removed.
    const platform::FileError error = written ? file.commit() : file.error();
    if (!written || error != platform::FileError::None) {
        file.cancel();
        showMessage(
            platform::formatv("Could not write %s: %s", path, platform::fileErrorText(error)));
        return false;
    }
    return true;
}

} // namespace stavlo
