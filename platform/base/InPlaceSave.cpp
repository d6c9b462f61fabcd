// In-place saves kept recoverable at every instant: the backup, the record and the copy-over in
// the save cache folder, the recovery after a killed save, and the locks of one file's saves.
//
// The cache folder holds, for a save in progress, "<name>.<pid>.<hex>.old" (the old contents)
// and "<name>.<pid>.<hex>.rec" (the record), both locked (flock) by the saving process for as
// long as it runs; a record is first written as ".rec.new" and renamed once flushed. A record
// exists only while its backup is complete, and is removed before its backup, so a backup
// without a record is never needed.
#include "platform/base/InPlaceSave.h"

#include "platform/base/Message.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::atomic<void (*)(SavePhase)> g_phaseHook{nullptr};
std::atomic<int> g_lockTimeoutMs{10000};

void reach(SavePhase phase)
{
    if (auto *hook = g_phaseHook.load())
        hook(phase);
}

// The size and 64-bit FNV-1a checksum of a file's contents.
struct Checksum
{
    std::uint64_t size = 0;
    std::uint64_t hash = 14695981039346656037ull;

    void add(const char *data, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i) {
            hash ^= static_cast<unsigned char>(data[i]);
            hash *= 1099511628211ull;
        }
        size += count;
    }
    bool operator==(const Checksum &) const = default;
};

