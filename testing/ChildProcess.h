// Runs a piece of a test in a forked child: as an ordinary user (so a read-only folder stops
// even root's test runs), or with process limits the test must not keep.
#pragma once

#include <cerrno>
#include <csignal>
#include <functional>

#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform_test {

constexpr int kChildCannotDropRights = 77;
// The ordinary user a child of a test run as root becomes: 65534 is "nobody" on Debian.
constexpr uid_t kOrdinaryUser = 65534;

// The child's exit code (body's result, 0-125), or -1 when it did not exit normally.
inline int runInChild(const std::function<int()> &body, bool asOrdinaryUser)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        if (asOrdinaryUser && ::geteuid() == 0) {
            if (::setgid(kOrdinaryUser) != 0 || ::setuid(kOrdinaryUser) != 0)
                ::_exit(kChildCannotDropRights);
        }
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// A user id that is neither this process's nor runInChild's ordinary user: another user of the
// machine, for a test that runs as root.
constexpr uid_t kOtherUser = 12345;

// A child process that holds something (a lock, an open file) from the constructor's return
// until the object goes: hold runs in the child, as user uid when the test runs as root (-1: as
// this process's user), and the child keeps what it holds until the parent lets it go.
class HeldInChild
{
public:
    explicit HeldInChild(const std::function<bool()> &hold, uid_t uid = static_cast<uid_t>(-1))
    {
        int ready[2];
        int release[2];
        if (::pipe(ready) != 0)
            return;
        if (::pipe(release) != 0) {
            ::close(ready[0]);
            ::close(ready[1]);
            return;
        }
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            char held = 'n';
            if (uid != static_cast<uid_t>(-1) && ::geteuid() == 0 &&
                (::setgid(uid) != 0 || ::setuid(uid) != 0))
                held = 'r';
            else if (hold())
                held = 'y';
            (void)!::write(ready[1], &held, 1);
            char c = 0;
            (void)!::read(release[0], &c, 1); // returns once the parent closes its end
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        m_release = release[1];
        char held = 0;
        while (::read(ready[0], &held, 1) < 0 && errno == EINTR) {
        }
        ::close(ready[0]);
        m_held = held == 'y';
        m_cannotDropRights = held == 'r';
    }
    ~HeldInChild()
    {
        if (m_release >= 0)
            ::close(m_release);
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0);
    }
    HeldInChild(const HeldInChild &) = delete;
    HeldInChild &operator=(const HeldInChild &) = delete;

    bool held() const { return m_held; }
    bool cannotDropRights() const { return m_cannotDropRights; }

private:
    pid_t m_pid = -1;
    int m_release = -1;
    bool m_held = false;
    bool m_cannotDropRights = false;
};

// For the child's body: write() fails with EFBIG once a file would pass bytes (SIGXFSZ ignored),
// as a full disk fails a write part-way. False when the limit could not be set.
inline bool limitFileSize(rlim_t bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

} // namespace platform_test
