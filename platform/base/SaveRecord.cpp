// The record of an in-place save, its checksums and the cache folder's files.
#include "platform/base/SaveRecord.h"

#include "platform/base/FileIO.h"
#include "platform/base/InPlaceSave.h"
#include "platform/base/TrustedPath.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <memory>
#include <mutex>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace platform {

namespace {

using detail::Checksum;
using detail::SaveRecord;

std::atomic<void (*)(SavePhase)> g_phaseHook{nullptr};

template <class T> bool parseNumber(std::string_view text, T &value)
{
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// The first format wrote the backup's name as it was, which a name with a line break defeats;
// its records are still read.
constexpr std::string_view kRecordMagic1 = "KVQ in-place save 1\n";
constexpr std::string_view kRecordMagic2 = "KVQ in-place save 2\n";
constexpr std::string_view kRecordMagic = "KVQ in-place save 3\n";

// Takes the line "key value..." from the front of text.
bool takeLine(std::string_view &text, std::string_view key, std::string_view &value)
{
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos || text.substr(0, key.size()) != key ||
        text.size() <= key.size() || text[key.size()] != ' ')
        return false;
    value = text.substr(key.size() + 1, end - key.size() - 1);
    text.remove_prefix(end + 1);
    return true;
}

bool takeNumber(std::string_view &text, std::string_view key, std::uint64_t &value)
{
    std::string_view v;
    return takeLine(text, key, v) && parseNumber(v, value);
}

bool takeChecksum(std::string_view &text, std::string_view key, Checksum &sum)
{
    std::string_view v;
    if (!takeLine(text, key, v))
        return false;
    const std::size_t space = v.find(' ');
    return space != std::string_view::npos && parseNumber(v.substr(0, space), sum.size) &&
           parseNumber(v.substr(space + 1), sum.hash);
}

// Takes "key <length> <bytes>\n" from the front of text: a value that may hold any byte.
bool takeCounted(std::string_view &text, std::string_view key, std::string &value)
{
    if (text.substr(0, key.size()) != key || text.size() <= key.size() || text[key.size()] != ' ')
        return false;
    text.remove_prefix(key.size() + 1);
    const std::size_t space = text.find(' ');
    std::uint64_t length = 0;
    if (space == std::string_view::npos || !parseNumber(text.substr(0, space), length) ||
        length >= text.size() - space - 1 || text[space + 1 + length] != '\n')
        return false;
    value = std::string(text.substr(space + 1, length));
    text.remove_prefix(space + 2 + length);
    // No name holds a NUL: a record that says one does was not written by a save.
    return value.find('\0') == std::string::npos;
}

// A name of the cache folder (no folder, not a dot entry).
bool plainName(const std::string &name)
{
    return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

bool parseRecord(std::string_view text, SaveRecord &r)
{
    const bool first = text.substr(0, kRecordMagic1.size()) == kRecordMagic1;
    const bool second = text.substr(0, kRecordMagic2.size()) == kRecordMagic2;
    if (!first && !second && text.substr(0, kRecordMagic.size()) != kRecordMagic)
        return false;
    text.remove_prefix(kRecordMagic.size());
    std::uint64_t pid = 0;
    std::uint64_t restoring = 0;
    if (!takeNumber(text, "pid", pid) || !takeNumber(text, "started", r.started) ||
        !takeNumber(text, "device", r.device) || !takeNumber(text, "inode", r.inode) ||
        !takeChecksum(text, "old", r.old) || !takeChecksum(text, "new", r.fresh) || pid == 0 ||
        pid > static_cast<std::uint64_t>(INT_MAX))
        return false;
    if (first) {
        std::string_view backup;
        if (!takeLine(text, "backup", backup))
            return false;
        r.backup = std::string(backup);
        r.copy.clear();
        if (r.backup.find('\0') != std::string::npos)
            return false;
    } else if (!takeNumber(text, "restoring", restoring) || restoring > 1 ||
               !takeCounted(text, "backup", r.backup) || !takeCounted(text, "copy", r.copy) ||
               (!r.copy.empty() && !plainName(r.copy))) {
        return false;
    }
    r.pid = static_cast<long>(pid);
    r.restoring = restoring == 1;
    r.kept.clear();
    r.backedUp = true;
    if (!plainName(r.backup) || !takeCounted(text, "path", r.path))
        return false;
    std::uint64_t backed = 1;
    if (!first && !second &&
        (!takeCounted(text, "kept", r.kept) || !plainName(r.kept) ||
         !takeNumber(text, "backed", backed) || backed > 1))
        return false;
    r.backedUp = backed == 1;
    return text == "end\n";
}

} // namespace

namespace detail {

void reach(SavePhase phase)
{
    if (auto *hook = g_phaseHook.load())
        hook(phase);
}

// Copies the whole of from over the start of to (both from offset 0, positions untouched), gives
// to exactly that length and adds what was copied to sum. Sets errno on failure.
bool copyOver(int from, int to, Checksum *sum, SavePhase phase)
{
    char buffer[65536];
    std::uint64_t copied = 0;
    for (;;) {
        reach(phase);
        const ssize_t n = ::pread(from, buffer, sizeof buffer, static_cast<off_t>(copied));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        std::size_t done = 0;
        while (done < static_cast<std::size_t>(n)) {
            const ssize_t w = ::pwrite(to, buffer + done, static_cast<std::size_t>(n) - done,
                                       static_cast<off_t>(copied + done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                if (w == 0)
                    errno = EIO;
                return false;
            }
            done += static_cast<std::size_t>(w);
        }
        if (sum)
            sum->add(buffer, static_cast<std::size_t>(n));
        copied += static_cast<std::uint64_t>(n);
    }
    return ::ftruncate(to, static_cast<off_t>(copied)) == 0;
}

bool checksumOf(int fd, Checksum &sum)
{
    sum = Checksum();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(sum.size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        sum.add(buffer, static_cast<std::size_t>(n));
    }
}

void syncFolder(int folder)
{
    ::fsync(folder);
}

std::string baseOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool endsWith(std::string_view text, std::string_view end)
{
    return text.size() > end.size() && text.substr(text.size() - end.size()) == end;
}

// When process pid started (clock ticks after boot: the 22nd field of /proc/<pid>/stat, the
// 20th after the name in parentheses); 0 when it cannot be told.
std::uint64_t processStart(long pid)
{
    std::string stat;
    if (readWholeFile("/proc/" + std::to_string(pid) + "/stat", stat, 4096) != FileError::None)
        return 0;
    std::size_t at = stat.rfind(')');
    for (int field = 2; field < 22 && at != std::string::npos; ++field)
        at = stat.find(' ', at + 1);
    if (at == std::string::npos)
        return 0;
    const std::size_t end = stat.find(' ', at + 1);
    std::uint64_t start = 0;
    return parseNumber(std::string_view(stat).substr(at + 1, end - at - 1), start) ? start : 0;
}

// Whether the process that wrote a file of the cache folder still runs. A process of the same id
// that started at another time is another process. This process's own files are told apart by
// their locks alone.
bool stillRuns(long pid, std::uint64_t started)
{
    if (pid <= 0 || pid > INT_MAX || pid == static_cast<long>(::getpid()))
        return false;
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
        return false;
    const std::uint64_t now = started != 0 ? processStart(pid) : 0;
    return now == 0 || now == started;
}

// Opens a file of folder that must be the user's own regular file.
int openOwnFile(int folder, const std::string &name, int flags)
{
    const int fd = ::openat(folder, name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st
    {
    };
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether fd is still the file folder names name (nobody removed or replaced it).
bool stillNamed(int fd, int folder, const std::string &name)
{
    struct stat held
    {
    };
    struct stat named
    {
    };
    return ::fstat(fd, &held) == 0 && held.st_nlink > 0 &&
           ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Takes the lock of a file another process may hold; false while that process holds it.
bool lockIfFree(int fd)
{
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EINTR)
            return errno != EWOULDBLOCK; // a file system without locks: as if free
    }
}

CacheFolder::~CacheFolder()
{
    if (fd >= 0)
        ::close(fd);
}

namespace {

// Opens folder and says whether it is to be trusted (CacheFolder).
std::shared_ptr<CacheFolder> openCacheFolder(const std::string &folder, bool make)
{
    auto cache = std::make_shared<CacheFolder>();
    cache->path = folder;
    TrustCheck check;
    cache->fd = openTrustedFolder(folder, check);
    if (cache->fd < 0 && check.problem == TrustProblem::NotFound && make) {
        // Made one folder at a time, only for the user.
        for (std::size_t i = 1; i <= folder.size(); ++i) {
            if (i < folder.size() && folder[i] != '/')
                continue;
            if (::mkdir(folder.substr(0, i).c_str(), 0700) != 0 && errno != EEXIST)
                break;
        }
        cache->fd = openTrustedFolder(folder, check);
    }
    cache->trusted = cache->fd >= 0;
    if (cache->fd < 0)
        cache->fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return cache;
}

std::mutex g_cacheMutex;
std::shared_ptr<const CacheFolder> g_cache;
std::int64_t g_cacheChecked = 0; // when, in milliseconds of the monotonic clock
struct stat g_cacheSeen
{
}; // the folder as it was then

std::int64_t nowMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return std::int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

} // namespace

std::shared_ptr<const CacheFolder> cacheFolder(bool make)
{
    // Asked before every file a search reads: the name is made in a buffer of this thread's that
    // keeps its allocation.
    thread_local std::string folder;
    saveCacheFolder(folder);
    const std::int64_t now = nowMs();
    struct stat named
    {
    };
    {
        const std::lock_guard lock(g_cacheMutex);
        if (g_cache && g_cache->path == folder && (g_cache->fd >= 0 || !make)) {
            // A trusted folder is looked at again once a second: the user may have removed or
            // moved it. One that is missing or not trusted, at every call, by one stat: it is
            // used as soon as it is there and private.
            if (g_cache->trusted && now - g_cacheChecked < 1000)
                return g_cache;
            const bool there = ::stat(folder.c_str(), &named) == 0;
            if (!there && g_cache->fd < 0)
                return g_cache;
            if (there && g_cache->fd >= 0 && named.st_dev == g_cacheSeen.st_dev &&
                named.st_ino == g_cacheSeen.st_ino && named.st_mode == g_cacheSeen.st_mode &&
                named.st_uid == g_cacheSeen.st_uid &&
                named.st_ctim.tv_sec == g_cacheSeen.st_ctim.tv_sec &&
                named.st_ctim.tv_nsec == g_cacheSeen.st_ctim.tv_nsec &&
                (g_cache->trusted || now - g_cacheChecked < 1000)) {
                if (g_cache->trusted)
                    g_cacheChecked = now;
                return g_cache;
            }
        }
    }
    std::shared_ptr<const CacheFolder> fresh = openCacheFolder(folder, make);
    if (fresh->fd < 0 || ::fstat(fresh->fd, &named) != 0)
        named = {};
    const std::lock_guard lock(g_cacheMutex);
    g_cache = fresh;
    g_cacheSeen = named;
    g_cacheChecked = now;
    return fresh;
}

std::string identityName(std::uint64_t device, std::uint64_t inode)
{
    IdentityText text(device, inode, "");
    return std::string(text.c_str());
}

IdentityText::IdentityText(std::uint64_t device, std::uint64_t inode, const char *suffix)
{
    char *at = m_text;
    char *const end = m_text + sizeof m_text - 1;
    *at++ = 'i';
    *at++ = 'd';
    *at++ = '-';
    at = std::to_chars(at, end, device).ptr;
    *at++ = '-';
    at = std::to_chars(at, end, inode).ptr;
    while (*suffix && at < end)
        *at++ = *suffix++;
    *at = '\0';
}

std::string recordText(const SaveRecord &r)
{
    const auto line = [](const char *key, std::uint64_t a) {
        return std::string(key) + " " + std::to_string(a) + "\n";
    };
    const auto pair = [](const char *key, const Checksum &sum) {
        return std::string(key) + " " + std::to_string(sum.size) + " " + std::to_string(sum.hash) +
               "\n";
    };
    // Names counted: a file name may hold any byte but NUL.
    const auto counted = [](const char *key, const std::string &value) {
        return std::string(key) + " " + std::to_string(value.size()) + " " + value + "\n";
    };
    return std::string(kRecordMagic) + line("pid", static_cast<std::uint64_t>(r.pid)) +
           line("started", r.started) + line("device", r.device) + line("inode", r.inode) +
           pair("old", r.old) + pair("new", r.fresh) + line("restoring", r.restoring ? 1 : 0) +
           counted("backup", r.backup) + counted("copy", r.copy) + counted("path", r.path) +
           counted("kept", r.kept) + line("backed", r.backedUp ? 1 : 0) + "end\n";
}

bool readRecord(int fd, SaveRecord &r)
{
    char buffer[8192];
    std::size_t got = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, buffer + got, sizeof buffer - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
        if (got == sizeof buffer)
            return false; // no record is this long
    }
    return parseRecord(std::string_view(buffer, got), r);
}

namespace {

// The first record of a save, made whole without a name and linked in, so that a process killed
// while writing it leaves nothing; -2 where the file system cannot, or a record is there already.
int linkFirstRecord(int folder, const std::string &name, const std::string &text, bool sync)
{
#ifdef O_TMPFILE
    const std::string record = name + ".rec";
    const int fd = ::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0)
        return -2;
    char proc[32];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    if (!detail::writeAllBytes(fd, text.data(), text.size()) || (sync && ::fsync(fd) != 0)) {
        const int err = errno;
        ::close(fd);
        errno = err;
        return -1;
    }
    if (::linkat(AT_FDCWD, proc, folder, record.c_str(), AT_SYMLINK_FOLLOW) != 0) {
        ::close(fd);
        return -2;
    }
    if (sync)
        detail::syncFolder(folder);
    return fd;
#else
    (void)folder;
    (void)name;
    (void)text;
    (void)sync;
    return -2;
#endif
}

} // namespace

int writeRecordFile(int folder, const std::string &name, const SaveRecord &r, bool sync)
{
    const std::string text = recordText(r);
    struct stat there
    {
    };
    if (::fstatat(folder, (name + ".rec").c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0) {
        if (const int fd = linkFirstRecord(folder, name, text, sync); fd != -2)
            return fd;
    }
    const std::string temp = name + ".rec.new";
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int fd = ::openat(folder, temp.c_str(),
                                O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) {
            // Left by a process that rewrote this record and was killed: saves of the file are
            // serialised, so nobody else writes it.
            ::unlinkat(folder, temp.c_str(), 0);
            continue;
        }
        if (fd < 0)
            return -1;
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        if (!detail::writeAllBytes(fd, text.data(), text.size()) || (sync && ::fsync(fd) != 0) ||
            ::renameat(folder, temp.c_str(), folder, (name + ".rec").c_str()) != 0) {
            const int err = errno;
            ::unlinkat(folder, temp.c_str(), 0);
            ::close(fd);
            errno = err;
            return -1;
        }
        if (sync)
            syncFolder(folder);
        return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace detail

void setSavePhaseHookForTests(void (*hook)(SavePhase))
{
    g_phaseHook = hook;
}

} // namespace platform
