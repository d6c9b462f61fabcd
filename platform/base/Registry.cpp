// The registry store over INI files: key paths map to a file and a section, values to lines.
#include "platform/base/Registry.h"

#include "platform/base/AsciiText.h"
#include "platform/base/FileIO.h"
#include "platform/base/InPlaceSave.h"
#include "platform/base/IniFile.h"
#include "platform/base/NumberText.h"
#include "platform/base/PrivateLock.h"
#include "platform/base/TrustedPath.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

namespace {

constexpr std::string_view kSharedFile = "Registry.ini";
constexpr std::string_view kNumberPrefix = "dword:";

using Path = std::vector<std::string>;

// A store file larger than this is no store: it is not read (every value of it is missing) and
// not written, and no write makes a file larger.
constexpr std::uint64_t kMaxStoreBytes = std::uint64_t(16) << 20;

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

// Reads fd to its end into bytes, from a first guess of its size; false when reading fails or
// the file holds more than kMaxStoreBytes (it grew while read).
bool readToEnd(int fd, std::string &bytes, std::size_t expected)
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
        ok = readToEnd(fd, bytes, static_cast<std::size_t>(st.st_size));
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

// Serialises the read-modify-write of one store file between the user's processes (and threads,
// which take the lock each for itself). The store file itself cannot carry the lock, since a
// write renames a new file into place: a process that waited for the lock on the old file would
// get it on a file no longer in the store while a newcomer locked the new one, and both would
// write. Where the store's folder is the user's own and nobody else may write it, the lock is
// "<file>.lock" beside it, never removed for the same reason. Elsewhere (a machine-wide folder
// others may write or the user may not, a name beside the store that is no lock file of the
// user's alone) it is a lock in the user's private folder named by the store file's path, so
// that no other user can take or hold it. A lock not had within the wait, or that cannot be had
// at all, fails the write instead of hanging it.
class StoreLock
{
public:
    explicit StoreLock(const std::string &file)
    {
        const auto deadline =
            lockDeadline(std::chrono::milliseconds(g_lockWaitMilliseconds.load()));
        const std::size_t slash = file.rfind('/');
        const std::string folder = file.substr(0, slash + 1);
        const std::string name = file.substr(slash + 1);
        const FileError beside = m_lock.takeIn(folder, name + ".lock", deadline);
        if (beside != FileError::AccessDenied && beside != FileError::NameTooLong)
            return;
        const std::string canonical = detail::canonicalPath(folder);
        if (!canonical.empty())
            m_lock.take(storeLockName(canonical + "/" + name), deadline);
    }

