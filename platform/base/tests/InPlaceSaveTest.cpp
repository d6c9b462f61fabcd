// In-place saves killed at any moment, recovered afterwards; two saves of one file at once; a
// save lock held too long.
#include "platform/base/FileIO.h"

#include "testing/ChildProcess.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::AtomicFile;
using platform::FileError;
using platform::SavePhase;
using platform::SaveRecovery;
using testing_support::readFile;
using testing_support::TempDir;

namespace {

// A folder the user may not write holding data.bin (writable by all), and the cache folder the
// children's in-place saves use. The children run as an ordinary user, since root ignores folder
// permissions.
struct InPlaceTarget
{
    TempDir dir;
    std::string folder = dir.file("ro");
    std::string path = dir.file("ro/data.bin");
    std::string cache = dir.file("cache");

    explicit InPlaceTarget(const std::string &old)
    {
        ::chmod(dir.path().c_str(), 0755);
        fs::create_directory(folder);
        fs::create_directory(cache);
        ::chmod(cache.c_str(), 0777);
        dir.write("ro/data.bin", old);
        ::chmod(path.c_str(), 0666);
        ::chmod(folder.c_str(), 0555);
    }
    ~InPlaceTarget() { ::chmod(folder.c_str(), 0755); }
    // What saves left in the cache folder.
    std::size_t leftInCache() const
    {
        return fs::exists(cache + "/KVQ") ? testing_support::entriesIn(cache + "/KVQ") : 0;
    }
};

// Runs body in a child as an ordinary user with the target's cache folder; the child's exit
// code, or -1 when it was killed.
int asSaver(const InPlaceTarget &t, const std::function<int()> &body)
{
    return platform_test::runInChild(
        [&] {
            ::setenv("XDG_CACHE_HOME", t.cache.c_str(), 1);
            return body();
        },
        true);
}

int saveInChild(const std::string &path, const std::string &bytes)
{
    AtomicFile file;
    if (const FileError e = file.open(path); e != FileError::None)
        return 100 + static_cast<int>(e);
    if (!file.write(bytes))
        return 99;
    return static_cast<int>(file.commit());
}

// The recovery as a program of the suite runs it before opening the file.
int recoverInChild(const InPlaceTarget &t, bool restore = true)
{
    return asSaver(
        t, [&] { return static_cast<int>(platform::recoverInterruptedSave(t.path, restore)); });
}

// The child's save dies (SIGKILL) when it reaches g_killAt for the g_killAfter-th time.
SavePhase g_killAt = SavePhase::BackingUp;
int g_killAfter = 1;
void killAtPhase(SavePhase phase)
{
    if (phase == g_killAt && --g_killAfter == 0)
        ::kill(::getpid(), SIGKILL);
}

// In a child saver (before its save): the save dies the reached-th time it reaches phase.
void dieAt(SavePhase phase, int reached)
{
    g_killAt = phase;
    g_killAfter = reached;
    platform::setSavePhaseHookForTests(killAtPhase);
}

const std::string kOld = [] {
    std::string s(300000, 'o');
    for (std::size_t i = 0; i < s.size(); i += 97)
        s[i] = static_cast<char>('a' + i % 26);
    return s;
}();
const std::string kNew(500000, 'n');

// A child's save of kNew over the target that dies the reached-th time it reaches phase: -1
// when it was killed, else the child's exit code.
int saveKilledAt(const InPlaceTarget &t, SavePhase phase, int reached)
{
    return asSaver(t, [&] {
        dieAt(phase, reached);
        return saveInChild(t.path, kNew);
    });
}

} // namespace

