// The export of chosen variables of many files into one tab-separated table: the check of each
// file against the choice, the header line and the rows, and the whole run over the list with
// its progress, Cancel and per-file log texts.
#pragma once

#include "gaitsmith/CGcd.h"

#include <string>
#include <vector>

namespace platform {
class MessageSink;
class ProgressSink;
} // namespace platform

namespace gaitsmith {

// Variables are title lines, compared without regard to case.
struct ExportChoice
{
    std::string m_strMultiVariable;
    std::vector<std::string> m_arSingleVariables;
    int m_nGaitCycleDecimals = 0;
};

// The reason the file cannot be exported (first failure wins), or empty when it can.
std::string ValidateExportFile(const CGcd &file, const ExportChoice &choice);
// The header: the multi-value name once per column, "%GC", "legid", the single-value names;
// every field followed by a tab. Empty when a chosen section is missing.
std::string ExportHeaderLine(const CGcd &file, const ExportChoice &choice);
// One line per row of the multi-value section: the value texts as read, the percentage of the
// gait cycle, the side code and the first value of each single-value section. A section of a
// single row stands at 0 percent.
std::vector<std::string> ExportRowLines(const CGcd &file, const ExportChoice &choice);

// One listed file as the export sees it.
struct ExportEntry
{
    std::string m_strPath;
    bool m_bChecked = false;
    std::string m_strLog; // set by the export
};

// Exports the checked entries into outputPath. The table is written to a temporary file and
// put in place once complete (what was exported before a Cancel included); an output that is
// one of the checked inputs is refused. False, after a message, when no table was written.
bool RunExport(std::vector<ExportEntry> &entries, const ExportChoice &choice,
               const std::string &outputPath, platform::MessageSink &messages,
               platform::ProgressSink &progress);

} // namespace gaitsmith
