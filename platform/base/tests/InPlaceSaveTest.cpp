// In-place saves killed at any moment, recovered afterwards; two saves of one file at once; a
// save lock held too long.
#include "platform/base/FileIO.h"
#include "platform/base/PrivateLock.h"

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
#include <memory>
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

#include "platform/base/tests/InPlaceSaveSupport.h"

using namespace inplace_test;

// Each case kills the child's save at one point and then checks the recovery. A kill before the
// record exists leaves nothing to do. A kill after the record but before the copy-over finished
// restores kOld. A kill after the copy-over completes to kNew. A kill after the record went leaves
// nothing to do.
TEST(InPlaceSave, KilledAtEachPhase_RecoveryLeavesOldOrNewContentsAndNoCopies)
{
    struct Case
    {
        const char *what;
        SavePhase phase;
        // BackingUp and CopyingOver are reported more than once per save, so counts of 3 and 4
        // land part-way through writing.
        int reached; // the how-many-th time
        SaveRecovery recovery;
        // Points at kOld or kNew, the whole contents the target must hold after recovery.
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
        // Each case uses a new target and cache folder, so a case's leftovers cannot steer the
        // next.
        InPlaceTarget t(kOld);
        const int killed = saveKilledAt(t, c.phase, c.reached);
        // runInChild returns this code when a root child cannot switch to an ordinary user.
        if (killed == platform_test::kChildCannotDropRights)
            GTEST_SKIP() << "cannot run a child as an ordinary user here";
        ASSERT_EQ(killed, -1) << "the save was not killed";
        // Only a kill in the copy-over leaves a torn target. A recovery told not to restore must
        // report Interrupted, change nothing and keep all three cache entries, so the later full
        // recovery can still put kOld back.
        if (c.phase == SavePhase::CopyingOver) {
            const std::string torn = readFile(t.path);
            EXPECT_TRUE(torn != kOld && torn != kNew); // what the recovery is for
            // A caller that cannot tell the user leaves it, with what restores it.
            EXPECT_EQ(recoverInChild(t, false), static_cast<int>(SaveRecovery::Interrupted));
            EXPECT_EQ(readFile(t.path), torn);
            EXPECT_EQ(t.leftInCache(), 3u); // the old and the new contents, the record
        }
        // After the real recovery the cache holds nothing, so the next recovery finds no record
        // and reports Nothing.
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
        // Leaves a torn target, the old and new copies, and the record in the cache, as the first
        // test counts. t is built with kOld before SetUp runs.
        const int killed = saveKilledAt(t, SavePhase::CopyingOver, 4);
        if (killed == platform_test::kChildCannotDropRights)
            GTEST_SKIP() << "cannot run a child as an ordinary user here";
        ASSERT_EQ(killed, -1) << "the save was not killed";
    }

    InPlaceTarget t{kOld};
};

// A complete save after the killed one rewrote the file. The recovery must see that the target is
// no longer the torn one and report Nothing, rather than restore kOld over the newer contents.
TEST_F(KilledInPlaceSave, SaveAfterAKilledSave_IsNotUndoneByTheRecovery)
{
    const std::string later(123456, 'l');
    EXPECT_EQ(asSaver(t, [&] { return saveInChild(t.path, later); }), 0);
    EXPECT_EQ(recoverInChild(t), static_cast<int>(SaveRecovery::Nothing));
    EXPECT_TRUE(readFile(t.path) == later);
    EXPECT_EQ(t.leftInCache(), 0u);
}

// Without the .old copy only the new copy and the record remain. The recovery cannot restore, so
// it reports Lost, leaves the torn file, removes the rest, and says it only once.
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

// Makes the record's process id name a live process with a start time of 1, which does not match
// it. The recovery must still treat the saver as gone and restore.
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
    // Replaces everything from the pid line up to the device line with a pid line for this process
    // and a "started 1" line.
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
// Set to 400 only in the saving child, so each phase report there pauses 400 µs. The parent's
// recovery children are not slowed.
long g_pauseMicroseconds = 0;
// The phase is stored before the pause, so a kill during the pause counts toward the phase just
// reported.
void slowPhase(SavePhase phase)
{
    g_lastPhase->store(static_cast<int>(phase));
    // Microseconds times 1000 gives the nanosecond field; 400 µs is 400000 ns.
    const timespec pause{0, g_pauseMicroseconds * 1000};
    ::nanosleep(&pause, nullptr);
}

