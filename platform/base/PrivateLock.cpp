// The user's private locks: lock files opened without following a link or waiting on a pipe,
// checked through their descriptors before anything waits on them.
#include "platform/base/PrivateLock.h"

#include "platform/base/InPlaceSave.h"
#include "platform/base/NumberText.h"
#include "platform/base/SaveRecord.h"

#include <atomic>
#include <cerrno>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The end of the LockWaitLimit that lives, in ticks of LockClock; 0 while none lives.
std::atomic<LockClock::rep> g_limit{0};

// A folder the user owns and nobody else may write: nobody else can put a file in it.
bool privateFolderFd(int fd)
{
    struct stat st
    {
    };
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The user's own regular file that nobody else may open: flock needs no more than a read-only
// descriptor, so a lock file others may read is one they can hold.
bool ownLockFile(const struct stat &st)
{
    return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

FileError openFailure(int err)
{
    switch (err) {
    case ELOOP: // a symbolic link under the lock's name
    case EACCES:
    case EPERM:
    case EROFS:
        return FileError::AccessDenied;
    default:
        return detail::fileErrorFromErrno(err, FileError::Other);
    }
}

// Waits until deadline for an exclusive flock of fd; false when another holds it throughout. A
// file system without locks lets the lock go unserialised, as it lets every writer.
bool waitForLock(int fd, LockClock::time_point deadline)
{
    std::chrono::milliseconds pause(1);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return true;
        const auto now = LockClock::now();
        if (now >= deadline)
            return false;
        std::this_thread::sleep_for(std::min<LockClock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(10));
    }
}

// Whether the folder's entry name is still the file fd holds (a holder before removed it).
bool stillNamedIn(int folder, const std::string &name, int fd)
{
    struct stat held
    {
    };
    struct stat named
    {
    };
    return ::fstat(fd, &held) == 0 && held.st_nlink > 0 &&
           ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

} // namespace

PrivateLock::~PrivateLock()
{
    release();
}

PrivateLock::PrivateLock(PrivateLock &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_folder(std::exchange(other.m_folder, -1)),
      m_name(std::move(other.m_name))
{}

PrivateLock &PrivateLock::operator=(PrivateLock &&other) noexcept
{
    if (this != &other) {
        release();
        m_fd = std::exchange(other.m_fd, -1);
        m_folder = std::exchange(other.m_folder, -1);
        m_name = std::move(other.m_name);
    }
    return *this;
}

void PrivateLock::release()
{
    // The entry goes while the lock is held: a process waiting on this file finds it unnamed
    // once it has the lock, and opens the lock anew.
    if (m_fd >= 0 && m_folder >= 0)
        ::unlinkat(m_folder, m_name.c_str(), 0);
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_folder >= 0)
        ::close(m_folder);
    m_fd = -1;
    m_folder = -1;
    m_name.clear();
}

FileError PrivateLock::take(const std::string &name, LockClock::time_point deadline)
{
    release();
    // The cache folder this process holds open, trusted from "/" down.
    const std::shared_ptr<const detail::CacheFolder> cache = detail::cacheFolder(true);
    if (cache->fd < 0 || !cache->trusted)
        return FileError::AccessDenied;
    const int dir = ::fcntl(cache->fd, F_DUPFD_CLOEXEC, 0);
    if (dir < 0)
        return openFailure(errno);
    return takeAt(dir, name, deadline, true);
}

FileError PrivateLock::takeIn(const std::string &folder, const std::string &name,
                              LockClock::time_point deadline)
{
    release();
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return openFailure(errno);
    return takeAt(dir, name, deadline, false);
}

FileError PrivateLock::takeAt(int dir, const std::string &name, LockClock::time_point deadline,
                              bool removeOnRelease)
{
    if (!privateFolderFd(dir)) {
        ::close(dir);
        return FileError::AccessDenied;
    }
    for (;;) {
        // Without O_NONBLOCK, opening a named pipe would wait for its other end for ever.
        const int fd = ::openat(dir, name.c_str(),
                                O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd < 0) {
            const int err = errno;
            ::close(dir);
            return openFailure(err);
        }
        struct stat st
        {
        };
        if (::fstat(fd, &st) != 0 || !ownLockFile(st)) {
            ::close(fd);
            ::close(dir);
            return FileError::AccessDenied;
        }
        if (!waitForLock(fd, deadline)) {
            ::close(fd);
            ::close(dir);
            return FileError::Busy;
        }
        if (!removeOnRelease || stillNamedIn(dir, name, fd)) {
            m_fd = fd;
            m_folder = removeOnRelease ? dir : -1;
            m_name = removeOnRelease ? name : std::string();
            if (!removeOnRelease)
                ::close(dir);
            return FileError::None;
        }
        ::close(fd); // its holder removed it before it went: the lock is a new file now
    }
}

std::string privateLockFolder()
{
    return saveCacheFolder();
}

std::string saveLockName(const struct stat &st)
{
    return "save-" + std::to_string(st.st_dev) + "-" + std::to_string(st.st_ino) + ".lock";
}

std::string storeLockName(const struct stat &folder, std::string_view name)
{
    return "store-" + std::to_string(folder.st_dev) + "-" + std::to_string(folder.st_ino) +
           format("-%016llx.lock", {static_cast<unsigned long long>(detail::nameHash(name))});
}

LockClock::time_point lockDeadline(std::chrono::milliseconds wait)
{
    const LockClock::time_point own = LockClock::now() + wait;
    const LockClock::rep limit = g_limit.load();
    if (limit == 0)
        return own;
    return std::min(own, LockClock::time_point(LockClock::duration(limit)));
}

LockWaitLimit::LockWaitLimit(LockClock::time_point deadline)
{
    g_limit = std::max<LockClock::rep>(deadline.time_since_epoch().count(), 1);
}

LockWaitLimit::~LockWaitLimit()
{
    g_limit = 0;
}

} // namespace platform
