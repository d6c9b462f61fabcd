// Starting another program: always with an argument vector, never through a shell, so a file
// name holding quotes, "$", ";" or line breaks reaches the program as the one argument it is.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

// True when path is absolute and names a regular file (links followed) that may be executed.
bool AfxIsExecutableFile(const QString &path);

// Starts program with the arguments, detached from this one; false when program is not an
// executable regular file (AfxIsExecutableFile) or it could not be started.
bool AfxStartProgram(const QString &program, const QStringList &arguments);
// Replaces the start for the calls above (tests record them); the executable check still comes
// first. An empty function restores the real start.
void AfxSetStartProgramHandler(
    std::function<bool(const QString &program, const QStringList &arguments)> handler);

} // namespace platform
