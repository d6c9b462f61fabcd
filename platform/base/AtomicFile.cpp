// Atomic saves over POSIX calls, every result checked: a temporary beside the target renamed over
// it, or, where no temporary can be made there, a recoverable write in place (InPlaceSave.h).
#include "platform/base/FileIO.h"

#include "platform/base/InPlaceSave.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <new>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::string folderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// Saves through a symbolic link write the file it points to, so the link stays a link.
std::string resolveTarget(const std::string &path)
{
    struct stat st
    {
    };
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char *real = ::realpath(path.c_str(), nullptr);
    if (!real)
        return path;
    std::string resolved(real);
    std::free(real);
    return resolved;
}

std::string baseOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folderWithSlash(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// ".<name>.<pid>.<8 hex digits>.tmp", with a long name shortened (detail::nameStem).
std::string tempName(const std::string &target)
{
    return folderWithSlash(target) + "." + detail::nameStem(baseOf(target)) +
           detail::saveNameSuffix() + ".tmp";
}

// The process id in a temporary's name of the target's (base: the target's name as its
// temporaries begin), or 0 when the name is no such temporary.
long tempOwner(std::string_view name, std::string_view base)
{
    const std::string_view suffix = ".tmp";
    if (name.size() <= base.size() + 2 + suffix.size() || name[0] != '.' ||
        name.substr(1, base.size()) != base || name[base.size() + 1] != '.' ||
        name.substr(name.size() - suffix.size()) != suffix)
        return 0;
    std::string_view middle =
        name.substr(base.size() + 2, name.size() - base.size() - 2 - suffix.size());
    const std::size_t dot = middle.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot > 9 || middle.size() - dot - 1 != 8)
        return 0;
    long pid = 0;
    for (char c : middle.substr(0, dot)) {
        if (c < '0' || c > '9')
            return 0;
        pid = pid * 10 + (c - '0');
    }
    for (char c : middle.substr(dot + 1)) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return 0;
    }
    return pid;
}

// Removes the temporaries of target that a process killed while saving left behind: ours, regular
// files, named for a process that no longer runs.
void removeStaleTemporaries(const std::string &target)
{
    const std::string folder = folderWithSlash(target);
    const std::string base = detail::nameStem(baseOf(target));
    // Closed however this ends (a name's allocation can fail).
    const std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(folder.empty() ? "." : folder.c_str()),
                                                   ::closedir);
    if (!dir)
        return;
    const long self = static_cast<long>(::getpid());
    while (const dirent *entry = ::readdir(dir.get())) {
        const long pid = tempOwner(entry->d_name, base);
        if (pid <= 0 || pid == self || pid > INT_MAX)
            continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue; // still running, or not ours to ask about
        const std::string path = folder + entry->d_name;
        struct stat st
        {
        };
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            ::unlink(path.c_str());
    }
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
}

FileError AtomicFile::open(const std::string &targetPath)
{
    cancel();
    m_error = FileError::None;
    m_target = resolveTarget(targetPath);
    struct stat st
    {
    };
    const bool exists = ::stat(m_target.c_str(), &st) == 0;
    if (!exists && errno == ENAMETOOLONG)
        return m_error = FileError::NameTooLong;
    if (exists && !S_ISREG(st.st_mode))
        return m_error = FileError::Other;
    // A file the user may not write stays as it is, although its folder would let a rename
    // replace it.
    if (exists && ::access(m_target.c_str(), W_OK) != 0)
        return m_error = FileError::AccessDenied;
    removeStaleTemporaries(m_target);
    FileError e = openUnnamed(folderOf(m_target));
    if (e == FileError::Other)
        e = openNamed();
    // A folder the user may not write still lets a file the user may write be replaced in place.
    if (e == FileError::AccessDenied && exists)
        return m_error = openStaging();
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
FileError AtomicFile::openUnnamed(const std::string &folder)
{
#ifdef O_TMPFILE
    // 0666 less the umask, as a newly created file would get.
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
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
    (void)folder;
    return FileError::Other;
#endif
}

FileError AtomicFile::openNamed()
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temp = tempName(m_target);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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
// Where no such file can be made either, the save is refused as the folder refused it.
FileError AtomicFile::openStaging()
{
    const std::string folder = saveCacheFolder();
    if (!detail::makeCacheFolder(folder))
        return FileError::AccessDenied;
    int fd = -1;
#ifdef O_TMPFILE
    fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
#endif
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        const std::string temp =
            folder + "." + detail::nameStem(baseOf(m_target)) + detail::saveNameSuffix() + ".tmp";
        fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::unlink(temp.c_str());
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
            std::string temp = tempName(m_target);
            if (::linkat(AT_FDCWD, procPathOf(m_fd).c_str(), AT_FDCWD, temp.c_str(),
                         AT_SYMLINK_FOLLOW) == 0 ||
                ::linkat(m_fd, "", AT_FDCWD, temp.c_str(), AT_EMPTY_PATH) == 0) {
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
            ::unlink(m_temp.c_str());
        m_temp.clear();
        // A name the system refuses is said as such, not as a write that could not complete.
        return m_error = err == ENAMETOOLONG ? FileError::NameTooLong : FileError::WriteFailed;
    }
    if (const FileError renamed = renameLocked(); renamed != FileError::None) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
        return m_error = renamed;
    }
    m_temp.clear();
    if (sync) {
        // Makes the rename itself durable; a folder that cannot be synced (or named, for want of
        // memory) changes nothing: the new contents are in place.
        try {
            const int dir = ::open(folderOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (dir >= 0) {
                ::fsync(dir);
                ::close(dir);
            }
        } catch (const std::bad_alloc &) {
        }
    }
    return FileError::None;
}

// The rename over an existing target holds the target's save lock, so that it waits for an
// in-place save of it to end; the records of earlier saves of the replaced file then go. Where
// the lock cannot be had at all (no private folder), no in-place save of the user's can hold it
// either, and the rename goes on without it.
FileError AtomicFile::renameLocked()
{
    FileError error = FileError::None;
    detail::LockedTarget locked = detail::openLockedTarget(m_target, O_RDONLY, error);
    if (!locked && error == FileError::AccessDenied)
        locked = detail::openLockedTarget(m_target, O_WRONLY, error);
    if (!locked && error == FileError::Busy)
        return error;
    const std::string replaced = locked ? detail::canonicalPath(m_target) : std::string();
    if (::rename(m_temp.c_str(), m_target.c_str()) != 0)
        return detail::fileErrorFromErrno(errno, FileError::WriteFailed);
    // The new contents are in place: what is left is tidying, which cannot fail the save.
    if (locked)
        try {
            detail::dropInterruptedSaves(locked.fd(), replaced);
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
    m_error = detail::commitInPlace(staging.fd, m_target, sync);
    return m_error;
}

void AtomicFile::cancel()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_unnamed = false;
    m_inPlace = false;
    if (!m_temp.empty())
        ::unlink(m_temp.c_str());
    m_temp.clear();
}

} // namespace platform