// Copies the whole of from over the start of to (both from offset 0, positions untouched), gives
// to exactly that length and adds what was copied to sum. Sets errno on failure.
bool copyOver(int from, int to, Checksum *sum, SavePhase phase)
{
    char buffer[65536];
    std::uint64_t copied = 0;
    for (;;) {
        reach(phase);
        const ssize_t n = ::pread(from, buffer, sizeof buffer, static_cast<off_t>(copied));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        std::size_t done = 0;
        while (done < static_cast<std::size_t>(n)) {
            const ssize_t w = ::pwrite(to, buffer + done, static_cast<std::size_t>(n) - done,
                                       static_cast<off_t>(copied + done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                if (w == 0)
                    errno = EIO;
                return false;
            }
            done += static_cast<std::size_t>(w);
        }
        if (sum)
            sum->add(buffer, static_cast<std::size_t>(n));
        copied += static_cast<std::uint64_t>(n);
    }
    return ::ftruncate(to, static_cast<off_t>(copied)) == 0;
}

bool checksumOf(int fd, Checksum &sum)
{
    sum = Checksum();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(sum.size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        sum.add(buffer, static_cast<std::size_t>(n));
    }
}

void syncFolder(const std::string &folder)
{
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

std::string baseOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool endsWith(std::string_view text, std::string_view end)
{
    return text.size() > end.size() && text.substr(text.size() - end.size()) == end;
}

template <class T> bool parseNumber(std::string_view text, T &value)
{
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// When process pid started (clock ticks after boot: the 22nd field of /proc/<pid>/stat, the
// 20th after the name in parentheses); 0 when it cannot be told.
std::uint64_t processStart(long pid)
{
    std::string stat;
    if (readWholeFile("/proc/" + std::to_string(pid) + "/stat", stat, 4096) != FileError::None)
        return 0;
    std::size_t at = stat.rfind(')');
    for (int field = 2; field < 22 && at != std::string::npos; ++field)
        at = stat.find(' ', at + 1);
    if (at == std::string::npos)
        return 0;
    const std::size_t end = stat.find(' ', at + 1);
    std::uint64_t start = 0;
    return parseNumber(std::string_view(stat).substr(at + 1, end - at - 1), start) ? start : 0;
}

// Whether the process that wrote a file of the cache folder still runs. A process of the same id
// that started at another time is another process. This process's own files are told apart by
// their locks alone.
bool stillRuns(long pid, std::uint64_t started)
{
    if (pid <= 0 || pid > INT_MAX || pid == static_cast<long>(::getpid()))
        return false;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
        return false;
    const std::uint64_t now = started != 0 ? processStart(pid) : 0;
    return now == 0 || now == started;
}

// Opens a file of the cache folder that must be the user's own regular file.
int openOwnFile(const std::string &path, int flags)
{
    const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st
    {
    };
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether fd is still the file path names (nobody removed or replaced it).
bool stillNamed(int fd, const std::string &path)
{
    struct stat held
    {
    };
    struct stat named
    {
    };
    return ::fstat(fd, &held) == 0 && held.st_nlink > 0 && ::lstat(path.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Locks a file this process has just made, for as long as it runs; false when another process
// removed it first (it took it for a leftover), so that the caller makes another.
bool holdOwnFile(int fd, const std::string &path)
{
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    return stillNamed(fd, path);
}

// Takes the lock of a file another process may hold; false while that process holds it.
bool lockIfFree(int fd)
{
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EINTR)
            return errno != EWOULDBLOCK; // a file system without locks: as if free
    }
}

// The cache folder as recovery may trust it: the user's own, writable by nobody else.
bool privateFolder(const std::string &folder)
{
    struct stat st
    {
    };
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The record of an in-place save in progress.
struct SaveRecord
{
    long pid = 0;
    std::uint64_t started = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    Checksum old;
    Checksum fresh;
    std::string backup; // the backup's name in the cache folder
    std::string path;   // the target's canonical path
};

constexpr std::string_view kRecordMagic = "KVQ in-place save 1\n";

std::string recordText(const SaveRecord &r)
{
    const auto line = [](const char *key, std::uint64_t a) {
        return std::string(key) + " " + std::to_string(a) + "\n";
    };
    const auto pair = [](const char *key, const Checksum &sum) {
        return std::string(key) + " " + std::to_string(sum.size) + " " + std::to_string(sum.hash) +
               "\n";
    };
    // The path last and counted: a file name may hold any byte but NUL.
    return std::string(kRecordMagic) + line("pid", static_cast<std::uint64_t>(r.pid)) +
           line("started", r.started) + line("device", r.device) + line("inode", r.inode) +
           pair("old", r.old) + pair("new", r.fresh) + "backup " + r.backup + "\n" + "path " +
           std::to_string(r.path.size()) + " " + r.path + "\nend\n";
}

// Takes the line "key value..." from the front of text.
bool takeLine(std::string_view &text, std::string_view key, std::string_view &value)
{
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos || text.substr(0, key.size()) != key ||
        text.size() <= key.size() || text[key.size()] != ' ')
        return false;
    value = text.substr(key.size() + 1, end - key.size() - 1);
    text.remove_prefix(end + 1);
    return true;
}

bool takeNumber(std::string_view &text, std::string_view key, std::uint64_t &value)
{
    std::string_view v;
    return takeLine(text, key, v) && parseNumber(v, value);
}

bool takeChecksum(std::string_view &text, std::string_view key, Checksum &sum)
{
    std::string_view v;
    if (!takeLine(text, key, v))
        return false;
    const std::size_t space = v.find(' ');
    return space != std::string_view::npos && parseNumber(v.substr(0, space), sum.size) &&
           parseNumber(v.substr(space + 1), sum.hash);
}

bool parseRecord(std::string_view text, SaveRecord &r)
{
    if (text.substr(0, kRecordMagic.size()) != kRecordMagic)
        return false;
    text.remove_prefix(kRecordMagic.size());
    std::uint64_t pid = 0;
    std::string_view backup;
    std::uint64_t length = 0;
    if (!takeNumber(text, "pid", pid) || !takeNumber(text, "started", r.started) ||
        !takeNumber(text, "device", r.device) || !takeNumber(text, "inode", r.inode) ||
        !takeChecksum(text, "old", r.old) || !takeChecksum(text, "new", r.fresh) ||
        !takeLine(text, "backup", backup) || text.substr(0, 5) != "path ")
        return false;
    text.remove_prefix(5);
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos || !parseNumber(text.substr(0, space), length) ||
        length > text.size() - space - 1 || pid > LONG_MAX ||
        text.substr(space + 1 + length) != "\nend\n" || backup.find('/') != std::string::npos)
        return false;
    r.pid = static_cast<long>(pid);
    r.backup = std::string(backup);
    r.path = std::string(text.substr(space + 1, length));
    return true;
}

bool readRecord(int fd, SaveRecord &r)
{
    char buffer[8192];
    std::size_t got = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, buffer + got, sizeof buffer - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
        if (got == sizeof buffer)
            return false; // no record is this long
    }
    return parseRecord(std::string_view(buffer, got), r);
}

// The names of the records in folder that name path (whatever their state).
std::vector<std::string> recordsOf(const std::string &folder, const std::string &path)
{
    std::vector<std::string> names;
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!endsWith(name, ".rec"))
            continue;
        const int fd = openOwnFile(folder + name, O_RDONLY);
        SaveRecord r;
        if (fd >= 0 && readRecord(fd, r) && r.path == path)
            names.push_back(name);
        if (fd >= 0)
            ::close(fd);
    }
    ::closedir(dir);
    return names;
}

