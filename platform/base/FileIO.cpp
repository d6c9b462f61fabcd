// Whole-file reads and positioned reads over POSIX calls, every result checked, and the helpers
// the saves share (AtomicFile.cpp, InPlaceSave.cpp).
#include "platform/base/FileIO.h"

#include "platform/base/InPlaceSave.h"
#include "platform/base/NumberText.h"
#include "platform/base/SaveRecord.h"
#include "platform/base/TrustedPath.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <utility>

#include <fcntl.h>
#include <pwd.h>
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
    case ENAMETOOLONG:
        return FileError::NameTooLong;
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

// ".<target>.<pid>.<8 hex digits>.tmp": the saving process in the name lets a later save tell a
// temporary left by a killed process from one still being written.
std::string uniqueSuffix()
{
    static std::atomic<unsigned> counter{0};
    const unsigned long stamp = static_cast<unsigned long>(std::time(nullptr)) ^
                                (static_cast<unsigned long>(counter.fetch_add(1)) * 2654435761ul);
    return format(".%ld.%08lx", {static_cast<long>(::getpid()), stamp & 0xFFFFFFFFul});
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

std::uint64_t detail::nameHash(std::string_view text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string detail::nameStem(const std::string &name)
{
    // ".<stem>.<pid, up to 7 digits>.<8 hex digits>.rec.new" is at most 226 bytes.
    constexpr std::size_t kLongest = 200;
    constexpr std::size_t kHashed = kLongest - 17; // "~" and 16 hex digits follow
    if (name.size() <= kLongest)
        return name;
    std::size_t cut = kHashed;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
        --cut; // not inside a UTF-8 character
    return name.substr(0, cut) +
           format("~%016llx", {static_cast<unsigned long long>(nameHash(name))});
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

FileError readWholeFile(const std::string &path, std::string &bytes, std::uint64_t maxBytes,
                        FileStamp *stamp)
{
    bytes.clear();
    FileReader file;
    if (const FileError e = file.open(path); e != FileError::None)
        return e;
    for (;;) {
        struct stat st
        {
        };
        FileError result = FileError::None;
        if (file.size() > maxBytes || file.size() > bytes.max_size())
            return FileError::TooLarge; // refused before anything is allocated
        std::string data(file.size(), '\0');
        if (::lseek(file.m_fd, 0, SEEK_SET) != 0)
            return FileError::ReadFailed;
        result = readToEnd(file.m_fd, data, maxBytes);
        if (result != FileError::None)
            return result;
        if (!file.steady()) {
            if (const FileError e = file.again(); e != FileError::None)
                return e;
            continue;
        }
        if (::fstat(file.m_fd, &st) != 0)
            return FileError::ReadFailed;
        bytes = std::move(data);
        if (stamp)
            *stamp = stampOf(st);
        return FileError::None;
    }
}

FileReader::~FileReader()
{
    close();
}

FileReader::FileReader(FileReader &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_size(std::exchange(other.m_size, 0)),
      m_seen(other.m_seen), m_deadlineMs(other.m_deadlineMs), m_settled(other.m_settled)
{}

FileReader &FileReader::operator=(FileReader &&other) noexcept
{
    if (this != &other) {
        close();
        m_fd = std::exchange(other.m_fd, -1);
        m_size = std::exchange(other.m_size, 0);
        m_seen = other.m_seen;
        m_deadlineMs = other.m_deadlineMs;
        m_settled = other.m_settled;
    }
    return *this;
}

namespace {

std::int64_t monotonicMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

std::int64_t nanoseconds(const timespec &t)
{
    return std::int64_t{t.tv_sec} * 1000000000 + t.tv_nsec;
}

} // namespace

// The file's state first, then the record's: a save begins with its record and ends by changing
// the file (see the in-place commit), so a save that overlaps a read changes one of them.
FileReader::Seen FileReader::look() const
{
    struct stat st
    {
    };
    if (::fstat(m_fd, &st) != 0) {
        Seen failed;
        failed.changed = -1;
        return failed;
    }
    return look(st);
}

FileReader::Seen FileReader::look(const struct stat &st)
{
    Seen seen;
    seen.size = static_cast<std::uint64_t>(st.st_size);
    seen.changed = nanoseconds(st.st_ctim);
    seen.modified = nanoseconds(st.st_mtim);
    const detail::RecordSeen record = detail::recordSeen(st);
    seen.record = record.exists;
    seen.recordInode = record.inode;
    seen.recordChanged = record.changed;
    return seen;
}

// A file with no save record whose change time is a second or more before now: any write to it
// from now on, by a save or by anyone, moves its change time, however coarse the clock of file
// times. A save that begins during a read then either has not written the file yet when the read
// ends (what was read is the file before it, whole) or has changed its change time: steady() needs
// no second look for the record.
bool FileReader::settled(const Seen &seen)
{
    timespec now{};
    if (seen.record || ::clock_gettime(CLOCK_REALTIME_COARSE, &now) != 0)
        return false;
    return seen.changed <= nanoseconds(now) - 1000000000;
}

FileError FileReader::open(const std::string &path)
{
    close();
    // Without O_NONBLOCK, opening a named pipe waits for a writer, for ever if none comes; on a
    // regular file the flag changes nothing, so it stays.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errorFromErrno(errno, FileError::Other);
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return FileError::Other;
    }
    m_fd = fd;
    m_deadlineMs = monotonicMs() + detail::saveLockTimeoutMs();
    m_seen = look(st);
    if (m_seen.record) {
        // A save of the file under way: read once it is done.
        if (const FileError e = again(); e != FileError::None) {
            close();
            return e;
        }
    }
    m_size = m_seen.size;
    m_settled = settled(m_seen);
    return FileError::None;
}

bool FileReader::steady() const
{
    if (m_fd < 0)
        return true;
    if (!m_settled)
        return look() == m_seen;
    struct stat st
    {
    };
    return ::fstat(m_fd, &st) == 0 && std::uint64_t(st.st_size) == m_seen.size &&
           nanoseconds(st.st_ctim) == m_seen.changed && nanoseconds(st.st_mtim) == m_seen.modified;
}

FileError FileReader::again()
{
    if (m_fd < 0)
        return FileError::Other;
    struct stat st
    {
    };
    if (::fstat(m_fd, &st) != 0)
        return FileError::ReadFailed;
    const auto left = std::max<std::int64_t>(0, m_deadlineMs - monotonicMs());
    if (detail::waitForSave(st, std::chrono::steady_clock::now() +
                                    std::chrono::milliseconds(left)) != FileError::None)
        return FileError::Busy;
    m_seen = look();
    m_size = m_seen.size;
    m_settled = settled(m_seen);
    return FileError::None;
}

int FileReader::duplicate() const
{
    return m_fd < 0 ? -1 : ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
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

std::string saveCacheFolder()
{
    std::string folder;
    saveCacheFolder(folder);
    return folder;
}

void saveCacheFolder(std::string &folder)
{
    const char *cache = std::getenv("XDG_CACHE_HOME");
    if (cache && *cache == '/') {
        folder.assign(cache).append("/KVQ/");
        return;
    }
    const char *home = std::getenv("HOME");
    if (home && *home == '/') {
        folder.assign(home).append("/.cache/KVQ/");
        return;
    }
    if (const passwd *pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir == '/') {
        folder.assign(pw->pw_dir).append("/.cache/KVQ/");
        return;
    }
    folder.assign(privateFallbackFolder()).append("cache/");
}

std::string privateFallbackFolder()
{
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime == '/')
        return std::string(runtime) + "/KVQ/";
    return "/tmp/KVQ-" + std::to_string(::geteuid()) + "/";
}

bool privateFallbackReady()
{
    const std::string folder = privateFallbackFolder();
    // Made by nobody else first: mkdir fails on any name that is there, and the check below
    // refuses what it found unless it is the user's own folder nobody else may change.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    TrustCheck check;
    const int fd = openTrustedFolder(folder, check);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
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
    case FileError::NameTooLong:
        return "the file name is too long";
    case FileError::UntrustedLink:
        return "it is a link that another user could have placed; it was not followed";
    case FileError::Other:
        break;
    }
    return "the file could not be used";
}

std::string untrustedLinkMessage(std::string_view file)
{
    return std::string(file) +
           " is a link that another user could have placed; it was not followed";
}

} // namespace platform
