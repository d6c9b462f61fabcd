// The recovery after an in-place save was killed: the records that processes gone left in the
// save cache folder, settled by what the target holds, and what the user is told.
#include "platform/base/InPlaceSave.h"

#include "platform/base/Message.h"
#include "platform/base/SaveRecord.h"

#include <algorithm>
#include <cerrno>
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
    // Removed from the cache folder since: nothing can put them back, and the record goes.
    struct stat copy
    {
    };
    if (old < 0 && ::lstat(backup.c_str(), &copy) != 0 && errno == ENOENT)
        return forget(SaveRecovery::Lost);
    Checksum kept;
    Checksum copied;
    const bool ok = old >= 0 && checksumOf(old, kept) && kept == r.old &&
                    copyOver(old, target, &copied, SavePhase::Restoring) && copied == r.old &&
                    ::fsync(target) == 0;
    if (old >= 0)
        ::close(old);
    return ok ? forget(SaveRecovery::Restored) : SaveRecovery::Failed;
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

} // namespace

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

void dropInterruptedSaves(int lockedFd, const std::string &path)
{
    const std::string folder = saveCacheFolder();
    if (!path.empty() && privateFolder(folder))
        settleRecords(lockedFd, path, folder, Settle::Drop);
}

} // namespace detail

SaveRecovery recoverInterruptedSave(const std::string &path, bool restore)
{
    const std::string folder = saveCacheFolder();
    if (!detail::privateFolder(folder))
        return SaveRecovery::Nothing;
    detail::sweepLeftOvers(folder);
    const std::string canonical = detail::canonicalPath(path);
    if (canonical.empty() || !detail::anyLeftBehind(folder, detail::recordsOf(folder, canonical)))
        return SaveRecovery::Nothing;
    FileError error = FileError::None;
    detail::LockedTarget fd =
        detail::openLockedTarget(canonical, restore ? O_RDWR : O_RDONLY, error);
    if (!fd && error == FileError::AccessDenied && restore)
        fd = detail::openLockedTarget(canonical, O_RDONLY, error);
    if (!fd)
        return error == FileError::Busy ? SaveRecovery::Busy : SaveRecovery::Nothing;
    return detail::settleRecords(fd.fd(), canonical, folder,
                                 restore ? detail::Settle::Restore : detail::Settle::Report);
}

bool hasSaveRecords(const std::string &path)
{
    const std::string canonical = detail::canonicalPath(path);
    return !canonical.empty() && !detail::recordsOf(saveCacheFolder(), canonical).empty();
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
    case SaveRecovery::Lost:
        return name + " was not saved completely, and its previous contents could not be put back";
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

} // namespace platform
