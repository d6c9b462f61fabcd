// The registry store shared by processes: writers of one file take turns, so no write undoes
// another, and a writer that cannot have its turn fails instead of hanging.
#include "platform/base/Registry.h"

#include "platform/base/FileIO.h"
#include "platform/base/PrivateLock.h"

#include "testing/ChildProcess.h"
#include "testing/TestSupport.h"
#include "testing/TornFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::Hive;
using platform::Registry;
using testing_support::readFile;
using testing_support::ScopedConfigHome;

namespace {

constexpr int kWriters = 2;
constexpr int kValuesPerWriter = 150;

std::string valueName(int writer, int i)
{
    return "W" + std::to_string(writer) + "V" + std::to_string(i);
}

// Starts the writers at once, each a child process (as an ordinary user when asked and the
// test runs as root) that sets kValuesPerWriter values of its own under key. Gives each child's
// exit code: the number of writes that failed, kChildCannotDropRights, or -1.
std::vector<int> writeAtOnce(Hive hive, const std::string &key, bool asOrdinaryUser)
{
    int start[2];
    if (::pipe(start) != 0)
        return {};
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(start[1]);
            if (asOrdinaryUser && ::geteuid() == 0 &&
                (::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(platform_test::kChildCannotDropRights);
            char c = 0;
            (void)!::read(start[0], &c, 1); // returns once the parent closes its end
            int failed = 0;
            for (int i = 0; i < kValuesPerWriter; ++i)
                failed +=
                    !Registry::setString(hive, key, valueName(w, i), "value " + valueName(w, i));
            ::_exit(std::min(failed, 100));
        }
        children.push_back(pid);
    }
    ::close(start[0]);
    ::close(start[1]); // every writer goes now
    std::vector<int> results;
    for (const pid_t pid : children) {
        int status = 0;
        const bool exited = pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status);
        results.push_back(exited ? WEXITSTATUS(status) : -1);
    }
    return results;
}

} // namespace

// Two processes writing 150 values each into one store file at once: every write succeeds and
// all 300 values are kept, whether the file is renamed into place or, in a folder the writers
// may not write, written over in place.
TEST(RegistryLock, TwoProcessesWritingOneFileAtOnce_KeepEveryValue)
{
    struct Case
    {
        const char *what;
        Hive hive;
        const char *key;
        bool inPlace;
    };
    const Case cases[] = {
        {"a program's file", Hive::CurrentUser, "Software\\KVQ\\Kinora\\Race", false},
        {"the shared file", Hive::CurrentUser, "Software\\Lab\\Race", false},
        {"a file written in place", Hive::LocalMachine, "Software\\KVQ\\Gaitsmith\\Race", true},
    };
    const testing_support::ScopedAlarm watchdog(120);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScopedConfigHome home;
        testing_support::TempDir cache;
        const testing_support::ScopedEnv cacheHome("XDG_CACHE_HOME", cache.file("cache"));
        if (c.inPlace) {
            // The machine folder as ordinary users find it, with a file they may all write.
            ASSERT_TRUE(Registry::createKey(c.hive, c.key));
            const std::string file = Registry::fileOfKey(c.hive, c.key);
            ::chmod(fs::path(home.userFolder()).parent_path().c_str(), 0755);
            ::chmod(home.machineFolder().c_str(), 0755);
            ::chmod(fs::path(file).parent_path().c_str(), 0555);
            ::chmod(file.c_str(), 0666);
            ::chmod(cache.path().c_str(), 01777);
        }
        const std::vector<int> results = writeAtOnce(c.hive, c.key, c.inPlace);
        if (c.inPlace)
            ::chmod(fs::path(Registry::fileOfKey(c.hive, c.key)).parent_path().c_str(), 0755);
        ASSERT_EQ(results.size(), std::size_t(kWriters));
        if (results[0] == platform_test::kChildCannotDropRights)
            GTEST_SKIP() << "cannot run a child as an ordinary user here";
        EXPECT_EQ(results, std::vector<int>(kWriters, 0)) << "writes that failed, per writer";
        int kept = 0;
        for (int w = 0; w < kWriters; ++w) {
            for (int i = 0; i < kValuesPerWriter; ++i)
                kept += Registry::getString(c.hive, c.key, valueName(w, i)) ==
                        "value " + valueName(w, i);
        }
        RecordProperty(std::string("kept, ") + c.what, kept);
        EXPECT_EQ(kept, kWriters * kValuesPerWriter);
    }
}

