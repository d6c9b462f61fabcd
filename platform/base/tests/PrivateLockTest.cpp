// The locks that serialise saves and settings writes are the user's alone: another user who
// locks or opens a file holds no save of it up, nothing planted under a lock's name hangs a
// program, and a save that ends by an exception lets go of its lock.
#include "platform/base/PrivateLock.h"
#include "platform/base/FileIO.h"
#include "platform/base/Registry.h"

#include "testing/ChildProcess.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <new>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::FileError;
using platform::Hive;
using platform::Registry;
using platform_test::HeldInChild;
using platform_test::kOrdinaryUser;
using platform_test::kOtherUser;
using testing_support::readFile;
using testing_support::ScopedConfigHome;
using testing_support::TempDir;
using Clock = std::chrono::steady_clock;

namespace {

constexpr char kProgramKey[] = "Software\\KVQ\\Kinora\\Settings";
constexpr char kMachineKey[] = "Software\\KVQ\\Gaitsmith\\Viewer";

// The files of one case: a folder the user may write ("rw") and one only root may ("ro", where
// an ordinary user's save goes in place), each with data.bin that others may read, and the
// settings store; the cache folders of the saving users.
struct Lab
{
    TempDir dir;
    ScopedConfigHome home;
    const testing_support::ScopedEnv cacheHome{"XDG_CACHE_HOME", dir.file("root-cache")};
    std::string ownCache = dir.file("root-cache/KVQ");
    std::string childCache = dir.file("cache"); // the XDG_CACHE_HOME of ordinary users
    std::string renamed = dir.file("rw/data.bin");
    std::string inPlace = dir.file("ro/data.bin");

    Lab()
    {
        for (const std::string &folder :
             {dir.path(), fs::path(home.userFolder()).parent_path().string()})
            ::chmod(folder.c_str(), 0755);
        fs::create_directory(dir.file("rw"));
        fs::create_directory(dir.file("ro"));
        fs::create_directory(childCache);
        ::chmod(childCache.c_str(), 01777);
        dir.write("rw/data.bin", "old");
        dir.write("ro/data.bin", "old");
        ::chmod(renamed.c_str(), 0644);
        ::chmod(inPlace.c_str(), 0666);
        ::chmod(dir.file("ro").c_str(), 0555);
    }
    ~Lab() { ::chmod(dir.file("ro").c_str(), 0755); }

    // The user's store file (written by rename), made with one value.
    std::string userStore() const
    {
        Registry::setString(Hive::CurrentUser, kProgramKey, "Title", "old");
        return Registry::fileOfKey(Hive::CurrentUser, kProgramKey);
    }
    // The machine-wide store file, in a folder of mode folderMode, made with one value.
    std::string machineStore(mode_t folderMode) const
    {
        Registry::setString(Hive::LocalMachine, kMachineKey, "Exe", "old");
        const std::string file = Registry::fileOfKey(Hive::LocalMachine, kMachineKey);
        ::chmod(home.machineFolder().c_str(), 0755);
        ::chmod(file.c_str(), 0666);
        ::chmod(fs::path(file).parent_path().c_str(), folderMode);
        return file;
    }
};

// A body's result: 0 for a save or write that succeeded, else 10 + the FileError or 1.
int saveResult(const std::string &path)
{
    const FileError e = platform::saveFileAtomically(path, "new", false);
    return e == FileError::None ? 0 : 10 + static_cast<int>(e);
}

int writeResult(Hive hive, const char *key)
{
    return Registry::setString(hive, key, "Title", "new") ? 0 : 1;
}

// Runs body in a child: as an ordinary user (with the children's cache folder) or as this user.
int runAs(const Lab &lab, bool ordinaryUser, const std::function<int()> &body)
{
    return platform_test::runInChild(
        [&] {
            if (ordinaryUser)
                ::setenv("XDG_CACHE_HOME", lab.childCache.c_str(), 1);
            return body();
        },
        ordinaryUser);
}

// How long body took in a child, and its result.
struct Timed
{
    int result;
    double milliseconds;
};

// Timed in the child, so that starting it does not count.
Timed timed(const Lab &lab, bool ordinaryUser, const std::function<int()> &body)
{
    void *page =
        ::mmap(nullptr, sizeof(double), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED)
        return {-1, 0};
    auto *took = new (page) double(-1);
    const int result = runAs(lab, ordinaryUser, [&] {
        const auto start = Clock::now();
        const int r = body();
        *took = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        return r;
    });
    const Timed t{result, *took};
    ::munmap(page, sizeof(double));
    return t;
}

// Every lock wait of the case ends within two seconds, so that a lock that should not be waited
// on shows as a failure without a long wait; restored afterwards.
struct ShortLockWaits
{
    ShortLockWaits()
    {
        platform::setSaveLockTimeoutForTests(2000);
        Registry::setLockWait(std::chrono::milliseconds(2000));
    }
    ~ShortLockWaits()
    {
        platform::setSaveLockTimeoutForTests(10000);
        Registry::setLockWait(std::chrono::seconds(10));
    }
};

enum class ForeignLock { FlockShared, FlockExclusive, FcntlRead };

// Opens path read-only and locks it as kind says; true while it is held.
bool lockReadOnly(const std::string &path, ForeignLock kind)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (kind == ForeignLock::FcntlRead) {
        struct flock whole
        {
        };
        whole.l_type = F_RDLCK;
        whole.l_whence = SEEK_SET;
        return ::fcntl(fd, F_SETLK, &whole) == 0;
    }
    return ::flock(fd, kind == ForeignLock::FlockShared ? LOCK_SH : LOCK_EX) == 0;
}

} // namespace