// Without KVQ_SAVE_KILL_RUNS there are 200 runs; a value that is not a number gives atoi's 0 and
// no killed runs.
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
    // Placement new builds the atomic inside the shared page; it starts at -1, meaning that no
    // phase has been reached.
    g_lastPhase = new (shared) std::atomic<int>(-1);
    // A fixed seed gives the same sequence of kill delays on every run of the test.
    std::mt19937 random(20261216);
    std::map<std::string, int> landed;
    // Indexed by the numeric phase value that slowPhase stores.
    const char *names[] = {"backing up",  "backup written", "record written", "copying over",
                           "copied over", "record removed", "restoring"};
    const int runs = killRuns();
    // The kills land anywhere from the start to a little after the end of a whole save.
    // (the quickest of three saves, which a cold start does not slow).
    std::chrono::microseconds whole = std::chrono::seconds(1);
    // Runs -3 to -1 are unkilled warm-up saves that only measure the length of a save.
    for (int run = -3; run < runs; ++run) {
        SCOPED_TRACE(run);
        InPlaceTarget t(kOld);
        g_lastPhase->store(-1);
        const auto start = std::chrono::steady_clock::now();
        const pid_t saver = ::fork();
        ASSERT_GE(saver, 0);
        if (saver == 0) {
            // As root, the child changes group before user, since a process that is no longer root
            // cannot change its group.
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(platform_test::kChildCannotDropRights);
            ::setenv("XDG_CACHE_HOME", t.cache.c_str(), 1);
            g_pauseMicroseconds = 400;
            platform::setSavePhaseHookForTests(slowPhase);
            ::_exit(saveInChild(t.path, kNew));
        }
        if (run >= 0) {
            // The delay is drawn from 0 to 110% of a save. For example, whole = 50000 µs gives
            // range 55001 and delays of 0 to 55000 µs, so about one kill in eleven lands after the
            // save ended. The +1 keeps the modulus nonzero.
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
            // The bound keeps the largest delay below 880 ms, so the nanosecond field stays under
            // one second, which nanosleep requires.
            ASSERT_LT(whole, std::chrono::milliseconds(800));
            continue;
        }
        // Read after waitpid, so the child has stopped and this is the last phase it reached.
        const int phase = g_lastPhase->load();
        // A child that exited counts as finished. A killed child with no phase reported counts as
        // before the commit. Any other killed child counts under its last phase's name.
        ++landed[WIFEXITED(status) ? "finished" : phase < 0 ? "before the commit" : names[phase]];
        // A kill may land after the save ended; such a child must have succeeded.
        EXPECT_TRUE(!WIFEXITED(status) || WEXITSTATUS(status) == 0);
        const int recovered = recoverInChild(t);
        // Which result is right depends on where the kill landed, but none of the warnings may
        // appear.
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
    // Stays -1 when a fork failed or that child did not exit normally.
    int first = -1;
    int second = -1;
};

// Both children block reading the pipe until the parent closes its write end, so the two saves
// start together.
TwoSaves saveTwiceAtOnce(const std::function<int(const std::string &, int)> &save,
                         const std::string &a, const std::string &b)
{
    int gate[2];
    // If the pipe cannot be made, no child runs and both results are -1.
    if (::pipe(gate) != 0)
        return {};
    pid_t pids[2];
    for (int i = 0; i < 2; ++i) {
        pids[i] = ::fork();
        if (pids[i] == 0) {
            ::close(gate[1]);
            char c;
            // Retries on EINTR. End of file or a byte ends the wait.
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
        // A failed fork leaves pids[i] at -1, which is skipped.
        if (pids[i] > 0 && ::waitpid(pids[i], &status, 0) == pids[i] && WIFEXITED(status))
            *results[i] = WEXITSTATUS(status);
    }
    return result;
}

// Pauses 300 µs per copy-over report in the first child only, so its longer save still runs while
// the second saves.
void slowCopy(SavePhase phase)
{
    if (phase == SavePhase::CopyingOver) {
        const timespec pause{0, 300000};
        ::nanosleep(&pause, nullptr);
    }
}

} // namespace

// With the folder read-only the saves go in place; with it writable they go by rename. Every run
// must give both children success and a target equal to exactly one of a or b.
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
            // Counted only for the printout; either save may win.
            winsOfA += after == a ? 1 : 0;
            EXPECT_EQ(t.leftInCache(), 0u);
        }
        std::printf("%s: 50 runs, the first save won %d\n", inPlace ? "in place" : "by rename",
                    winsOfA);
    }
}

namespace {

// In a child as the saving user: takes the save lock of the target, as a save does, and keeps it.
platform::PrivateLock g_held;
// Derives the lock name from the target's stat, as a save does. It fails if the file is missing or
// the lock is taken.
bool holdSaveLock(const InPlaceTarget &t)
{
    ::setenv("XDG_CACHE_HOME", t.cache.c_str(), 1);
    struct stat st
    {
    };
    return ::stat(t.path.c_str(), &st) == 0 &&
           g_held.take(platform::saveLockName(st), platform::LockClock::now()) == FileError::None;
}

} // namespace

