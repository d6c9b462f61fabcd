// Runs a piece of a test in a forked child: as an ordinary user (so a read-only folder stops
// even root's test runs), or with process limits the test must not keep.
#pragma once

#include <csignal>
#include <functional>

#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform_test {

constexpr int kChildCannotDropRights = 77;

// The child's exit code (body's result, 0-125), or -1 when it did not exit normally.
inline int runInChild(const std::function<int()> &body, bool asOrdinaryUser)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        if (asOrdinaryUser && ::geteuid() == 0) {
            // 65534 is "nobody" on Debian.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(kChildCannotDropRights);
        }
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// For the child's body: write() fails with EFBIG once a file would pass bytes (SIGXFSZ ignored),
// as a full disk fails a write part-way. False when the limit could not be set.
inline bool limitFileSize(rlim_t bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

} // namespace platform_test
