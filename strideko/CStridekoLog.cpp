// Strideko's log.
#include "strideko/CStridekoLog.h"

#include "platform/base/FileIO.h"
#include "platform/base/LineIO.h"
#include "platform/base/Message.h"

namespace strideko {

namespace {
constexpr std::string_view kErrorPrefix = "ERROR :";
constexpr std::string_view kCouldNotOpen = "Could not open Log file";
} // namespace

void CStridekoLog::AddLogLine(std::string_view text)
{
    m_arLogLines.emplace_back(text);
    if (text.substr(0, kErrorPrefix.size()) == kErrorPrefix)
        m_bLogErrors = true;
}

bool CStridekoLog::FlushLog(platform::MessageSink &messages)
{
    // A flush killed while it wrote the log in place left it torn: its old lines come back first.
    // While another program is saving it, the lines wait for the next flush.
    const bool busy = !m_strLogPath.empty() && platform::recoverBeforeUse(m_strLogPath, messages) ==
                                                   platform::SaveRecovery::Busy;
    std::string content;
    const platform::FileError read =
        busy ? platform::FileError::Busy : platform::readWholeFile(m_strLogPath, content);
    bool ok = !m_strLogPath.empty() &&
              (read == platform::FileError::None || read == platform::FileError::NotFound);
    if (ok) {
        platform::LineWriter writer;
        writer.write(content);
        for (const std::string &line : m_arLogLines)
            writer.writeLine(line);
        ok = platform::saveFileAtomically(m_strLogPath, writer.text()) == platform::FileError::None;
    }
    if (!ok) {
        messages.show(kCouldNotOpen);
        return false;
    }
    m_arLogLines.clear();
    return true;
}

bool CStridekoLog::ClearLogFile(platform::MessageSink &messages)
{
    m_arLogLines.clear();
    if (m_strLogPath.empty() ||
        platform::saveFileAtomically(m_strLogPath, {}) != platform::FileError::None) {
        messages.show(kCouldNotOpen);
        return false;
    }
    return true;
}

bool CStridekoLog::TakeLogErrors(bool clear)
{
    const bool errors = m_bLogErrors;
    if (clear)
        m_bLogErrors = false;
    return errors;
}

} // namespace strideko