// A lock another process holds for longer than a write waits fails the write, which changes
// nothing; once the lock is free, writes go again.
TEST(RegistryLock, ALockHeldTooLong_FailsTheWriteAndChangesNothing)
{
    using namespace std::chrono;
    const testing_support::ScopedAlarm watchdog(30);
    ScopedConfigHome home;
    const char key[] = "Software\\KVQ\\Kinora\\Settings";
    ASSERT_TRUE(Registry::setString(Hive::CurrentUser, key, "Title", "old"));
    const std::string file = Registry::fileOfKey(Hive::CurrentUser, key);
    const std::string before = readFile(file);
    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        ::close(release[1]);
        const int fd = ::open((file + ".lock").c_str(), O_RDONLY | O_CLOEXEC);
        const char held = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
        (void)!::write(ready[1], &held, 1);
        char c = 0;
        (void)!::read(release[0], &c, 1);
        ::_exit(0);
    }
    ::close(release[0]);
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    EXPECT_EQ(held, 'y');
    Registry::setLockWait(milliseconds(300));
    const auto started = steady_clock::now();
    EXPECT_FALSE(Registry::setString(Hive::CurrentUser, key, "Title", "new"));
    const auto waited = steady_clock::now() - started;
    EXPECT_GE(waited, milliseconds(300));
    EXPECT_LT(waited, seconds(5));
    EXPECT_EQ(readFile(file), before);
    ::close(release[1]);
    ::waitpid(holder, nullptr, 0);
    EXPECT_TRUE(Registry::setString(Hive::CurrentUser, key, "Title", "new"));
    Registry::setLockWait(seconds(10));
    EXPECT_EQ(Registry::getString(Hive::CurrentUser, key, "Title"), "new");
}

// A write in place killed part-way leaves the store file torn (new bytes over the old ones);
// the next read puts the old contents back, silently, and reads them whole.
TEST(RegistryLock, AStoreFileTornByAKilledWrite_IsReadBackWhole)
{
    const testing_support::ScopedAlarm watchdog(60);
    ScopedConfigHome home;
    testing_support::TempDir cache;
    const testing_support::ScopedEnv cacheHome("XDG_CACHE_HOME", cache.file("cache"));
    const char key[] = "Software\\KVQ\\Gaitsmith\\Big";
    ASSERT_TRUE(Registry::createKey(Hive::LocalMachine, key));
    const std::string file = Registry::fileOfKey(Hive::LocalMachine, key);
    // Larger than one block of the copy-over.
    std::string old = "[Big]\n";
    for (int i = 0; i < 3000; ++i)
        old += "V" + std::to_string(i) + "=\"old value " + std::to_string(i) + "\"\n";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << old;
    }
    ::chmod(fs::path(home.userFolder()).parent_path().c_str(), 0755);
    ::chmod(home.machineFolder().c_str(), 0755);
    ::chmod(fs::path(file).parent_path().c_str(), 0555);
    ::chmod(file.c_str(), 0666);
    ::chmod(cache.path().c_str(), 01777);
    const int killed = platform_test::runInChild(
        [&] {
            platform::setSavePhaseHookForTests(testing_support::killInCopyOver);
            return Registry::setString(Hive::LocalMachine, key, "V0", std::string(500, 'n')) ? 0
                                                                                             : 1;
        },
        true);
    ::chmod(fs::path(file).parent_path().c_str(), 0755);
    if (killed == platform_test::kChildCannotDropRights)
        GTEST_SKIP() << "cannot run a child as an ordinary user here";
    ASSERT_EQ(killed, -1) << "the write was not killed";
    const std::string torn = readFile(file);
    ASSERT_NE(torn, old);
    // The saving user's cache folder (this process's user here), from the folder itself down.
    ASSERT_EQ(::chown(cache.file("cache").c_str(), ::geteuid(), ::getegid()), 0);
    for (const auto &entry : fs::recursive_directory_iterator(cache.file("cache")))
        ASSERT_EQ(::chown(entry.path().c_str(), ::geteuid(), ::getegid()), 0);
    EXPECT_EQ(Registry::getString(Hive::LocalMachine, key, "V0"), "old value 0");
    EXPECT_EQ(Registry::getString(Hive::LocalMachine, key, "V2999"), "old value 2999");
    EXPECT_EQ(Registry::valueNames(Hive::LocalMachine, key).size(), 3000u);
    EXPECT_TRUE(readFile(file) == old);
    for (const auto &entry : fs::directory_iterator(cache.file("cache/KVQ")))
        EXPECT_TRUE(entry.path().extension() == ".lock") << entry.path();
}

