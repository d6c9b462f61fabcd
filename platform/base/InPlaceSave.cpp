// In-place saves kept recoverable at every instant: the backup, the record and the copy-over in
// the save cache folder (see SaveRecord.h), under the lock that serialises saves of one file.
#include "platform/base/InPlaceSave.h"

#include "platform/base/SaveRecord.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::atomic<int> g_lockTimeoutMs{10000};

} // namespace

namespace detail {

namespace {

// A file-size limit (EFBIG) is a write that could not be completed, as a full disk is.
FileError failureOf(int err)
{
    return err == EFBIG ? FileError::WriteFailed
                        : detail::fileErrorFromErrno(err, FileError::WriteFailed);
}

// One in-place commit, with the target open and locked.
class InPlaceCommit
{
public:
    InPlaceCommit(int staging, int target, bool sync)
        : m_staging(staging), m_target(target), m_sync(sync)
    {}
    ~InPlaceCommit();
    FileError run(const std::string &targetPath);

private:
    bool backUp();
    bool keepNewContents();
    bool writeRecord();
    bool putBack();
    void forget();

    int m_staging;
    int m_target;
    bool m_sync;
    std::string m_folder;
    std::string m_stem; // the cache folder's names of this save, without their endings
    SaveRecord m_record;
    int m_backupFd = -1;
    int m_copyFd = -1; // the new contents' copy, where the staging file could not be named
    int m_recordFd = -1;
};

InPlaceCommit::~InPlaceCommit()
{
    for (const int fd : {m_backupFd, m_copyFd, m_recordFd})
        if (fd >= 0)
            ::close(fd);
}

FileError InPlaceCommit::run(const std::string &targetPath)
{
    struct stat st
    {
    };
    if (::fstat(m_target, &st) != 0 || !S_ISREG(st.st_mode))
        return FileError::Other;
    m_folder = saveCacheFolder();
    m_record.path = detail::canonicalPath(targetPath);
    if (!detail::makeCacheFolder(m_folder) || m_record.path.empty())
        return FileError::AccessDenied;
    // A save of this file killed earlier: its old contents first, so that this save's backup
    // holds them.
    settleRecords(m_target, m_record.path, m_folder, Settle::Restore);
    m_record.pid = static_cast<long>(::getpid());
    m_record.started = processStart(m_record.pid);
    m_record.device = std::uint64_t{st.st_dev};
    m_record.inode = std::uint64_t{st.st_ino};
    if (!backUp())
        return failureOf(errno);
    reach(SavePhase::BackupWritten);
    if (!keepNewContents() || !writeRecord()) {
        const int err = errno;
        ::unlink((m_folder + m_record.backup).c_str());
        if (!m_record.copy.empty())
            ::unlink((m_folder + m_record.copy).c_str());
        return failureOf(err);
    }
    reach(SavePhase::RecordWritten);
    // A dup's close() reports delayed write errors (network file systems, quotas) and keeps the
    // target open. Closed on exec: a program another thread starts meanwhile would hold the
    // target open for as long as it runs.
    const int probe = ::fcntl(m_target, F_DUPFD_CLOEXEC, 0);
    bool ok = copyOver(m_staging, m_target, nullptr, SavePhase::CopyingOver) &&
              (!m_sync || ::fsync(m_target) == 0) && probe >= 0;
    int err = errno;
    if (probe >= 0 && ::close(probe) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        // Without the old contents back the record and backup stay for recovery.
        if (putBack())
            forget();
        return failureOf(err);
    }
    reach(SavePhase::CopiedOver);
    forget();
    settleRecords(m_target, m_record.path, m_folder, Settle::Drop);
    return FileError::None;
}

// The old contents, complete and flushed, in a file of the cache folder this process holds.
bool InPlaceCommit::backUp()
{
    std::string path;
    for (int attempt = 0; m_backupFd < 0 && attempt < 100; ++attempt) {
        m_stem = saveNameStem(m_record.path) + detail::saveNameSuffix();
        path = m_folder + m_stem + ".old";
        const int fd =
            ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            return false;
        if (fd >= 0 && holdOwnFile(fd, path))
            m_backupFd = fd;
        else if (fd >= 0)
            ::close(fd);
    }
    if (m_backupFd < 0) {
        errno = EEXIST;
        return false;
    }
    m_record.backup = m_stem + ".old";
    if (!copyOver(m_target, m_backupFd, &m_record.old, SavePhase::BackingUp) ||
        (m_sync && ::fsync(m_backupFd) != 0)) {
        const int err = errno;
        ::unlink(path.c_str());
        errno = err;
        return false;
    }
    return true;
}

// The new contents beside the backup, so that the recovery can tell a target this save tore from
// one changed after it: the staging file itself given a name where the system allows it, else a
// copy; held by this process and flushed.
bool InPlaceCommit::keepNewContents()
{
    const std::string path = m_folder + m_stem + ".new";
    const std::string staging = "/proc/self/fd/" + std::to_string(m_staging);
    bool ok = false;
    if (::linkat(AT_FDCWD, staging.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        m_record.copy = m_stem + ".new";
        ok = holdOwnFile(m_staging, path) && (!m_sync || ::fsync(m_staging) == 0);
    } else {
        m_copyFd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_copyFd < 0)
            return false;
        m_record.copy = m_stem + ".new";
        Checksum copied;
        ok = holdOwnFile(m_copyFd, path) &&
             copyOver(m_staging, m_copyFd, &copied, SavePhase::BackingUp) &&
             (!m_sync || ::fsync(m_copyFd) == 0);
    }
    return ok;
}

// The record, written whole under a temporary name and renamed, held by this process.
bool InPlaceCommit::writeRecord()
{
    if (!checksumOf(m_staging, m_record.fresh))
        return false;
    m_recordFd = writeRecordFile(m_folder, m_stem, m_record, m_sync);
    return m_recordFd >= 0;
}

// The record says first that the old contents are going back, so that a target torn by this
// too is still told from one changed later.
bool InPlaceCommit::putBack()
{
    m_record.restoring = true;
    const int marked = writeRecordFile(m_folder, m_stem, m_record, true);
    if (marked < 0)
        return false;
    ::close(m_recordFd);
    m_recordFd = marked;
    Checksum copied;
    return copyOver(m_backupFd, m_target, &copied, SavePhase::Restoring) &&
           copied == m_record.old && ::fsync(m_target) == 0;
}

// The record first: copies without their record are leftovers.
void InPlaceCommit::forget()
{
    ::unlink((m_folder + m_stem + ".rec").c_str());
    if (m_sync)
        syncFolder(m_folder);
    reach(SavePhase::RecordRemoved);
    ::unlink((m_folder + m_record.backup).c_str());
    ::unlink((m_folder + m_record.copy).c_str());
}

} // namespace

} // namespace detail