// The process id in a cache file name "<name>.<pid>.<8 hex digits><suffix>", 0 when not such.
long ownerInName(std::string_view name, std::string_view suffix)
{
    name.remove_suffix(suffix.size());
    const std::size_t hexDot = name.rfind('.');
    if (hexDot == std::string_view::npos || name.size() - hexDot - 1 != 8 || hexDot == 0)
        return 0;
    const std::size_t pidDot = name.rfind('.', hexDot - 1);
    long pid = 0;
    if (pidDot == std::string_view::npos ||
        !parseNumber(name.substr(pidDot + 1, hexDot - pidDot - 1), pid))
        return 0;
    return pid;
}

// Removes a leftover of a save of a process that has gone, unless (for a backup) a record still
// needs it.
void removeIfLeftOver(const std::string &folder, const std::string &name, std::string_view suffix)
{
    const long pid = ownerInName(name, suffix);
    if (pid <= 0 || stillRuns(pid, 0))
        return;
    const std::string path = folder + name;
    const int fd = openOwnFile(path, O_RDONLY);
    if (fd < 0)
        return;
    struct stat st
    {
    };
    const bool needed =
        suffix == ".old" &&
        ::lstat((path.substr(0, path.size() - suffix.size()) + ".rec").c_str(), &st) == 0;
    if (!needed && lockIfFree(fd) && stillNamed(fd, path))
        ::unlink(path.c_str());
    ::close(fd);
}

void sweepLeftOvers(const std::string &folder)
{
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::pair<std::string, std::string_view>> found;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        for (std::string_view suffix : {".old", ".rec.new", ".tmp"})
            if (endsWith(name, suffix))
                found.emplace_back(name, suffix);
    }
    ::closedir(dir);
    for (const auto &[name, suffix] : found)
        removeIfLeftOver(folder, name, suffix);
}

enum class Settle { Restore, Report, Drop };

// One dead record of the locked target: what the target holds decides.
SaveRecovery settleRecord(int target, const SaveRecord &r, const std::string &folder,
                          const std::string &recordPath, Settle how)
{
    const std::string backup = folder + r.backup;
    const auto forget = [&](SaveRecovery what) {
        ::unlink(recordPath.c_str());
        syncFolder(folder);
        ::unlink(backup.c_str());
        return what;
    };
    struct stat st
    {
    };
    if (::fstat(target, &st) != 0)
        return SaveRecovery::Failed;
    // Another file has replaced the one the record names, or a later save completed.
    if (how == Settle::Drop || r.device != std::uint64_t{st.st_dev} ||
        r.inode != std::uint64_t{st.st_ino})
        return forget(SaveRecovery::Completed);
    Checksum now;
    if (!checksumOf(target, now))
        return SaveRecovery::Failed;
    if (now == r.fresh)
        return forget(SaveRecovery::Completed);
    if (now == r.old)
        return forget(SaveRecovery::Restored);
    if (how == Settle::Report)
        return SaveRecovery::Interrupted;
    // Written back as a save is: the record stays until the old contents are flushed.
    const int old = openOwnFile(backup, O_RDONLY);
    Checksum kept;
    Checksum copied;
    const bool ok = old >= 0 && checksumOf(old, kept) && kept == r.old &&
                    copyOver(old, target, &copied, SavePhase::Restoring) && copied == r.old &&
                    ::fsync(target) == 0;
    if (old >= 0)
        ::close(old);
    return ok ? forget(SaveRecovery::Restored) : SaveRecovery::Failed;
}

