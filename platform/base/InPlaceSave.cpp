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
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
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
    FileError run(const std::string &targetPath, std::string &notice);

private:
    bool backUp();
    bool keepNewContents();
    bool writeRecord();
    bool putBack();
    void forget();
    void removeLeftOvers();
    void changeTimeMoved(const struct stat &before);

    int m_staging;
    int m_target;
    bool m_sync;
    std::shared_ptr<const CacheFolder> m_cache;
    int m_folder = -1;  // the cache folder's descriptor (m_cache holds it)
    std::string m_name; // the cache folder's names of this file's save, without their endings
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

FileError InPlaceCommit::run(const std::string &targetPath, std::string &notice)
{
    struct stat st
    {
    };
    if (::fstat(m_target, &st) != 0 || !S_ISREG(st.st_mode))
        return FileError::Other;
    m_cache = cacheFolder(true);
    if (!m_cache->trusted)
        return FileError::AccessDenied;
    m_folder = m_cache->fd;
    m_name = identityName(std::uint64_t{st.st_dev}, std::uint64_t{st.st_ino});
    m_record.path = targetPath;
    // A save of this file killed earlier: its old contents first, so that this save's backup
    // holds them.
    std::string where;
    const SaveRecovery settled =
        settleRecord(m_target, st, m_folder, m_cache->path, Settle::Restore, &where);
    notice = saveRecoveryMessage(settled, targetPath, where);
    struct stat left
    {
    };
    // A record that could not be settled keeps its copies: this save would take their names.
    if (::fstatat(m_folder, (m_name + ".rec").c_str(), &left, AT_SYMLINK_NOFOLLOW) == 0)
        return FileError::Other;
    removeLeftOvers();
    if (::fstat(m_target, &st) != 0)
        return FileError::Other;
    m_record.pid = static_cast<long>(::getpid());
    m_record.started = processStart(m_record.pid);
    m_record.device = std::uint64_t{st.st_dev};
    m_record.inode = std::uint64_t{st.st_ino};
    m_record.kept = m_name + detail::saveNameSuffix() + ".kept";
    m_record.backup = m_name + ".old";
    m_record.copy = m_name + ".new";
    // The record first, saying that the copies are not complete yet: whatever a process killed
    // from here on leaves, a record names it.
    m_record.backedUp = false;
    if (!checksumOf(m_staging, m_record.fresh) || !writeRecord())
        return failureOf(errno);
    m_record.backedUp = true;
    if (!backUp()) {
        const int err = errno;
        forget();
        return failureOf(err);
    }
    reach(SavePhase::BackupWritten);
    if (!keepNewContents() || !writeRecord()) {
        const int err = errno;
        forget();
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
        if (putBack()) {
            changeTimeMoved(st);
            forget();
        }
        return failureOf(err);
    }
    reach(SavePhase::CopiedOver);
    changeTimeMoved(st);
    forget();
    return FileError::None;
}

// A reader that read the file while this save wrote it tells by the file's change time, read
// before it looked for a record and again after its read: the change time must differ from the
// one before the record was written, even where the clock of file times is coarse.
void InPlaceCommit::changeTimeMoved(const struct stat &before)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        struct stat now
        {
        };
        if (::fstat(m_target, &now) != 0 || now.st_ctim.tv_sec != before.st_ctim.tv_sec ||
            now.st_ctim.tv_nsec != before.st_ctim.tv_nsec)
            return;
        const timespec pause{0, 1000000};
        ::nanosleep(&pause, nullptr);
        const timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_NOW}};
        ::futimens(m_target, times);
    }
}

// What a save of this file killed before its record was written left: no record needs it.
void InPlaceCommit::removeLeftOvers()
{
    for (const char *suffix : {".old", ".new", ".rec.new"})
        ::unlinkat(m_folder, (m_name + suffix).c_str(), 0);
}

