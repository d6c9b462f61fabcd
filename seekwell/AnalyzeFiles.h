// The analysis step of a search: each collected C3D file read and tested against the filter.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {
class MessageSink;
class ProgressSink;
} // namespace platform

namespace seekwell {

class CFRecords;
class CSeekwellDoc;

// Reads each file in order and, when it can be read and passes every line, appends its record
// to doc and hands it to addResultRow. Files that cannot be read are skipped without a message.
// After each file read: one progress step, the position set to its index, and a Cancel poll;
// Cancel stops the analysis and keeps the records made so far.
void AnalyzeFiles(const std::vector<std::string> &files, const std::vector<std::string> &lines,
                  CSeekwellDoc &doc, platform::ProgressSink &progress,
                  const std::function<void(const CFRecords &)> &addResultRow,
                  platform::MessageSink *messages = nullptr);

} // namespace seekwell
