// Reading whole files and saving without destroying what was there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct stat;

namespace platform {

class MessageSink;

enum class FileError {
    None,
    NotFound,
    AccessDenied,
    TooLarge,
    ReadFailed,
    WriteFailed,
    Busy, // another save of the file held it longer than a save waits
    Other,
    NameTooLong,  // the system refuses a name this long (of the file, or a path through it)
    UntrustedLink // a link (or a second name) another user could have placed: not followed
};

// Opens path for reading without waiting on a named pipe or a device: refuses what is not a
// regular file (Other) before anything is read. On success fd is a blocking descriptor the
// caller closes.
FileError openRegularFile(const std::string &path, int &fd);

// What tells one state of a file from another without reading it: its device and inode (a file
// renamed over it is another), its size and its modification time to the nanosecond.
struct FileStamp
{
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;

    bool operator==(const FileStamp &) const = default;
};

// Reads a whole file into bytes. Refuses files over maxBytes (TooLarge) before allocating.
// With stamp, also gives the stamp of the file that was read. Never gives bytes an in-place save
// tore: a read during one is read again once it is done (Busy when it is still under way after as
// long as a save waits for another).
FileError readWholeFile(const std::string &path, std::string &bytes,
                        std::uint64_t maxBytes = std::uint64_t(4) << 30,
                        FileStamp *stamp = nullptr);

// A file opened for reading at any offset (pread), for readers that go block by block.
class FileReader
{
public:
    FileReader() = default;
    ~FileReader();
    FileReader(const FileReader &) = delete;
    FileReader &operator=(const FileReader &) = delete;
    // The file goes with the reader (the one moved from is closed).
    FileReader(FileReader &&other) noexcept;
    FileReader &operator=(FileReader &&other) noexcept;

    // Opens path; waits first while another process's in-place save of the file is under way
    // (Busy when it still is after as long as a save waits for another).
    FileError open(const std::string &path);
    void close();
    bool isOpen() const { return m_fd >= 0; }
    std::uint64_t size() const { return m_size; }
    // Reads exactly count bytes at offset; false when the file is shorter or reading fails.
    bool readAt(std::uint64_t offset, void *buffer, std::size_t count) const;
    // After reading: whether no in-place save of the file began or ended since open() or the
    // last again(), so that what was read is one state of the file, never a torn one (the file's
    // change time and size, and the record such a save keeps while it runs, are as they were).
    bool steady() const;
    // For a read that was not steady: waits for the save under way to end, then makes the file
    // as it is now the one read (its size too). Busy when the save still runs after as long as a
    // save waits for another since open(); the caller then reads nothing of it.
    FileError again();
    // A second descriptor of the open file (close-on-exec; the caller closes it), for a reader
    // that reads through a descriptor of its own; -1 when none can be had.
    int duplicate() const;
    // Whether a record of an in-place save of the file was there when it was opened (one that
    // ended with its saver killed: one still under way was waited for): the file may be torn,
    // and recoverBeforeUse settles it.
    bool sawSaveRecord() const { return m_seen.record; }

private:
    friend FileError readWholeFile(const std::string &, std::string &, std::uint64_t, FileStamp *);
    struct Seen
    {
        std::uint64_t size = 0;
        std::int64_t changed = 0; // the file's change time, in nanoseconds
        std::int64_t modified = 0;
        bool record = false;
        std::uint64_t recordInode = 0;
        std::int64_t recordChanged = 0;
        bool operator==(const Seen &) const = default;
    };
    Seen look() const;
    static Seen look(const struct stat &st);
    // Whether the file as seen had no save record and its change time lay well in the past.
    static bool settled(const Seen &seen);

