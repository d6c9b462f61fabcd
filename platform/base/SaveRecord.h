// The files an in-place save keeps in the save cache folder, and the checks on them: the record
// of a save in progress (its format), the checksum of a file's contents, the copy of one file over
// another, and whether the process that left a file there still runs.
//
// Every name there is made from the target's identity, "id-<device>-<inode>", so that any name of
// the file (a second link, a renamed file or folder, a bind mount) finds them with one fstatat and
// no listing: "<id>.rec" is the record of a save in progress, locked (flock) by the saving process
// for as long as it runs, first written as "<id>.rec.new" and renamed once flushed; "<id>.old" the
// old contents and "<id>.new" the new. Saves of one file are serialised by its save lock, so one
// record at a time. A record exists only while its copies are complete, and is removed before
// them, so copies without a record are never needed; the next save of the file removes them. The
// old contents of a file changed after its save was interrupted are kept under the name the record
// gives them, "<id>.<pid>.<hex>.kept", for the user.
#pragma once

#include "platform/base/FileIO.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::detail {

// Calls the tests' hook of setSavePhaseHookForTests, if any.
void reach(SavePhase phase);

// The size and 64-bit FNV-1a checksum of a file's contents.
struct Checksum
{
    std::uint64_t size = 0;
    std::uint64_t hash = 14695981039346656037ull;

    void add(const char *data, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i) {
            hash ^= static_cast<unsigned char>(data[i]);
            hash *= 1099511628211ull;
        }
        size += count;
    }
    bool operator==(const Checksum &) const = default;
};

// Copies the whole of from over the start of to (both from offset 0, positions untouched), gives
// to exactly that length and adds what was copied to sum. Sets errno on failure.
bool copyOver(int from, int to, Checksum *sum, SavePhase phase);
bool checksumOf(int fd, Checksum &sum);
void syncFolder(int folder);
std::string baseOf(const std::string &path);
bool endsWith(std::string_view text, std::string_view end);

// When process pid started (clock ticks after boot); 0 when it cannot be told.
std::uint64_t processStart(long pid);
// Whether the process that wrote a file of the cache folder still runs. A process of the same id
// that started at another time is another process. This process's own files are told apart by
// their locks alone.
bool stillRuns(long pid, std::uint64_t started);
// Opens a file of folder that must be the user's own regular file.
int openOwnFile(int folder, const std::string &name, int flags);
// Whether fd is still the file folder names name (nobody removed or replaced it).
bool stillNamed(int fd, int folder, const std::string &name);
// Takes the lock of a file another process may hold; false while that process holds it.
bool lockIfFree(int fd);

// The save cache folder as this process uses it, held open: fd -1 when it does not exist (or
// cannot be opened). trusted: it is the user's own, closed to group and others, and so is every
// folder from "/" down to it (or each belongs to root and nobody else may change it), so that
// nobody else can hide, swap or plant what it holds.
struct CacheFolder
{
    int fd = -1;
    std::string path; // with a trailing "/"
    bool trusted = false;
    ~CacheFolder();
};
// The cache folder saveCacheFolder() names, checked once and kept open by this process (looked
// at again when the environment names another, or a second after it was last checked); made
// when missing with make.
std::shared_ptr<const CacheFolder> cacheFolder(bool make);
// "id-<device>-<inode>": what the cache folder's names of a file's save begin with.
std::string identityName(std::uint64_t device, std::uint64_t inode);
// The same name followed by a suffix (".rec"), made without allocating: for what looks for a
// record before every file it reads.
class IdentityText
{
public:
    IdentityText(std::uint64_t device, std::uint64_t inode, const char *suffix);
    const char *c_str() const { return m_text; }

private:
    // "id-", two numbers of at most 20 digits, "-", a short suffix and the final zero.
    char m_text[64];
};

// The record of an in-place save in progress.
struct SaveRecord
{
    long pid = 0;
    std::uint64_t started = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    Checksum old;
    Checksum fresh;
    // The old contents are being written back over a torn target: it may then hold old contents
    // before the new ones as well as after them.
    bool restoring = false;
    // The copies are complete: until then the target has not been written and the copies are
    // not needed.
    bool backedUp = true;
    std::string backup; // the backup's name in the cache folder
    std::string copy;   // the new contents' copy there; empty in records of the first format
    std::string path;   // the target's path, for messages
    std::string kept;   // where the old contents go when they are kept for the user; empty in
                        // records of the earlier formats
};

// The record as text: "KVQ in-place save 3", then the lines "pid", "started", "device", "inode"
// with a number, "old" and "new" with the size and checksum, "restoring" and "backed" 0 or 1,
// "backup",
// "copy", "path" and "kept" with the value's length in bytes and the value, and "end". A name
// holds any byte but NUL; a record with a NUL in one cannot be read. Records of the second format
// (no "kept" line) and of the first ("KVQ in-place save 1": no restoring or copy line, the
// backup's name as it is) are read as well.
std::string recordText(const SaveRecord &r);
bool readRecord(int fd, SaveRecord &r);
// Writes r as the record "<name>.rec" of folder: whole under "<name>.rec.new", held by this
// process, flushed and renamed over a record of that name. The held descriptor, or -1 (errno
// set).
int writeRecordFile(int folder, const std::string &name, const SaveRecord &r, bool sync);

} // namespace platform::detail
