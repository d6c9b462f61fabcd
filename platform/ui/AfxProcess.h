// Starting another program: always with an argument vector, never through a shell, so a file
// name holding quotes, "$", ";" or line breaks reaches the program as the one argument it is.
// A program is opened once and checked through that descriptor (platform/base/TrustedPath.h:
// the file, every folder from "/" down, any link on the way), and what starts is that very file
// (execveat of the descriptor), so no rename or link after the check can start another one.
#pragma once

#include "platform/base/TrustedPath.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <string>

namespace platform {

// A program file opened and checked once (openTrustedProgram), to be started from its
// descriptor. Closed when the check failed: Problem() says why.
class CProgramFile
{
public:
    CProgramFile() = default;
    // path: absolute, as the setting holds it (bytes, not decoded).
    explicit CProgramFile(const std::string &path);
    ~CProgramFile();
    CProgramFile(CProgramFile &&other) noexcept;
    CProgramFile &operator=(CProgramFile &&other) noexcept;
    CProgramFile(const CProgramFile &) = delete;
    CProgramFile &operator=(const CProgramFile &) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    TrustProblem Problem() const { return m_check.problem; }
    const std::string &Path() const { return m_path; }

    // Starts the file checked, detached from this program, with its path as argv[0] and then
    // the arguments; false when it is not open or could not be started.
    bool Start(const QStringList &arguments) const;

private:
    std::string m_path;
    TrustCheck m_check{TrustProblem::NotFound, {}};
    int m_fd = -1;
};

// Opens program (CProgramFile) and starts it with the arguments; false when it is not a program
// the checks let run or it could not be started.
bool AfxStartProgram(const QString &program, const QStringList &arguments);
// Replaces the start for the calls above (tests record them); the checks still come first. An
// empty function restores the real start.
void AfxSetStartProgramHandler(
    std::function<bool(const QString &program, const QStringList &arguments)> handler);

} // namespace platform