TEST(InPlaceSave, KilledAtEachPhase_RecoveryLeavesOldOrNewContentsAndNoCopies)
{
    struct Case
    {
        const char *what;
        SavePhase phase;
        int reached; // the how-many-th time
        SaveRecovery recovery;
        const std::string *after;
    };
    const Case cases[] = {
        {"during the backup", SavePhase::BackingUp, 3, SaveRecovery::Nothing, &kOld},
        {"after the backup", SavePhase::BackupWritten, 1, SaveRecovery::Nothing, &kOld},
        {"after the record", SavePhase::RecordWritten, 1, SaveRecovery::Restored, &kOld},
        {"during the copy-over", SavePhase::CopyingOver, 4, SaveRecovery::Restored, &kOld},
        {"after the copy-over", SavePhase::CopiedOver, 1, SaveRecovery::Completed, &kNew},
        {"after the record went", SavePhase::RecordRemoved, 1, SaveRecovery::Nothing, &kNew},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        InPlaceTarget t(kOld);
        const int killed = saveKilledAt(t, c.phase, c.reached);
        if (killed == platform_test::kChildCannotDropRights)
            GTEST_SKIP() << "cannot run a child as an ordinary user here";
        ASSERT_EQ(killed, -1) << "the save was not killed";
        if (c.phase == SavePhase::CopyingOver) {
            const std::string torn = readFile(t.path);
            EXPECT_TRUE(torn != kOld && torn != kNew); // what the recovery is for
            // A caller that cannot tell the user leaves it, with what restores it.
            EXPECT_EQ(recoverInChild(t, false), static_cast<int>(SaveRecovery::Interrupted));
            EXPECT_EQ(readFile(t.path), torn);
            EXPECT_EQ(t.leftInCache(), 3u); // the old and the new contents, the record
        }
        EXPECT_EQ(recoverInChild(t), static_cast<int>(c.recovery));
        EXPECT_TRUE(readFile(t.path) == *c.after);
        EXPECT_EQ(t.leftInCache(), 0u);
        // The user is told once.
        EXPECT_EQ(recoverInChild(t), static_cast<int>(SaveRecovery::Nothing));
    }
}

// A target whose in-place save of kNew was killed part-way through the copy-over.
class KilledInPlaceSave : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const int killed = saveKilledAt(t, SavePhase::CopyingOver, 4);
        if (killed == platform_test::kChildCannotDropRights)
            GTEST_SKIP() << "cannot run a child as an ordinary user here";
        ASSERT_EQ(killed, -1) << "the save was not killed";
    }

    InPlaceTarget t{kOld};
};

TEST_F(KilledInPlaceSave, SaveAfterAKilledSave_IsNotUndoneByTheRecovery)
{
    const std::string later(123456, 'l');
    EXPECT_EQ(asSaver(t, [&] { return saveInChild(t.path, later); }), 0);
    EXPECT_EQ(recoverInChild(t), static_cast<int>(SaveRecovery::Nothing));
    EXPECT_TRUE(readFile(t.path) == later);
    EXPECT_EQ(t.leftInCache(), 0u);
}

TEST_F(KilledInPlaceSave, CopyOfTheOldContentsGone_TellsTheyCouldNotBePutBackOnce)
{
    const std::string torn = readFile(t.path);
    // The copy of the old contents is removed from the cache folder (a cleaner, the user).
    for (const auto &entry : fs::directory_iterator(t.cache + "/KVQ"))
        if (entry.path().extension() == ".old")
            fs::remove(entry.path());
    ASSERT_EQ(t.leftInCache(), 2u);
    EXPECT_EQ(recoverInChild(t), static_cast<int>(SaveRecovery::Lost));
    EXPECT_EQ(readFile(t.path), torn);
    EXPECT_EQ(t.leftInCache(), 0u);
    EXPECT_EQ(recoverInChild(t), static_cast<int>(SaveRecovery::Nothing));
}

TEST_F(KilledInPlaceSave, RecordOfAProcessIdNowInUse_IsStillTakenForTheGoneSavers)
{
    // The saver's process id now names a running process (this one), started at another time.
    std::string record;
    for (const auto &entry : fs::directory_iterator(t.cache + "/KVQ"))
        if (entry.path().extension() == ".rec")
            record = entry.path();
    ASSERT_FALSE(record.empty());
    std::string text = readFile(record);
    const std::size_t pid = text.find("\npid ");
    const std::size_t device = text.find("\ndevice ");
    ASSERT_TRUE(pid != std::string::npos && device != std::string::npos);
    text.replace(pid, device - pid, "\npid " + std::to_string(::getpid()) + "\nstarted 1");
    {
        std::ofstream out(record, std::ios::binary | std::ios::trunc);
        out << text;
    }
    EXPECT_EQ(recoverInChild(t), static_cast<int>(SaveRecovery::Restored));
    EXPECT_TRUE(readFile(t.path) == kOld);
    EXPECT_EQ(t.leftInCache(), 0u);
}

namespace {

// The phase a child's save reached last, in memory the parent shares.
std::atomic<int> *g_lastPhase = nullptr;
long g_pauseMicroseconds = 0;
void slowPhase(SavePhase phase)
{
    g_lastPhase->store(static_cast<int>(phase));
    const timespec pause{0, g_pauseMicroseconds * 1000};
    ::nanosleep(&pause, nullptr);
}

int killRuns()
{
    const char *runs = std::getenv("KVQ_SAVE_KILL_RUNS");
    return runs ? std::atoi(runs) : 200;
}

} // namespace