detail::LockedTarget::~LockedTarget()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

detail::LockedTarget::LockedTarget(LockedTarget &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_lock(std::move(other.m_lock))
{}

detail::LockedTarget &detail::LockedTarget::operator=(LockedTarget &&other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_lock = std::move(other.m_lock);
    }
    return *this;
}

detail::LockedTarget detail::openLockedTarget(const std::string &path, int flags, FileError &error)
{
    const auto deadline = lockDeadline(std::chrono::milliseconds(g_lockTimeoutMs.load()));
    for (;;) {
        // Without O_NONBLOCK, a named pipe would wait for its other end.
        struct Opened
        {
            int fd;
            ~Opened()
            {
                if (fd >= 0)
                    ::close(fd);
            }
        } opened{::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC)};
        if (opened.fd < 0) {
            error = fileErrorFromErrno(errno, FileError::WriteFailed);
            return {};
        }
        struct stat st
        {
        };
        if (::fstat(opened.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            error = FileError::Other;
            return {};
        }
        // Closed however this ends, a lock name that cannot be made for want of memory too.
        PrivateLock lock;
        if (const FileError e = lock.take(saveLockName(st), deadline); e != FileError::None) {
            error = e;
            return {};
        }
        // A save by rename may have replaced the file while this one waited.
        struct stat named
        {
        };
        if (::stat(path.c_str(), &named) == 0 && named.st_dev == st.st_dev &&
            named.st_ino == st.st_ino)
            return LockedTarget(std::exchange(opened.fd, -1), std::move(lock));
    }
}

FileError detail::commitInPlace(int staging, const std::string &target, bool sync)
{
    FileError error = FileError::None;
    const LockedTarget locked = openLockedTarget(target, O_RDWR, error);
    if (!locked)
        return error;
    InPlaceCommit commit(staging, locked.fd(), sync);
    return commit.run(target);
}

std::string detail::canonicalPath(const std::string &path)
{
    // Freed however this ends (the string's allocation can fail).
    const std::unique_ptr<char, void (*)(void *)> real(::realpath(path.c_str(), nullptr),
                                                       std::free);
    if (!real)
        return std::string();
    return std::string(real.get());
}

void setSaveLockTimeoutForTests(int milliseconds)
{
    g_lockTimeoutMs = milliseconds;
}

int detail::saveLockTimeoutMs()
{
    return g_lockTimeoutMs.load();
}

} // namespace platform
