// Whole-file reads, positioned reads and atomic saves over POSIX calls, every result checked.
#include "platform/base/FileIO.h"

#include "platform/base/InPlaceSave.h"
#include "platform/base/NumberText.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

FileError errorFromErrno(int err, FileError otherwise)
{
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        return FileError::NotFound;
    case EACCES:
    case EPERM:
    case EROFS:
        return FileError::AccessDenied;
    case EFBIG:
    case EOVERFLOW:
        return FileError::TooLarge;
    default:
        return otherwise;
    }
}

bool writeAll(int fd, const char *data, std::size_t count)
{
    while (count > 0) {
        const ssize_t n = ::write(fd, data, count);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data += n;
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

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

// ".<target>.<pid>.<8 hex digits>.tmp": the saving process in the name lets a later save tell a
// temporary left by a killed process from one still being written.
std::string uniqueSuffix()
{
    static std::atomic<unsigned> counter{0};
    const unsigned long stamp = static_cast<unsigned long>(std::time(nullptr)) ^
                                (static_cast<unsigned long>(counter.fetch_add(1)) * 2654435761ul);
    return format(".%ld.%08lx", {static_cast<long>(::getpid()), stamp & 0xFFFFFFFFul});
}

std::string tempName(const std::string &target)
{
    return folderWithSlash(target) + "." + baseOf(target) + uniqueSuffix() + ".tmp";
}

// The process id in a temporary's name of the target's, or 0 when the name is no such temporary.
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
    const std::string base = baseOf(target);
    DIR *dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return;
    const long self = static_cast<long>(::getpid());
    while (const dirent *entry = ::readdir(dir)) {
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
    ::closedir(dir);
}

std::string procPathOf(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

} // namespace

namespace {

// Reads fd to its end into data (already sized to what fstat promised, and trimmed to what was
// there); a file may have grown since, and /proc files report a size of 0.
FileError readToEnd(int fd, std::string &data, std::uint64_t maxBytes)
{
    std::size_t got = 0;
    while (got < data.size()) {
        const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return FileError::ReadFailed;
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    data.resize(got);
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return FileError::ReadFailed;
        if (n == 0)
            return FileError::None;
        if (data.size() + static_cast<std::size_t>(n) > maxBytes)
            return FileError::TooLarge;
        data.append(chunk, static_cast<std::size_t>(n));
    }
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

FileError detail::fileErrorFromErrno(int err, FileError otherwise)
{
    return errorFromErrno(err, otherwise);
}

bool detail::writeAllBytes(int fd, const char *data, std::size_t count)
{
    return writeAll(fd, data, count);
}

std::string detail::saveNameSuffix()
{
    return uniqueSuffix();
}

bool detail::makeCacheFolder(const std::string &folder)
{
    std::string path;
    for (std::size_t i = 1; i <= folder.size(); ++i) {
        if (i < folder.size() && folder[i] != '/')
            continue;
        path = folder.substr(0, i);
        if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat st
    {
    };
    // Only a folder of the user's own: another user's could read or swap the copies.
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

FileError openRegularFile(const std::string &path, int &fd)
{
    fd = -1;
    // Without O_NONBLOCK, opening a named pipe waits for a writer, for ever if none comes.
    const int f = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (f < 0)
        return errorFromErrno(errno, FileError::Other);
    struct stat st
    {
    };
    if (::fstat(f, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(f);
        return FileError::Other;
    }
    const int flags = ::fcntl(f, F_GETFL);
    if (flags < 0 || ::fcntl(f, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(f);
        return FileError::ReadFailed;
    }
    fd = f;
    return FileError::None;
}

namespace {

FileStamp stampOf(const struct stat &st)
{
    FileStamp stamp;
    stamp.device = static_cast<std::uint64_t>(st.st_dev);
    stamp.inode = static_cast<std::uint64_t>(st.st_ino);
    stamp.size = static_cast<std::uint64_t>(st.st_size);
    stamp.modifiedSeconds = static_cast<std::int64_t>(st.st_mtim.tv_sec);
    stamp.modifiedNanoseconds = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
    return stamp;
}

} // namespace

bool fileStamp(const std::string &path, FileStamp &stamp)
{
    struct stat st
    {
    };
    if (::stat(path.c_str(), &st) != 0)
        return false;
    stamp = stampOf(st);
    return true;
}

FileError readWholeFile(const std::string &path, std::string &bytes, std::uint64_t maxBytes,
                        FileStamp *stamp)
{
    bytes.clear();
    int fd = -1;
    if (const FileError e = openRegularFile(path, fd); e != FileError::None)
        return e;
    struct stat st
    {
    };
    FileError result = FileError::None;
    if (::fstat(fd, &st) != 0)
        result = FileError::ReadFailed;
    else if (static_cast<std::uint64_t>(st.st_size) > maxBytes ||
             static_cast<std::uint64_t>(st.st_size) > bytes.max_size())
        result = FileError::TooLarge; // refused before anything is allocated
    std::string data;
    if (result == FileError::None) {
        data.resize(static_cast<std::size_t>(st.st_size));
        result = readToEnd(fd, data, maxBytes);
    }
    ::close(fd);
    if (result == FileError::None) {
        bytes = std::move(data);
        if (stamp)
            *stamp = stampOf(st);
    }
    return result;
}

FileReader::~FileReader()
{
    close();
}

FileError FileReader::open(const std::string &path)
{
    close();
    int fd = -1;
    if (const FileError e = openRegularFile(path, fd); e != FileError::None)
        return e;
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return FileError::ReadFailed;
    }
    m_fd = fd;
    m_size = static_cast<std::uint64_t>(st.st_size);
    return FileError::None;
}

void FileReader::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_size = 0;
}

bool FileReader::readAt(std::uint64_t offset, void *buffer, std::size_t count) const
{
    if (m_fd < 0)
        return false;
    if (offset > m_size || count > m_size - offset)
        return false;
    if (offset > static_cast<std::uint64_t>(LLONG_MAX))
        return false;
    auto *out = static_cast<char *>(buffer);
    while (count > 0) {
        const ssize_t n = ::pread(m_fd, out, count, static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return false;
        out += n;
        offset += static_cast<std::uint64_t>(n);
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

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
        return errorFromErrno(errno, FileError::WriteFailed);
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
            return errorFromErrno(errno, FileError::WriteFailed);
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
        const std::string temp = folder + "." + baseOf(m_target) + uniqueSuffix() + ".tmp";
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
    if (!writeAll(m_fd, static_cast<const char *>(data), count)) {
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
                break;
            }
        }
    }
    // close() reports delayed write errors (network file systems, quotas).
    ok = (::close(m_fd) == 0) && ok;
    m_fd = -1;
    m_unnamed = false;
    if (!ok) {
        if (!m_temp.empty())
            ::unlink(m_temp.c_str());
        m_temp.clear();
        return m_error = FileError::WriteFailed;
    }
    if (const FileError renamed = renameLocked(); renamed != FileError::None) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
        return m_error = renamed;
    }
    m_temp.clear();
    if (sync) {
        // Makes the rename itself durable; a folder that cannot be synced changes nothing.
        const int dir = ::open(folderOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    return FileError::None;
}

// The rename over an existing target holds the target's save lock, so that it waits for an
// in-place save of it to end; the records of earlier saves of the replaced file then go.
FileError AtomicFile::renameLocked()
{
    FileError error = FileError::None;
    int lock = detail::openLockedTarget(m_target, O_RDONLY, error);
    if (lock < 0 && error == FileError::AccessDenied)
        lock = detail::openLockedTarget(m_target, O_WRONLY, error);
    if (lock < 0 && error == FileError::Busy)
        return error;
    const std::string replaced = lock >= 0 ? detail::canonicalPath(m_target) : std::string();
    if (::rename(m_temp.c_str(), m_target.c_str()) != 0) {
        const int err = errno;
        if (lock >= 0)
            ::close(lock);
        return errorFromErrno(err, FileError::WriteFailed);
    }
    if (lock >= 0) {
        detail::dropInterruptedSaves(lock, replaced);
        ::close(lock);
    }
    return FileError::None;
}

FileError AtomicFile::commitInPlace(bool sync)
{
    const int staging = m_fd;
    m_fd = -1;
    m_inPlace = false;
    m_error = detail::commitInPlace(staging, m_target, sync);
    ::close(staging);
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

std::string saveCacheFolder()
{
    const char *cache = std::getenv("XDG_CACHE_HOME");
    if (cache && *cache == '/')
        return std::string(cache) + "/KVQ/";
    const char *home = std::getenv("HOME");
    if (home && *home == '/')
        return std::string(home) + "/.cache/KVQ/";
    if (const passwd *pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir == '/')
        return std::string(pw->pw_dir) + "/.cache/KVQ/";
    return "/tmp/KVQ-" + std::to_string(::getuid()) + "/";
}

FileError saveFileAtomically(const std::string &path, std::string_view bytes, bool sync)
{
    AtomicFile file;
    if (const FileError e = file.open(path); e != FileError::None)
        return e;
    file.write(bytes);
    return file.commit(sync);
}

std::string_view fileErrorText(FileError error)
{
    switch (error) {
    case FileError::None:
        return "no error";
    case FileError::NotFound:
        return "the file or its folder does not exist";
    case FileError::AccessDenied:
        return "access is denied";
    case FileError::TooLarge:
        return "the file is too large";
    case FileError::ReadFailed:
        return "the file could not be read";
    case FileError::WriteFailed:
        return "the file could not be written completely (the disk may be full)";
    case FileError::Busy:
        return "another program has been saving the file for too long";
    case FileError::Other:
        break;
    }
    return "the file could not be used";
}

} // namespace platform