// The records of path in folder whose savers have gone, with path's file locked as target.
SaveRecovery settleRecords(int target, const std::string &path, const std::string &folder,
                           Settle how)
{
    SaveRecovery result = SaveRecovery::Nothing;
    for (const std::string &name : recordsOf(folder, path)) {
        const std::string recordPath = folder + name;
        const int fd = openOwnFile(recordPath, O_RDONLY);
        if (fd < 0)
            continue;
        SaveRecord r;
        if (lockIfFree(fd) && stillNamed(fd, recordPath) && readRecord(fd, r) && r.path == path &&
            !stillRuns(r.pid, r.started))
            result = std::max(result, settleRecord(target, r, folder, recordPath, how));
        ::close(fd);
    }
    return result;
}

// Whether a process that is gone left one of the named records: one that no process locks.
// Saves in progress are left alone without waiting for them.
bool anyLeftBehind(const std::string &folder, const std::vector<std::string> &names)
{
    for (const std::string &name : names) {
        const int fd = openOwnFile(folder + name, O_RDONLY);
        const bool free = fd >= 0 && lockIfFree(fd);
        if (fd >= 0)
            ::close(fd);
        if (free)
            return true;
    }
    return false;
}

bool waitForLock(int fd, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return true; // a file system without locks: saves go on unserialised
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        const timespec pause{0, 2000000};
        ::nanosleep(&pause, nullptr);
    }
}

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
    int m_recordFd = -1;
};

InPlaceCommit::~InPlaceCommit()
{
    if (m_backupFd >= 0)
        ::close(m_backupFd);
    if (m_recordFd >= 0)
        ::close(m_recordFd);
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
    if (!writeRecord()) {
        const int err = errno;
        ::unlink((m_folder + m_record.backup).c_str());
        return failureOf(err);
    }
    reach(SavePhase::RecordWritten);
    // A dup's close() reports delayed write errors (network file systems, quotas) and keeps the
    // lock, which belongs to the target's descriptor.
    const int probe = ::dup(m_target);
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
        m_stem = baseOf(m_record.path) + detail::saveNameSuffix();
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

// The record, written whole under a temporary name and renamed, held by this process.
bool InPlaceCommit::writeRecord()
{
    if (!checksumOf(m_staging, m_record.fresh))
        return false;
    const std::string text = recordText(m_record);
    const std::string temp = m_folder + m_stem + ".rec.new";
    const int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool ok = holdOwnFile(fd, temp) && detail::writeAllBytes(fd, text.data(), text.size()) &&
                    (!m_sync || ::fsync(fd) == 0) &&
                    ::rename(temp.c_str(), (m_folder + m_stem + ".rec").c_str()) == 0;
    if (!ok) {
        const int err = errno;
        ::unlink(temp.c_str());
        ::close(fd);
        errno = err;
        return false;
    }
    if (m_sync)
        syncFolder(m_folder);
    m_recordFd = fd;
    return true;
}

bool InPlaceCommit::putBack()
{
    Checksum copied;
    return copyOver(m_backupFd, m_target, &copied, SavePhase::Restoring) &&
           copied == m_record.old && ::fsync(m_target) == 0;
}

// The record first: a backup without its record is a leftover.
void InPlaceCommit::forget()
{
    ::unlink((m_folder + m_stem + ".rec").c_str());
    if (m_sync)
        syncFolder(m_folder);
    reach(SavePhase::RecordRemoved);
    ::unlink((m_folder + m_record.backup).c_str());
}

} // namespace