    bool held() const { return m_lock.held(); }

private:
    PrivateLock m_lock;
};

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

// Notes a write that failed for the WriteBatch that lives, if one does.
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

StoreFiles &storeFiles()
{
    static StoreFiles files;
    return files;
}

// IniFile::load through the store's files: unreadable reads as empty.
const IniFile &loadProfile(const std::string &path, std::shared_ptr<const IniFile> &holder)
{
    holder = storeFiles().read(path);
    static const IniFile none;
    return holder ? *holder : none;
}

Path splitKey(std::string_view key)
{
    Path parts;
    std::size_t i = 0;
    while (i <= key.size()) {
        const std::size_t sep = std::min(key.find('\\', i), key.size());
        if (sep > i)
            parts.emplace_back(key.substr(i, sep - i));
        i = sep + 1;
    }
    return parts;
}

Path hivePath(Hive hive, std::string_view key)
{
    Path parts = splitKey(key);
    if (hive == Hive::ClassesRoot)
        parts.insert(parts.begin(), {"Software", "Classes"});
    return parts;
}

char hexDigit(int v)
{
    return static_cast<char>(v < 10 ? '0' + v : 'A' + v - 10);
}

// Names as they stand in a file: bytes that would change how the line reads become %HH.
std::string encodeName(std::string_view name, bool isValueName)
{
    if (isValueName && name.empty())
        return "@";
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        const bool edge = i == 0 || i + 1 == name.size();
        const bool special = c < 0x20 || c == 0x7F || c == '%' || c == '=' || c == '[' ||
                             c == ']' || c == '\\' || (edge && c == ' ') ||
                             (i == 0 && (c == ';' || c == '@'));
        if (special) {
            out.push_back('%');
            out.push_back(hexDigit(c >> 4));
            out.push_back(hexDigit(c & 15));
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    const char l = toLowerAscii(c);
    return (l >= 'a' && l <= 'f') ? l - 'a' + 10 : -1;
}

std::string decodeName(std::string_view text, bool isValueName)
{
    if (isValueName && text == "@")
        return {};
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() + 0 && hexValue(text[i + 1]) >= 0 &&
            hexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::string joinSection(const Path &parts, std::size_t from)
{
    std::string section;
    for (std::size_t i = from; i < parts.size(); ++i) {
        if (!section.empty())
            section.push_back('\\');
        section += encodeName(parts[i], false);
    }
    return section;
}

Path splitSection(std::string_view section)
{
    Path parts = splitKey(section);
    for (std::string &p : parts)
        p = decodeName(p, false);
    return parts;
}

bool isProgramName(std::string_view name)
{
    if (name.empty() || name.front() == '.' || equalNoCase(name, "Registry"))
        return false;
    return encodeName(name, false) == name && name.find('/') == std::string_view::npos;
}

bool isProgramKey(const Path &parts)
{
    return parts.size() >= 3 && equalNoCase(parts[0], "Software") && equalNoCase(parts[1], "KVQ") &&
           isProgramName(parts[2]);
}

// The program files of a hive folder: file name and program name.
std::vector<std::pair<std::string, std::string>> programFiles(const std::string &folder)
{
    std::vector<std::pair<std::string, std::string>> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= 4 ||
            !equalNoCase(std::string_view(name).substr(name.size() - 4), ".ini"))
            continue;
        const std::string stem = name.substr(0, name.size() - 4);
        if (isProgramName(stem) && it->is_regular_file(ec))
            files.emplace_back(name, stem);
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string homeConfig()
{
    const char *home = std::getenv("HOME");
    if (home && *home == '/')
        return std::string(home) + "/.config";
    if (const passwd *pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return std::string(pw->pw_dir) + "/.config";
    return "/tmp";
}

struct Location
{
    std::string file;
    std::string section;
};

Location locate(Hive hive, const Path &parts)
{
    const std::string folder = Registry::hiveFolder(hive);
    if (!isProgramKey(parts))
        return {folder + std::string(kSharedFile), joinSection(parts, 0)};
    std::string fileName = parts[2] + ".ini";
    // Kinora.ini and KINORA.ini are one key; the spelling already on disk wins.
    for (const auto &[name, stem] : programFiles(folder)) {
        if (equalNoCase(stem, parts[2])) {
            fileName = name;
            break;
        }
    }
    return {folder + fileName, joinSection(parts, 3)};
}

// Every key a hive holds, as paths from the hive's root, in stored order.
std::vector<Path> storedKeys(Hive hive)
{
    const std::string folder = Registry::hiveFolder(hive);
    std::vector<Path> keys;
    std::shared_ptr<const IniFile> holder;
    for (const std::string &s : loadProfile(folder + std::string(kSharedFile), holder).sections())
        keys.push_back(splitSection(s));
    for (const auto &[name, stem] : programFiles(folder)) {
        const Path root = {"Software", "KVQ", stem};
        keys.push_back(root);
        for (const std::string &s : loadProfile(folder + name, holder).sections()) {
            Path full = root;
            for (std::string &p : splitSection(s))
                full.push_back(std::move(p));
            keys.push_back(std::move(full));
        }
    }
    return keys;
}

bool startsWith(const Path &path, const Path &prefix)
{
    if (path.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (!equalNoCase(path[i], prefix[i]))
            return false;
    }
    return true;
}

// The escapes of a quoted string: a byte, and the letter after a backslash that stands for it.
struct Escape
{
    char byte;
    char letter;
};
constexpr Escape kEscapes[] = {{'\\', '\\'}, {'"', '"'}, {'\r', 'r'}, {'\n', 'n'}, {'\t', 't'}};

std::string encodeString(std::string_view value)
{
    std::string out = "\"";
    for (const char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        const auto escape = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                         [&](const Escape &e) { return e.byte == ch; });
        if (escape != std::end(kEscapes)) {
            out.push_back('\\');
            out.push_back(escape->letter);
        } else if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            out.push_back(hexDigit(c >> 4));
            out.push_back(hexDigit(c & 15));
        } else {
            out.push_back(ch);
        }
    }
    out.push_back('"');
    return out;
}

// Decodes a quoted string up to its closing quote; without one, as far as it goes. An escape
// this store never writes stays as written.
std::string decodeString(std::string_view raw)
{
    std::string out;
    for (std::size_t i = 1; i < raw.size() && raw[i] != '"'; ++i) {
        if (raw[i] != '\\' || i + 1 >= raw.size()) {
            out.push_back(raw[i]);
            continue;
        }
        const char e = raw[++i];
        const auto escape = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                         [&](const Escape &x) { return x.letter == e; });
        if (escape != std::end(kEscapes)) {
            out.push_back(escape->byte);
        } else if (e == 'x' && i + 2 < raw.size() && hexValue(raw[i + 1]) >= 0 &&
                   hexValue(raw[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hexValue(raw[i + 1]) * 16 + hexValue(raw[i + 2])));
            i += 2;
        } else {
            out.push_back('\\');
            out.push_back(e);
        }
    }
    return out;
}

std::optional<std::uint32_t> decodeNumber(std::string_view text)
{
    text = trimSpace(text);
    unsigned long long v = 0;
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && toLowerAscii(text[1]) == 'x') {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty() || text.size() > 10)
        return std::nullopt;
    for (const char c : text) {
        const int d = base == 16 ? hexValue(c) : (isDigit(c) ? c - '0' : -1);
        if (d < 0)
            return std::nullopt;
        v = v * static_cast<unsigned>(base) + static_cast<unsigned>(d);
    }
    if (v > 0xFFFFFFFFull)
        return std::nullopt;
    return static_cast<std::uint32_t>(v);
}