// While another child holds the lock, a save waiting at most 300 ms must return Busy well within 5
// s. It must leave kOld, no cache files, and no file beside data.bin in the folder.
TEST(InPlaceSave, LockHeldTooLong_FailsTheSaveAndLeavesTheFile)
{
    for (const bool inPlace : {true, false}) {
        SCOPED_TRACE(inPlace ? "in place" : "by rename");
        InPlaceTarget t(kOld);
        if (!inPlace)
            ::chmod(t.folder.c_str(), 0777);
        // Another save of the same user that does not end.
        auto held = std::make_unique<platform_test::HeldInChild>([&] { return holdSaveLock(t); },
                                                                 platform_test::kOrdinaryUser);
        if (held->cannotDropRights())
            GTEST_SKIP() << "cannot run a child as an ordinary user here";
        ASSERT_TRUE(held->held());
        const auto start = std::chrono::steady_clock::now();
        const int result = asSaver(t, [&] {
            platform::setSaveLockTimeoutForTests(300);
            return saveInChild(t.path, kNew);
        });
        const auto waited = std::chrono::steady_clock::now() - start;
        held.reset();
        if (result == platform_test::kChildCannotDropRights)
            GTEST_SKIP() << "cannot run a child as an ordinary user here";
        EXPECT_EQ(result, static_cast<int>(FileError::Busy));
        EXPECT_LT(waited, std::chrono::seconds(5));
        EXPECT_TRUE(readFile(t.path) == kOld);
        EXPECT_EQ(t.leftInCache(), 0u);
        EXPECT_EQ(testing_support::entriesIn(t.folder), 1u);
    }
    // Busy must have its own message, not the generic one.
    EXPECT_NE(platform::fileErrorText(FileError::Busy), platform::fileErrorText(FileError::Other));
}

namespace {

// The write end of the pipe to the parent and the read end of the pipe from it, set in the saving
// child before its save.
int g_toParent = -1;
int g_fromParent = -1;
// Tells the parent the save has written its record, then waits for the word to go on.
void pauseAfterRecord(SavePhase phase)
{
    // Reports only the first phase after the record is written; other phases pass straight
    // through.
    if (phase != SavePhase::RecordWritten)
        return;
    char c = 'r';
    if (::write(g_toParent, &c, 1) != 1)
        return;
    // Returns once the parent closes its write end, when read sees end of file.
    while (::read(g_fromParent, &c, 1) < 0 && errno == EINTR) {
    }
}

} // namespace

// A recovery that runs while a save sits paused after writing its record must report Busy and
// leave the save's three cache entries. After release the save completes with kNew.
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
    // If the child exits before its record, for example because it could not drop rights, read
    // gets end of file and paused is false.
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
    // Checked after waitpid, so the child is reaped even when the test is skipped.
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
    // For these results the user needs no message, so the text is empty.
    for (SaveRecovery quiet :
         {SaveRecovery::Nothing, SaveRecovery::Completed, SaveRecovery::Interrupted})
        EXPECT_EQ(platform::saveRecoveryMessage(quiet, "walk.gcd"), "");
}

namespace {

// Process id of the started program. While it is 0 none has started, so the hook starts one only
// once per save.
pid_t g_started = 0;
// Another thread of the saving process starts a program while the save copies over; the program
// keeps the descriptors it inherits for as long as it runs. Returns once it runs (its exec closed
// the pipe's end).
void startProgramInCopyOver(SavePhase phase)
{
    int started[2];
    // With O_CLOEXEC the program's exec closes the write end. If exec fails, _exit(127) closes it
    // too, so the read below always ends.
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
        // The save lock of the file is free again: another save takes it without a wait.
        const bool free = holdSaveLock(t);
        // Releases the lock again, so it is not held into the rest of the test.
        g_held.release();
        if (g_started > 0) {
            ::kill(g_started, SIGKILL);
            ::waitpid(g_started, nullptr, 0);
        }
        // 10 plus the code means the save failed, 2 means no program was started, 0 means the lock
        // was free and 1 means it was still held.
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
        // mkdir's mode is reduced by the umask, so chmod sets 0777 explicitly.
        if (::mkdir(kvq.c_str(), 0700) != 0 || ::chmod(kvq.c_str(), 0777) != 0)
            return 1;
        // Armed so that a save which went ahead would die mid-copy and return -1 instead of the
        // expected open error.
        dieAt(SavePhase::CopyingOver, 4);
        return saveInChild(t.path, kNew);
    });
    if (saved == platform_test::kChildCannotDropRights)
        GTEST_SKIP() << "cannot run a child as an ordinary user here";
    EXPECT_EQ(saved, 100 + static_cast<int>(FileError::AccessDenied)) << "-1: killed mid-save";
    // Its result is not checked; only the target and an empty cache matter.
    recoverInChild(t);
    EXPECT_TRUE(readFile(t.path) == kOld);
    EXPECT_EQ(t.leftInCache(), 0u);
}