// Set KVQ_SAVE_KILL_RUNS for a longer run; the phases the kills landed in are printed.
TEST(InPlaceSave, KilledAtRandomMoments_EveryFileRecoversWhole)
{
    auto *shared = static_cast<std::atomic<int> *>(::mmap(nullptr, sizeof(std::atomic<int>),
                                                          PROT_READ | PROT_WRITE,
                                                          MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(shared, MAP_FAILED);
    g_lastPhase = new (shared) std::atomic<int>(-1);
    std::mt19937 random(20261216);
    std::map<std::string, int> landed;
    const char *names[] = {"backing up",  "backup written", "record written", "copying over",
                           "copied over", "record removed", "restoring"};
    const int runs = killRuns();
    // The kills land anywhere from the start to a little after the end of a whole save.
    // (the quickest of three saves, which a cold start does not slow).
    std::chrono::microseconds whole = std::chrono::seconds(1);
    for (int run = -3; run < runs; ++run) {
        SCOPED_TRACE(run);
        InPlaceTarget t(kOld);
        g_lastPhase->store(-1);
        const auto start = std::chrono::steady_clock::now();
        const pid_t saver = ::fork();
        ASSERT_GE(saver, 0);
        if (saver == 0) {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(platform_test::kChildCannotDropRights);
            ::setenv("XDG_CACHE_HOME", t.cache.c_str(), 1);
            g_pauseMicroseconds = 400;
            platform::setSavePhaseHookForTests(slowPhase);
            ::_exit(saveInChild(t.path, kNew));
        }
        if (run >= 0) {
            const long range = whole.count() * 11 / 10 + 1;
            const timespec wait{0, (static_cast<long>(random()) % range) * 1000};
            ::nanosleep(&wait, nullptr);
            ::kill(saver, SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(saver, &status, 0), saver);
        if (WIFEXITED(status) && WEXITSTATUS(status) == platform_test::kChildCannotDropRights)
            GTEST_SKIP() << "cannot run a child as an ordinary user here";
        if (run < 0) {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            whole = std::min(whole, std::chrono::duration_cast<std::chrono::microseconds>(
                                        std::chrono::steady_clock::now() - start));
            ASSERT_LT(whole, std::chrono::milliseconds(800));
            continue;
        }
        const int phase = g_lastPhase->load();
        ++landed[WIFEXITED(status) ? "finished" : phase < 0 ? "before the commit" : names[phase]];
        EXPECT_TRUE(!WIFEXITED(status) || WEXITSTATUS(status) == 0);
        const int recovered = recoverInChild(t);
        EXPECT_TRUE(recovered == static_cast<int>(SaveRecovery::Nothing) ||
                    recovered == static_cast<int>(SaveRecovery::Completed) ||
                    recovered == static_cast<int>(SaveRecovery::Restored))
            << recovered;
        const std::string after = readFile(t.path);
        EXPECT_TRUE(after == kOld || after == kNew) << "a mixture of " << after.size() << " bytes";
        EXPECT_EQ(t.leftInCache(), 0u);
    }
    std::string figure;
    for (const auto &[where, count] : landed)
        figure += " " + where + ": " + std::to_string(count) + ";";
    std::printf("%d kills:%s\n", runs, figure.c_str());
    ::munmap(shared, sizeof(std::atomic<int>));
}

namespace {

// Two children save a and b over one file at the same moment; each returns its commit's result.
struct TwoSaves
{
    int first = -1;
    int second = -1;
};

TwoSaves saveTwiceAtOnce(const std::function<int(const std::string &, int)> &save,
                         const std::string &a, const std::string &b)
{
    int gate[2];
    if (::pipe(gate) != 0)
        return {};
    pid_t pids[2];
    for (int i = 0; i < 2; ++i) {
        pids[i] = ::fork();
        if (pids[i] == 0) {
            ::close(gate[1]);
            char c;
            while (::read(gate[0], &c, 1) < 0 && errno == EINTR) {
            }
            ::_exit(save(i == 0 ? a : b, i));
        }
    }
    ::close(gate[0]);
    ::close(gate[1]); // both start now
    TwoSaves result;
    int *results[2] = {&result.first, &result.second};
    for (int i = 0; i < 2; ++i) {
        int status = 0;
        if (pids[i] > 0 && ::waitpid(pids[i], &status, 0) == pids[i] && WIFEXITED(status))
            *results[i] = WEXITSTATUS(status);
    }
    return result;
}

void slowCopy(SavePhase phase)
{
    if (phase == SavePhase::CopyingOver) {
        const timespec pause{0, 300000};
        ::nanosleep(&pause, nullptr);
    }
}

} // namespace

TEST(InPlaceSave, TwoSavesAtOnce_LeaveOneCompleteWinner)
{
    const std::string a(1500000, 'a');
    const std::string b(1000000, 'b');
    for (const bool inPlace : {true, false}) {
        SCOPED_TRACE(inPlace ? "in place" : "by rename");
        int winsOfA = 0;
        for (int run = 0; run < 50; ++run) {
            SCOPED_TRACE(run);
            InPlaceTarget t(kOld);
            if (!inPlace)
                ::chmod(t.folder.c_str(), 0777);
            const TwoSaves saves = saveTwiceAtOnce(
                [&](const std::string &bytes, int which) {
                    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                        ::_exit(platform_test::kChildCannotDropRights);
                    ::setenv("XDG_CACHE_HOME", t.cache.c_str(), 1);
                    if (which == 0)
                        platform::setSavePhaseHookForTests(slowCopy);
                    return saveInChild(t.path, bytes);
                },
                a, b);
            if (saves.first == platform_test::kChildCannotDropRights)
                GTEST_SKIP() << "cannot run a child as an ordinary user here";
            EXPECT_EQ(saves.first, 0);
            EXPECT_EQ(saves.second, 0);
            const std::string after = readFile(t.path);
            ASSERT_TRUE(after == a || after == b) << "a mixture of " << after.size() << " bytes";
            winsOfA += after == a ? 1 : 0;
            EXPECT_EQ(t.leftInCache(), 0u);
        }
        std::printf("%s: 50 runs, the first save won %d\n", inPlace ? "in place" : "by rename",
                    winsOfA);
    }
}

TEST(InPlaceSave, LockHeldTooLong_FailsTheSaveAndLeavesTheFile)
{
    for (const bool inPlace : {true, false}) {
        SCOPED_TRACE(inPlace ? "in place" : "by rename");
        InPlaceTarget t(kOld);
        if (!inPlace)
            ::chmod(t.folder.c_str(), 0777);
        // Another save that does not end.
        const int held = ::open(t.path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(held, 0);
        ASSERT_EQ(::flock(held, LOCK_EX), 0);
        const auto start = std::chrono::steady_clock::now();
        const int result = asSaver(t, [&] {
            platform::setSaveLockTimeoutForTests(300);
            return saveInChild(t.path, kNew);
        });
        const auto waited = std::chrono::steady_clock::now() - start;
        ::close(held);
        if (result == platform_test::kChildCannotDropRights)
            GTEST_SKIP() << "cannot run a child as an ordinary user here";
        EXPECT_EQ(result, static_cast<int>(FileError::Busy));
        EXPECT_LT(waited, std::chrono::seconds(5));
        EXPECT_TRUE(readFile(t.path) == kOld);
        EXPECT_EQ(t.leftInCache(), 0u);
        EXPECT_EQ(testing_support::entriesIn(t.folder), 1u);
    }
    EXPECT_NE(platform::fileErrorText(FileError::Busy), platform::fileErrorText(FileError::Other));
}

namespace {

int g_toParent = -1;
int g_fromParent = -1;
// Tells the parent the save has written its record, then waits for the word to go on.
void pauseAfterRecord(SavePhase phase)
{
    if (phase != SavePhase::RecordWritten)
        return;
    char c = 'r';
    if (::write(g_toParent, &c, 1) != 1)
        return;
    while (::read(g_fromParent, &c, 1) < 0 && errno == EINTR) {
    }
}

} // namespace

TEST(InPlaceSave, Recovery_LeavesASaveInProgressAlone)
{
    InPlaceTarget t(kOld);
    int up[2];
    int down[2];
    ASSERT_EQ(::pipe(up), 0);
    ASSERT_EQ(::pipe(down), 0);
    const pid_t saver = ::fork();
    ASSERT_GE(saver, 0);
    if (saver == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(platform_test::kChildCannotDropRights);
        ::setenv("XDG_CACHE_HOME", t.cache.c_str(), 1);
        ::close(up[0]);
        ::close(down[1]);
        g_toParent = up[1];
        g_fromParent = down[0];
        platform::setSavePhaseHookForTests(pauseAfterRecord);
        ::_exit(saveInChild(t.path, kNew));
    }
    ::close(up[1]);
    ::close(down[0]);
    char c = 0;
    const bool paused = ::read(up[0], &c, 1) == 1;
    int recovered = -1;
    std::size_t during = 0;
    if (paused) {
        // The recovery waits for the save, here no longer than a short lock wait.
        recovered = asSaver(t, [&] {
            platform::setSaveLockTimeoutForTests(300);
            return static_cast<int>(platform::recoverInterruptedSave(t.path));
        });
        during = t.leftInCache();
    }
    ::close(down[1]); // go on
    int status = 0;
    ASSERT_EQ(::waitpid(saver, &status, 0), saver);
    ::close(up[0]);
    if (WIFEXITED(status) && WEXITSTATUS(status) == platform_test::kChildCannotDropRights)
        GTEST_SKIP() << "cannot run a child as an ordinary user here";
    ASSERT_TRUE(paused);
    EXPECT_EQ(recovered, static_cast<int>(SaveRecovery::Busy));
    EXPECT_EQ(during, 3u); // its copies and record
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(readFile(t.path) == kNew);
    EXPECT_EQ(t.leftInCache(), 0u);
}

TEST(InPlaceSave, RecoveryMessage_NamesTheFileOnlyWhenThereIsSomethingToTell)
{
    EXPECT_EQ(platform::saveRecoveryMessage(SaveRecovery::Restored, "/data/walk.gcd"),
              "/data/walk.gcd was not saved completely; its previous contents were restored");
    EXPECT_NE(platform::saveRecoveryMessage(SaveRecovery::Failed, "walk.gcd").find("walk.gcd"),
              std::string::npos);
    // A copy that is gone is not said to be kept anywhere.
    EXPECT_EQ(platform::saveRecoveryMessage(SaveRecovery::Lost, "walk.gcd"),
              "walk.gcd was not saved completely, and its previous contents could not be put back");
    const std::pair<SaveRecovery, const char *> told[] = {
        {SaveRecovery::Changed, "walk.gcd was changed after a save of it was interrupted; its "
                                "contents before that save are kept in /c/walk.kept"},
        {SaveRecovery::Uncertain, "walk.gcd was not saved completely or was changed since; its "
                                  "contents before that save are kept in /c/walk.kept"},
        {SaveRecovery::Busy, "walk.gcd is being saved by another program"},
        {SaveRecovery::Unreadable, "walk.gcd may not have been saved completely: the record of a "
                                   "save of it, /c/walk.kept, cannot be read"},
        {SaveRecovery::Untrusted, "walk.gcd may not have been saved completely: the record of a "
                                  "save of it is in /c/walk.kept, which others may change, so it "
                                  "was not used"},
    };
    for (const auto &[what, text] : told)
        EXPECT_EQ(platform::saveRecoveryMessage(what, "walk.gcd", "/c/walk.kept"), text);
    for (SaveRecovery quiet :
         {SaveRecovery::Nothing, SaveRecovery::Completed, SaveRecovery::Interrupted})
        EXPECT_EQ(platform::saveRecoveryMessage(quiet, "walk.gcd"), "");
}

namespace {

pid_t g_started = 0;
// Another thread of the saving process starts a program while the save copies over; the program
// keeps the descriptors it inherits for as long as it runs. Returns once it runs (its exec closed
// the pipe's end).
void startProgramInCopyOver(SavePhase phase)
{
    int started[2];
    if (phase != SavePhase::CopyingOver || g_started != 0 || ::pipe2(started, O_CLOEXEC) != 0)
        return;
    g_started = ::fork();
    if (g_started == 0) {
        ::execl("/bin/sleep", "sleep", "30", static_cast<char *>(nullptr));
        ::_exit(127);
    }
    ::close(started[1]);
    char c = 0;
    while (::read(started[0], &c, 1) < 0 && errno == EINTR) {
    }
    ::close(started[0]);
}

} // namespace

TEST(InPlaceSave, AProgramStartedDuringTheSave_DoesNotKeepTheFilesLock)
{
    InPlaceTarget t(kOld);
    const int result = asSaver(t, [&] {
        platform::setSavePhaseHookForTests(startProgramInCopyOver);
        const int saved = saveInChild(t.path, kNew);
        const int fd = ::open(t.path.c_str(), O_RDONLY | O_CLOEXEC);
        const bool free = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (fd >= 0)
            ::close(fd);
        if (g_started > 0) {
            ::kill(g_started, SIGKILL);
            ::waitpid(g_started, nullptr, 0);
        }
        return saved != 0 ? 10 + saved : g_started <= 0 ? 2 : free ? 0 : 1;
    });
    if (result == platform_test::kChildCannotDropRights)
        GTEST_SKIP() << "cannot run a child as an ordinary user here";
    EXPECT_EQ(result, 0) << "1: the file stays locked while the program runs";
    EXPECT_TRUE(readFile(t.path) == kNew);
    EXPECT_EQ(t.leftInCache(), 0u);
}

// A cache folder others may write is one the recovery does not trust (they could swap the copy of
// the old contents): a save that needs it is refused, rather than one that, killed, nothing puts
// back.
TEST(InPlaceSave, CacheFolderOthersMayWrite_RefusesTheSaveRatherThanLeaveItUnrecoverable)
{
    InPlaceTarget t(kOld);
    const int saved = asSaver(t, [&] {
        const std::string kvq = t.cache + "/KVQ";
        if (::mkdir(kvq.c_str(), 0700) != 0 || ::chmod(kvq.c_str(), 0777) != 0)
            return 1;
        dieAt(SavePhase::CopyingOver, 4);
        return saveInChild(t.path, kNew);
    });
    if (saved == platform_test::kChildCannotDropRights)
        GTEST_SKIP() << "cannot run a child as an ordinary user here";
    EXPECT_EQ(saved, 100 + static_cast<int>(FileError::AccessDenied)) << "-1: killed mid-save";
    recoverInChild(t);
    EXPECT_TRUE(readFile(t.path) == kOld);
    EXPECT_EQ(t.leftInCache(), 0u);
}

namespace {

// What a program's recovery before it opens the file found and told the user, run in a child
// as the saving user.
struct Told
{
    int what = -1;
    std::string message;
};

// With readsAs, the child's exit code is 120 unless, after a recovery that did not refuse the
// file, the file reads as that.
Told recoverAndTell(const InPlaceTarget &t, int lockTimeoutMs = 10000,
                    const std::string *readsAs = nullptr)
{
    int out[2];
    if (::pipe(out) != 0)
        return {};
    Told told;
    told.what = asSaver(t, [&] {
        ::close(out[0]);
        platform::setSaveLockTimeoutForTests(lockTimeoutMs);
        testing_support::RecordingMessageSink messages;
        const SaveRecovery what = platform::recoverBeforeUse(t.path, messages);
        std::string text;
        for (const auto &entry : messages.entries)
            text += entry.text + "\n";
        const bool sent =
            ::write(out[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        if (readsAs && what != SaveRecovery::Busy && readFile(t.path) != *readsAs)
            return 120;
        return sent ? static_cast<int>(what) : 121;
    });
    ::close(out[1]);
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        told.message.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    if (!told.message.empty())
        told.message.pop_back();
    return told;
}

// The names in the cache folder that end with suffix.
std::vector<std::string> cacheFiles(const InPlaceTarget &t, std::string_view suffix)
{
    std::vector<std::string> found;
    if (fs::exists(t.cache + "/KVQ"))
        for (const auto &entry : fs::directory_iterator(t.cache + "/KVQ"))
            if (entry.path().string().ends_with(suffix))
                found.push_back(entry.path());
    return found;
}

// Writes bytes over the file as cp does: the same file (inode), truncated and written anew.
void copyOverKeepingInode(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The one message a file changed after its killed save gets, with the kept old contents' path.
std::string changedMessage(const InPlaceTarget &t, const std::string &kept)
{
    return t.path +
           " was changed after a save of it was interrupted; its contents before that save are "
           "kept in " +
           kept;
}

// Checks that the target holds later, that the old contents are kept in the one file the
// message names, and that the user is told once.
void expectKeptAndToldOnce(const InPlaceTarget &t, const Told &told, const std::string &later)
{
    EXPECT_EQ(told.what, static_cast<int>(SaveRecovery::Changed));
    EXPECT_TRUE(readFile(t.path) == later) << "the later contents were overwritten";
    const std::vector<std::string> kept = cacheFiles(t, ".kept");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(readFile(kept[0]) == kOld);
    EXPECT_EQ(told.message, changedMessage(t, kept[0]));
    EXPECT_EQ(t.leftInCache(), 1u);
    const Told again = recoverAndTell(t);
    EXPECT_EQ(again.what, static_cast<int>(SaveRecovery::Nothing));
    EXPECT_EQ(again.message, "");
    EXPECT_TRUE(readFile(t.path) == later);
}

} // namespace

TEST(InPlaceSave, FileChangedAfterAKilledSave_IsLeftAndItsOldContentsKept)
{
    // The killed save wrote 3 blocks of kNew over kOld.
    const std::string torn = kNew.substr(0, 3 * 65536) + kOld.substr(3 * 65536);
    std::string editedInOld = torn;
    editedInOld[250000] = 'x';
    std::string editedInNew = torn;
    editedInNew[1000] = 'x';
    const struct
    {
        const char *what;
        std::string later;
    } cases[] = {
        {"another file copied over it", std::string(200000, 'u')},
        {"another file as long as the old one", std::string(kOld.size(), 'u')},
        {"one byte changed where the old contents were", editedInOld},
        {"one byte changed where the new contents were", editedInNew},
        {"something added at its end", torn + "more"},
        {"emptied", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        InPlaceTarget t(kOld);
        const int killed = saveKilledAt(t, SavePhase::CopyingOver, 4);
        if (killed == platform_test::kChildCannotDropRights)
            GTEST_SKIP() << "cannot run a child as an ordinary user here";
        ASSERT_EQ(killed, -1) << "the save was not killed";
        ASSERT_TRUE(readFile(t.path) == torn);
        copyOverKeepingInode(t.path, c.later);
        // A caller that cannot tell the user opens the later contents and keeps the record.
        EXPECT_EQ(recoverInChild(t, false), static_cast<int>(SaveRecovery::Changed));
        EXPECT_EQ(t.leftInCache(), 3u);
        expectKeptAndToldOnce(t, recoverAndTell(t), c.later);
    }
}

TEST(InPlaceSave, RecoveryKilledWhilePuttingTheOldContentsBack_IsFinishedByTheNext)
{
    // Where the copy-over and the putting back were killed (the how-many-th block): old contents
    // before the new ones and after them; none written back yet; old before longer new ones.
    const std::pair<int, int> kills[] = {{4, 2}, {7, 1}, {7, 4}};
    for (const auto &[copying, reached] : kills) {
        SCOPED_TRACE(std::to_string(copying) + ", " + std::to_string(reached));
        InPlaceTarget t(kOld);
        const int killed = saveKilledAt(t, SavePhase::CopyingOver, copying);
        if (killed == platform_test::kChildCannotDropRights)
            GTEST_SKIP() << "cannot run a child as an ordinary user here";
        ASSERT_EQ(killed, -1) << "the save was not killed";
        ASSERT_EQ(asSaver(t,
                          [&] {
                              dieAt(SavePhase::Restoring, reached);
                              return static_cast<int>(platform::recoverInterruptedSave(t.path));
                          }),
                  -1)
            << "the recovery was not killed";
        const Told told = recoverAndTell(t);
        EXPECT_EQ(told.what, static_cast<int>(SaveRecovery::Restored)) << told.message;
        EXPECT_TRUE(readFile(t.path) == kOld);
        EXPECT_EQ(t.leftInCache(), 0u);
    }
}

namespace {

// The n-th time a child's save reaches g_pauseAt it tells the parent, then waits for the word
// to go on (or, with g_pauseForMs, that long).
SavePhase g_pauseAt = SavePhase::CopyingOver;
int g_pauseAfter = 1;
long g_pauseForMs = -1;
void pauseAtPhase(SavePhase phase)
{
    if (phase != g_pauseAt || --g_pauseAfter != 0)
        return;
    char c = 'p';
    if (::write(g_toParent, &c, 1) != 1)
        return;
    if (g_pauseForMs >= 0) {
        const timespec pause{g_pauseForMs / 1000, (g_pauseForMs % 1000) * 1000000};
        ::nanosleep(&pause, nullptr);
        return;
    }
    while (::read(g_fromParent, &c, 1) < 0 && errno == EINTR) {
    }
}

// A child's in-place save of kNew over the target, stopped part-way through its copy-over.
class PausedSave
{
public:
    PausedSave(const InPlaceTarget &t, long pauseForMs = -1)
    {
        int up[2];
        int down[2];
        if (::pipe(up) != 0 || ::pipe(down) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(platform_test::kChildCannotDropRights);
            ::setenv("XDG_CACHE_HOME", t.cache.c_str(), 1);
            ::close(up[0]);
            ::close(down[1]);
            g_toParent = up[1];
            g_fromParent = down[0];
            g_pauseAt = SavePhase::CopyingOver;
            g_pauseAfter = 3;
            g_pauseForMs = pauseForMs;
            platform::setSavePhaseHookForTests(pauseAtPhase);
            ::_exit(saveInChild(t.path, kNew));
        }
        ::close(up[1]);
        ::close(down[0]);
        m_up = up[0];
        m_down = down[1];
        char c = 0;
        m_paused = ::read(m_up, &c, 1) == 1;
    }
    ~PausedSave() { finish(); }
    bool paused() const { return m_paused; }
    // Lets the save go on and waits for it: its exit code, -1 when it did not exit.
    int finish()
    {
        if (m_down >= 0)
            ::close(m_down);
        m_down = -1;
        if (m_pid > 0) {
            int status = 0;
            m_result = ::waitpid(m_pid, &status, 0) == m_pid && WIFEXITED(status)
                           ? WEXITSTATUS(status)
                           : -1;
            ::close(m_up);
            m_pid = 0;
        }
        return m_result;
    }

private:
    pid_t m_pid = -1;
    int m_up = -1;
    int m_down = -1;
    bool m_paused = false;
    int m_result = -1;
};

} // namespace

TEST(InPlaceSave, FileOpenedDuringAnotherProcessesSave_IsWaitedForOrRefused)
{
    {
        SCOPED_TRACE("the save ends in time: waited for");
        InPlaceTarget t(kOld);
        PausedSave save(t, 300);
        if (!save.paused())
            GTEST_SKIP() << "cannot run a child as an ordinary user here";
        // What the program reads next.
        const Told told = recoverAndTell(t, 10000, &kNew);
        EXPECT_EQ(told.what, static_cast<int>(SaveRecovery::Nothing)) << "120: not the new file";
        EXPECT_EQ(told.message, "");
        EXPECT_EQ(save.finish(), 0);
        EXPECT_TRUE(readFile(t.path) == kNew);
    }
    {
        SCOPED_TRACE("the save goes on too long: refused");
        InPlaceTarget t(kOld);
        PausedSave save(t);
        ASSERT_TRUE(save.paused());
        const std::string torn = readFile(t.path);
        const Told told = recoverAndTell(t, 300);
        EXPECT_EQ(told.what, static_cast<int>(SaveRecovery::Busy));
        EXPECT_EQ(told.message, t.path + " is being saved by another program");
        EXPECT_EQ(readFile(t.path), torn); // the save's, left to it
        EXPECT_EQ(save.finish(), 0);
        EXPECT_TRUE(readFile(t.path) == kNew);
        EXPECT_EQ(t.leftInCache(), 0u);
    }
}

namespace {

// Copies the files of from into to (made when missing), each given the owner of to's folder.
void copyFiles(const std::string &from, const std::string &to)
{
    fs::create_directories(to);
    struct stat owner
    {
    };
    ::stat(to.c_str(), &owner);
    for (const auto &entry : fs::directory_iterator(from)) {
        const std::string copy = to + "/" + entry.path().filename().string();
        fs::copy_file(entry.path(), copy, fs::copy_options::overwrite_existing);
        EXPECT_EQ(::chown(copy.c_str(), owner.st_uid, owner.st_gid), 0);
    }
}

} // namespace

// A home folder restored from a backup made while a save was under way brings its record and
// copies back.
TEST(InPlaceSave, RecordOfASaveThatEndedComingBack_NeverUndoesWhatCameAfter)
{
    const std::string later(123456, 'l');
    for (const bool changedSince : {true, false}) {
        SCOPED_TRACE(changedSince ? "saved again since" : "as that save left it");
        InPlaceTarget t(kOld);
        TempDir backup;
        {
            PausedSave save(t);
            if (!save.paused())
                GTEST_SKIP() << "cannot run a child as an ordinary user here";
            copyFiles(t.cache + "/KVQ", backup.file("KVQ"));
            ASSERT_EQ(save.finish(), 0);
        }
        if (changedSince) {
            ASSERT_EQ(asSaver(t, [&] { return saveInChild(t.path, later); }), 0);
        }
        ASSERT_EQ(t.leftInCache(), 0u);
        copyFiles(backup.file("KVQ"), t.cache + "/KVQ");
        if (changedSince) {
            expectKeptAndToldOnce(t, recoverAndTell(t), later);
        } else {
            const Told told = recoverAndTell(t);
            EXPECT_EQ(told.what, static_cast<int>(SaveRecovery::Completed));
            EXPECT_EQ(told.message, "");
            EXPECT_TRUE(readFile(t.path) == kNew);
            EXPECT_EQ(t.leftInCache(), 0u);
        }
    }
}
