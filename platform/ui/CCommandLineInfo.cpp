// Command-line parsing.
#include "platform/ui/CCommandLineInfo.h"

namespace platform {

void CCommandLineInfo::Parse(const QStringList &arguments)
{
    bool print = false;
    bool printTo = false;
    for (int i = 0; i < arguments.size(); ++i) {
        QString arg = arguments[i];
        if (arg == "-p") {
            print = true;
            continue;
        }
        if (arg == "-pt") {
            printTo = true;
            continue;
        }
        if (arg.startsWith('-') && arg.size() > 1)
            continue; // an option of no meaning here, as unknown switches always were
        // A caller that quoted the path as one text (as Windows programs pass it) is accepted.
        if (arg.size() >= 2 && arg.startsWith('"') && arg.endsWith('"'))
            arg = arg.mid(1, arg.size() - 2);
        if (m_strFileName.isEmpty())
            m_strFileName = arg;
        else if (printTo && m_strPrinterName.isEmpty())
            m_strPrinterName = arg;
    }
    if (m_strFileName.isEmpty())
        m_nShellCommand = FileNew;
    else if (printTo)
        m_nShellCommand = FilePrintTo;
    else if (print)
        m_nShellCommand = FilePrint;
    else
        m_nShellCommand = FileOpen;
}

} // namespace platform
