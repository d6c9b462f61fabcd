// The export table.
#include "gaitsmith/app/ExportTable.h"

#include "platform/base/AsciiText.h"
#include "platform/base/FileIO.h"
#include "platform/base/Message.h"
#include "platform/base/NumberText.h"
#include "platform/base/Progress.h"

#include <filesystem>
#include <system_error>

namespace gaitsmith {

namespace {

// Returns the first section whose title line matches, ignoring case; later sections with the same
// title are never used. Returns null when none matches.
const CGcdData *firstSection(const CGcd &file, const std::string &title)
{
    for (const auto &section : file.GetSections())
        if (platform::equalNoCase(section->GetHeader(), title))
            return section.get();
    return nullptr;
}

// The chosen sections of the file; false when one is missing.
bool chosenSections(const CGcd &file, const ExportChoice &choice, const CGcdData *&multi,
                    std::vector<const CGcdData *> &singles)
{
    // singles keeps the order of m_arSingleVariables, with null for a missing title. The result is
    // false if the multi-value section or any single-value section is missing.
    multi = firstSection(file, choice.m_strMultiVariable);
    singles.clear();
    for (const std::string &title : choice.m_arSingleVariables)
        singles.push_back(firstSection(file, title));
    if (!multi)
        return false;
    for (const CGcdData *single : singles)
        if (!single)
            return false;
    return true;
}

// equivalent only decides when both paths exist. For an export file that does not exist yet, the
// paths are compared in canonical form, so "/d/a.txt" and "/d/x/../a.txt" count as the same path.
bool samePath(const std::string &a, const std::string &b)
{
    std::error_code error;
    if (std::filesystem::equivalent(a, b, error))
        return true;
    const auto ca = std::filesystem::weakly_canonical(a, error);
    const auto cb = std::filesystem::weakly_canonical(b, error);
    return !error && ca == cb;
}

} // namespace

// The checks run in a fixed order, and the first failure decides the message. Presence of the
// multi-value section and of every single-value section comes before any check for average data. A
// single-value section with two rows is refused, while one with zero rows passes.
std::string ValidateExportFile(const CGcd &file, const ExportChoice &choice)
{
    const CGcdData *multi = firstSection(file, choice.m_strMultiVariable);
    if (!multi)
        return "Multi Value Variable " + choice.m_strMultiVariable + " not present";
    for (const std::string &title : choice.m_arSingleVariables)
        if (!firstSection(file, title))
            return "Single Value Variable " + title + " not present";
    if (multi->IsAverage())
        return "Multi Value Variable " + choice.m_strMultiVariable +
               " should not contain average data";
    for (const std::string &title : choice.m_arSingleVariables) {
        const CGcdData *single = firstSection(file, title);
        if (single->IsAverage())
            return "Single Value Variable " + title + " should not contain average data";
        if (single->GetRowCount() > 1)
            return "Multi Value Variable for " + title +
                   " found where it should have been single value";
    }
    return {};
}

// With a multi-value section named "Knee" that has 3 columns and one single-value "Speed", the
// line is "Knee\tKnee\tKnee\t%GC\tlegid\tSpeed\t", trailing tab included.
std::string ExportHeaderLine(const CGcd &file, const ExportChoice &choice)
{
    const CGcdData *multi = nullptr;
    std::vector<const CGcdData *> singles;
    if (!chosenSections(file, choice, multi, singles))
        return {};
    std::string line;
    for (int c = 0; c < multi->GetColumnCount(); ++c)
        line += multi->GetName() + '\t';
    line += "%GC\tlegid\t";
    for (const CGcdData *single : singles)
        line += single->GetName() + '\t';
    return line;
}

std::vector<std::string> ExportRowLines(const CGcd &file, const ExportChoice &choice)
{
    const CGcdData *multi = nullptr;
    std::vector<const CGcdData *> singles;
    std::vector<std::string> lines;
    if (!chosenSections(file, choice, multi, singles))
        return lines;
    const int rows = multi->GetRowCount();
    const int columns = multi->GetColumnCount();
    // The "%%" becomes a literal "%", so 2 decimals give the format "%.2f".
    const std::string percentFormat = platform::formatv("%%.%df", choice.m_nGaitCycleDecimals);
    const std::string side = platform::formatInt(multi->GetSide());
    // The quotient in single precision, as the percentages have always been worked out.
    const float stepPercent = rows > 1 ? 100.0f / static_cast<float>(rows - 1) : 0.0f;
    for (int r = 0; r < rows; ++r) {
        std::string line;
        for (int c = 0; c < columns; ++c)
            line += multi->GetValueText(r, c) + '\t';
        line += platform::format(percentFormat, {static_cast<float>(r) * stepPercent}) + '\t';
        line += side + '\t';
        for (const CGcdData *single : singles)
            line += (single->GetRowCount() > 0 ? single->GetValueText(0, 0) : std::string()) + '\t';
        lines.push_back(std::move(line));
    }
    return lines;
}

// The number of files chosen for export; -1, with the warning shown, when the export file is
// one of them.
static int CountCheckedEntries(const std::vector<ExportEntry> &entries,
                               const std::string &outputPath, platform::MessageSink &messages)
{
    // The count stops at the first checked entry that names the export file. An unchecked entry
    // naming it is not refused.
    int checked = 0;
    for (const ExportEntry &entry : entries) {
        if (!entry.m_bChecked)
            continue;
        ++checked;
        if (samePath(entry.m_strPath, outputPath)) {
            messages.show("The export file " + outputPath +
                              " is one of the files to export; choose another name",
                          platform::MessageIcon::Warning, platform::MessageButtons::Ok);
            return -1;
        }
    }
    return checked;
}

bool RunExport(std::vector<ExportEntry> &entries, const ExportChoice &choice,
               const std::string &outputPath, platform::MessageSink &messages,
               platform::ProgressSink &progress)
{
    const int checked = CountCheckedEntries(entries, outputPath, messages);
    if (checked < 0)
        return false;
    platform::recoverBeforeUse(outputPath, messages);
    platform::AtomicFile output;
    // An untrusted link gets its own message; every other open failure gives "Could not open
    // file".
    if (const platform::FileError e = output.open(outputPath); e != platform::FileError::None) {
        messages.show(e == platform::FileError::UntrustedLink
                          ? platform::untrustedLinkMessage(outputPath)
                          : std::string("Could not open file"),
                      platform::MessageIcon::Warning, platform::MessageButtons::Ok);
        return false;
    }
    progress.beginProgress(0, checked + 1, 1, true, "");
    int k = 0;
    bool headerWritten = false;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        ExportEntry &entry = entries[i];
        // Every log is cleared, including those of unchecked entries, so no text from an earlier
        // run remains.
        entry.m_strLog.clear();
        if (!entry.m_bChecked)
            continue;
        progress.stepProgress();
        progress.setProgressPos(k++);
        progress.setProgressText("Exporting from " + entry.m_strPath);
        // Each input is read with its own CGcd and silent progress, so only this loop's progress
        // is shown.
        CGcd file(messages, platform::silentProgress());
        file.SetFileName(entry.m_strPath);
        if (!file.Open()) {
            entry.m_strLog = "Could not open file";
            continue;
        }
        entry.m_strLog = ValidateExportFile(file, choice);
        if (!entry.m_strLog.empty())
            continue;
        // The header is taken from the first file that passes validation; the headers of later
        // files are not compared with it.
        if (!headerWritten) {
            output.write(ExportHeaderLine(file, choice) + "\r\n");
            headerWritten = true;
        }
        for (const std::string &line : ExportRowLines(file, choice))
            output.write(line + "\r\n");
        // Cancel is checked only after a file's rows have been written; a file that failed to open
        // or validate goes straight to the next entry. The entries not yet reached get the cancel
        // text if checked and an empty log if not.
        if (progress.isProgressCancelled()) {
            for (std::size_t j = i + 1; j < entries.size(); ++j)
                entries[j].m_strLog = entries[j].m_bChecked ? "User cancelled operation" : "";
            break;
        }
    }
    // The file is committed even after a Cancel, or when no file passed, in which case the table
    // is empty and true is still returned.
    const platform::FileError result = output.commit();
    progress.endProgress();
    if (result != platform::FileError::None) {
        messages.show("Could not write " + outputPath + ": " +
                          std::string(platform::fileErrorText(result)),
                      platform::MessageIcon::Warning, platform::MessageButtons::Ok);
        return false;
    }
    // A notice from the atomic file is shown as a warning, but the export still counts as written.
    if (!output.notice().empty())
        messages.show(output.notice(), platform::MessageIcon::Warning,
                      platform::MessageButtons::Ok);
    return true;
}

} // namespace gaitsmith