// Another user who may only read a file (or a settings store) locks it every way a read-only
// descriptor allows while the user saves it: the save or write goes on at once. The delays are
// printed: the time with the foreign lock held, and without.
TEST(PrivateLock, ForeignLocksOnTheFile_AddNoDelayToTheUsersSave)
{
    struct Target
    {
        const char *what;
        bool ordinaryUser; // the saving user: an ordinary user (in place), or this one
        std::function<std::string(const Lab &)> make;
        std::function<int(const Lab &)> save;
    };
    const Target targets[] = {
        {"a file saved by rename", false, [](const Lab &l) { return l.renamed; },
         [](const Lab &l) { return saveResult(l.renamed); }},
        {"a file saved in place", true, [](const Lab &l) { return l.inPlace; },
         [](const Lab &l) { return saveResult(l.inPlace); }},
        {"a settings file", false, [](const Lab &l) { return l.userStore(); },
         [](const Lab &) { return writeResult(Hive::CurrentUser, kProgramKey); }},
        {"a settings file written in place", true,
         [](const Lab &l) { return l.machineStore(0555); },
         [](const Lab &) { return writeResult(Hive::LocalMachine, kMachineKey); }},
    };
    const struct
    {
        const char *what;
        ForeignLock kind;
    } locks[] = {{"flock -s", ForeignLock::FlockShared},
                 {"flock -x", ForeignLock::FlockExclusive},
                 {"fcntl read lock", ForeignLock::FcntlRead}};
    const testing_support::ScopedAlarm watchdog(120);
    const ShortLockWaits waits;
    for (const Target &target : targets) {
        for (const auto &lock : locks) {
            SCOPED_TRACE(std::string(target.what) + ", " + lock.what);
            Lab lab;
            const std::string file = target.make(lab);
            const auto save = [&] { return target.save(lab); };
            const Timed alone = timed(lab, target.ordinaryUser, save);
            if (alone.result == platform_test::kChildCannotDropRights)
                GTEST_SKIP() << "cannot run a child as an ordinary user here";
            ASSERT_EQ(alone.result, 0);
            // Another user than the saving one, with a read-only descriptor.
            const HeldInChild other([&] { return lockReadOnly(file, lock.kind); },
                                    target.ordinaryUser ? kOtherUser : kOrdinaryUser);
            ASSERT_TRUE(other.held());
            const Timed held = timed(lab, target.ordinaryUser, save);
            EXPECT_EQ(held.result, 0);
            EXPECT_LT(held.milliseconds, 1000.0);
            std::printf("%s, %s: %.1f ms (%.1f ms without)\n", target.what, lock.what,
                        held.milliseconds, alone.milliseconds);
        }
    }
}

