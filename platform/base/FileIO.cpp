// Whole-file reads, positioned reads and atomic saves over POSIX calls, every result checked.
#include "platform/base/FileIO.h"

#include "platform/base/NumberText.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>

#include <fcntl.h>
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

std::string tempName(const std::string &target)
{
    static std::atomic<unsigned> counter{0};
    const std::size_t slash = target.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    const unsigned long stamp = static_cast<unsigned long>(std::time(nullptr)) ^
                                (static_cast<unsigned long>(::getpid()) << 16) ^
                                (static_cast<unsigned long>(counter.fetch_add(1)) * 2654435761ul);
    return folder + "." + base + format(".%08lx.tmp", {stamp & 0xFFFFFFFFul});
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

FileError readWholeFile(const std::string &path, std::string &bytes, std::uint64_t maxBytes)
{
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errorFromErrno(errno, FileError::Other);
    struct stat st
    {
    };
    FileError result = FileError::None;
    if (::fstat(fd, &st) != 0)
        result = FileError::ReadFailed;
    else if (S_ISDIR(st.st_mode))
        result = FileError::Other;
    else if (static_cast<std::uint64_t>(st.st_size) > maxBytes ||
             static_cast<std::uint64_t>(st.st_size) > bytes.max_size())
        result = FileError::TooLarge; // refused before anything is allocated
    std::string data;
    if (result == FileError::None) {
        data.resize(static_cast<std::size_t>(st.st_size));
        result = readToEnd(fd, data, maxBytes);
    }
    ::close(fd);
    if (result == FileError::None)
        bytes = std::move(data);
    return result;
}

FileReader::~FileReader()
{
    close();
}

FileError FileReader::open(const std::string &path)
{
    close();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errorFromErrno(errno, FileError::Other);
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return FileError::Other;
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
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temp = tempName(m_target);
        // 0666 less the umask, as a newly created file would get.
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return m_error = errorFromErrno(errno, FileError::WriteFailed);
        if (exists && !copyOwnerAndMode(fd, st)) {
            ::close(fd);
            ::unlink(temp.c_str());
            return m_error = FileError::WriteFailed;
        }
        m_fd = fd;
        m_temp = std::move(temp);
        return FileError::None;
    }
    return m_error = FileError::Other;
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
        m_error = errno == EFBIG ? FileError::TooLarge : FileError::WriteFailed;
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
    bool ok = !sync || ::fsync(m_fd) == 0;
    // close() reports delayed write errors (network file systems, quotas).
    ok = (::close(m_fd) == 0) && ok;
    m_fd = -1;
    if (!ok) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
        return m_error = FileError::WriteFailed;
    }
    if (::rename(m_temp.c_str(), m_target.c_str()) != 0) {
        const int err = errno;
        ::unlink(m_temp.c_str());
        m_temp.clear();
        return m_error = errorFromErrno(err, FileError::WriteFailed);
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

void AtomicFile::cancel()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temp.empty())
        ::unlink(m_temp.c_str());
    m_temp.clear();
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
    case FileError::Other:
        break;
    }
    return "the file could not be used";
}

} // namespace platform