struct StoredValue
{
    bool isNumber = false;
    bool malformed = false;
    std::string text;
    std::uint32_t number = 0;
};

std::optional<StoredValue> valueIn(const IniFile &ini, const std::string &section,
                                   std::string_view name)
{
    if (!ini.hasSection(section))
        return std::nullopt;
    const std::optional<std::string> raw = ini.rawValue(section, encodeName(name, true));
    if (!raw)
        return std::nullopt;
    StoredValue v;
    if (startsWithNoCase(*raw, kNumberPrefix)) {
        const auto n = decodeNumber(std::string_view(*raw).substr(kNumberPrefix.size()));
        v.isNumber = true;
        v.malformed = !n;
        v.number = n.value_or(0);
    } else if (!raw->empty() && raw->front() == '"') {
        v.text = decodeString(*raw);
    } else {
        v.text = *raw;
    }
    return v;
}

std::optional<StoredValue> readValue(Hive hive, std::string_view key, std::string_view name)
{
    const Location loc = locate(hive, hivePath(hive, key));
    std::shared_ptr<const IniFile> holder;
    return valueIn(loadProfile(loc.file, holder), loc.section, name);
}

// Reads the key's file, lets change() edit it, and saves it; nothing is written when the file
// cannot be read, its folder cannot be made, or change() says there is nothing to do. A write
// that fails is noted as the name of key (and of the value) for a WriteBatch; value is the
// length of the value written (for how much the file may grow), nullopt for a removal.
template <typename Change>
bool modify(Hive hive, std::string_view key, std::string_view name,
            std::optional<std::size_t> value, Change change)
{
    const Location loc = locate(hive, hivePath(hive, key));
    if (refusedAtOnce(loc.file, value ? lineGrowth(loc.section, name, *value) : 0))
        return failed(key, name);
    std::error_code ec;
    fs::create_directories(Registry::hiveFolder(hive), ec);
    const StoreLock lock(loc.file);
    if (!lock.held())
        return failed(key, name);
    const std::shared_ptr<const IniFile> read = storeFiles().read(loc.file, true);
    if (!read)
        return failed(key, name);
    IniFile ini = *read;
    if (!change(ini, loc.section))
        return false;
    return storeFiles().write(loc.file, ini) || failed(key, name);
}

} // namespace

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