namespace {

enum class Planted { Fifo, Symlink, OthersFile };

// Puts kind under path, owned by owner (a link leads to a file of owner's that all may write);
// a file of another user is held locked by that user for as long as the returned holder lives.
std::unique_ptr<HeldInChild> plant(const std::string &path, Planted kind, uid_t owner)
{
    fs::remove(path);
    if (kind == Planted::Fifo) {
        EXPECT_EQ(::mkfifo(path.c_str(), 0666), 0);
    } else if (kind == Planted::Symlink) {
        const std::string aim = path + ".aim";
        std::FILE *f = std::fopen(aim.c_str(), "w");
        EXPECT_NE(f, nullptr);
        if (f)
            std::fclose(f);
        ::chmod(aim.c_str(), 0666);
        EXPECT_EQ(::chown(aim.c_str(), owner, owner), 0);
        EXPECT_EQ(::symlink(aim.c_str(), path.c_str()), 0);
    } else {
        std::FILE *f = std::fopen(path.c_str(), "w");
        EXPECT_NE(f, nullptr);
        if (f)
            std::fclose(f);
        ::chmod(path.c_str(), 0644);
        owner = kOtherUser;
    }
    EXPECT_EQ(::lchown(path.c_str(), owner, owner), 0);
    if (kind != Planted::OthersFile)
        return nullptr;
    // Where the other user can reach it, they hold it, as they would a lock of theirs.
    return std::make_unique<HeldInChild>(
        [path] {
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            return fd < 0 || ::flock(fd, LOCK_EX) == 0;
        },
        kOtherUser);
}

uid_t ownerOf(const std::string &path)
{
    struct stat st
    {
    };
    return ::stat(path.c_str(), &st) == 0 ? st.st_uid : 0;
}

std::string saveLockOf(const std::string &folder, const std::string &target)
{
    struct stat st
    {
    };
    EXPECT_EQ(::stat(target.c_str(), &st), 0);
    return folder + "/" + platform::saveLockName(st);
}

} // namespace

