// Prints where a program run from this executable's folder finds its shipped files: the help
// pages (as the framework and Stavlo set them), Strideko's default mapping and variable list,
// and Seekwell's known names. The installation's test copies it beside the installed programs.
#include "platform/base/AppPaths.h"
#include "platform/ui/CWinApp.h"
#include "seekwell/app/Resource.h"
#include "strideko/StridekoFiles.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication qt(argc, argv);
    for (const char *program : {"Kinora", "Gaitsmith", "Strideko", "Seekwell"}) {
        const platform::CWinApp app(program);
        std::printf("help %s %s\n", program, app.m_pszHelpFilePath.toUtf8().constData());
    }
    std::printf("help Stavlo %s\n", platform::shippedFile("Stavlo", "Stavlo.html").c_str());
    std::printf("mapping %s\n", strideko::DefaultMappingReadPath().c_str());
    std::printf("variables %s\n", strideko::KnownNamesReadPath().c_str());
    std::printf("known %s\n",
                platform::keptFileForReading("Seekwell", seekwell::kKnownNamesFile).c_str());
    return 0;
}
