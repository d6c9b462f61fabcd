// What the command line asks for.
#include "platform/ui/CCommandLineInfo.h"

#include <gtest/gtest.h>

using platform::CCommandLineInfo;

namespace {

struct CommandLineCase
{
    QStringList args;
    CCommandLineInfo::Command command;
    QString file;
    QString printer;
};

TEST(CCommandLineInfo, Parse_TableOfCommandLines)
{
    const CommandLineCase cases[] = {
        {{}, CCommandLineInfo::FileNew, "", ""},
        // An absolute path begins with "/" and is a file, never a switch.
        {{"/home/lab/walk01.c3d"}, CCommandLineInfo::FileOpen, "/home/lab/walk01.c3d", ""},
        {{"p"}, CCommandLineInfo::FileOpen, "p", ""},
        {{"-p", "/data/a.gcd"}, CCommandLineInfo::FilePrint, "/data/a.gcd", ""},
        {{"-pt", "/data/a.gcd", "Lab Printer"},
         CCommandLineInfo::FilePrintTo,
         "/data/a.gcd",
         "Lab Printer"},
        // A caller that quotes the path as Windows programs do.
        {{"\"/data/with space.c3d\""}, CCommandLineInfo::FileOpen, "/data/with space.c3d", ""},
        // Switches of no meaning here (DDE among them) are passed over.
        {{"-dde", "/data/b.prm"}, CCommandLineInfo::FileOpen, "/data/b.prm", ""},
        {{"-dde"}, CCommandLineInfo::FileNew, "", ""},
        {{"/a.c3d", "/b.c3d"}, CCommandLineInfo::FileOpen, "/a.c3d", ""},
    };
    for (const CommandLineCase &c : cases) {
        CCommandLineInfo info;
        info.Parse(c.args);
        SCOPED_TRACE(c.args.join(' ').toStdString());
        EXPECT_EQ(info.m_nShellCommand, c.command);
        EXPECT_EQ(info.m_strFileName, c.file);
        EXPECT_EQ(info.m_strPrinterName, c.printer);
    }
}

} // namespace
