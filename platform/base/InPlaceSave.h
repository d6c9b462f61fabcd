// What AtomicFile needs beyond the rename: the in-place commit with its backup and record in the
// save cache folder, the locks that serialise saves of one file, and a few shared helpers.
#pragma once

#include "platform/base/FileIO.h"
#include "platform/base/PrivateLock.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

struct stat;

namespace platform::detail {

FileError fileErrorFromErrno(int err, FileError otherwise);
// Writes all of data at the descriptor's position; false (errno set) on a short or failed write.
bool writeAllBytes(int fd, const char *data, std::size_t count);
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

// Opens name of folder (a descriptor, or AT_FDCWD with a path) with flags, without following a
// link at its end unless follow, and takes the save lock of the file, a PrivateLock named by its
// device and inode, waiting at most the save lock timeout; once locked, the descriptor is the file
// the name names. Nobody but the user's own programs can take the lock, so no reader or other
// user of the file holds a save up. Empty with error set otherwise: Busy when the wait timed out,
// AccessDenied when the lock cannot be had in the user's private folder. A file system without
// locks gives an unlocked file.
LockedTarget openLockedTarget(int folder, const std::string &name, int flags, bool follow,
                              FileError &error);

// How long a save waits for another save of the file, in milliseconds.
int saveLockTimeoutMs();

// Writes the staging file's bytes over the file name of folder in place, recoverably (see
// AtomicFile); path names it in the record and the messages. notice receives what the user is to
// be told of an earlier save of the file this one settled (empty when nothing).
FileError commitInPlace(int staging, int folder, const std::string &name, const std::string &path,
                        bool sync, std::string &notice);

// How settleRecord deals with a record whose saver has gone: puts the old contents back over a
// target the save tore (Restore), leaves a torn target with its record and copies (Report), or
// forgets the record, the target having been replaced (Drop). A target changed since the save
// is never written: its old contents are kept for the user (Report too, for a target that the
// save tore and that was changed since; one that may only be torn is left with its record).
enum class Settle { Restore, Report, Drop };
// The record of the locked target (fstat st) in the trusted cache folder, when its saver has
// gone. where, if given, receives the path of the old contents kept for the user (Changed,
// Uncertain) or of a record that cannot be read (Unreadable).
SaveRecovery settleRecord(int target, const struct stat &st, int cache, const std::string &folder,
                          Settle how, std::string *where = nullptr);

// After lockedFd's file was replaced by a rename: the record an earlier interrupted save left of
// it no longer applies and goes with its copies; the message for the user, if any, in notice.
void dropInterruptedSaves(int lockedFd, const std::string &path, std::string &notice);

// Whether a record of the file st describes is in the cache folder, and which file it is.
struct RecordSeen
{
    bool exists = false;
    std::uint64_t inode = 0;
    std::int64_t changed = 0; // its change time, in nanoseconds
};
RecordSeen recordSeen(const struct stat &st);
// Waits while another process's in-place save of the file st describes is under way, until
// deadline; Busy when one still is then, None otherwise.
FileError waitForSave(const struct stat &st, std::chrono::steady_clock::time_point deadline);
// recoverInterruptedSave for the file open as fd (fstat st), named path in the messages.
SaveRecovery recoverOpened(int fd, const struct stat &st, const std::string &path, bool restore,
                           std::string *where);

} // namespace platform::detail
