// Saves and opens that act on the very file they checked: links another user could have placed are
// not followed, a file's save records are found by its identity under any of its names, a read
// during an in-place save is read again, and the cache and settings folders are used only when no
// one else could have made or changed them. Run as root, the user is runInChild's ordinary user
// and "another user" a third uid.
#include "InPlaceSaveSupport.h"

#include "platform/base/Message.h"
#include "platform/base/Registry.h"
#include "testing/TornFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace inplace_test;
using platform_test::kOrdinaryUser;
using platform_test::kOtherUser;
using testing_support::readFile;

namespace {

bool asRoot()
{
    return ::geteuid() == 0;
}

void makeOwned(const std::string &path, uid_t owner, mode_t mode)
{
    fs::create_directories(path);
    ASSERT_EQ(::chown(path.c_str(), owner, owner), 0);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

void linkOwned(const std::string &target, const std::string &link, uid_t owner)
{
    fs::create_symlink(target, link);
    ASSERT_EQ(::lchown(link.c_str(), owner, owner), 0);
}

} // namespace

// The user's file, and a save as the user through a link another user planted: refused, the
// file unchanged. A link of the user's own, or of root, where no one else could have placed it,
// is followed as before.
TEST(SaveIdentity, LinkAnotherUserCouldHavePlaced_IsNotFollowed)
{
    if (!asRoot())
        GTEST_SKIP() << "needs root to act as two users";
    TempDir dir;
    ::chmod(dir.path().c_str(), 0755);
    const std::string home = dir.file("home");
    makeOwned(home, kOrdinaryUser, 0700);
    const std::string precious = home + "/precious.c3d";
    dir.write("home/precious.c3d", "precious");
    ::chown(precious.c_str(), kOrdinaryUser, kOrdinaryUser);
    const std::string sticky = dir.file("shared");
    makeOwned(sticky, 0, 01777);
    const std::string open = dir.file("open");
    makeOwned(open, 0, 0777);
    makeOwned(sticky + "/mine", kOrdinaryUser, 0700);
    const struct
    {
        const char *what;
        std::string link; // made, to target, owned by owner
        std::string target;
        uid_t owner;
        std::string save; // the path saved
        bool followed;
    } cases[] = {
        {"another user's link in a sticky folder", sticky + "/out.c3d", precious, kOtherUser,
         sticky + "/out.c3d", false},
        {"the user's link in a folder others may change", open + "/out.c3d", precious,
         kOrdinaryUser, open + "/out.c3d", false},
        {"another user's link to a folder", sticky + "/to-home", home, kOtherUser,
         sticky + "/to-home/precious.c3d", false},
        {"the user's own link in a sticky folder", sticky + "/own.c3d", precious, kOrdinaryUser,
         sticky + "/own.c3d", true},
        {"the user's link in the user's folder", sticky + "/mine/link.c3d", precious, kOrdinaryUser,
         sticky + "/mine/link.c3d", true},
        {"root's link in a sticky folder", sticky + "/root.c3d", precious, 0, sticky + "/root.c3d",
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("home/precious.c3d", "precious");
        ::chown(precious.c_str(), kOrdinaryUser, kOrdinaryUser);
        linkOwned(c.target, c.link, c.owner);
        const int result =
            platform_test::runInChild([&] { return saveInChild(c.save, "replaced"); }, true);
        if (c.followed) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(readFile(precious), "replaced");
        } else {
            EXPECT_EQ(result, 100 + static_cast<int>(FileError::UntrustedLink));
            EXPECT_EQ(readFile(precious), "precious");
        }
        EXPECT_TRUE(fs::is_symlink(c.link)) << "the link was replaced";
        fs::remove(c.link);
    }
    EXPECT_EQ(platform::untrustedLinkMessage("shared/out.c3d"),
              "shared/out.c3d is a link that another user could have placed; it was not followed");
}

// A second name of another user's file in a folder others may change, and a second name of the
// user's file there when the save would go in place: refused, the file unchanged.
TEST(SaveIdentity, SecondNameInAFolderOthersMayChange_IsNotWrittenThrough)
{
    if (!asRoot())
        GTEST_SKIP() << "needs root to act as two users";
    TempDir dir;
    ::chmod(dir.path().c_str(), 0755);
    const std::string sticky = dir.file("shared");
    makeOwned(sticky, 0, 01777);
    const std::string theirs = dir.write("theirs.dat", "theirs");
    ::chown(theirs.c_str(), kOtherUser, kOtherUser);
    ::chmod(theirs.c_str(), 0666);
    ASSERT_EQ(::link(theirs.c_str(), (sticky + "/out.dat").c_str()), 0);
    EXPECT_EQ(platform_test::runInChild(
                  [&] { return saveInChild(sticky + "/out.dat", "replaced"); }, true),
              100 + static_cast<int>(FileError::UntrustedLink));
    EXPECT_EQ(readFile(theirs), "theirs");
    // The user's own file, linked into a folder others (not the user) may write.
    const std::string group = dir.file("group");
    makeOwned(group, 0, 0770);
    ASSERT_EQ(::chown(group.c_str(), 0, kOtherUser), 0);
    InPlaceTarget t("mine");
    ::chmod(t.folder.c_str(), 0755);
    ::chown(t.path.c_str(), kOrdinaryUser, kOrdinaryUser);
    ::chmod(t.path.c_str(), 0644);
    ::chmod(t.folder.c_str(), 0555);
    ASSERT_EQ(::link(t.path.c_str(), (group + "/out.dat").c_str()), 0);
    ::chmod(group.c_str(), 0775); // the other user's group may write it, the user may not
    EXPECT_EQ(asSaver(t, [&] { return saveInChild(group + "/out.dat", "replaced"); }),
              100 + static_cast<int>(FileError::UntrustedLink));
    EXPECT_EQ(readFile(t.path), "mine");
}

// The record of a save killed part-way is found under every name of the file: another link, the
// file renamed, its folder renamed; the file is restored and the message names it as opened.
TEST(SaveIdentity, TornFileOpenedUnderAnotherName_IsRestoredAndSaid)
{
    const std::string old(200000, 'o');
    const struct
    {
        const char *what;
        int how; // 0: a second link, 1: the file renamed, 2: its folder renamed
    } cases[] = {{"a second link", 0}, {"the file renamed", 1}, {"its folder renamed", 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::TornFile file("walk.c3d", old);
        if (!file.torn)
            GTEST_SKIP() << "cannot run a child as an ordinary user here";
        ::chmod(file.dir.file("ro").c_str(), 0755);
        std::string opened;
        if (c.how == 0) {
            opened = file.dir.file("second.c3d");
            ASSERT_EQ(::link(file.path.c_str(), opened.c_str()), 0);
        } else if (c.how == 1) {
            opened = file.dir.file("ro/renamed.c3d");
            fs::rename(file.path, opened);
        } else {
            fs::rename(file.dir.file("ro"), file.dir.file("moved"));
            opened = file.dir.file("moved/walk.c3d");
        }
        EXPECT_TRUE(platform::hasSaveRecords(opened));
        testing_support::RecordingMessageSink messages;
        EXPECT_EQ(platform::recoverBeforeUse(opened, messages), SaveRecovery::Restored);
        EXPECT_TRUE(readFile(opened) == old);
        EXPECT_EQ(messages.texts(),
                  std::vector<std::string>{
                      opened + " was not saved completely; its previous contents were restored"});
        EXPECT_EQ(file.leftInCache(), 0u);
        if (c.how == 2)
            fs::rename(file.dir.file("moved"), file.dir.file("ro"));
    }
}

// In-place saves alternating two contents against reads of the file by its name and through a
// second link: no read gives bytes of both.
TEST(SaveIdentity, ReadsDuringInPlaceSaves_AreNeverTorn)
{
    const std::string a(300000, 'a');
    const std::string b(200000, 'b');
    InPlaceTarget t(a);
    ::chmod(t.folder.c_str(), 0755);
    const std::string second = t.dir.file("second.bin");
    ASSERT_EQ(::link(t.path.c_str(), second.c_str()), 0);
    ::chmod(t.folder.c_str(), 0555);
    testing_support::SavesInPlace saves(t.path, t.cache, a, b);
    // 1,000 reads, half by each name.
    const int torn =
        testing_support::opensNotWhole(t.path, second, t.cache, [&](const std::string &name) {
            std::string bytes;
            return platform::readWholeFile(name, bytes) == FileError::None &&
                   (bytes == a || bytes == b);
        });
    const int saved = saves.stop();
    if (saved == platform_test::kChildCannotDropRights)
        GTEST_SKIP() << "cannot run a child as an ordinary user here";
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(torn, 0) << "reads that failed or gave bytes of both contents";
}

// A file unchanged for more than a second is opened and read; then a save of the same size starts
// and is killed: with the file untouched (after its record) the read is steady and gave the old
// bytes; with the file partly or wholly overwritten it is not steady (its reader reads again).
TEST(SaveIdentity, ReadOfASettledFileThatASaveOverlaps_IsSteadyOnlyWhenUntouched)
{
    const std::string fresh(kOld.size(), 'n');
    struct Case
    {
        SavePhase killAt;
        int reached;
        bool steady;
    };
    for (const Case c :
         {Case{SavePhase::RecordWritten, 1, true}, Case{SavePhase::CopyingOver, 2, false},
          Case{SavePhase::CopiedOver, 1, false}}) {
        SCOPED_TRACE(static_cast<int>(c.killAt));
        InPlaceTarget t(kOld);
        const testing_support::ScopedEnv cacheHome("XDG_CACHE_HOME", t.cache);
        // Older than the reader's settling time, whatever the clock of file times.
        const timespec settle{1, 100000000};
        ::nanosleep(&settle, nullptr);
        platform::FileReader reader;
        ASSERT_EQ(reader.open(t.path), FileError::None);
        std::string bytes(kOld.size(), '\0');
        ASSERT_TRUE(reader.readAt(0, bytes.data(), bytes.size()));
        const int killed = asSaver(t, [&] {
            dieAt(c.killAt, c.reached);
            return saveInChild(t.path, fresh);
        });
        if (killed == platform_test::kChildCannotDropRights)
            GTEST_SKIP() << "cannot run a child as an ordinary user here";
        ASSERT_EQ(killed, -1);
        EXPECT_EQ(bytes, kOld);
        EXPECT_EQ(reader.steady(), c.steady);
    }
}

// A cache folder in a folder another user may change: an in-place save refuses rather than keep
// its copies where they could be swapped or hidden.
TEST(SaveIdentity, CacheFolderInsideAFolderOthersMayChange_IsNotUsed)
{
    if (!asRoot())
        GTEST_SKIP() << "needs root to act as two users";
    InPlaceTarget t("old contents");
    const std::string theirs = t.dir.file("theirs");
    makeOwned(theirs, kOtherUser, 0777);
    const int result = platform_test::runInChild(
        [&] {
            ::setenv("XDG_CACHE_HOME", (theirs + "/cache").c_str(), 1);
            return saveInChild(t.path, "new contents");
        },
        true);
    EXPECT_EQ(result, 100 + static_cast<int>(FileError::AccessDenied));
    EXPECT_EQ(readFile(t.path), "old contents");
    EXPECT_FALSE(fs::exists(theirs + "/cache/KVQ") && !fs::is_empty(theirs + "/cache/KVQ"));
}

// No HOME and no passwd entry: the settings go to a folder of the user's own made for them, never
// one another user made first, and the user is told where they are.
TEST(SaveIdentity, NoHomeFolder_SettingsAreTheUsersOwnOrNone)
{
    if (!asRoot())
        GTEST_SKIP() << "needs root to act as a user without a passwd entry";
    constexpr uid_t kNoEntry = 23456; // no passwd entry
    for (const bool plantedFirst : {true, false}) {
        SCOPED_TRACE(plantedFirst ? "another user made the folder first" : "no folder yet");
        TempDir runtime;
        ::chmod(runtime.path().c_str(), 01777);
        const std::string planted = runtime.file("KVQ/config/KVQ");
        if (plantedFirst) {
            fs::create_directories(planted);
            std::FILE *f = std::fopen((planted + "/Software.ini").c_str(), "w");
            ASSERT_NE(f, nullptr);
            std::fputs("[KVQ\\Strideko]\nMapping=\"/their/mapping.ini\"\n", f);
            std::fclose(f);
            for (const auto &p : {runtime.file("KVQ"), runtime.file("KVQ/config"), planted,
                                  planted + "/Software.ini"})
                ::chown(p.c_str(), kOtherUser, kOtherUser);
        }
        const int result = platform_test::runInChild(
            [&] {
                if (::setgid(kNoEntry) != 0 || ::setuid(kNoEntry) != 0)
                    return 90;
                for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
                    ::unsetenv(name);
                ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
                const std::string notice = platform::Registry::settingsNotice();
                if (plantedFirst) {
                    if (platform::Registry::getString(platform::Hive::CurrentUser,
                                                      "Software\\KVQ\\Strideko", "Mapping"))
                        return 1; // the other user's value was read
                    if (platform::Registry::setString(platform::Hive::CurrentUser,
                                                      "Software\\KVQ\\Strideko", "Mapping", "x"))
                        return 2; // written where the other user can read and change it
                    return notice.find("is not a folder of your own") != std::string::npos ? 0 : 3;
                }
                if (!platform::Registry::setString(platform::Hive::CurrentUser,
                                                   "Software\\KVQ\\Strideko", "Mapping", "mine"))
                    return 4;
                struct stat st
                {
                };
                if (::stat((runtime.path() + "/KVQ").c_str(), &st) != 0 || st.st_uid != kNoEntry ||
                    (st.st_mode & 077) != 0)
                    return 5;
                return notice == "There is no home folder: settings are kept in " + runtime.path() +
                                     "/KVQ/config/KVQ/"
                           ? 0
                           : 6;
            },
            false);
        EXPECT_EQ(result, 0);
    }
}

// $XDG_CONFIG_HOME below a folder another user may change: that user could swap the settings
// folder, so nothing there is read or written and the user is told; a folder of the user's own
// in a sticky one is used as before.
TEST(SaveIdentity, SettingsFolderInsideAFolderOthersMayChange_IsNotUsed)
{
    if (!asRoot())
        GTEST_SKIP() << "needs root to act as two users";
    struct Case
    {
        const char *what;
        mode_t mode;  // of the folder above the settings
        uid_t owner;  // of that folder
        bool planted; // the other user made the settings first
        bool used;
    };
    const Case cases[] = {
        {"another user's 0777 folder, settings planted", 0777, kOtherUser, true, false},
        {"another user's 0777 folder, no settings yet", 0777, kOtherUser, false, false},
        {"the user's own folder in a sticky one", 0700, kOrdinaryUser, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempDir top;
        ::chmod(top.path().c_str(), 01777);
        const std::string above = top.file("above");
        makeOwned(above, c.owner, c.mode);
        const std::string config = above + "/config";
        if (c.planted) {
            fs::create_directories(config + "/KVQ");
            std::FILE *f = std::fopen((config + "/KVQ/Software.ini").c_str(), "w");
            ASSERT_NE(f, nullptr);
            std::fputs("[KVQ\\Strideko]\nMapping=\"/their/mapping.ini\"\n", f);
            std::fclose(f);
            for (const auto &p : {config, config + "/KVQ", config + "/KVQ/Software.ini"})
                ::chown(p.c_str(), kOtherUser, kOtherUser);
        }
        const int result = platform_test::runInChild(
            [&] {
                ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
                const std::string notice = platform::Registry::settingsNotice();
                const auto read = platform::Registry::getString(
                    platform::Hive::CurrentUser, "Software\\KVQ\\Strideko", "Mapping");
                const bool written = platform::Registry::setString(
                    platform::Hive::CurrentUser, "Software\\KVQ\\Strideko", "Mapping", "mine");
                if (c.used)
                    return written && notice.empty() ? 0 : 4;
                if (read)
                    return 1; // the other user's value was read
                if (written)
                    return 2; // written where the other user can read and change it
                return notice.find("is not a folder of your own") != std::string::npos ? 0 : 3;
            },
            true);
        EXPECT_EQ(result, 0);
        if (!c.used && !c.planted) {
            EXPECT_FALSE(fs::exists(config)); // nothing made where the other user could see it
        }
    }
}

// A recovery that keeps the old contents of a file changed after its killed save, killed before
// and after it moves them: the next run tells where they are, once, and the file stays as it is.
TEST(SaveIdentity, RecoveryKilledWhileKeepingTheOldContents_IsFinishedByTheNext)
{
    static const std::string old(200000, 'o');
    const std::string later(1000, 'l');
    for (const SavePhase phase : {SavePhase::Keeping, SavePhase::Kept}) {
        SCOPED_TRACE(phase == SavePhase::Keeping ? "before the move" : "after the move");
        InPlaceTarget t(old);
        const int killed = asSaver(t, [&] {
            platform::setSavePhaseHookForTests(testing_support::killInCopyOver);
            testing_support::g_copyOverCalls = 0;
            return saveInChild(t.path, std::string(100000, 'n'));
        });
        if (killed == platform_test::kChildCannotDropRights)
            GTEST_SKIP() << "cannot run a child as an ordinary user here";
        ASSERT_EQ(killed, -1);
        {
            std::ofstream out(t.path, std::ios::binary | std::ios::trunc);
            out << later;
        }
        static SavePhase s_phase;
        s_phase = phase;
        EXPECT_EQ(asSaver(t,
                          [&] {
                              platform::setSavePhaseHookForTests([](SavePhase p) {
                                  if (p == s_phase)
                                      ::kill(::getpid(), SIGKILL);
                              });
                              return static_cast<int>(platform::recoverInterruptedSave(t.path));
                          }),
                  -1);
        // The next program (after the move, one that cannot put a file back, as Kestrum): the
        // message names the one kept copy, the file is as it was changed and is opened.
        const bool restore = phase == SavePhase::Keeping;
        const int told = asSaver(t, [&] {
            std::string where;
            const SaveRecovery what = platform::recoverInterruptedSave(t.path, restore, &where);
            if (what != SaveRecovery::Changed)
                return 10 + static_cast<int>(what);
            if (where.find(t.cache + "/KVQ/") != 0 || !where.ends_with(".kept") ||
                readFile(where) != old)
                return 2;
            return platform::recoverInterruptedSave(t.path) == SaveRecovery::Nothing ? 0 : 3;
        });
        EXPECT_EQ(told, 0);
        EXPECT_EQ(readFile(t.path), later);
        EXPECT_EQ(t.leftInCache(), 1u); // the kept copy
    }
}

// A save over a file whose earlier save was killed and that was changed since: the save keeps
// the old contents and says where.
TEST(SaveIdentity, SaveThatSettlesAnOldRecord_SaysWhereTheOldContentsAre)
{
    const std::string old(200000, 'o');
    InPlaceTarget t(old);
    const int killed = asSaver(t, [&] {
        platform::setSavePhaseHookForTests(testing_support::killInCopyOver);
        return saveInChild(t.path, std::string(100000, 'n'));
    });
    if (killed == platform_test::kChildCannotDropRights)
        GTEST_SKIP() << "cannot run a child as an ordinary user here";
    ASSERT_EQ(killed, -1);
    {
        std::ofstream out(t.path, std::ios::binary | std::ios::trunc);
        out << "changed since";
    }
    const int result = asSaver(t, [&] {
        AtomicFile file;
        if (file.open(t.path) != FileError::None || !file.write("saved") ||
            file.commit() != FileError::None)
            return 1;
        const std::string start = t.path +
                                  " was changed after a save of it was interrupted; its contents "
                                  "before that save are kept in " +
                                  t.cache + "/KVQ/";
        return file.notice().starts_with(start) && file.notice().ends_with(".kept") ? 0 : 2;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(readFile(t.path), "saved");
    EXPECT_EQ(t.leftInCache(), 1u); // the kept copy
}