std::string Registry::hiveFolder(Hive hive)
{
    if (hive == Hive::LocalMachine) {
        const char *dirs = std::getenv("XDG_CONFIG_DIRS");
        std::string_view list = dirs ? dirs : "";
        const std::string_view first = list.substr(0, list.find(':'));
        if (!first.empty() && first.front() == '/')
            return std::string(first) + "/KVQ/";
        return "/etc/xdg/KVQ/";
    }
    const char *home = std::getenv("XDG_CONFIG_HOME");
    if (home && *home == '/')
        return std::string(home) + "/KVQ/";
    return homeConfig() + "/KVQ/";
}

std::string Registry::fileOfKey(Hive hive, std::string_view key, std::string *section)
{
    Location loc = locate(hive, hivePath(hive, key));
    if (section)
        *section = std::move(loc.section);
    return loc.file;
}

std::optional<std::string> Registry::getString(Hive hive, std::string_view key,
                                               std::string_view name)
{
    std::optional<StoredValue> v = readValue(hive, key, name);
    if (!v || v->isNumber)
        return std::nullopt;
    return std::move(v->text);
}

std::optional<std::uint32_t> Registry::getNumber(Hive hive, std::string_view key,
                                                 std::string_view name)
{
    const std::optional<StoredValue> v = readValue(hive, key, name);
    if (!v || !v->isNumber || v->malformed)
        return std::nullopt;
    return v->number;
}

std::optional<std::string> Registry::getTrustedString(Hive hive, std::string_view key,
                                                      std::string_view name, TrustCheck *trust)
{
    const Location loc = locate(hive, hivePath(hive, key));
    recoverInterruptedSave(loc.file);
    TrustCheck check;
    const int fd = openTrustedFile(loc.file, check);
    if (trust)
        *trust = check;
    if (fd < 0)
        return std::nullopt;
    // Read from the descriptor checked, never again by the path.
    struct stat st
    {
    };
    std::string bytes;
    const bool read = ::fstat(fd, &st) == 0 &&
                      static_cast<std::uint64_t>(st.st_size) <= kMaxStoreBytes &&
                      readToEnd(fd, bytes, static_cast<std::size_t>(st.st_size));
    ::close(fd);
    if (!read)
        return std::nullopt;
    std::optional<StoredValue> v = valueIn(IniFile::parse(bytes), loc.section, name);
    if (!v || v->isNumber)
        return std::nullopt;
    return std::move(v->text);
}

bool Registry::setString(Hive hive, std::string_view key, std::string_view name,
                         std::string_view value)
{
    return modify(hive, key, name, value.size(), [&](IniFile &ini, const std::string &section) {
        ini.setRawValue(section, encodeName(name, true), encodeString(value));
        return true;
    });
}

bool Registry::setNumber(Hive hive, std::string_view key, std::string_view name,
                         std::uint32_t value)
{
    return modify(hive, key, name, kNumberPrefix.size() + 10,
                  [&](IniFile &ini, const std::string &section) {
                      ini.setRawValue(section, encodeName(name, true),
                                      std::string(kNumberPrefix) + formatInt(value));
                      return true;
                  });
}