    int m_fd = -1;
    std::uint64_t m_size = 0;
    Seen m_seen;
    std::int64_t m_deadlineMs = 0; // of the waits of again(), on the monotonic clock
    // Set by open() and again() from settled(): steady() then needs the file's own state only.
    bool m_settled = false;
};

// Saves a file atomically: the bytes go to a temporary file in the target's folder, every write
// is checked, and only a complete, flushed file is renamed over the target. Until commit()
// succeeds the target is untouched; a destroyed uncommitted AtomicFile removes its temporary.
// Where the file system allows it the temporary has no name until commit() links it in, so a
// process killed mid-save leaves nothing behind; elsewhere the temporary is named after the
// target and the saving process, and the first save of a process in that folder removes those
// whose process has gone (a folder is not listed at every save).
//
// A file the user may write in a folder where no temporary can be made beside it is replaced in
// place instead: the bytes go to an unnamed temporary in the user's cache folder
// ($XDG_CACHE_HOME/KVQ/, default ~/.cache/KVQ/), and commit() first copies the old contents to a
// file there and flushes it, keeps the new contents beside it, writes a record (the target's
// device, inode and path, the sizes and checksums of the old and the new contents), then writes
// the new contents over the target and flushes them, and only then removes the record and the
// copies. A failure puts the old contents back. A process killed at any moment leaves the record
// and the copies for recoverInterruptedSave, which tells whether the target holds the new
// contents whole, what the killed save tore, or contents written since.
//
// Saves of one file are serialised by its save lock, which only the user's own programs can take
// (a lock file in the cache folder named by the file's device and inode; see PrivateLock.h): an
// in-place commit holds it throughout, and a rename takes it for the rename. A lock another save
// holds for more than 10 s fails the commit with Busy. Temporary names stay within NAME_MAX for
// every file name (a long one is shortened, with a hash of it).
class AtomicFile
{
public:
    AtomicFile() = default;
    ~AtomicFile();
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    // Creates the temporary file. Keeps the permissions of an existing target. The target's
    // folder is opened once; a symbolic link on the way is followed only where no other user
    // could have placed it (see resolveSaveTarget), else UntrustedLink.
    FileError open(const std::string &targetPath);
    bool write(const void *data, std::size_t count);
    bool write(std::string_view text) { return write(text.data(), text.size()); }
    // Flushes to the device (unless sync is off), then renames into place.
    FileError commit(bool sync = true);
    // Drops the temporary file; the target stays as it was.
    void cancel();
    // The first failure seen (a failed write makes commit fail too).
    FileError error() const { return m_error; }
    const std::string &targetPath() const { return m_target; }
    // What the user is to be told after commit(): an earlier save of the file, killed part-way,
    // that this one settled (where its old contents are kept); empty when nothing.
    const std::string &notice() const { return m_notice; }

private:
    FileError openUnnamed();
    FileError openNamed();
    FileError openStaging(const struct stat &target);
    FileError commitInPlace(bool sync);
    FileError renameLocked();

