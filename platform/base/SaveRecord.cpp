// The record of an in-place save, its checksums and the cache folder's files.
#include "platform/base/SaveRecord.h"

#include "platform/base/FileIO.h"
#include "platform/base/InPlaceSave.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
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
constexpr std::string_view kRecordMagic = "KVQ in-place save 2\n";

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
    return true;
}

// A name of the cache folder (no folder, not a dot entry).
bool plainName(const std::string &name)
{
    return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

bool parseRecord(std::string_view text, SaveRecord &r)
{
    const bool first = text.substr(0, kRecordMagic1.size()) == kRecordMagic1;
    if (!first && text.substr(0, kRecordMagic.size()) != kRecordMagic)
        return false;
    text.remove_prefix(kRecordMagic.size());
    std::uint64_t pid = 0;
    std::uint64_t restoring = 0;
    if (!takeNumber(text, "pid", pid) || !takeNumber(text, "started", r.started) ||
        !takeNumber(text, "device", r.device) || !takeNumber(text, "inode", r.inode) ||
        !takeChecksum(text, "old", r.old) || !takeChecksum(text, "new", r.fresh) || pid > LONG_MAX)
        return false;
    if (first) {
        std::string_view backup;
        if (!takeLine(text, "backup", backup))
            return false;
        r.backup = std::string(backup);
        r.copy.clear();
    } else if (!takeNumber(text, "restoring", restoring) || restoring > 1 ||
               !takeCounted(text, "backup", r.backup) || !takeCounted(text, "copy", r.copy) ||
               (!r.copy.empty() && !plainName(r.copy))) {
        return false;
    }
    r.pid = static_cast<long>(pid);
    r.restoring = restoring == 1;
    return plainName(r.backup) && takeCounted(text, "path", r.path) && text == "end\n";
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

void syncFolder(const std::string &folder)
{
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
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

// Opens a file of the cache folder that must be the user's own regular file.
int openOwnFile(const std::string &path, int flags)
{
    const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st
    {
    };
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether fd is still the file path names (nobody removed or replaced it).
bool stillNamed(int fd, const std::string &path)
{
    struct stat held
    {
    };
    struct stat named
    {
    };
    return ::fstat(fd, &held) == 0 && held.st_nlink > 0 && ::lstat(path.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Locks a file this process has just made, for as long as it runs; false when another process
// removed it first (it took it for a leftover), so that the caller makes another.
bool holdOwnFile(int fd, const std::string &path)
{
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    return stillNamed(fd, path);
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

// The cache folder as recovery may trust it: the user's own, writable by nobody else.
bool privateFolder(const std::string &folder)
{
    struct stat st
    {
    };
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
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
           "end\n";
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

int writeRecordFile(const std::string &folder, const std::string &name, const SaveRecord &r,
                    bool sync)
{
    const std::string text = recordText(r);
    const std::string temp = folder + name + ".rec.new";
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int fd =
            ::open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) {
            // Left by a process that rewrote this record and was killed: nobody holds it.
            const int left = openOwnFile(temp, O_RDONLY);
            if (left >= 0 && lockIfFree(left) && stillNamed(left, temp))
                ::unlink(temp.c_str());
            if (left >= 0)
                ::close(left);
            continue;
        }
        if (fd < 0)
            return -1;
        if (!holdOwnFile(fd, temp)) { // taken for a leftover and removed: another
            ::close(fd);
            continue;
        }
        if (!detail::writeAllBytes(fd, text.data(), text.size()) || (sync && ::fsync(fd) != 0) ||
            ::rename(temp.c_str(), (folder + name + ".rec").c_str()) != 0) {
            const int err = errno;
            ::unlink(temp.c_str());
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

std::string saveNameStem(const std::string &path)
{
    // Well within NAME_MAX with ".<hash>.<pid>.<8 hex>.rec.new" after it.
    constexpr std::size_t kMaxStart = 100;
    std::string start = baseOf(path);
    if (start.size() > kMaxStart) {
        std::size_t cut = kMaxStart;
        while (cut > 0 && (static_cast<unsigned char>(start[cut]) & 0xC0) == 0x80)
            --cut; // not inside a UTF-8 character
        start.resize(cut);
    }
    for (char &c : start) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '_';
    }
    Checksum hash;
    hash.add(path.data(), path.size());
    char hex[17];
    for (int i = 0; i < 16; ++i)
        hex[i] = "0123456789abcdef"[(hash.hash >> (60 - 4 * i)) & 0xF];
    hex[16] = '\0';
    return start + "." + hex;
}

namespace {

// Whether a record's name "<start>.<pid>.<8 hex>.rec" is one of path's: of this format (the
// stem) or of the first (the whole file name).
bool namedFor(std::string_view name, const std::string &path)
{
    if (ownerInName(name, ".rec") <= 0)
        return false;
    name.remove_suffix(4);
    name = name.substr(0, name.rfind('.'));
    name = name.substr(0, name.rfind('.'));
    return name == saveNameStem(path) || name == baseOf(path);
}

} // namespace

RecordNames recordsOf(const std::string &folder, const std::string &path)
{
    RecordNames names;
    // Closed however this ends (a name's allocation can fail).
    const std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (!endsWith(name, ".rec"))
            continue;
        struct Opened
        {
            int fd;
            ~Opened()
            {
                if (fd >= 0)
                    ::close(fd);
            }
        } const record{openOwnFile(folder + name, O_RDONLY)};
        SaveRecord r;
        const bool read = record.fd >= 0 && readRecord(record.fd, r);
        if (read && r.path == path)
            names.readable.push_back(name);
        else if (!read && namedFor(name, path))
            names.unreadable.push_back(name);
    }
    return names;
}

// The process id in a cache file name "<name>.<pid>.<8 hex digits><suffix>", 0 when not such.
long ownerInName(std::string_view name, std::string_view suffix)
{
    name.remove_suffix(suffix.size());
    const std::size_t hexDot = name.rfind('.');
    if (hexDot == std::string_view::npos || name.size() - hexDot - 1 != 8 || hexDot == 0)
        return 0;
    const std::size_t pidDot = name.rfind('.', hexDot - 1);
    long pid = 0;
    if (pidDot == std::string_view::npos ||
        !parseNumber(name.substr(pidDot + 1, hexDot - pidDot - 1), pid))
        return 0;
    return pid;
}

} // namespace detail

void setSavePhaseHookForTests(void (*hook)(SavePhase))
{
    g_phaseHook = hook;
}

} // namespace platform
