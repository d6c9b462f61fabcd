// Strideko's log: lines collected in memory during a conversion and appended afterwards to the
// log file (log.txt in the user's Strideko folder); an "ERROR :" line raises the error flag.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {
class MessageSink;
}

namespace strideko {

class CStridekoLog
{
public:
    explicit CStridekoLog(std::string path = {}) : m_strLogPath(std::move(path)) {}

    void SetPath(const std::string &path) { m_strLogPath = path; }
    const std::string &GetPath() const { return m_strLogPath; }

    // Sets the error flag when the line begins with "ERROR :" at position 0.
    void AddLogLine(std::string_view text);
    // Appends the collected lines (CR LF) to the log file and forgets them; when the file
    // cannot be written, "Could not open Log file" is shown and the lines are kept.
    bool FlushLog(platform::MessageSink &messages);
    // Empties the log file and the collected lines; "Could not open Log file" on failure.
    bool ClearLogFile(platform::MessageSink &messages);
    void SetLogErrors(bool errors) { m_bLogErrors = errors; }
    // The error flag, cleared when clear is set.
    bool TakeLogErrors(bool clear);
    const std::vector<std::string> &GetLines() const { return m_arLogLines; }

private:
    std::vector<std::string> m_arLogLines;
    bool m_bLogErrors = false;
    std::string m_strLogPath;
};

} // namespace strideko
