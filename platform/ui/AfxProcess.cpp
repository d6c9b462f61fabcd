// Starting programs from the descriptor that was checked.
#include "platform/ui/AfxProcess.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

namespace {

std::function<bool(const QString &, const QStringList &)> &Handler()
{
    static std::function<bool(const QString &, const QStringList &)> handler;
    return handler;
}

// Runs the file open on fd, detached: a child starts a grandchild and ends at once, so the
// program is no child of this one and leaves no zombie behind. The grandchild runs the very file
// of the descriptor (execveat with AT_EMPTY_PATH), never a name looked up again; a pipe closed
// by a successful exec tells whether it started. Everything the children need is made before
// the fork, as only async-signal-safe calls may follow it in a program with threads.
bool StartFromDescriptor(int fd, const std::string &name, const QStringList &arguments)
{
    std::vector<std::string> words{name};
    for (const QString &argument : arguments)
        words.push_back(QFile::encodeName(argument).toStdString());
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // A script's interpreter reads it through /dev/fd/N, so that descriptor must stay open
    // across the exec; a compiled program is not handed it.
    char head[2] = {};
    const bool script = ::pread(fd, head, sizeof head, 0) == 2 && head[0] == '#' && head[1] == '!';
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return false;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (child == 0) {
        ::close(report[0]);
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild != 0) {
            const int error = errno;
            if (grandchild < 0)
                (void)!::write(report[1], &error, sizeof error);
            ::_exit(0);
        }
        sigset_t none;
        ::sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        if (script)
            ::fcntl(fd, F_SETFD, 0);
        ::execveat(fd, "", argv.data(), environ, AT_EMPTY_PATH);
        const int error = errno;
        (void)!::write(report[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(report[1]);
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t n = 0;
    while ((n = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    return n == 0;
}

} // namespace

CProgramFile::CProgramFile(const std::string &path) : m_path(path)
{
    m_fd = openTrustedProgram(path, m_check);
}

CProgramFile::~CProgramFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

CProgramFile::CProgramFile(CProgramFile &&other) noexcept
    : m_path(std::move(other.m_path)), m_check(std::move(other.m_check)),
      m_fd(std::exchange(other.m_fd, -1))
{}

CProgramFile &CProgramFile::operator=(CProgramFile &&other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_path = std::move(other.m_path);
        m_check = std::move(other.m_check);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

bool CProgramFile::Start(const QStringList &arguments) const
{
    if (m_fd < 0)
        return false;
    if (Handler())
        return Handler()(QFile::decodeName(QByteArray::fromStdString(m_path)), arguments);
    return StartFromDescriptor(m_fd, m_path, arguments);
}

bool AfxStartProgram(const QString &program, const QStringList &arguments)
{
    return CProgramFile(QFile::encodeName(program).toStdString()).Start(arguments);
}

void AfxSetStartProgramHandler(std::function<bool(const QString &, const QStringList &)> handler)
{
    Handler() = std::move(handler);
}

} // namespace platform