// The old contents, complete and flushed, in a file of the cache folder.
bool InPlaceCommit::backUp()
{
    m_backupFd = ::openat(m_folder, m_record.backup.c_str(),
                          O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_backupFd < 0)
        return false;
    if (!copyOver(m_target, m_backupFd, &m_record.old, SavePhase::BackingUp) ||
        (m_sync && ::fsync(m_backupFd) != 0)) {
        const int err = errno;
        ::unlinkat(m_folder, m_record.backup.c_str(), 0);
        errno = err;
        return false;
    }
    return true;
}

// The new contents beside the backup, so that the recovery can tell a target this save tore from
// one changed after it: the staging file itself given a name where the system allows it, else a
// copy; flushed.
bool InPlaceCommit::keepNewContents()
{
    const std::string staging = "/proc/self/fd/" + std::to_string(m_staging);
    if (::linkat(AT_FDCWD, staging.c_str(), m_folder, m_record.copy.c_str(), AT_SYMLINK_FOLLOW) ==
        0)
        return !m_sync || ::fsync(m_staging) == 0;
    m_copyFd = ::openat(m_folder, m_record.copy.c_str(),
                        O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_copyFd < 0)
        return false;
    Checksum copied;
    return copyOver(m_staging, m_copyFd, &copied, SavePhase::BackingUp) &&
           (!m_sync || ::fsync(m_copyFd) == 0);
}

// The record, written whole under a temporary name and renamed over the one before, held by this
// process.
bool InPlaceCommit::writeRecord()
{
    const int fd = writeRecordFile(m_folder, m_name, m_record, m_sync);
    if (fd < 0)
        return false;
    if (m_recordFd >= 0)
        ::close(m_recordFd);
    m_recordFd = fd;
    return true;
}

// The record says first that the old contents are going back, so that a target torn by this
// too is still told from one changed later.
bool InPlaceCommit::putBack()
{
    m_record.restoring = true;
    if (!writeRecord())
        return false;
    Checksum copied;
    return copyOver(m_backupFd, m_target, &copied, SavePhase::Restoring) &&
           copied == m_record.old && ::fsync(m_target) == 0;
}

// The copies first, then the record: the target holds the new or the old contents whole, which
// a record without its copies tells as well, and no copy is left without a record that names it.
void InPlaceCommit::forget()
{
    ::unlinkat(m_folder, m_record.backup.c_str(), 0);
    ::unlinkat(m_folder, m_record.copy.c_str(), 0);
    ::unlinkat(m_folder, (m_name + ".rec.new").c_str(), 0);
    ::unlinkat(m_folder, (m_name + ".rec").c_str(), 0);
    if (m_sync)
        syncFolder(m_folder);
    reach(SavePhase::RecordRemoved);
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

detail::LockedTarget detail::openLockedTarget(int folder, const std::string &name, int flags,
                                              bool follow, FileError &error)
{
    const auto deadline = lockDeadline(std::chrono::milliseconds(g_lockTimeoutMs.load()));
    const int nofollow = follow ? 0 : O_NOFOLLOW;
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
        } opened{::openat(folder, name.c_str(), flags | nofollow | O_NONBLOCK | O_CLOEXEC)};
        if (opened.fd < 0) {
            // A link at the end of the name, not followed, is no file to save over.
            error = !follow && errno == ELOOP ? FileError::Other
                                              : fileErrorFromErrno(errno, FileError::WriteFailed);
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
        if (::fstatat(folder, name.c_str(), &named, follow ? 0 : AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == st.st_dev && named.st_ino == st.st_ino)
            return LockedTarget(std::exchange(opened.fd, -1), std::move(lock));
    }
}

FileError detail::commitInPlace(int staging, int folder, const std::string &name,
                                const std::string &path, bool sync, std::string &notice)
{
    FileError error = FileError::None;
    const LockedTarget locked = openLockedTarget(folder, name, O_RDWR, false, error);
    if (!locked)
        return error;
    InPlaceCommit commit(staging, locked.fd(), sync);
    return commit.run(path, notice);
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
