// What the parts of the registry store share: the store's files as read and written and the
// lock and batch of a write (RegistryStore.cpp), and where keys live and how names and values
// stand in a file (RegistryFormat.cpp), for the public operations (Registry.cpp).
#pragma once

#include "platform/base/IniFile.h"
#include "platform/base/PrivateLock.h"
#include "platform/base/Registry.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::store {

inline constexpr std::string_view kSharedFile = "Registry.ini";
inline constexpr std::string_view kNumberPrefix = "dword:";

// A store file larger than this is no store: it is not read (every value of it is missing) and
// not written, and no write makes a file larger.
inline constexpr std::uint64_t kMaxStoreBytes = std::uint64_t(16) << 20;

// A key path, name by name.
using Path = std::vector<std::string>;

// ---- The store's files ----

// Reads fd to its end into bytes, from a first guess of its size; false when reading fails or
// the file holds more than kMaxStoreBytes (it grew while read).
bool readStoreBytes(int fd, std::string &bytes, std::size_t expected);

// The profile in a store file as last read (read again once the file has changed), empty when
// there is none; nullptr when the file exists and cannot be read or is too large. fresh reads the
// file whatever is known of it.
std::shared_ptr<const IniFile> readProfile(const std::string &path, bool fresh = false);
// readProfile, where unreadable reads as empty; holder keeps the profile returned.
const IniFile &loadProfile(const std::string &path, std::shared_ptr<const IniFile> &holder);
// Saves the profile through a temporary renamed into place; a profile too large to be read back
// is not written.
bool writeProfile(const std::string &path, const IniFile &ini);
// The next read of the file reads it again.
void forgetProfile(const std::string &path);

// ---- The lock and the batch of a write ----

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
    explicit StoreLock(const std::string &file);
    bool held() const { return m_lock.held(); }

private:
    PrivateLock m_lock;
};

// Notes a write that failed for the WriteBatch that lives, if one does; false.
bool failed(std::string_view key, std::string_view name);
// Whether a write that makes the store file at most growth bytes longer fails before it waits
// for anything: the deadline of the WriteBatch that lives has passed, or the file would then be
// larger than any store.
bool refusedAtOnce(const std::string &file, std::uint64_t growth);
// The most a value line (and the section it may start) adds to a store file.
std::uint64_t lineGrowth(std::string_view section, std::string_view name, std::size_t value);

// ---- Keys and values in the files ----

// The key's path from the hive's root (ClassesRoot under Software\Classes).
Path hivePath(Hive hive, std::string_view key);
// Names as they stand in a file: bytes that would change how the line reads become %HH; the
// empty value name is "@".
std::string encodeName(std::string_view name, bool isValueName);
std::string decodeName(std::string_view text, bool isValueName);
// A section's key path below its file's root.
Path splitSection(std::string_view section);
// The program files of a hive folder: file name and program name, in order.
std::vector<std::pair<std::string, std::string>> programFiles(const std::string &folder);

// Where a key lives: its file and its section there.
struct Location
{
    std::string file;
    std::string section;
};
Location locate(Hive hive, const Path &parts);

// Every key a hive holds, as paths from the hive's root, in stored order.
std::vector<Path> storedKeys(Hive hive);
// path lies inside prefix (names compared without regard to case).
bool startsWith(const Path &path, const Path &prefix);

// A string value as written: quoted, with its escapes.
std::string encodeString(std::string_view value);

struct StoredValue
{
    bool isNumber = false;
    bool malformed = false;
    std::string text;
    std::uint32_t number = 0;
};
// The value of a section of a profile, when it has one.
std::optional<StoredValue> valueIn(const IniFile &ini, const std::string &section,
                                   std::string_view name);
std::optional<StoredValue> readValue(Hive hive, std::string_view key, std::string_view name);

} // namespace platform::store