    int m_fd = -1;
    int m_folder = -1;  // the target's folder
    std::string m_name; // the target's name in it
    std::string m_target;
    std::string m_temp; // the named temporary, empty while it has no name
    std::string m_notice;
    bool m_exists = false;
    bool m_sharedFolder = false; // others may write the target's folder
    bool m_unnamed = false;
    bool m_inPlace = false; // m_fd is the staging file in the cache folder
    FileError m_error = FileError::None;
};

// What recoverInterruptedSave found: no record of an interrupted save (Nothing); the target
// holds the new contents whole, or another file has replaced it since (Completed, nothing to
// tell); the target holds its previous contents again (Restored: the user is told); the target
// was changed after the save was interrupted, so it is left as it is and its contents before
// that save are kept apart for the user (Changed: the user is told once where, by whoever
// settled it, restoring or not); the same where a record of an earlier version has no copy of the
// new contents to tell a torn target from a changed one (Uncertain); the target is torn and was
// left so (Interrupted, without restoring); putting the old contents back failed and they stay in
// the cache folder (Failed); another process's save of the file is still under way after as long as
// a save waits for another (Busy: the file is not to be used); the copy of the old contents is
// gone from the cache folder, so the incomplete target stays as it is (Lost: the user is told
// once); a record of the file cannot be read (Unreadable); the cache folder holds a record of the
// file but others may write the folder, so nothing in it is used (Untrusted). Each but Nothing,
// Completed and Interrupted is told the user.
enum class SaveRecovery {
    Nothing,
    Completed,
    Restored,
    Changed,
    Uncertain,
    Interrupted,
    Failed,
    Busy,
    Lost,
    Unreadable,
    Untrusted
};

// Looks for the record of an in-place save of path left by a process that is gone, and settles
// it: the record and the copies go once the target holds either the new or the old contents
// whole; a target the save tore is, with restore, given its old contents back (as recoverably
// as a save); a target changed since is never written, its old contents kept. Without restore a
// torn target is left with its record and copies (for a caller that cannot put it back). A save
// of path by another process still under way is waited for, as long as a save waits for another.
// The record is found by the file's identity (any name of it finds it), with a stat and one look
// for its name in the cache folder when there is none. where, if given, receives the path the
// message names (the kept old contents, the unreadable record, the untrusted folder). Called by
// every program before it opens or saves a file.
SaveRecovery recoverInterruptedSave(const std::string &path, bool restore = true,
                                    std::string *where = nullptr);

// Whether the cache folder holds a record of an in-place save of path (one in progress, or one
// a killed process left): what a reader that runs before recoverInterruptedSave reads may be
// half saved. Changes nothing.
bool hasSaveRecords(const std::string &path);

// The message to show the user after recoverInterruptedSave of the file named fileName, with
// the path it gave as where; empty when there is nothing to tell.
std::string saveRecoveryMessage(SaveRecovery what, std::string_view fileName,
                                std::string_view where = {});

// recoverInterruptedSave(path), then the message, if any, shown through messages with the file
// named as path names it: the one call a program makes before it opens or saves a file. Busy:
// the file is not to be read now.
SaveRecovery recoverBeforeUse(const std::string &path, MessageSink &messages);

// The steps of an in-place commit, for tests that stop or kill a save between them. BackingUp,
// CopyingOver and Restoring are reached before each block copied. Keeping and Kept: a recovery
// keeping the old contents of a file changed since, before and after it moves them.
enum class SavePhase {
    BackingUp,
    BackupWritten,
    RecordWritten,
    CopyingOver,
    CopiedOver,
    RecordRemoved,
    Restoring,
    Keeping,
    Kept
};
// For tests: called at each phase of every in-place commit (nullptr: none).
void setSavePhaseHookForTests(void (*hook)(SavePhase));
// For tests: how long a save waits for another save's lock (10 s otherwise).
void setSaveLockTimeoutForTests(int milliseconds);

// The folder where AtomicFile keeps what an in-place save needs: $XDG_CACHE_HOME/KVQ/ (default
// ~/.cache/KVQ/), with a trailing "/", from the environment at the time of the call.
std::string saveCacheFolder();
// The same, written into folder (its allocation used again): for what asks at every file.
void saveCacheFolder(std::string &folder);
// Where a user without a usable home folder (no HOME and no passwd entry) keeps the cache and the
// settings: a folder of the user's own, "$XDG_RUNTIME_DIR/KVQ/" or else "/tmp/KVQ-<uid>/", with a
// trailing "/". Never one another user could have made: see privateFallbackReady.
std::string privateFallbackFolder();
// Makes privateFallbackFolder() when missing (0700, only for the user) and says whether it is the
// user's own, closed to group and others, in folders nobody else may change.
bool privateFallbackReady();

// Writes bytes to path through AtomicFile.
FileError saveFileAtomically(const std::string &path, std::string_view bytes, bool sync = true);

// Plain English for a file error, for messages.
std::string_view fileErrorText(FileError error);
// "<file> is a link that another user could have placed; it was not followed": what a save
// refused for UntrustedLink tells the user.
std::string untrustedLinkMessage(std::string_view file);

} // namespace platform
