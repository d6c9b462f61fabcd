// The files an in-place save keeps in the save cache folder, and the checks on them: the record
// of a save in progress (its format), the checksum of a file's contents, the copy of one file over
// another, and whether the process that left a file there still runs.
//
// The cache folder holds, for a save in progress, "<stem>.<pid>.<hex>.old" (the old contents),
// "<stem>.<pid>.<hex>.new" (the new contents) and "<stem>.<pid>.<hex>.rec" (the record), locked
// (flock) by the saving process for as long as it runs; a record is first written as ".rec.new"
// and renamed once flushed. The stem is the start of the file's name and a hash of its path, so
// that every name stays within NAME_MAX. A record exists only while its copies are complete, and
// is removed before them, so copies without a record are never needed. The old contents of a file
// changed after its save was interrupted are kept as "<stem>.<pid>.<hex>.kept" for the user.
#pragma once

#include "platform/base/FileIO.h"

#include <cstddef>
#include <cstdint>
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
void syncFolder(const std::string &folder);
std::string baseOf(const std::string &path);
bool endsWith(std::string_view text, std::string_view end);

// When process pid started (clock ticks after boot); 0 when it cannot be told.
std::uint64_t processStart(long pid);
// Whether the process that wrote a file of the cache folder still runs. A process of the same id
// that started at another time is another process. This process's own files are told apart by
// their locks alone.
bool stillRuns(long pid, std::uint64_t started);
// Opens a file of the cache folder that must be the user's own regular file.
int openOwnFile(const std::string &path, int flags);
// Whether fd is still the file path names (nobody removed or replaced it).
bool stillNamed(int fd, const std::string &path);
// Locks a file this process has just made, for as long as it runs; false when another process
// removed it first (it took it for a leftover), so that the caller makes another.
bool holdOwnFile(int fd, const std::string &path);
// Takes the lock of a file another process may hold; false while that process holds it.
bool lockIfFree(int fd);
// The cache folder as recovery may trust it: the user's own, writable by nobody else.
bool privateFolder(const std::string &folder);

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
    std::string backup; // the backup's name in the cache folder
    std::string copy;   // the new contents' copy there; empty in records of the first format
    std::string path;   // the target's canonical path
};

// The record as text: "KVQ in-place save 2", then the lines "pid", "started", "device", "inode"
// with a number, "old" and "new" with the size and checksum, "restoring" 0 or 1, "backup",
// "copy" and "path" with the value's length in bytes and the value, and "end". Records of the
// first format ("KVQ in-place save 1": no restoring or copy line, the backup's name as it is) are
// read as well.
std::string recordText(const SaveRecord &r);
bool readRecord(int fd, SaveRecord &r);
// Writes r as the record "<name>.rec" of folder: whole under "<name>.rec.new", held by this
// process, flushed and renamed over a record of that name. The held descriptor, or -1 (errno
// set).
int writeRecordFile(const std::string &folder, const std::string &name, const SaveRecord &r,
                    bool sync);

// "<the start of path's file name>.<16 hex digits of path's hash>": what the names of the cache
// folder's files of a save of path start with. Control characters of the file name become '_'.
std::string saveNameStem(const std::string &path);

// The records of the cache folder that belong to path: those that name it, and those named for
// it that cannot be read.
struct RecordNames
{
    std::vector<std::string> readable;
    std::vector<std::string> unreadable;
    bool empty() const { return readable.empty() && unreadable.empty(); }
};
RecordNames recordsOf(const std::string &folder, const std::string &path);
// The process id in a cache file name "<name>.<pid>.<8 hex digits><suffix>", 0 when not such.
long ownerInName(std::string_view name, std::string_view suffix);

} // namespace platform::detail
