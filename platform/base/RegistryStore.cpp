// The registry store's files, each read whole and kept as last read until it changes, written
// through a temporary renamed into place; the lock that serialises the writes of one file, and
// the batch that the writes of one exit share.
#include "platform/base/RegistryStore.h"

#include "platform/base/FileIO.h"
#include "platform/base/InPlaceSave.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <map>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

namespace platform::store {

bool readStoreBytes(int fd, std::string &bytes, std::size_t expected)
{
    bytes.resize(expected + 1); // one byte more, to see the end
    std::size_t got = 0;
    bool ok = true;
    for (;;) {
        if (got == bytes.size()) {
            if (bytes.size() > kMaxStoreBytes) {
                ok = false;
                break;
            }
            bytes.resize(std::min<std::size_t>(bytes.size() * 2, kMaxStoreBytes + 1));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return ok;
}

namespace {

std::atomic<std::int64_t> g_lockWaitMilliseconds{10'000};

// What tells one state of a store file from another without reading it: its device and inode
// (a file renamed over it is another), its size, and its modification and change times to the
// nanosecond. The change time matters: a user can set the modification time back after an edit
// of the same size, but never the change time.
struct StoreStamp
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    std::int64_t changedSeconds = 0;
    std::int64_t changedNanoseconds = 0;

    bool operator==(const StoreStamp &) const = default;
};

StoreStamp stampOf(const struct stat &st)
{
    StoreStamp stamp;
    stamp.device = static_cast<std::uint64_t>(st.st_dev);
    stamp.inode = static_cast<std::uint64_t>(st.st_ino);
    stamp.size = static_cast<std::uint64_t>(st.st_size);
    stamp.modifiedSeconds = st.st_mtim.tv_sec;
    stamp.modifiedNanoseconds = st.st_mtim.tv_nsec;
    stamp.changedSeconds = st.st_ctim.tv_sec;
    stamp.changedNanoseconds = st.st_ctim.tv_nsec;
    return stamp;
}

enum class StoreRead { Missing, Read, Refused };

// Reads a store file whole, refusing one over kMaxStoreBytes before anything is allocated (and
// one that grows past it while read). stable tells whether the file stayed as stamped while
// it was read (one written in place may not).
StoreRead readStoreFile(const std::string &path, std::string &bytes, StoreStamp &stamp,
                        bool &stable)
{
    int fd = -1;
    if (const FileError e = openRegularFile(path, fd); e != FileError::None)
        return e == FileError::NotFound ? StoreRead::Missing : StoreRead::Refused;
    struct stat st
    {
    };
    bool ok = ::fstat(fd, &st) == 0 && static_cast<std::uint64_t>(st.st_size) <= kMaxStoreBytes;
    if (ok) {
        stamp = stampOf(st);
        ok = readStoreBytes(fd, bytes, static_cast<std::size_t>(st.st_size));
        stable = ok && ::fstat(fd, &st) == 0 && stampOf(st) == stamp;
    }
    ::close(fd);
    return ok ? StoreRead::Read : StoreRead::Refused;
}

// The store's files as last read, so that a program reading its settings one value at a time
// parses each file once. Before a value is served the file is looked at (stat, no open): a file
// another program has since written (a rename gives another inode; a write in place another
// size, modification or change time) is read again, and so is one after this process's own
// write. A file changed shortly before it was read may change again within the same tick of the
// file system's clock without its stamp changing, so it is trusted only once its change time
// (which no one can set back) lies well before the read; until then every access reads it again.
class StoreFiles
{
public:
    // The profile in the file, empty when there is none; nullptr when the file exists and
    // cannot be read or is too large. fresh reads the file whatever is known of it.
    std::shared_ptr<const IniFile> read(const std::string &path, bool fresh = false)
    {
        struct stat st
        {
        };
        if (::stat(path.c_str(), &st) != 0) {
            forget(path);
            return errno == ENOENT || errno == ENOTDIR ? empty() : nullptr;
        }
        if (static_cast<std::uint64_t>(st.st_size) > kMaxStoreBytes) {
            forget(path);
            return nullptr; // refused before it is opened
        }
        if (!fresh) {
            const std::lock_guard lock(m_mutex);
            const auto found = m_files.find(path);
            if (found != m_files.end() && found->second.trusted &&
                found->second.stamp == stampOf(st))
                return found->second.ini;
        }
        // A write in place of this file by a process killed part-way is undone first; the
        // store has no one to tell, and the file holds its previous contents whole again.
        recoverInterruptedSave(path);
        const std::int64_t readAt = std::time(nullptr);
        std::string bytes;
        StoreStamp stamp;
        bool stable = false;
        const StoreRead result = readStoreFile(path, bytes, stamp, stable);
        if (result != StoreRead::Read) {
            forget(path);
            return result == StoreRead::Missing ? empty() : nullptr;
        }
        auto ini = std::make_shared<const IniFile>(IniFile::parse(bytes));
        const bool settled =
            std::max(stamp.modifiedSeconds, stamp.changedSeconds) + kSettledSeconds < readAt;
        const std::lock_guard lock(m_mutex);
        m_files[path] = {stamp, stable && settled, ini};
        return ini;
    }

    // Saves the profile through a temporary renamed into place; the next read reads the file
    // again. A profile too large to be read back is not written.
    bool write(const std::string &path, const IniFile &ini)
    {
        const std::string text = ini.text();
        if (text.size() > kMaxStoreBytes)
            return false;
        forget(path);
        const bool saved = saveFileAtomically(path, text) == FileError::None;
        forget(path);
        return saved;
    }

    void forget(const std::string &path)
    {
        const std::lock_guard lock(m_mutex);
        m_files.erase(path);
    }

private:
    // Longer than the coarsest modification times of the file systems a store may live on.
    static constexpr std::int64_t kSettledSeconds = 2;

    struct Entry
    {
        StoreStamp stamp;
        bool trusted = false;
        std::shared_ptr<const IniFile> ini;
    };

    static std::shared_ptr<const IniFile> empty()
    {
        static const auto none = std::make_shared<const IniFile>();
        return none;
    }

    std::mutex m_mutex;
    std::map<std::string, Entry> m_files;
};

StoreFiles &storeFiles()
{
    static StoreFiles files;
    return files;
}

// The settings writes of a WriteBatch that lives: their shared deadline and what failed.
struct Batch
{
    explicit Batch(LockClock::time_point end) : deadline(end), limit(end) {}

    LockClock::time_point deadline;
    LockWaitLimit limit;
    std::vector<std::string> notWritten;
};

std::mutex g_batchMutex;
std::unique_ptr<Batch> g_batch;

} // namespace

std::shared_ptr<const IniFile> readProfile(const std::string &path, bool fresh)
{
    return storeFiles().read(path, fresh);
}

const IniFile &loadProfile(const std::string &path, std::shared_ptr<const IniFile> &holder)
{
    holder = storeFiles().read(path);
    static const IniFile none;
    return holder ? *holder : none;
}

bool writeProfile(const std::string &path, const IniFile &ini)
{
    return storeFiles().write(path, ini);
}

void forgetProfile(const std::string &path)
{
    storeFiles().forget(path);
}

StoreLock::StoreLock(const std::string &file)
{
    const auto deadline = lockDeadline(std::chrono::milliseconds(g_lockWaitMilliseconds.load()));
    const std::size_t slash = file.rfind('/');
    const std::string folder = file.substr(0, slash + 1);
    const std::string name = file.substr(slash + 1);
    const FileError beside = m_lock.takeIn(folder, name + ".lock", deadline);
    if (beside != FileError::AccessDenied && beside != FileError::NameTooLong)
        return;
    struct stat st
    {
    };
    if (::stat(folder.c_str(), &st) == 0)
        m_lock.take(storeLockName(st, name), deadline);
}

bool failed(std::string_view key, std::string_view name)
{
    const std::lock_guard lock(g_batchMutex);
    if (g_batch) {
        std::string what(key);
        if (!name.empty())
            what += "\\" + std::string(name);
        g_batch->notWritten.push_back(std::move(what));
    }
    return false;
}

// Whether a write that makes the store file at most growth bytes longer fails before it waits
// for anything: the deadline of the WriteBatch that lives has passed, or the file would then be
// larger than any store (reading it to know better takes seconds at that size).
bool refusedAtOnce(const std::string &file, std::uint64_t growth)
{
    {
        const std::lock_guard lock(g_batchMutex);
        if (g_batch && LockClock::now() >= g_batch->deadline)
            return true;
    }
    struct stat st
    {
    };
    return ::stat(file.c_str(), &st) == 0 &&
           static_cast<std::uint64_t>(st.st_size) + growth > kMaxStoreBytes;
}

// The most a value line (and the section it may start) adds to a store file: each byte of a
// name written as %HH, of a string as \xHH, with quotes, "=", brackets and line ends.
std::uint64_t lineGrowth(std::string_view section, std::string_view name, std::size_t value)
{
    return 3 * std::uint64_t{section.size()} + 3 * std::uint64_t{name.size()} +
           4 * std::uint64_t{value} + 16;
}

} // namespace platform::store

namespace platform {

using store::Batch;
using store::g_batch;
using store::g_batchMutex;
using store::g_lockWaitMilliseconds;

void Registry::setLockWait(std::chrono::milliseconds wait)
{
    g_lockWaitMilliseconds = wait.count();
}

Registry::WriteBatch::WriteBatch(std::chrono::milliseconds total)
{
    const std::lock_guard lock(g_batchMutex);
    g_batch.reset(); // its limit goes before the new one is set
    g_batch = std::make_unique<Batch>(LockClock::now() + total);
}

Registry::WriteBatch::~WriteBatch()
{
    const std::lock_guard lock(g_batchMutex);
    g_batch.reset();
}

std::vector<std::string> Registry::WriteBatch::notWritten() const
{
    const std::lock_guard lock(g_batchMutex);
    return g_batch ? g_batch->notWritten : std::vector<std::string>();
}

} // namespace platform
