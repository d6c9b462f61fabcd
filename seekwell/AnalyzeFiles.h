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

// Reads each file in order and, when it can be read and passes every line, hands its record to
// addRecord (which appends it to the document's records and adds its row to the list). Files
// that cannot be read are skipped without a message. After each file read: one progress step,
// the position set to its index, and a Cancel poll; Cancel stops the analysis, and the records
// handed on so far stay.
void AnalyzeFiles(const std::vector<std::string> &files, const std::vector<std::string> &lines,
                  platform::ProgressSink &progress,
                  const std::function<void(CFRecords &&)> &addRecord,
                  platform::MessageSink *messages = nullptr);

} // namespace seekwell