// A named pipe, a symbolic link or another user's (locked) file under the name of each lock
// file: nothing hangs; a lock beside a store gives way to the private lock, a private lock that
// is no lock file of the user's fails the write or in-place save at once, and a save by rename
// goes on (no in-place save of the user's can hold that lock either).
TEST(PrivateLock, PlantedUnderALocksName_NothingHangs)
{
    struct Case
    {
        const char *what;
        bool ordinaryUser; // who saves: an ordinary user, or this user
        // Makes the target and gives the lock file's path.
        std::function<std::string(const Lab &)> lockFile;
        std::function<int(const Lab &)> save;
        int result;
    };
    const Case cases[] = {
        {"beside a store in the user's folder", false,
         [](const Lab &l) { return l.userStore() + ".lock"; },
         [](const Lab &) { return writeResult(Hive::CurrentUser, kProgramKey); }, 0},
        {"beside a store in a folder all may write", false,
         [](const Lab &l) { return l.machineStore(01777) + ".lock"; },
         [](const Lab &) { return writeResult(Hive::LocalMachine, kMachineKey); }, 0},
        {"the store's lock in the private folder", false,
         [](const Lab &l) {
             const fs::path file = l.machineStore(01777);
             fs::create_directories(l.ownCache);
             struct stat folder
             {
             };
             ::stat(file.parent_path().c_str(), &folder);
             return l.ownCache + "/" + platform::storeLockName(folder, file.filename().string());
         },
         [](const Lab &) { return writeResult(Hive::LocalMachine, kMachineKey); }, 1},
        {"a file's save lock, saved in place", true,
         [](const Lab &l) {
             fs::create_directories(l.childCache + "/KVQ");
             ::chown((l.childCache + "/KVQ").c_str(), kOrdinaryUser, kOrdinaryUser);
             ::chmod((l.childCache + "/KVQ").c_str(), 0700);
             return saveLockOf(l.childCache + "/KVQ", l.inPlace);
         },
         [](const Lab &l) { return saveResult(l.inPlace); },
         10 + static_cast<int>(FileError::AccessDenied)},
        {"a file's save lock, saved by rename", false,
         [](const Lab &l) {
             fs::create_directories(l.ownCache);
             return saveLockOf(l.ownCache, l.renamed);
         },
         [](const Lab &l) { return saveResult(l.renamed); }, 0},
    };
    const struct
    {
        const char *what;
        Planted kind;
    } kinds[] = {{"a named pipe", Planted::Fifo},
                 {"a symbolic link", Planted::Symlink},
                 {"another user's file", Planted::OthersFile}};
    const testing_support::ScopedAlarm watchdog(120);
    const ShortLockWaits waits;
    for (const Case &c : cases) {
        for (const auto &kind : kinds) {
            SCOPED_TRACE(std::string(c.what) + ": " + kind.what);
            Lab lab;
            const std::string lockFile = c.lockFile(lab);
            // Planted by whoever may write the lock's folder other than the user, else by the
            // user (or root) themselves.
            const std::string folder = fs::path(lockFile).parent_path().string();
            const uid_t planter =
                (ownerOf(folder) == ::geteuid() &&
                 (fs::status(folder).permissions() & fs::perms::others_write) != fs::perms::none)
                    ? kOtherUser
                    : ownerOf(folder);
            const auto holder = plant(lockFile, kind.kind, planter);
            if (holder && holder->cannotDropRights())
                GTEST_SKIP() << "cannot run a child as another user here";
            const Timed saved = timed(lab, c.ordinaryUser, [&] { return c.save(lab); });
            if (saved.result == platform_test::kChildCannotDropRights)
                GTEST_SKIP() << "cannot run a child as an ordinary user here";
            EXPECT_EQ(saved.result, c.result);
            EXPECT_LT(saved.milliseconds, 1000.0);
            std::printf("%s, %s: %s in %.1f ms\n", c.what, kind.what,
                        saved.result == 0 ? "written" : "refused", saved.milliseconds);
        }
    }
}

namespace {

// Fails the save the way a failed allocation does, at g_throwAt.
platform::SavePhase g_throwAt = platform::SavePhase::BackupWritten;
void throwAtPhase(platform::SavePhase phase)
{
    if (phase == g_throwAt)
        throw std::bad_alloc();
}

} // namespace

// A save that ends by an exception at any step lets go of the file's lock: the next save of the
// file in the same process takes it at once and saves.
TEST(PrivateLock, SaveEndedByAnException_ReleasesTheLock)
{
    using platform::SavePhase;
    const SavePhase phases[] = {SavePhase::BackingUp, SavePhase::BackupWritten,
                                SavePhase::RecordWritten, SavePhase::CopyingOver};
    const ShortLockWaits waits;
    for (const SavePhase phase : phases) {
        SCOPED_TRACE(static_cast<int>(phase));
        Lab lab;
        const int result = runAs(lab, true, [&] {
            g_throwAt = phase;
            platform::setSavePhaseHookForTests(throwAtPhase);
            try {
                platform::saveFileAtomically(lab.inPlace, std::string(100000, 'x'));
                return 1;
            } catch (const std::bad_alloc &) {
            }
            platform::setSavePhaseHookForTests(nullptr);
            const auto start = Clock::now();
            const FileError again = platform::saveFileAtomically(lab.inPlace, "new");
            if (again != FileError::None)
                return 10 + static_cast<int>(again);
            return Clock::now() - start < std::chrono::seconds(1) ? 0 : 2;
        });
        if (result == platform_test::kChildCannotDropRights)
            GTEST_SKIP() << "cannot run a child as an ordinary user here";
        EXPECT_EQ(result, 0) << "2: the second save waited; 16: it found the lock held";
        EXPECT_EQ(readFile(lab.inPlace), "new");
    }
}
