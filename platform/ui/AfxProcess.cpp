// Starting programs.
#include "platform/ui/AfxProcess.h"

#include <QFileInfo>
#include <QProcess>

namespace platform {

namespace {
std::function<bool(const QString &, const QStringList &)> &Handler()
{
    static std::function<bool(const QString &, const QStringList &)> handler;
    return handler;
}
} // namespace

bool AfxIsExecutableFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.isAbsolute() && info.isFile() && info.isExecutable();
}

bool AfxStartProgram(const QString &program, const QStringList &arguments)
{
    if (!AfxIsExecutableFile(program))
        return false;
    if (Handler())
        return Handler()(program, arguments);
    // The program file itself is run with the list as its argv: no shell reads any of it.
    return QProcess::startDetached(program, arguments);
}

void AfxSetStartProgramHandler(std::function<bool(const QString &, const QStringList &)> handler)
{
    Handler() = std::move(handler);
}

} // namespace platform
