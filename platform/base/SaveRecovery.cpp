// The recovery after an in-place save was killed: the records that processes gone left in the
// save cache folder, settled by what the target holds, and what the user is told.
#include "platform/base/InPlaceSave.h"

#include "platform/base/Message.h"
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

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace detail {

namespace {

// Removes a leftover of a save of a process that has gone, unless (for a copy) a record still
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
        (suffix == ".old" || suffix == ".new") &&
        ::lstat((path.substr(0, path.size() - suffix.size()) + ".rec").c_str(), &st) == 0;
    if (!needed && lockIfFree(fd) && stillNamed(fd, path))
        ::unlink(path.c_str());
    ::close(fd);
}

void sweepLeftOvers(const std::string &folder)
{
    // Closed however this ends (a name's allocation can fail).
    const std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir)
        return;
    std::vector<std::pair<std::string, std::string_view>> found;
    while (const dirent *entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        // ".rec.new" before ".new"; the old contents kept for the user (".kept") stay.
        for (std::string_view suffix : {".old", ".rec.new", ".new", ".tmp"}) {
            if (endsWith(name, suffix)) {
                found.emplace_back(name, suffix);
                break;
            }
        }
    }
    for (const auto &[name, suffix] : found)
        removeIfLeftOver(folder, name, suffix);
}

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

Holds whatTargetHolds(int target, const SaveRecord &r, const std::string &folder)
{
    Checksum now;
    if (!checksumOf(target, now))
        return Holds::Unusable;
    if (now == r.fresh)
        return Holds::New;
    if (now == r.old)
        return Holds::Old;
    const std::string backup = folder + r.backup;
    const int old = openOwnFile(backup, O_RDONLY);
    struct stat st
    {
    };
    if (old < 0)
        return ::lstat(backup.c_str(), &st) != 0 && errno == ENOENT ? Holds::Lost : Holds::Unusable;
    Checksum kept;
    Holds holds = checksumOf(old, kept) && kept == r.old ? Holds::Unknown : Holds::Unusable;
    const int fresh =
        holds == Holds::Unknown && !r.copy.empty() ? openOwnFile(folder + r.copy, O_RDONLY) : -1;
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

// One dead record, "<name>.rec" in folder, held through recordFd.
struct DeadRecord
{
    const SaveRecord &r;
    const std::string &folder;
    std::string name;
    int &recordFd;

    std::string recordPath() const { return folder + name + ".rec"; }
    // The record first: copies without their record are leftovers.
    SaveRecovery forget(SaveRecovery what) const
    {
        ::unlink(recordPath().c_str());
        syncFolder(folder);
        ::unlink((folder + r.backup).c_str());
        if (!r.copy.empty())
            ::unlink((folder + r.copy).c_str());
        return what;
    }
    SaveRecovery keep(SaveRecovery what, std::string *where) const;
    SaveRecovery restore(int target) const;
};

// The old contents under a name of their own that no sweep removes, then the record and the new
// contents' copy gone.
SaveRecovery DeadRecord::keep(SaveRecovery what, std::string *where) const
{
    const std::string backup = folder + r.backup;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string kept = folder + saveNameStem(r.path) + saveNameSuffix() + ".kept";
        int moved = ::renameat2(AT_FDCWD, backup.c_str(), AT_FDCWD, kept.c_str(), RENAME_NOREPLACE);
        if (moved != 0 && errno == EINVAL) // a file system that cannot refuse to replace
            moved = ::link(backup.c_str(), kept.c_str()) == 0 ? ::unlink(backup.c_str()) : -1;
        if (moved == 0) {
            syncFolder(folder);
            ::unlink(recordPath().c_str());
            if (!r.copy.empty())
                ::unlink((folder + r.copy).c_str());
            if (where)
                *where = kept;
            return what;
        }
        if (errno != EEXIST)
            break;
    }
    return SaveRecovery::Failed;
}

// Written back as a save is: the record, saying so first, stays until the old contents are
// flushed.
SaveRecovery DeadRecord::restore(int target) const
{
    if (!r.restoring) {
        SaveRecord marked = r;
        marked.restoring = true;
        const int held = writeRecordFile(folder, name, marked, true);
        if (held < 0)
            return SaveRecovery::Failed;
        ::close(recordFd);
        recordFd = held;
    }
    const int old = openOwnFile(folder + r.backup, O_RDONLY);
    Checksum copied;
    const bool ok = old >= 0 && copyOver(old, target, &copied, SavePhase::Restoring) &&
                    copied == r.old && ::fsync(target) == 0;
    if (old >= 0)
        ::close(old);
    return ok ? forget(SaveRecovery::Restored) : SaveRecovery::Failed;
}

