// The recovery of in-place saves killed part-way: files changed since the save (left, their old
// contents kept for the user), records that come back, saves still under way, file names of any
// length and bytes, cache folders that cannot be trusted.
#include "platform/base/FileIO.h"
#include "platform/base/tests/InPlaceSaveSupport.h"

#include "testing/ChildProcess.h"
#include "testing/TestSupport.h"
#include "testing/TornFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace inplace_test;
using platform::SavePhase;
using platform::SaveRecovery;
using testing_support::readFile;
using testing_support::TempDir;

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

// Settles the record of a target changed since its killed save as a caller that cannot tell the
// user settles it (byLibrary: it says where in its own error text), or as a program: either keeps
// the old contents once and leaves the later ones; whether they were kept.
bool expectKept(const InPlaceTarget &t, const std::string &later, bool byLibrary)
{
    if (!byLibrary) {
        const Told told = recoverAndTell(t);
        expectKeptAndToldOnce(t, told, later);
        return told.what == static_cast<int>(SaveRecovery::Changed) && readFile(t.path) == later;
    }
    EXPECT_EQ(recoverInChild(t, false), static_cast<int>(SaveRecovery::Changed));
    EXPECT_TRUE(readFile(t.path) == later) << "the later contents were overwritten";
    const std::vector<std::string> kept = cacheFiles(t, ".kept");
    EXPECT_EQ(kept.size(), 1u);
    EXPECT_EQ(t.leftInCache(), 1u);
    const Told again = recoverAndTell(t);
    EXPECT_EQ(again.what, static_cast<int>(SaveRecovery::Nothing));
    return kept.size() == 1 && readFile(kept[0]) == kOld && readFile(t.path) == later;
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
    bool byLibrary = false;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        InPlaceTarget t(kOld);
        const int killed = saveKilledAt(t, SavePhase::CopyingOver, 4);
        if (killed == platform_test::kChildCannotDropRights)
            GTEST_SKIP() << "cannot run a child as an ordinary user here";
        ASSERT_EQ(killed, -1) << "the save was not killed";
        ASSERT_TRUE(readFile(t.path) == torn);
        copyOverKeepingInode(t.path, c.later);
        EXPECT_TRUE(expectKept(t, c.later, byLibrary = !byLibrary));
    }
}

