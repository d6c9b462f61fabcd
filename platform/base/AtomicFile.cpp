// Atomic saves over POSIX calls, every result checked: a temporary beside the target renamed over
// it, or, where no temporary can be made there, a recoverable write in place (InPlaceSave.h).
#include "platform/base/FileIO.h"

#include "platform/base/InPlaceSave.h"
#include "platform/base/SaveRecord.h"
#include "platform/base/TrustedPath.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <tuple>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace platform {

namespace {

// ".<name>.<pid>.<8 hex digits>.tmp", with a long name shortened (detail::nameStem).
std::string tempName(const std::string &name)
{
    return "." + detail::nameStem(name) + detail::saveNameSuffix() + ".tmp";
}

// The process id in the name of a temporary ".<name>.<pid>.<8 hex digits>.tmp", or 0 when the
// name is no such temporary.
long tempOwner(std::string_view name)
{
    const std::string_view suffix = ".tmp";
    if (name.size() < 1 + 1 + 1 + 1 + 8 + suffix.size() || name[0] != '.' ||
        name.substr(name.size() - suffix.size()) != suffix)
        return 0;
    name.remove_suffix(suffix.size());
    const std::size_t hexDot = name.size() - 9;
    if (name[hexDot] != '.')
        return 0;
    for (char c : name.substr(hexDot + 1)) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return 0;
    }
    const std::size_t pidDot = name.rfind('.', hexDot - 1);
    if (pidDot == std::string_view::npos || pidDot == 0 || hexDot - pidDot - 1 == 0 ||
        hexDot - pidDot - 1 > 9)
        return 0;
    long pid = 0;
    for (char c : name.substr(pidDot + 1, hexDot - pidDot - 1)) {
        if (c < '0' || c > '9')
            return 0;
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

// The folders (device, inode and when it was made, so that a new folder of a reused inode is
// another) whose stale temporaries this process has looked for: each is listed once per process,
// at its first save, not at every save.
std::mutex g_sweptMutex;
std::set<std::tuple<std::uint64_t, std::uint64_t, std::int64_t, std::uint32_t>> g_swept;

// Removes the temporaries that processes killed while saving left in folder (where the file
// system holds no unnamed temporary, or left by earlier versions): ours, regular files, named for
// a process that no longer runs.
void removeStaleTemporaries(int folder)
{
    struct statx st
    {
    };
    if (::statx(folder, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &st) != 0)
        return;
    const bool born = (st.stx_mask & STATX_BTIME) != 0;
    {
        const std::lock_guard lock(g_sweptMutex);
        if (!g_swept
                 .emplace(makedev(st.stx_dev_major, st.stx_dev_minor), std::uint64_t{st.stx_ino},
                          born ? std::int64_t{st.stx_btime.tv_sec} : 0,
                          born ? std::uint32_t{st.stx_btime.tv_nsec} : 0)
                 .second)
            return;
    }
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0)
        return;
    // Closed however this ends (a name's allocation can fail).
    const std::unique_ptr<DIR, int (*)(DIR *)> dir(::fdopendir(listed), ::closedir);
    if (!dir) {
        ::close(listed);
        return;
    }
    const long self = static_cast<long>(::getpid());
    while (const dirent *entry = ::readdir(dir.get())) {
        const long pid = tempOwner(entry->d_name);
        if (pid <= 0 || pid == self || pid > INT_MAX)
            continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue; // still running, or not ours to ask about
        struct stat left
        {
        };
        if (::fstatat(folder, entry->d_name, &left, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(left.st_mode) && left.st_uid == ::geteuid())
            ::unlinkat(folder, entry->d_name, 0);
    }
}

// Whether a name of path is longer than the system allows.
bool hasLongName(std::string_view path)
{
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        if (slash - start > NAME_MAX)
            return true;
        start = slash + 1;
    }
    return false;
}

std::string procPathOf(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

// Gives the temporary the target's permissions, and its owner where that is allowed (only root
// may give a file away; a user's own file keeps its owner anyway).
bool copyOwnerAndMode(int fd, const struct stat &target)
{
    if (::fchown(fd, target.st_uid, target.st_gid) != 0) {
        // Not fatal, see above.
    }
    return ::fchmod(fd, target.st_mode & 07777) == 0;
}

} // namespace

AtomicFile::~AtomicFile()
{
    cancel();
    if (m_folder >= 0)
        ::close(m_folder);
}

FileError AtomicFile::open(const std::string &targetPath)
{
    cancel();
    if (m_folder >= 0)
        ::close(m_folder);
    m_folder = -1;
    m_error = FileError::None;
    m_notice.clear();
    m_target = targetPath;
    // The folder is opened once, links followed only where no other user could have placed
    // them, and everything after goes through its descriptor.
    SaveTarget target;
    switch (resolveSaveTarget(targetPath, target)) {
    case SaveTargetProblem::None:
        break;
    case SaveTargetProblem::UntrustedLink:
        return m_error = FileError::UntrustedLink;
    case SaveTargetProblem::NotRegular:
        return m_error = FileError::Other;
    case SaveTargetProblem::TooManyLinks:
    case SaveTargetProblem::NotFound:
        return m_error = hasLongName(targetPath) ? FileError::NameTooLong : FileError::NotFound;
    }
    if (target.name.size() > NAME_MAX)
        return m_error = FileError::NameTooLong;
    m_folder = std::exchange(target.folder, -1);
    m_name = target.name;
    m_target = target.path;
    struct stat st
    {
    };
    const bool exists = ::fstatat(m_folder, m_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && !S_ISREG(st.st_mode))
        return m_error = S_ISLNK(st.st_mode) ? FileError::UntrustedLink : FileError::Other;
    // A second name of another user's file, in a folder others may change: it may have been
    // linked there by them.
    if (exists && st.st_nlink > 1 && target.sharedFolder && st.st_uid != ::geteuid())
        return m_error = FileError::UntrustedLink;
    m_sharedFolder = target.sharedFolder;
    removeStaleTemporaries(m_folder);
    // A file the user may not write stays as it is, although its folder would let a rename
    // replace it.
    if (exists && ::faccessat(m_folder, m_name.c_str(), W_OK, AT_EACCESS) != 0)
        return m_error = FileError::AccessDenied;
    m_exists = exists;
    FileError e = openUnnamed();
    if (e == FileError::Other)
        e = openNamed();
    // A folder the user may not write still lets a file the user may write be replaced in place.
    if (e == FileError::AccessDenied && exists)
        return m_error = openStaging(st);
    if (e != FileError::None)
        return m_error = e;
    if (exists && !copyOwnerAndMode(m_fd, st)) {
        cancel();
        return m_error = FileError::WriteFailed;
    }
    return FileError::None;
}

// Other means the folder's file system cannot hold an unnamed temporary (or it could not be
// linked in later): the caller falls back to a named one.
FileError AtomicFile::openUnnamed()
{
#ifdef O_TMPFILE
    // 0666 less the umask, as a newly created file would get.
    const int fd = ::openat(m_folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)
            return FileError::Other;
        return detail::fileErrorFromErrno(errno, FileError::WriteFailed);
    }
    // commit() links the file in through its /proc entry.
    if (::access(procPathOf(fd).c_str(), F_OK) != 0) {
        ::close(fd);
        return FileError::Other;
    }
    m_fd = fd;
    m_unnamed = true;
    return FileError::None;
#else
    return FileError::Other;
#endif
}