// One dead record of the locked target: what the target holds decides.
SaveRecovery settleRecord(int target, const DeadRecord &dead, Settle how, std::string *where)
{
    struct stat st
    {
    };
    if (::fstat(target, &st) != 0)
        return SaveRecovery::Failed;
    // Another file has replaced the one the record names.
    if (dead.r.device != std::uint64_t{st.st_dev} || dead.r.inode != std::uint64_t{st.st_ino})
        return dead.forget(SaveRecovery::Completed);
    const Holds holds = whatTargetHolds(target, dead.r, dead.folder);
    const SaveRecovery later =
        holds == Holds::Changed ? SaveRecovery::Changed : SaveRecovery::Uncertain;
    if (holds == Holds::Changed || holds == Holds::Unknown) {
        if (how == Settle::Report)
            return later;
        return dead.keep(later, where);
    }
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

// Whether a process that is gone left one of the named records: one that no process locks.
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

// Waits while a process holds a record of path (its save is under way), at most as long as a
// save waits for another; false when one still does then. records are path's records as they
// are then.
bool waitForSaves(const std::string &folder, const std::string &path, RecordNames &records)
{
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(saveLockTimeoutMs());
    for (;;) {
        bool held = false;
        for (const std::string &name : records.readable) {
            const int fd = openOwnFile(folder + name, O_RDONLY);
            held = fd >= 0 && !lockIfFree(fd);
            if (fd >= 0)
                ::close(fd);
            if (held)
                break;
        }
        if (!held)
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        const timespec pause{0, 5000000};
        ::nanosleep(&pause, nullptr);
        // Looked at again: a save that puts the old contents back renames a new record in.
        records = recordsOf(folder, path);
    }
}

void tell(std::string *where, const std::string &what)
{
    if (where)
        *where = what;
}

} // namespace

// The records of path in folder whose savers have gone, with path's file locked as target.
SaveRecovery settleRecords(int target, const std::string &path, const std::string &folder,
                           Settle how, std::string *where)
{
    SaveRecovery result = SaveRecovery::Nothing;
    for (const std::string &name : recordsOf(folder, path).readable) {
        const std::string recordPath = folder + name;
        int fd = openOwnFile(recordPath, O_RDONLY);
        if (fd < 0)
            continue;
        SaveRecord r;
        if (lockIfFree(fd) && stillNamed(fd, recordPath) && readRecord(fd, r) && r.path == path &&
            !stillRuns(r.pid, r.started)) {
            const DeadRecord dead{r, folder, name.substr(0, name.size() - 4), fd};
            std::string kept;
            const SaveRecovery what = settleRecord(target, dead, how, &kept);
            if (what >= result) {
                result = what;
                tell(where, kept);
            }
        }
        ::close(fd);
    }
    return result;
}

void dropInterruptedSaves(int lockedFd, const std::string &path)
{
    const std::string folder = saveCacheFolder();
    if (!path.empty() && privateFolder(folder))
        settleRecords(lockedFd, path, folder, Settle::Drop);
}

} // namespace detail

SaveRecovery recoverInterruptedSave(const std::string &path, bool restore, std::string *where)
{
    const std::string folder = saveCacheFolder();
    const std::string canonical = detail::canonicalPath(path);
    if (canonical.empty())
        return SaveRecovery::Nothing;
    if (!detail::privateFolder(folder)) {
        // Nothing in it is used, but a record of the file there is said.
        if (detail::recordsOf(folder, canonical).empty())
            return SaveRecovery::Nothing;
        detail::tell(where, folder);
        return SaveRecovery::Untrusted;
    }
    detail::sweepLeftOvers(folder);
    detail::RecordNames records = detail::recordsOf(folder, canonical);
    if (!detail::waitForSaves(folder, canonical, records))
        return SaveRecovery::Busy;
    SaveRecovery result = SaveRecovery::Nothing;
    if (detail::anyLeftBehind(folder, records.readable)) {
        FileError error = FileError::None;
        detail::LockedTarget fd =
            detail::openLockedTarget(canonical, restore ? O_RDWR : O_RDONLY, error);
        if (!fd && error == FileError::AccessDenied && restore)
            fd = detail::openLockedTarget(canonical, O_RDONLY, error);
        if (!fd)
            return error == FileError::Busy ? SaveRecovery::Busy : SaveRecovery::Nothing;
        result = detail::settleRecords(fd.fd(), canonical, folder,
                                       restore ? detail::Settle::Restore : detail::Settle::Report,
                                       where);
    }
    if (result <= SaveRecovery::Completed && !records.unreadable.empty()) {
        detail::tell(where, folder + records.unreadable.front());
        return SaveRecovery::Unreadable;
    }
    return result;
}

bool hasSaveRecords(const std::string &path)
{
    const std::string canonical = detail::canonicalPath(path);
    return !canonical.empty() && !detail::recordsOf(saveCacheFolder(), canonical).empty();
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