bool Registry::deleteValue(Hive hive, std::string_view key, std::string_view name)
{
    return modify(hive, key, name, std::nullopt, [&](IniFile &ini, const std::string &section) {
        const std::string encoded = encodeName(name, true);
        if (!ini.hasSection(section) || !ini.rawValue(section, encoded))
            return false;
        ini.removeKey(section, encoded);
        return true;
    });
}

bool Registry::keyExists(Hive hive, std::string_view key)
{
    const Path wanted = hivePath(hive, key);
    if (wanted.empty())
        return true;
    const std::vector<Path> keys = storedKeys(hive);
    return std::any_of(keys.begin(), keys.end(),
                       [&](const Path &k) { return startsWith(k, wanted); });
}

bool Registry::createKey(Hive hive, std::string_view key)
{
    return modify(hive, key, {}, 0, [&](IniFile &ini, const std::string &section) {
        ini.addSection(section);
        return true;
    });
}

namespace {

// Removes from one file every section whose key, below root, lies inside wanted.
bool removeSectionsInside(const std::string &file, const Path &root, const Path &wanted,
                          std::string_view key)
{
    if (refusedAtOnce(file, 0))
        return failed(key, {});
    const StoreLock lock(file);
    if (!lock.held())
        return failed(key, {});
    const std::shared_ptr<const IniFile> read = storeFiles().read(file, true);
    if (!read)
        return failed(key, {});
    IniFile ini = *read;
    const std::string before = ini.text();
    for (const std::string &s : ini.sections()) {
        Path full = root;
        for (std::string &p : splitSection(s))
            full.push_back(std::move(p));
        if (startsWith(full, wanted))
            ini.removeSection(s);
    }
    if (startsWith(root, wanted))
        ini.removeSection({});
    return ini.text() == before || storeFiles().write(file, ini) || failed(key, {});
}

} // namespace

bool Registry::deleteKey(Hive hive, std::string_view key)
{
    const Path wanted = hivePath(hive, key);
    if (!keyExists(hive, key))
        return false;
    const std::string folder = hiveFolder(hive);
    bool ok = true;
    // Program files wholly inside the key go; keys inside one program file lose their sections.
    for (const auto &[name, stem] : programFiles(folder)) {
        const Path root = {"Software", "KVQ", stem};
        if (startsWith(root, wanted)) {
            const StoreLock lock(folder + name);
            ok = ((lock.held() && ::unlink((folder + name).c_str()) == 0) || failed(key, {})) && ok;
            storeFiles().forget(folder + name);
        } else if (startsWith(wanted, root))
            ok = removeSectionsInside(folder + name, root, wanted, key) && ok;
    }
    return removeSectionsInside(folder + std::string(kSharedFile), {}, wanted, key) && ok;
}

std::vector<std::string> Registry::subKeys(Hive hive, std::string_view key)
{
    const Path wanted = hivePath(hive, key);
    std::vector<std::string> names;
    for (const Path &k : storedKeys(hive)) {
        if (k.size() <= wanted.size() || !startsWith(k, wanted))
            continue;
        const std::string &child = k[wanted.size()];
        const bool seen = std::any_of(names.begin(), names.end(),
                                      [&](const std::string &n) { return equalNoCase(n, child); });
        if (!seen)
            names.push_back(child);
    }
    return names;
}

std::vector<std::string> Registry::valueNames(Hive hive, std::string_view key)
{
    const Location loc = locate(hive, hivePath(hive, key));
    std::shared_ptr<const IniFile> holder;
    const IniFile &ini = loadProfile(loc.file, holder);
    std::vector<std::string> names;
    if (!ini.hasSection(loc.section))
        return names;
    for (const std::string &k : ini.keys(loc.section))
        names.push_back(decodeName(k, true));
    return names;
}

} // namespace platform