FileError AtomicFile::openNamed()
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temp = tempName(m_name);
        const int fd = ::openat(m_folder, temp.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return detail::fileErrorFromErrno(errno, FileError::WriteFailed);
        m_fd = fd;
        m_temp = std::move(temp);
        m_unnamed = false;
        return FileError::None;
    }
    return FileError::Other;
}

// The new contents of an in-place save, kept without a name in the cache folder until commit().
// Where no such file can be made either, the save is refused as the folder refused it; so is a
// save whose cache folder others could change (they could swap the copies it keeps there).
FileError AtomicFile::openStaging(const struct stat &target)
{
    // A second name of a file in a folder others may change may have been linked there by them:
    // written in place, it would change the file under its other names.
    if (target.st_nlink > 1 && m_sharedFolder)
        return FileError::UntrustedLink;
    const std::shared_ptr<const detail::CacheFolder> cache = detail::cacheFolder(true);
    if (cache->fd < 0 || !cache->trusted)
        return FileError::AccessDenied;
    int fd = -1;
#ifdef O_TMPFILE
    fd = ::openat(cache->fd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
#endif
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        const std::string temp = tempName(m_name);
        fd = ::openat(cache->fd, temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      0600);
        if (fd >= 0)
            ::unlinkat(cache->fd, temp.c_str(), 0);
        else if (errno != EEXIST)
            break;
    }
    if (fd < 0)
        return FileError::AccessDenied;
    m_fd = fd;
    m_inPlace = true;
    return FileError::None;
}

