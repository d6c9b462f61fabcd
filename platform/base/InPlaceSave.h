// What AtomicFile needs beyond the rename: the in-place commit with its backup and record in the
// save cache folder, the locks that serialise saves of one file, and a few shared helpers.
#pragma once

#include "platform/base/FileIO.h"
#include "platform/base/PrivateLock.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace platform::detail {

FileError fileErrorFromErrno(int err, FileError otherwise);
// Writes all of data at the descriptor's position; false (errno set) on a short or failed write.
bool writeAllBytes(int fd, const char *data, std::size_t count);
// The cache folder, created when missing (only for the user); false when it is not the user's
// or others may write it.
bool makeCacheFolder(const std::string &folder);
// ".<pid>.<8 hex digits>": a suffix unique to this process and call.
std::string saveNameSuffix();
// A 64-bit FNV-1a hash of text, for names made from longer ones.
std::uint64_t nameHash(std::string_view text);
// A file's name as the names of its temporaries and cache files begin: the name itself up to
// 200 bytes, else its first bytes (whole UTF-8 characters) and "~" and a hash of the whole name,
// 200 bytes in all; with the longest suffix a save adds, every such name stays within NAME_MAX.
std::string nameStem(const std::string &name);

// A file open with its save lock held (see openLockedTarget); both go with the object.
class LockedTarget
{
public:
    LockedTarget() = default;
    LockedTarget(int fd, PrivateLock lock) : m_fd(fd), m_lock(std::move(lock)) {}
    ~LockedTarget();
    LockedTarget(LockedTarget &&other) noexcept;
    LockedTarget &operator=(LockedTarget &&other) noexcept;
    LockedTarget(const LockedTarget &) = delete;
    LockedTarget &operator=(const LockedTarget &) = delete;

    int fd() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }

private:
    int m_fd = -1;
    PrivateLock m_lock;
};

// Opens path with flags and takes the save lock of the file, a PrivateLock named by its device
// and inode, waiting at most the save lock timeout; once locked, the descriptor is the file path
// names. Nobody but the user's own programs can take the lock, so no reader or other user of the
// file holds a save up. Empty with error set otherwise: Busy when the wait timed out,
// AccessDenied when the lock cannot be had in the user's private folder. A file system without
// locks gives an unlocked file.
LockedTarget openLockedTarget(const std::string &path, int flags, FileError &error);

// How long a save waits for another save of the file, in milliseconds.
int saveLockTimeoutMs();

// Writes the staging file's bytes over the file at target in place, recoverably (see AtomicFile).
FileError commitInPlace(int staging, const std::string &target, bool sync);

// How settleRecords deals with a record whose saver has gone: puts the old contents back over a
// target the save tore (Restore), leaves a torn target with its record and copies (Report), or
// forgets the record, the target having been replaced (Drop). A target changed since the save
// is never written: Restore and Drop keep its old contents for the user, Report leaves them.
enum class Settle { Restore, Report, Drop };
// The records of path in folder whose savers have gone, with path's file locked as target. where,
// if given, receives the path of the old contents kept for the user (Changed, Uncertain).
SaveRecovery settleRecords(int target, const std::string &path, const std::string &folder,
                           Settle how, std::string *where = nullptr);

// After lockedFd's file, canonically named path, was replaced by a rename: the records that
// earlier interrupted saves left of it no longer apply and go with their copies.
void dropInterruptedSaves(int lockedFd, const std::string &path);

// The absolute path of an existing file without links or dots; empty when it cannot be had.
std::string canonicalPath(const std::string &path);

} // namespace platform::detail
