// Locks that only the user's own programs can take or hold: lock files in a folder nobody else may
// write, each the user's own regular file that nobody else may open, flocked with a bounded wait.
#pragma once

#include "platform/base/FileIO.h"

#include <chrono>
#include <string>
#include <string_view>

struct stat;

namespace platform {

using LockClock = std::chrono::steady_clock;

// An exclusive lock on a lock file, held until release() or until the object goes, whatever the
// way out of the code that holds it (a returned error, an exception).
class PrivateLock
{
public:
    PrivateLock() = default;
    ~PrivateLock();
    PrivateLock(PrivateLock &&other) noexcept;
    PrivateLock &operator=(PrivateLock &&other) noexcept;
    PrivateLock(const PrivateLock &) = delete;
    PrivateLock &operator=(const PrivateLock &) = delete;

    // Takes the lock file name in the user's private folder (privateLockFolder(), made when
    // missing), waiting until deadline. The file goes again on release, so the folder keeps no
    // lock of a file nobody saves.
    FileError take(const std::string &name, LockClock::time_point deadline);
    // Takes the lock file name in folder, which must be the user's own and writable by nobody
    // else; the file is created when missing and kept. None once held; Busy when another
    // process of the user held it until deadline; AccessDenied when the folder or the file is
    // not the user's alone (a named pipe, a device, a link, another user's file, a file others
    // may open) or may not be created; NameTooLong; another error of opening the file.
    FileError takeIn(const std::string &folder, const std::string &name,
                     LockClock::time_point deadline);
    bool held() const { return m_fd >= 0; }
    void release();

private:
    // dir: the folder, which goes with the call (kept as m_folder when removeOnRelease).
    FileError takeAt(int dir, const std::string &name, LockClock::time_point deadline,
                     bool removeOnRelease);

    int m_fd = -1;
    int m_folder = -1; // the folder whose entry m_name goes on release; -1: kept
    std::string m_name;
};

// The folder of the user's private locks: the save cache folder (see saveCacheFolder()).
std::string privateLockFolder();
// The name of the save lock of the file st describes: by its device and inode, which an in-place
// save keeps and a save by rename gives up only once it has replaced the file.
std::string saveLockName(const struct stat &st);
// The name of the private lock of the settings store file name in the folder folder describes:
// by the folder's device and inode and a hash of the name, so that every path to it agrees.
std::string storeLockName(const struct stat &folder, std::string_view name);

// The end of a lock wait of wait from now, or the end of the LockWaitLimit of this process if
// one lives and ends sooner.
LockClock::time_point lockDeadline(std::chrono::milliseconds wait);

// While one lives, no lock wait of this process lasts past its deadline: the waits of one
// program's exit share one end. One lives at a time.
class LockWaitLimit
{
public:
    explicit LockWaitLimit(LockClock::time_point deadline);
    ~LockWaitLimit();
    LockWaitLimit(const LockWaitLimit &) = delete;
    LockWaitLimit &operator=(const LockWaitLimit &) = delete;
};

} // namespace platform