bool AtomicFile::write(const void *data, std::size_t count)
{
    if (m_error != FileError::None)
        return false;
    if (m_fd < 0) {
        m_error = FileError::Other;
        return false;
    }
    if (!detail::writeAllBytes(m_fd, static_cast<const char *>(data), count)) {
        // A file-size limit (EFBIG) is a write that could not be completed, as a full disk is.
        m_error = FileError::WriteFailed;
        return false;
    }
    return true;
}

FileError AtomicFile::commit(bool sync)
{
    if (m_fd < 0 && m_error == FileError::None)
        m_error = FileError::Other;
    if (m_error != FileError::None) {
        const FileError failed = m_error;
        cancel();
        m_error = failed;
        return failed;
    }
    if (m_inPlace)
        return commitInPlace(sync);
    bool ok = !sync || ::fsync(m_fd) == 0;
    int err = ok ? 0 : errno;
    if (ok && m_unnamed) {
        // The complete file gets its temporary name only now, and keeps it only until the rename.
        ok = false;
        for (int attempt = 0; attempt < 100 && !ok; ++attempt) {
            std::string temp = tempName(m_name);
            if (::linkat(AT_FDCWD, procPathOf(m_fd).c_str(), m_folder, temp.c_str(),
                         AT_SYMLINK_FOLLOW) == 0 ||
                ::linkat(m_fd, "", m_folder, temp.c_str(), AT_EMPTY_PATH) == 0) {
                m_temp = std::move(temp);
                ok = true;
            } else if (errno != EEXIST) {
                err = errno;
                break;
            }
        }
    }
    // close() reports delayed write errors (network file systems, quotas).
    if (::close(m_fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    m_fd = -1;
    m_unnamed = false;
    if (!ok) {
        if (!m_temp.empty())
            ::unlinkat(m_folder, m_temp.c_str(), 0);
        m_temp.clear();
        // A name the system refuses is said as such, not as a write that could not complete.
        return m_error = err == ENAMETOOLONG ? FileError::NameTooLong : FileError::WriteFailed;
    }
    if (const FileError renamed = renameLocked(); renamed != FileError::None) {
        ::unlinkat(m_folder, m_temp.c_str(), 0);
        m_temp.clear();
        return m_error = renamed;
    }
    m_temp.clear();
    // Makes the rename itself durable; a folder that cannot be synced changes nothing: the new
    // contents are in place.
    if (sync)
        ::fsync(m_folder);
    return FileError::None;
}

// The rename over an existing target holds the target's save lock, so that it waits for an
// in-place save of it to end; the record of an earlier save of the replaced file then goes. Where
// the lock cannot be had at all (no private folder), no in-place save of the user's can hold it
// either, and the rename goes on without it.
FileError AtomicFile::renameLocked()
{
    FileError error = FileError::None;
    detail::LockedTarget locked;
    if (m_exists) {
        locked = detail::openLockedTarget(m_folder, m_name, O_RDONLY, false, error);
        if (!locked && error == FileError::AccessDenied)
            locked = detail::openLockedTarget(m_folder, m_name, O_WRONLY, false, error);
        if (!locked && error == FileError::Busy)
            return error;
    }
    if (::renameat(m_folder, m_temp.c_str(), m_folder, m_name.c_str()) != 0)
        return detail::fileErrorFromErrno(errno, FileError::WriteFailed);
    // The new contents are in place: what is left is tidying, which cannot fail the save.
    if (locked)
        try {
            detail::dropInterruptedSaves(locked.fd(), m_target, m_notice);
        } catch (const std::bad_alloc &) {
        }
    return FileError::None;
}

FileError AtomicFile::commitInPlace(bool sync)
{
    // The staging file is closed however the commit ends (a failed allocation throws).
    struct Staging
    {
        int fd;
        ~Staging() { ::close(fd); }
    } const staging{m_fd};
    m_fd = -1;
    m_inPlace = false;
    m_error = detail::commitInPlace(staging.fd, m_folder, m_name, m_target, sync, m_notice);
    return m_error;
}

void AtomicFile::cancel()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_unnamed = false;
    m_inPlace = false;
    if (!m_temp.empty() && m_folder >= 0)
        ::unlinkat(m_folder, m_temp.c_str(), 0);
    m_temp.clear();
}

} // namespace platform