int detail::openLockedTarget(const std::string &path, int flags, FileError &error)
{
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(g_lockTimeoutMs.load());
    for (;;) {
        // Without O_NONBLOCK, a named pipe would wait for its other end.
        const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            error = fileErrorFromErrno(errno, FileError::WriteFailed);
            return -1;
        }
        struct stat st
        {
        };
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            error = FileError::Other;
            return -1;
        }
        if (!waitForLock(fd, deadline)) {
            ::close(fd);
            error = FileError::Busy;
            return -1;
        }
        // A save by rename may have replaced the file while this one waited.
        struct stat named
        {
        };
        if (::stat(path.c_str(), &named) == 0 && named.st_dev == st.st_dev &&
            named.st_ino == st.st_ino)
            return fd;
        ::close(fd);
    }
}

FileError detail::commitInPlace(int staging, const std::string &target, bool sync)
{
    FileError error = FileError::None;
    const int fd = openLockedTarget(target, O_RDWR, error);
    if (fd < 0)
        return error;
    FileError result = FileError::None;
    {
        InPlaceCommit commit(staging, fd, sync);
        result = commit.run(target);
    }
    ::close(fd);
    return result;
}

void detail::dropInterruptedSaves(int lockedFd, const std::string &path)
{
    const std::string folder = saveCacheFolder();
    if (!path.empty() && privateFolder(folder))
        settleRecords(lockedFd, path, folder, Settle::Drop);
}

std::string detail::canonicalPath(const std::string &path)
{
    char *real = ::realpath(path.c_str(), nullptr);
    if (!real)
        return std::string();
    std::string resolved(real);
    std::free(real);
    return resolved;
}

SaveRecovery recoverInterruptedSave(const std::string &path, bool restore)
{
    const std::string folder = saveCacheFolder();
    if (!privateFolder(folder))
        return SaveRecovery::Nothing;
    sweepLeftOvers(folder);
    const std::string canonical = detail::canonicalPath(path);
    if (canonical.empty() || !anyLeftBehind(folder, recordsOf(folder, canonical)))
        return SaveRecovery::Nothing;
    FileError error = FileError::None;
    int fd = detail::openLockedTarget(canonical, restore ? O_RDWR : O_RDONLY, error);
    if (fd < 0 && error == FileError::AccessDenied && restore)
        fd = detail::openLockedTarget(canonical, O_RDONLY, error);
    if (fd < 0)
        return error == FileError::Busy ? SaveRecovery::Busy : SaveRecovery::Nothing;
    const SaveRecovery result =
        settleRecords(fd, canonical, folder, restore ? Settle::Restore : Settle::Report);
    ::close(fd);
    return result;
}

std::string saveRecoveryMessage(SaveRecovery what, std::string_view fileName)
{
    const std::string name(fileName);
    switch (what) {
    case SaveRecovery::Restored:
        return name + " was not saved completely; its previous contents were restored";
    case SaveRecovery::Failed:
        return name +
               " was not saved completely, and its previous contents could not be put "
               "back; they are kept in " +
               saveCacheFolder();
    case SaveRecovery::Nothing:
    case SaveRecovery::Completed:
    case SaveRecovery::Interrupted:
    case SaveRecovery::Busy:
        break;
    }
    return std::string();
}

SaveRecovery recoverBeforeUse(const std::string &path, MessageSink &messages)
{
    const SaveRecovery what = recoverInterruptedSave(path);
    if (const std::string text = saveRecoveryMessage(what, path); !text.empty())
        messages.show(text, MessageIcon::Warning);
    return what;
}

void setSavePhaseHookForTests(void (*hook)(SavePhase))
{
    g_phaseHook = hook;
}

void setSaveLockTimeoutForTests(int milliseconds)
{
    g_lockTimeoutMs = milliseconds;
}

} // namespace platform
