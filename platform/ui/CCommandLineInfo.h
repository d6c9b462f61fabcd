// What the command line asks for. A plain argument is the file; "-p" prints it and "-pt" prints
// it to the printer named next. Every absolute Linux path begins with "/", so "/" never starts
// an option here.
#pragma once

#include <QString>
#include <QStringList>

namespace platform {

class CCommandLineInfo
{
public:
    enum Command { FileNew, FileOpen, FilePrint, FilePrintTo, FileNothing };

    // The arguments after the program name.
    void Parse(const QStringList &arguments);

    Command m_nShellCommand = FileNew;
    QString m_strFileName;
    QString m_strPrinterName;
};

} // namespace platform
