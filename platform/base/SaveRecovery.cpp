// The recovery after an in-place save was killed: the records that processes gone left in the
// save cache folder, settled by what the target holds, and what the user is told.
#include "platform/base/InPlaceSave.h"

#include "platform/base/Message.h"
#include "platform/base/PrivateLock.h"
#include "platform/base/SaveRecord.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace detail {

namespace {

bool readExactly(int fd, char *buffer, std::size_t count, std::uint64_t at)
{
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::pread(fd, buffer + done, count - done, static_cast<off_t>(at + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Where a torn target may stand, read from its start: old contents a putting back wrote again,
// then new contents the copy-over wrote, then old contents it had not reached yet.
enum class Tear { OldBefore, New, OldAfter, Other };

// The next state after a byte that is (or is not) the old and the new contents' byte there.
Tear nextTear(Tear state, bool isOld, bool isNew)
{
    if (state == Tear::OldBefore && isOld)
        return Tear::OldBefore;
    if (state <= Tear::New && isNew)
        return Tear::New;
    return isOld && state != Tear::Other ? Tear::OldAfter : Tear::Other;
}

// Whether the target of length bytes holds nothing but what the save and a putting back of the
// old contents wrote over them (torn is set; false when a file cannot be read): each byte the
// old or the new contents' byte there in that order, at a length one of those steps left.
bool tornBySave(int target, std::uint64_t length, int old, int fresh, const SaveRecord &r,
                bool &torn)
{
    constexpr std::size_t kBlock = 65536;
    const std::uint64_t o = r.old.size;
    const std::uint64_t n = r.fresh.size;
    std::vector<char> t(kBlock);
    std::vector<char> a(kBlock);
    std::vector<char> b(kBlock);
    Tear state = r.restoring ? Tear::OldBefore : Tear::New;
    for (std::uint64_t at = 0; at < length && state != Tear::Other; at += kBlock) {
        const std::size_t count =
            static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, length - at));
        const std::size_t inOld =
            at < o ? static_cast<std::size_t>(std::min<std::uint64_t>(count, o - at)) : 0;
        const std::size_t inNew =
            at < n ? static_cast<std::size_t>(std::min<std::uint64_t>(count, n - at)) : 0;
        if (!readExactly(target, t.data(), count, at) || !readExactly(old, a.data(), inOld, at) ||
            !readExactly(fresh, b.data(), inNew, at))
            return false;
        const bool wholeOld = inOld == count && std::memcmp(t.data(), a.data(), count) == 0;
        const bool wholeNew = inNew == count && std::memcmp(t.data(), b.data(), count) == 0;
        if ((state == Tear::New && wholeNew) || (state != Tear::New && wholeOld))
            continue;
        for (std::size_t i = 0; i < count && state != Tear::Other; ++i)
            state = nextTear(state, i < inOld && a[i] == t[i], i < inNew && b[i] == t[i]);
    }
    // The copy-over cuts the file to the new length only once it is whole, a putting back to
    // the old length.
    torn = state != Tear::Other && length >= std::min(o, n) &&
           (state != Tear::OldAfter || length == o) &&
           (state != Tear::New || length >= o || length == n);
    return true;
}

// What a dead record's target holds.
enum class Holds {
    New,
    Old,
    Torn,     // what the save (and a putting back) left
    Changed,  // contents written since
    Unknown,  // neither old nor new, and without the new contents' copy nothing tells which
    Lost,     // the backup is gone
    Unusable, // the target or the backup cannot be read, or the backup is not the old contents
};

Holds whatTargetHolds(int target, const SaveRecord &r, int folder)
{
    Checksum now;
    if (!checksumOf(target, now))
        return Holds::Unusable;
    if (now == r.fresh)
        return Holds::New;
    if (now == r.old)
        return Holds::Old;
    const int old = openOwnFile(folder, r.backup, O_RDONLY);
    struct stat st
    {
    };
    if (old < 0)
        return ::fstatat(folder, r.backup.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT
                   ? Holds::Lost
                   : Holds::Unusable;
    Checksum kept;
    Holds holds = checksumOf(old, kept) && kept == r.old ? Holds::Unknown : Holds::Unusable;
    const int fresh =
        holds == Holds::Unknown && !r.copy.empty() ? openOwnFile(folder, r.copy, O_RDONLY) : -1;
    Checksum copied;
    bool torn = false;
    if (fresh >= 0 && checksumOf(fresh, copied) && copied == r.fresh &&
        tornBySave(target, now.size, old, fresh, r, torn))
        holds = torn ? Holds::Torn : Holds::Changed;
    if (fresh >= 0)
        ::close(fresh);
    ::close(old);
    return holds;
}

// One dead record, "<name>.rec" of the cache folder, held through recordFd.
struct DeadRecord
{
    SaveRecord &r;
    int folder;
    const std::string &folderPath;
    std::string name;
    int &recordFd;

    // The copies first, then the record (see the in-place commit).
    SaveRecovery forget(SaveRecovery what) const
    {
        ::unlinkat(folder, r.backup.c_str(), 0);
        if (!r.copy.empty())
            ::unlinkat(folder, r.copy.c_str(), 0);
        ::unlinkat(folder, (name + ".rec.new").c_str(), 0);
        ::unlinkat(folder, (name + ".rec").c_str(), 0);
        syncFolder(folder);
        return what;
    }
    bool rewrite(const SaveRecord &changed) const
    {
        const int held = writeRecordFile(folder, name, changed, true);
        if (held < 0)
            return false;
        ::close(recordFd);
        recordFd = held;
        return true;
    }
    bool keptAlready() const;
    SaveRecovery keep(SaveRecovery what, std::string *where) const;
    SaveRecovery restore(int target) const;
};

// Whether a keep of the old contents was done and the process doing it was killed before the
// record went: the backup gone, under the name the record gives it.
bool DeadRecord::keptAlready() const
{
    struct stat st
    {
    };
    return !r.kept.empty() && ::fstatat(folder, r.backup.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 &&
           errno == ENOENT && ::fstatat(folder, r.kept.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(st.st_mode);
}

// The old contents under the name the record gives them, which no save removes, then the record
// and the new contents' copy gone. The record names that place before the backup moves, so that a
// process killed at any moment leaves what the next one reads right: the backup, or the kept file
// with the record that names it.
SaveRecovery DeadRecord::keep(SaveRecovery what, std::string *where) const
{
    if (r.kept.empty()) { // a record of an earlier format
        SaveRecord named = r;
        named.kept = name + saveNameSuffix() + ".kept";
        if (!rewrite(named))
            return SaveRecovery::Failed;
        r.kept = named.kept;
    }
    reach(SavePhase::Keeping);
    if (!keptAlready()) {
        int moved = ::renameat2(folder, r.backup.c_str(), folder, r.kept.c_str(), RENAME_NOREPLACE);
        if (moved != 0 && errno == EINVAL) // a file system that cannot refuse to replace
            moved = ::linkat(folder, r.backup.c_str(), folder, r.kept.c_str(), 0);
        if (moved != 0 && errno == EEXIST) {
            // Linked there by a keep killed before the backup's name went.
            struct stat a
            {
            };
            struct stat b
            {
            };
            moved = ::fstatat(folder, r.backup.c_str(), &a, AT_SYMLINK_NOFOLLOW) == 0 &&
                            ::fstatat(folder, r.kept.c_str(), &b, AT_SYMLINK_NOFOLLOW) == 0 &&
                            a.st_dev == b.st_dev && a.st_ino == b.st_ino
                        ? 0
                        : -1;
        }
        if (moved != 0)
            return SaveRecovery::Failed;
        ::unlinkat(folder, r.backup.c_str(), 0);
        syncFolder(folder);
        reach(SavePhase::Kept);
    }
    ::unlinkat(folder, (name + ".rec").c_str(), 0);
    if (!r.copy.empty())
        ::unlinkat(folder, r.copy.c_str(), 0);
    if (where)
        *where = folderPath + r.kept;
    return what;
}

// Written back as a save is: the record, saying so first, stays until the old contents are
// flushed.
SaveRecovery DeadRecord::restore(int target) const
{
    if (!r.restoring) {
        SaveRecord marked = r;
        marked.restoring = true;
        if (!rewrite(marked))
            return SaveRecovery::Failed;
    }
    const int old = openOwnFile(folder, r.backup, O_RDONLY);
    Checksum copied;
    const bool ok = old >= 0 && copyOver(old, target, &copied, SavePhase::Restoring) &&
                    copied == r.old && ::fsync(target) == 0;
    if (old >= 0)
        ::close(old);
    return ok ? forget(SaveRecovery::Restored) : SaveRecovery::Failed;
}

// One dead record of the locked target: what the target holds decides.
SaveRecovery settleDead(int target, const DeadRecord &dead, Settle how, std::string *where)
{
    struct stat st
    {
    };
    if (::fstat(target, &st) != 0)
        return SaveRecovery::Failed;
    // Another file has replaced the one the record names.
    if (dead.r.device != std::uint64_t{st.st_dev} || dead.r.inode != std::uint64_t{st.st_ino})
        return dead.forget(SaveRecovery::Completed);
    // Killed before its copies were complete: it wrote nothing over the target.
    if (!dead.r.backedUp)
        return dead.forget(SaveRecovery::Nothing);
    // The old contents were moved to be kept for the user, and the record not yet removed.
    if (dead.keptAlready())
        return dead.keep(SaveRecovery::Changed, where);
    const Holds holds = whatTargetHolds(target, dead.r, dead.folder);
    const SaveRecovery later =
        holds == Holds::Changed ? SaveRecovery::Changed : SaveRecovery::Uncertain;
    if (holds == Holds::Changed || (holds == Holds::Unknown && how != Settle::Report))
        return dead.keep(later, where);
    if (holds == Holds::Unknown)
        return later;
    if (how == Settle::Drop || holds == Holds::New)
        return dead.forget(SaveRecovery::Completed);
    if (holds == Holds::Old)
        return dead.forget(SaveRecovery::Restored);
    if (how == Settle::Report)
        return SaveRecovery::Interrupted;
    if (holds == Holds::Lost) // nothing can put them back, and the record goes
        return dead.forget(SaveRecovery::Lost);
    return holds == Holds::Torn ? dead.restore(target) : SaveRecovery::Failed;
}

void tell(std::string *where, const std::string &what)
{
    if (where)
        *where = what;
}

std::chrono::steady_clock::time_point saveDeadline()
{
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(saveLockTimeoutMs());
}

} // namespace

SaveRecovery settleRecord(int target, const struct stat &st, int cache, const std::string &folder,
                          Settle how, std::string *where)
{
    const std::string name = identityName(std::uint64_t{st.st_dev}, std::uint64_t{st.st_ino});
    const std::string recordName = name + ".rec";
    const std::string recordPath = folder + recordName;
    // Closed however this ends (the checks of the target allocate).
    struct Held
    {
        int fd;
        ~Held()
        {
            if (fd >= 0)
                ::close(fd);
        }
    } held{openOwnFile(cache, recordName, O_RDONLY)};
    int &fd = held.fd;
    if (fd < 0) {
        struct stat left
        {
        };
        if (::fstatat(cache, recordName.c_str(), &left, AT_SYMLINK_NOFOLLOW) != 0)
            return SaveRecovery::Nothing;
        tell(where, recordPath);
        return SaveRecovery::Unreadable;
    }
    SaveRecovery result = SaveRecovery::Nothing;
    SaveRecord r;
    if (!lockIfFree(fd)) {
        result = SaveRecovery::Busy;
    } else if (!stillNamed(fd, cache, recordName)) {
        result = SaveRecovery::Nothing; // settled meanwhile
    } else if (!readRecord(fd, r)) {
        tell(where, recordPath);
        result = SaveRecovery::Unreadable;
    } else if (!stillRuns(r.pid, r.started)) {
        const DeadRecord dead{r, cache, folder, name, fd};
        std::string kept;
        result = settleDead(target, dead, how, &kept);
        if (!kept.empty())
            tell(where, kept);
    }
    return result;
}

void dropInterruptedSaves(int lockedFd, const std::string &path, std::string &notice)
{
    struct stat st
    {
    };
    const std::shared_ptr<const CacheFolder> cache = cacheFolder(false);
    if (cache->fd < 0 || !cache->trusted || ::fstat(lockedFd, &st) != 0 || !recordSeen(st).exists)
        return;
    std::string where;
    const SaveRecovery what =
        settleRecord(lockedFd, st, cache->fd, cache->path, Settle::Drop, &where);
    notice = saveRecoveryMessage(what, path, where);
}

RecordSeen recordSeen(const struct stat &st)
{
    RecordSeen seen;
    const std::shared_ptr<const CacheFolder> cache = cacheFolder(false);
    struct stat rec
    {
    };
    if (cache->fd >= 0 &&
        ::fstatat(cache->fd,
                  IdentityText(std::uint64_t{st.st_dev}, std::uint64_t{st.st_ino}, ".rec").c_str(),
                  &rec, AT_SYMLINK_NOFOLLOW) == 0) {
        seen.exists = true;
        seen.inode = std::uint64_t{rec.st_ino};
        seen.changed = std::int64_t{rec.st_ctim.tv_sec} * 1000000000 + rec.st_ctim.tv_nsec;
    }
    return seen;
}

FileError waitForSave(const struct stat &st, std::chrono::steady_clock::time_point deadline)
{
    const std::shared_ptr<const CacheFolder> cache = cacheFolder(false);
    if (cache->fd < 0)
        return FileError::None;
    const std::string recordName =
        identityName(std::uint64_t{st.st_dev}, std::uint64_t{st.st_ino}) + ".rec";
    for (;;) {
        const int fd = openOwnFile(cache->fd, recordName, O_RDONLY);
        const bool held = fd >= 0 && !lockIfFree(fd);
        if (fd >= 0)
            ::close(fd);
        if (!held)
            return FileError::None;
        if (std::chrono::steady_clock::now() >= deadline)
            return FileError::Busy;
        const timespec pause{0, 5000000};
        ::nanosleep(&pause, nullptr);
    }
}

SaveRecovery recoverOpened(int fd, const struct stat &st, const std::string &path, bool restore,
                           std::string *where)
{
    const std::shared_ptr<const CacheFolder> cache = cacheFolder(false);
    if (cache->fd < 0 || !recordSeen(st).exists)
        return SaveRecovery::Nothing;
    if (!cache->trusted) {
        // Nothing in it is used, but a record of the file there is said.
        tell(where, cache->path);
        return SaveRecovery::Untrusted;
    }
    const auto deadline = saveDeadline();
    if (waitForSave(st, deadline) == FileError::Busy)
        return SaveRecovery::Busy;
    PrivateLock lock;
    if (const FileError e = lock.take(saveLockName(st), deadline); e == FileError::Busy)
        return SaveRecovery::Busy;
    // Written back through the very file opened (the path may name another by now).
    struct Writable
    {
        int fd;
        ~Writable()
        {
            if (fd >= 0)
                ::close(fd);
        }
    } const writable{restore ? ::open(("/proc/self/fd/" + std::to_string(fd)).c_str(),
                                      O_RDWR | O_NONBLOCK | O_CLOEXEC)
                             : -1};
    return settleRecord(writable.fd >= 0 ? writable.fd : fd, st, cache->fd, cache->path,
                        restore ? Settle::Restore : Settle::Report, where);
}

} // namespace detail

SaveRecovery recoverInterruptedSave(const std::string &path, bool restore, std::string *where)
{
    struct stat st
    {
    };
    // One stat and one look for the record's name: the whole cost for a file without one.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !detail::recordSeen(st).exists)
        return SaveRecovery::Nothing;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return SaveRecovery::Nothing;
    SaveRecovery result = SaveRecovery::Nothing;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        result = detail::recoverOpened(fd, st, path, restore, where);
    ::close(fd);
    return result;
}

bool hasSaveRecords(const std::string &path)
{
    struct stat st
    {
    };
    return ::stat(path.c_str(), &st) == 0 && detail::recordSeen(st).exists;
}

std::string saveRecoveryMessage(SaveRecovery what, std::string_view fileName,
                                std::string_view where)
{
    const std::string name(fileName);
    const std::string place = where.empty() ? saveCacheFolder() : std::string(where);
    switch (what) {
    case SaveRecovery::Restored:
        return name + " was not saved completely; its previous contents were restored";
    case SaveRecovery::Changed:
        return name +
               " was changed after a save of it was interrupted; its contents before that save "
               "are kept in " +
               place;
    case SaveRecovery::Uncertain:
        return name +
               " was not saved completely or was changed since; its contents before that save "
               "are kept in " +
               place;
    case SaveRecovery::Failed:
        return name +
               " was not saved completely, and its previous contents could not be put "
               "back; they are kept in " +
               saveCacheFolder();
    case SaveRecovery::Lost:
        return name + " was not saved completely, and its previous contents could not be put back";
    case SaveRecovery::Busy:
        return name + " is being saved by another program";
    case SaveRecovery::Unreadable:
        return name + " may not have been saved completely: the record of a save of it, " + place +
               ", cannot be read";
    case SaveRecovery::Untrusted:
        return name + " may not have been saved completely: the record of a save of it is in " +
               place + ", which others may change, so it was not used";
    case SaveRecovery::Nothing:
    case SaveRecovery::Completed:
    case SaveRecovery::Interrupted:
        break;
    }
    return std::string();
}

SaveRecovery recoverBeforeUse(const std::string &path, MessageSink &messages)
{
    std::string where;
    const SaveRecovery what = recoverInterruptedSave(path, true, &where);
    if (const std::string text = saveRecoveryMessage(what, path, where); !text.empty())
        messages.show(text, MessageIcon::Warning);
    return what;
}

} // namespace platform
