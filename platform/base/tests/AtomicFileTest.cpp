// Saving never destroys the old file: the temporary, its checks, the rename and the failures.
#include "platform/base/FileIO.h"

#include "testing/ChildProcess.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
using platform::AtomicFile;
using platform::FileError;
using testing_support::entriesIn;
using testing_support::readFile;
using testing_support::TempDir;

namespace {

// Lets the unprivileged child of runInChild into the test's folder.
void openToOthers(const TempDir &dir)
{
    ::chmod(dir.path().c_str(), 0755);
}

} // namespace

// The two writes take a string literal and a string_view; one entry in the folder after commit
// means no temporary stayed beside data.txt.
TEST(AtomicFile, Commit_ReplacesTargetAndLeavesNoTemporary)
{
    TempDir dir;
    const std::string path = dir.write("data.txt", "old contents");
    AtomicFile file;
    ASSERT_EQ(file.open(path), FileError::None);
    EXPECT_TRUE(file.write("new "));
    EXPECT_TRUE(file.write(std::string_view("contents")));
    EXPECT_EQ(readFile(path), "old contents"); // untouched until commit
    EXPECT_EQ(file.commit(), FileError::None);
    EXPECT_EQ(readFile(path), "new contents");
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(AtomicFile, Commit_CreatesMissingTarget)
{
    TempDir dir;
    const std::string path = dir.file("fresh.ini");
    EXPECT_EQ(platform::saveFileAtomically(path, "a\r\n", false), FileError::None);
    EXPECT_EQ(readFile(path), "a\r\n");
}

// Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the file type
// bits, so the result compares directly with 0640.
TEST(AtomicFile, Commit_KeepsPermissionsOfTarget)
{
    TempDir dir;
    const std::string path = dir.write("data.txt", "old");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_EQ(platform::saveFileAtomically(path, "new"), FileError::None);
    struct stat st
    {
    };
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// The link is still a link afterwards and the file it names holds the new bytes, so the save lands
// on the link's target rather than replacing the link.
TEST(AtomicFile, Commit_WritesThroughSymbolicLink)
{
    TempDir dir;
    const std::string real = dir.write("real.txt", "old");
    const std::string link = dir.file("link.txt");
    fs::create_symlink(real, link);
    ASSERT_EQ(platform::saveFileAtomically(link, "new"), FileError::None);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readFile(real), "new");
}

// Leaving the inner block without commit must act like cancel(); commit() after cancel() returns
// an error, and after both only data.txt is in the folder.
TEST(AtomicFile, CancelOrDestroy_LeavesTargetAndRemovesTemporary)
{
    TempDir dir;
    const std::string path = dir.write("data.txt", "old");
    {
        AtomicFile dropped;
        ASSERT_EQ(dropped.open(path), FileError::None);
        dropped.write("never saved");
    }
    AtomicFile cancelled;
    ASSERT_EQ(cancelled.open(path), FileError::None);
    cancelled.write("never saved");
    cancelled.cancel();
    EXPECT_NE(cancelled.commit(), FileError::None);
    EXPECT_EQ(readFile(path), "old");
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(AtomicFile, Open_FailsWhenFolderIsMissingOrTargetIsNoFile)
{
    TempDir dir;
    // A missing parent folder gives NotFound, whereas a target that is a folder gives Other and
    // the folder must survive the attempt.
    EXPECT_EQ(platform::saveFileAtomically(dir.file("missing/x.txt"), "x"), FileError::NotFound);
    fs::create_directory(dir.file("folder"));
    EXPECT_EQ(platform::saveFileAtomically(dir.file("folder"), "x"), FileError::Other);
    EXPECT_TRUE(fs::is_directory(dir.file("folder")));
}

namespace {

// A folder the user may not write, holding data.txt with the given mode (0: no file), and a
// cache folder the child's in-place saves may use.
struct ReadOnlyFolder
{
    // dir is declared first so that it is built before folder, path and cache, whose initialisers
    // take their paths from it in declaration order.
    TempDir dir;
    std::string folder = dir.file("ro");
    std::string path = dir.file("ro/data.txt");
    std::string cache = dir.file("cache");

    ReadOnlyFolder(const std::string &old, mode_t mode)
    {
        // The child runs as another user, so it needs search rights on dir to reach ro and cache;
        // cache is then made 01777, writable by all with the sticky bit.
        openToOthers(dir);
        fs::create_directory(folder);
        fs::create_directory(cache);
        ::chmod(cache.c_str(), 01777);
        // data.txt is written while ro is still writable; only after that is the folder set to
        // 0555, and a mode of 0 leaves it empty.
        if (mode != 0) {
            dir.write("ro/data.txt", old);
            ::chmod(path.c_str(), mode);
        }
        ::chmod(folder.c_str(), 0555);
    }
    // Write rights are given back on destruction so that a user who is not root can remove the
    // names in ro again.
    ~ReadOnlyFolder() { ::chmod(folder.c_str(), 0755); }
    // What an in-place save left in the cache folder.
    std::size_t leftInCache() const
    {
        // Zero when the KVQ subfolder was never made, without calling entriesIn on a path that is
        // not there.
        return fs::exists(cache + "/KVQ") ? entriesIn(cache + "/KVQ") : 0;
    }
};

// As a user who may write the file but not its folder (the child runs as an ordinary user, since
// root ignores folder permissions).
int saveAsOrdinaryUser(const std::string &cacheHome, const std::function<int()> &body)
{
    // true asks runInChild to run the body with rights dropped to an ordinary user; the tests
    // treat kChildCannotDropRights as the answer when that is not possible.
    return platform_test::runInChild(
        [&] {
            ::setenv("XDG_CACHE_HOME", cacheHome.c_str(), 1);
            return body();
        },
        true);
}

ino_t inodeOf(const std::string &path)
{
    struct stat st
    {
    };
    // 0 stands for no file, which is what the case without data.txt records.
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

} // namespace

TEST(AtomicFile, Save_InReadOnlyFolderWritesWritableFileInPlace)
{
    struct Case
    {
        const char *what;
        mode_t mode;      // of data.txt, 0: none
        bool usableCache; // the cache folder may be written
        FileError result;
        const char *after; // data.txt afterwards, nullptr: none
    };
    // In the last case the cache home is ro itself, which the child may not write, so staging
    // fails with AccessDenied and data.txt stays "old".
    const Case cases[] = {
        {"writable file", 0666, true, FileError::None, "new contents"},
        {"read-only file", 0444, true, FileError::AccessDenied, "old"},
        {"no file to write", 0, true, FileError::AccessDenied, nullptr},
        {"no cache folder to use", 0666, false, FileError::AccessDenied, "old"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ReadOnlyFolder ro("old", c.mode);
        const ino_t inode = inodeOf(ro.path);
        const std::string cacheHome = c.usableCache ? ro.cache : ro.folder;
        // The target stays as it was until commit(): 1 when it changed before.
        const int result = saveAsOrdinaryUser(cacheHome, [&] {
            AtomicFile file;
            const FileError opened = file.open(ro.path);
            // Results come back as the child's exit value: a FileError as an int, or 100 and 101
            // for the child's own checks.
            if (opened != FileError::None)
                return static_cast<int>(opened);
            if (!file.write("new contents"))
                return 100;
            if (testing_support::readFile(ro.path) != "old")
                return 101;
            return static_cast<int>(file.commit());
        });
        if (result == platform_test::kChildCannotDropRights)
            GTEST_SKIP() << "cannot run a child as an ordinary user here";
        EXPECT_EQ(result, static_cast<int>(c.result));
        if (c.after) {
            EXPECT_EQ(readFile(ro.path), c.after);
            // The same inode shows the save wrote over the existing file instead of renaming a new
            // one in, which a folder the user may not write would refuse.
            EXPECT_EQ(inodeOf(ro.path), inode); // the same file, written over
        } else {
            EXPECT_FALSE(fs::exists(ro.path));
        }
        // One entry when data.txt existed and none when it did not: nothing of the save stayed in
        // ro.
        EXPECT_EQ(entriesIn(ro.folder), c.mode != 0 ? 1u : 0u);
        EXPECT_EQ(ro.leftInCache(), 0u);
    }
}

TEST(AtomicFile, Save_InPlaceWriteFailingPartWayPutsOldContentsBack)
{
    // With 5000 old bytes, 10000 new ones and a limit of 6000, the write passes the old size
    // before failing, so reading back exactly old also needs the file cut back to 5000 bytes.
    const std::string old(5000, 'o');
    ReadOnlyFolder ro(old, 0666);
    // The new contents are staged in full; then a file size limit between the old and the new
    // sizes makes writing them over the target fail part-way, as a full disk would.
    const int result = saveAsOrdinaryUser(ro.cache, [&] {
        // Passing RLIMIT_FSIZE raises SIGXFSZ, which would end the child; with it ignored, the
        // write fails with EFBIG and commit() can report it.
        std::signal(SIGXFSZ, SIG_IGN);
        AtomicFile file;
        if (file.open(ro.path) != FileError::None)
            return 100;
        if (!file.write(std::string(10000, 'n')))
            return 101;
        // Set only after write(), since staging all 10000 bytes in the cache under this limit
        // would already fail.
        const rlimit limit{6000, 6000};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 102;
        return static_cast<int>(file.commit());
    });
    if (result == platform_test::kChildCannotDropRights)
        GTEST_SKIP() << "cannot run a child as an ordinary user here";
    // The failed write may be reported either way.
    EXPECT_TRUE(result == static_cast<int>(FileError::TooLarge) ||
                result == static_cast<int>(FileError::WriteFailed))
        << "child result " << result;
    EXPECT_EQ(readFile(ro.path), old);
    EXPECT_EQ(ro.leftInCache(), 0u);
}

TEST(AtomicFile, Save_InPlaceCancelledOrDestroyedLeavesTargetAsItWas)
{
    ReadOnlyFolder ro("old", 0666);
    // Both the destroyed save and the cancelled one must leave the target untouched and no staged
    // copy in the cache; 102 marks a commit that succeeded after cancel().
    const int result = saveAsOrdinaryUser(ro.cache, [&] {
        {
            AtomicFile dropped;
            if (dropped.open(ro.path) != FileError::None || !dropped.write("never saved"))
                return 100;
        }
        AtomicFile cancelled;
        if (cancelled.open(ro.path) != FileError::None || !cancelled.write("never saved"))
            return 101;
        cancelled.cancel();
        return cancelled.commit() == FileError::None ? 102 : 0;
    });
    if (result == platform_test::kChildCannotDropRights)
        GTEST_SKIP() << "cannot run a child as an ordinary user here";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(readFile(ro.path), "old");
    EXPECT_EQ(ro.leftInCache(), 0u);
}

// Root may write a 0444 file, hence the child; ro is 0777 so a rename there would be allowed, and
// AccessDenied shows the save still refuses a target the user may not write.
TEST(AtomicFile, Save_FailsForReadOnlyTargetInWritableFolder)
{
    TempDir dir;
    openToOthers(dir);
    fs::create_directory(dir.file("rw"));
    ::chmod(dir.file("rw").c_str(), 0777);
    const std::string path = dir.write("rw/data.txt", "old");
    ::chmod(path.c_str(), 0444);
    const int result = platform_test::runInChild(
        [&] { return static_cast<int>(platform::saveFileAtomically(path, "new")); }, true);
    if (result == platform_test::kChildCannotDropRights)
        GTEST_SKIP() << "cannot run a child as an ordinary user here";
    EXPECT_EQ(result, static_cast<int>(FileError::AccessDenied));
    EXPECT_EQ(readFile(path), "old");
}

TEST(AtomicFile, Save_WriteFailingPartWayKeepsOldFileAndReportsFailure)
{
    TempDir dir;
    const std::string old(10000, 'o');
    const std::string path = dir.write("data.bin", old);
    // The file size limit makes write() fail with EFBIG after 4 KiB (SIGXFSZ ignored), the way
    // a full disk fails a write part-way. The limit stays in the child.
    const int result = platform_test::runInChild(
        [&] {
            // false keeps the child's rights; the limit lets about 4 KiB through, so four of the
            // twenty 1000-byte writes fit and the fifth fails.
            if (!platform_test::limitFileSize(4096))
                return 100;
            AtomicFile file;
            if (file.open(path) != FileError::None)
                return 101;
            const std::string chunk(1000, 'n');
            bool allWritten = true;
            // write() stands first in the expression, so it is still called after a failure; the
            // failure must stay in error() and in commit()'s result.
            for (int i = 0; i < 20; ++i)
                allWritten = file.write(chunk) && allWritten;
            if (allWritten)
                return 102;
            if (file.error() == FileError::None)
                return 103;
            return static_cast<int>(file.commit());
        },
        false);
    EXPECT_TRUE(result == static_cast<int>(FileError::TooLarge) ||
                result == static_cast<int>(FileError::WriteFailed))
        << "child result " << result;
    // The old 10000 bytes are intact and data.bin is the only entry, so the failed temporary was
    // removed.
    EXPECT_EQ(readFile(path), old);
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

// bytes is cleared on failure ("stale" becomes empty); a limit of 9 refuses the 10-byte file while
// 10 accepts it, so a file exactly at the limit is read.
TEST(ReadWholeFile, ReportsMissingTooLargeAndFolders)
{
    TempDir dir;
    std::string bytes = "stale";
    EXPECT_EQ(platform::readWholeFile(dir.file("none"), bytes), FileError::NotFound);
    EXPECT_TRUE(bytes.empty());
    const std::string path = dir.write("ten.bin", std::string(10, 'x'));
    EXPECT_EQ(platform::readWholeFile(path, bytes, 9), FileError::TooLarge);
    EXPECT_EQ(platform::readWholeFile(path, bytes, 10), FileError::None);
    EXPECT_EQ(bytes, std::string(10, 'x'));
    EXPECT_EQ(platform::readWholeFile(dir.path(), bytes), FileError::Other);
}

// The whole range must lie inside the file: 6+4=10 fits, 7+4=11 does not; offset ~0 must fail
// rather than wrap when its length is added; zero bytes at the end succeed; after close every read
// fails.
TEST(FileReader, ReadAt_ReadsExactRangesAndRefusesPastTheEnd)
{
    TempDir dir;
    const std::string path = dir.write("blocks.bin", "0123456789");
    platform::FileReader reader;
    ASSERT_EQ(reader.open(path), FileError::None);
    EXPECT_EQ(reader.size(), 10u);
    char buf[4] = {};
    EXPECT_TRUE(reader.readAt(6, buf, 4));
    EXPECT_EQ(std::string(buf, 4), "6789");
    EXPECT_FALSE(reader.readAt(7, buf, 4));
    EXPECT_FALSE(reader.readAt(~std::uint64_t(0), buf, 1));
    EXPECT_TRUE(reader.readAt(10, buf, 0));
    reader.close();
    EXPECT_FALSE(reader.readAt(0, buf, 1));
}

// _exit skips destructors and atexit handlers, so the AtomicFile gets no chance to remove its
// half-written temporary, as with a killed program.
TEST(AtomicFile, SaveKilledMidWrite_LeavesNoTemporaryAfterTheNextSave)
{
    TempDir dir;
    const std::string path = dir.write("data.txt", "old");
    // The child dies with its temporary open and half written, as a killed program would.
    const int result = platform_test::runInChild(
        [&] {
            AtomicFile file;
            if (file.open(path) != FileError::None || !file.write(std::string(5000, 'n')))
                return 1;
            ::_exit(0);
        },
        false);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(readFile(path), "old");
    // This later save, in another process, must clear what the dead child left: one entry
    // afterwards.
    ASSERT_EQ(platform::saveFileAtomically(path, "new", false), FileError::None);
    EXPECT_EQ(readFile(path), "new");
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

// A folder is looked through for what killed saves left at this process's first save there,
// not at every save.
TEST(AtomicFile, Save_RemovesOnlyStaleTemporaries_OncePerFolder)
{
    TempDir dir;
    const std::string path = dir.write("data.txt", "old");
    // A process id that has gone: a child that has exited and been reaped.
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ASSERT_GT(gone, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(gone, &status, 0), gone);
    const std::string dead = std::to_string(gone);
    // The parent of the test process runs for as long as the test does, so this id belongs to a
    // live process.
    const std::string alive = std::to_string(::getppid());
    struct Case
    {
        std::string name;
        bool removed;
    };
    // Only the exact form "." + name + "." + id + "." + eight hex digits + ".tmp" with a dead id
    // goes, whatever the file's name; a suffix, a non-numeric id, a "g" among the digits or no
    // leading dot keep the file.
    const Case cases[] = {
        {".data.txt." + dead + ".0000abcd.tmp", true},
        {".data.txt." + alive + ".0000abcd.tmp", false}, // its process still runs
        {".other.txt." + dead + ".0000abcd.tmp", true},  // another file's, as stale
        {".data.txt." + dead + ".0000abcd.tmp.keep", false},
        {".data.txt.notapid.0000abcd.tmp", false},
        {".data.txt." + dead + ".0000abcg.tmp", false},
        {"data.txt." + dead + ".0000abcd.tmp", false},
    };
    // Written between the two saves, so it survives only if the second save does not list the
    // folder again.
    const std::string later = ".later.txt." + dead + ".0000abcd.tmp";
    // Run in a child: this process may have saved in a folder of that inode before.
    const int result = platform_test::runInChild(
        [&] {
            // The candidates are made inside the child, before its first save in this folder.
            for (const Case &c : cases)
                dir.write(c.name, "partial");
            if (platform::saveFileAtomically(path, "new", false) != FileError::None)
                return 1;
            dir.write(later, "partial");
            return platform::saveFileAtomically(path, "newer", false) == FileError::None ? 0 : 2;
        },
        false);
    ASSERT_EQ(result, 0);
    for (const Case &c : cases)
        EXPECT_EQ(fs::exists(dir.file(c.name)), !c.removed) << c.name;
    EXPECT_TRUE(fs::exists(dir.file(later))) << "the folder was listed again";
    EXPECT_EQ(readFile(path), "newer");
}

// during counts entries while the temporary is open; where the file system offers unnamed files,
// only data.txt is listed then.
TEST(AtomicFile, OpenTemporary_HasNoNameWhereTheFileSystemAllowsIt)
{
    TempDir dir;
    const std::string path = dir.write("data.txt", "old");
    AtomicFile file;
    ASSERT_EQ(file.open(path), FileError::None);
    ASSERT_TRUE(file.write("new"));
    const std::size_t during = entriesIn(dir.path());
    ASSERT_EQ(file.commit(false), FileError::None);
    EXPECT_EQ(readFile(path), "new");
    EXPECT_EQ(entriesIn(dir.path()), 1u);
#ifdef O_TMPFILE
    // An unnamed file opened in the folder tests whether the file system supports them; the count
    // is compared only when it does.
    const int probe = ::open(dir.path().c_str(), O_TMPFILE | O_WRONLY, 0600);
    if (probe < 0)
        GTEST_SKIP() << "this file system has no unnamed temporaries";
    ::close(probe);
    EXPECT_EQ(during, 1u);
#endif
}

// Opening a pipe for reading can wait for a writer, and the alarm bounds how long the test may
// hang if any of these calls did.
TEST(RegularFileOnly, NamedPipeAndFolderAreRefusedAtOnce)
{
    TempDir dir;
    const std::string fifo = testing_support::makeFifo(dir, "pipe");
    const testing_support::ScopedAlarm watchdog(20);
    std::string bytes;
    EXPECT_EQ(platform::readWholeFile(fifo, bytes), FileError::Other);
    platform::FileReader reader;
    EXPECT_EQ(reader.open(fifo), FileError::Other);
    EXPECT_FALSE(reader.isOpen());
    EXPECT_EQ(reader.open(dir.path()), FileError::Other);
    int fd = -1;
    // /dev/null is a character device, not a regular file, and fd must stay -1 when it is refused.
    EXPECT_EQ(platform::openRegularFile("/dev/null", fd), FileError::Other);
    EXPECT_EQ(fd, -1);
    const std::string path = dir.write("plain.bin", "abc");
    ASSERT_EQ(platform::openRegularFile(path, fd), FileError::None);
    // The descriptor blocks again, as the readers expect.
    EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    ::close(fd);
}

// Every name a folder can hold is saved, by rename and in place, and leaves nothing behind: the
// temporaries and the cache folder's copies of a long name are shortened. A name the system
// refuses is reported as too long, not as a full disk.
TEST(AtomicFile, Save_LongNamesUpToTheLimitAndOneBeyond)
{
    // 127 two-byte characters make 254 bytes, so shortening to an odd byte count would split a
    // character.
    std::string utf8;
    while (utf8.size() < 254)
        utf8 += "\xC3\xA9"; // é: the shortened name must not cut one in two
    struct Case
    {
        const char *what;
        std::string name;
        FileError result;
    };
    // The names have 250, 255 and 254 bytes, which must save; the 256-byte one must give
    // NameTooLong.
    const Case cases[] = {
        {"250 bytes", std::string(246, 'n') + ".c3d", FileError::None},
        {"255 bytes", std::string(251, 'n') + ".c3d", FileError::None},
        {"254 bytes of two-byte characters", utf8, FileError::None},
        {"256 bytes", std::string(252, 'n') + ".c3d", FileError::NameTooLong},
    };
    // Each name is saved twice: with ro at 0777 by renaming a temporary in, at 0555 in place
    // through the cache folder.
    for (const bool inPlace : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.what) + (inPlace ? ", in place" : ", by rename"));
            ReadOnlyFolder ro("old", 0);
            const std::string path = ro.folder + "/" + c.name;
            // For names that fit, the target is first made as the test's own user with ro at 0755,
            // then set to 0666 so the child may write over it.
            if (c.result == FileError::None) {
                ::chmod(ro.folder.c_str(), 0755);
                ASSERT_EQ(platform::saveFileAtomically(path, "old", false), FileError::None);
                ::chmod(path.c_str(), 0666);
            }
            ::chmod(ro.folder.c_str(), inPlace ? 0555 : 0777);
            const int result = saveAsOrdinaryUser(ro.cache, [&] {
                return static_cast<int>(platform::saveFileAtomically(path, "new contents"));
            });
            if (result == platform_test::kChildCannotDropRights)
                GTEST_SKIP() << "cannot run a child as an ordinary user here";
            EXPECT_EQ(result, static_cast<int>(c.result));
            if (c.result == FileError::None) {
                EXPECT_EQ(readFile(path), "new contents");
            }
            // One entry for a saved name and none for the refused one, and the cache stays empty,
            // so no shortened temporary or copy remains.
            EXPECT_EQ(entriesIn(ro.folder), c.result == FileError::None ? 1u : 0u);
            EXPECT_EQ(ro.leftInCache(), 0u);
        }
    }
    // The error has a text of its own, so a name that is too long is not reported as a full disk.
    EXPECT_EQ(platform::fileErrorText(FileError::NameTooLong), "the file name is too long");
}