namespace {

// In a child of the same user: the lock of a store file, as a write of that file takes it.
platform::PrivateLock g_storeLock;
bool holdStoreLock(const std::string &file)
{
    const fs::path path(file);
    return g_storeLock.takeIn(path.parent_path().string() + "/", path.filename().string() + ".lock",
                              platform::LockClock::now()) == platform::FileError::None;
}

} // namespace

// A store file too large to be a store, or to take one more value, is refused before its lock
// is waited for (reading it to know better takes seconds): a write fails at once even while
// another program of the user holds the lock.
TEST(RegistryLock, AStoreAtTheSizeLimit_FailsAtOnceWhileItsLockIsHeld)
{
    using namespace std::chrono;
    const testing_support::ScopedAlarm watchdog(60);
    struct Case
    {
        const char *what;
        std::size_t size;
        bool removalRefused; // a value's removal is refused at once too (else it may shrink it)
    };
    const Case cases[] = {{"over 16 MB", (std::size_t(16) << 20) + 1, true},
                          {"a few bytes under 16 MB", (std::size_t(16) << 20) - 8, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScopedConfigHome home;
        const char key[] = "Software\\KVQ\\Kinora\\Settings";
        ASSERT_TRUE(Registry::setString(Hive::CurrentUser, key, "Title", "old"));
        const std::string file = Registry::fileOfKey(Hive::CurrentUser, key);
        const std::size_t head = fs::file_size(file);
        {
            std::ofstream out(file, std::ios::binary | std::ios::app);
            out << ";" << std::string(c.size - head - 3, 'x') << "\r\n";
        }
        ASSERT_EQ(fs::file_size(file), c.size);
        const platform_test::HeldInChild other([&] { return holdStoreLock(file); });
        ASSERT_TRUE(other.held());
        Registry::setLockWait(seconds(5));
        const auto started = steady_clock::now();
        EXPECT_FALSE(Registry::setString(Hive::CurrentUser, key, "Title", "new"));
        EXPECT_FALSE(Registry::setNumber(Hive::CurrentUser, key, "Plots", 1));
        if (c.removalRefused) {
            EXPECT_FALSE(Registry::deleteValue(Hive::CurrentUser, key, "Title"));
        }
        const auto waited = steady_clock::now() - started;
        Registry::setLockWait(seconds(10));
        EXPECT_LT(waited, milliseconds(500));
    }
}

// The writes of one exit share one deadline: under a lock another program of the user holds,
// thirty writes wait no longer in all than the deadline, and each is named as not written; a
// write to a free file before the deadline is written. Afterwards writes wait as before.
TEST(RegistryLock, TheWritesOfABatch_ShareOneDeadlineAndNameWhatWasNotWritten)
{
    using namespace std::chrono;
    const testing_support::ScopedAlarm watchdog(60);
    ScopedConfigHome home;
    const char locked[] = "Software\\KVQ\\Kinora\\View";
    const char unlocked[] = "Software\\KVQ\\Stavlo\\View";
    ASSERT_TRUE(Registry::createKey(Hive::CurrentUser, locked));
    auto other = std::make_unique<platform_test::HeldInChild>(
        [&] { return holdStoreLock(Registry::fileOfKey(Hive::CurrentUser, locked)); });
    ASSERT_TRUE(other->held());
    std::vector<std::string> expected;
    const auto started = steady_clock::now();
    {
        const Registry::WriteBatch batch(milliseconds(300));
        EXPECT_TRUE(Registry::setNumber(Hive::CurrentUser, unlocked, "Plots", 1));
        for (int i = 0; i < 30; ++i) {
            const std::string name = "Value" + std::to_string(i);
            EXPECT_FALSE(Registry::setNumber(Hive::CurrentUser, locked, name, 1));
            expected.push_back(std::string(locked) + "\\" + name);
        }
        EXPECT_EQ(batch.notWritten(), expected);
    }
    const auto waited = steady_clock::now() - started;
    RecordProperty("thirty writes under a held lock, ms",
                   static_cast<int>(duration_cast<milliseconds>(waited).count()));
    EXPECT_LT(waited, seconds(2));
    EXPECT_EQ(Registry::getNumber(Hive::CurrentUser, unlocked, "Plots"), 1u);
    other.reset();
    EXPECT_TRUE(Registry::setNumber(Hive::CurrentUser, locked, "Value0", 2));
    EXPECT_EQ(Registry::getNumber(Hive::CurrentUser, locked, "Value0"), 2u);
}