TEST(InPlaceSave, RecoveryKilledWhilePuttingTheOldContentsBack_IsFinishedByTheNext)
{
    // Where the copy-over and the putting back were killed (the how-many-th block): old contents
    // before the new ones and after them; none written back yet; old before longer new ones.
    const std::pair<int, int> kills[] = {{4, 2}, {7, 1}, {7, 4}};
    for (const auto &kill : kills) {
        const int copying = kill.first;
        const int reached = kill.second; // captured below, as a binding may not be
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

namespace {} // namespace

TEST(InPlaceSave, FileOpenedDuringAnotherProcessesSave_IsWaitedForOrRefused)
{
    {
        SCOPED_TRACE("the save ends in time: waited for");
        InPlaceTarget t(kOld);
        testing_support::SaveUnderWay save(t.path, t.cache, kNew, 300);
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
        testing_support::SaveUnderWay save(t.path, t.cache, kNew);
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
            testing_support::SaveUnderWay save(t.path, t.cache, kNew);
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

namespace {

int copyRuns()
{
    const char *runs = std::getenv("KVQ_SAVE_KILL_COPY_RUNS");
    return runs ? std::atoi(runs) : 4;
}

} // namespace

// Set KVQ_SAVE_KILL_COPY_RUNS for a longer run; how many of the user's copies were kept is
// printed.
TEST(InPlaceSave, KilledAnywhereInTheCopyOverThenCopiedOver_KeepsEveryCopy)
{
    std::mt19937 random(20261217);
    const int runs = copyRuns();
    int kept = 0;
    for (int run = 0; run < runs; ++run) {
        SCOPED_TRACE(run);
        InPlaceTarget t(kOld);
        // The copy-over writes 8 blocks; killed before the 2nd to the 8th.
        const int killed =
            saveKilledAt(t, SavePhase::CopyingOver, 2 + static_cast<int>(random() % 7));
        if (killed == platform_test::kChildCannotDropRights)
            GTEST_SKIP() << "cannot run a child as an ordinary user here";
        ASSERT_EQ(killed, -1) << "the save was not killed";
        // Another file like it copied over it: the torn file, the old or the new contents with
        // a few bytes neither had, or one of another length altogether.
        const std::string torn = readFile(t.path);
        const std::string *like[] = {&torn, &kOld, &kNew};
        std::string later = *like[random() % 3];
        for (int i = 0, n = 1 + static_cast<int>(random() % 3); i < n; ++i)
            later[random() % later.size()] = '\x01';
        if (random() % 4 == 0)
            later.assign(1 + random() % 600000, static_cast<char>('A' + random() % 26));
        copyOverKeepingInode(t.path, later);
        // Opened as it is by a caller that cannot tell the user, or by a program.
        kept += expectKept(t, later, run % 2 == 1) ? 1 : 0;
    }
    std::printf("%d kills in the copy-over, then a copy over the file: %d copies kept\n", runs,
                kept);
}

namespace {

const std::string kTornOld = [] {
    std::string s(200000, 'o');
    for (std::size_t i = 0; i < s.size(); i += 89)
        s[i] = static_cast<char>('A' + i % 26);
    return s;
}();

std::string restoredMessage(const std::string &path)
{
    return path + " was not saved completely; its previous contents were restored";
}

} // namespace

TEST(InPlaceSave, FileNamesOfAnyBytesAndLength_AreRecovered)
{
    std::string wide;
    while (wide.size() < 248)
        wide += "\xc3\xbc"; // a two-byte character, so that the name's start is cut between
    const std::string names[] = {
        "walk\nday.c3d",                // a line break
        std::string(246, 'w') + ".c3d", // 250 bytes
        wide + ".c3d",                  // 252 bytes of UTF-8
        "walk .c3d.rec",                // a name like the cache folder's own
    };
    for (const std::string &name : names) {
        SCOPED_TRACE(name.size());
        testing_support::TornFile file(name, kTornOld);
        if (!file.torn)
            GTEST_SKIP() << "cannot run a child as an ordinary user here";
        testing_support::RecordingMessageSink messages;
        EXPECT_EQ(platform::recoverBeforeUse(file.path, messages), SaveRecovery::Restored);
        EXPECT_TRUE(readFile(file.path) == kTornOld);
        EXPECT_EQ(messages.texts(), std::vector<std::string>{restoredMessage(file.path)});
        EXPECT_EQ(file.leftInCache(), 0u);
    }
}

TEST(InPlaceSave, RecordInACacheFolderOthersMayChange_IsSaidAndNotUsed)
{
    const struct
    {
        const char *what;
        mode_t mode;
        uid_t owner; // 0: the user's
    } cases[] = {{"the group may write it", 0770, 0}, {"another user's", 0700, 65534}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TornFile file("walk.c3d", kTornOld);
        if (!file.torn)
            GTEST_SKIP() << "cannot run a child as an ordinary user here";
        const std::string torn = readFile(file.path);
        const std::string kvq = file.cache + "/KVQ";
        ASSERT_EQ(::chmod(kvq.c_str(), c.mode), 0);
        if (c.owner != 0 && (::geteuid() != 0 || ::chown(kvq.c_str(), c.owner, c.owner) != 0))
            continue; // only root gives a folder away
        testing_support::RecordingMessageSink messages;
        EXPECT_EQ(platform::recoverBeforeUse(file.path, messages), SaveRecovery::Untrusted);
        EXPECT_EQ(
            messages.texts(),
            std::vector<std::string>{file.path +
                                     " may not have been saved completely: the record of a save of "
                                     "it is in " +
                                     platform::saveCacheFolder() +
                                     ", which others may change, so it was not used"});
        EXPECT_EQ(readFile(file.path), torn);
        EXPECT_EQ(file.leftInCache(), 3u);
        // The folder the user's own again: recovered.
        ASSERT_EQ(::chown(kvq.c_str(), ::geteuid(), ::getegid()), 0);
        ASSERT_EQ(::chmod(kvq.c_str(), 0700), 0);
        EXPECT_EQ(platform::recoverInterruptedSave(file.path), SaveRecovery::Restored);
        EXPECT_TRUE(readFile(file.path) == kTornOld);
    }
}

namespace {

std::string onlyFile(const std::string &folder, std::string_view suffix)
{
    std::string found;
    for (const auto &entry : fs::directory_iterator(folder))
        if (entry.path().string().ends_with(suffix))
            found = found.empty() ? entry.path().string() : "more than one";
    return found;
}

// The record of the first format, written by earlier versions: the backup's name as it is, and
// no copy of the new contents.
std::string firstFormat(std::string record)
{
    const auto cutLine = [&](std::string_view key) {
        const std::size_t at = record.find("\n" + std::string(key) + " ");
        record.erase(at + 1, record.find('\n', at + 1) - at);
    };
    record.replace(0, record.find('\n'), "KVQ in-place save 1");
    cutLine("restoring");
    cutLine("copy");
    cutLine("kept");
    cutLine("backed");
    const std::size_t backup = record.find("\nbackup ") + 8;
    record.erase(backup, record.find(' ', backup) + 1 - backup);
    return record;
}

} // namespace

TEST(InPlaceSave, RecordThatCannotBeRead_IsSaidAndKept)
{
    testing_support::TornFile file("walk.c3d", kTornOld);
    if (!file.torn)
        GTEST_SKIP() << "cannot run a child as an ordinary user here";
    const std::string torn = readFile(file.path);
    const std::string record = onlyFile(file.cache + "/KVQ", ".rec");
    {
        std::ofstream out(record, std::ios::binary | std::ios::trunc);
        out << "KVQ in-place save 2\npid 1\n";
    }
    testing_support::RecordingMessageSink messages;
    EXPECT_EQ(platform::recoverBeforeUse(file.path, messages), SaveRecovery::Unreadable);
    EXPECT_EQ(messages.texts(),
              std::vector<std::string>{file.path +
                                       " may not have been saved completely: the record of a "
                                       "save of it, " +
                                       record + ", cannot be read"});
    EXPECT_EQ(readFile(file.path), torn);
    EXPECT_TRUE(fs::exists(record));
}

// Earlier versions kept no copy of the new contents, so nothing tells a torn file from one changed
// since: it is left, and its old contents kept for the user.
TEST(InPlaceSave, RecordOfAnEarlierVersion_IsReadAndNeverOverwritesTheFile)
{
    testing_support::TornFile file("walk.c3d", kTornOld);
    if (!file.torn)
        GTEST_SKIP() << "cannot run a child as an ordinary user here";
    const std::string torn = readFile(file.path);
    const std::string kvq = file.cache + "/KVQ";
    const std::string record = onlyFile(kvq, ".rec");
    const std::string text = firstFormat(readFile(record));
    {
        std::ofstream out(record, std::ios::binary | std::ios::trunc);
        out << text;
    }
    fs::remove(onlyFile(kvq, ".new"));
    testing_support::RecordingMessageSink messages;
    EXPECT_EQ(platform::recoverBeforeUse(file.path, messages), SaveRecovery::Uncertain) << text;
    EXPECT_EQ(readFile(file.path), torn);
    const std::string kept = onlyFile(kvq, ".kept");
    EXPECT_TRUE(readFile(kept) == kTornOld);
    EXPECT_EQ(messages.texts(),
              std::vector<std::string>{file.path +
                                       " was not saved completely or was changed since; its "
                                       "contents before that save are kept in " +
                                       kept});
    EXPECT_EQ(file.leftInCache(), 1u);
}
