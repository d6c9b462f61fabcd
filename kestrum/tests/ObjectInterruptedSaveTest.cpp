// Open of a file that a save, killed part-way, left incomplete: the object refuses it and leaves
// the copy of its old contents for a program of the suite to restore.
#include "ObjectTestFixture.h"

#include "platform/base/FileIO.h"
#include "testing/ChildProcess.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

using namespace kestrum_test;
namespace fs = std::filesystem;

namespace {

int g_copyOverCalls = 0;
// Dies (SIGKILL) once the new contents are written over the file and before its end is cut.
void killInCopyOver(platform::SavePhase phase)
{
    if (phase == platform::SavePhase::CopyingOver && ++g_copyOverCalls == 2)
        ::kill(::getpid(), SIGKILL);
}

} // namespace

TEST(ObjectInterruptedSave, Open_RefusesAFileASaveLeftIncompleteAndKeepsItsOldContents)
{
    testing_support::TempDir dir;
    // A file the user may write in a folder the user may not: saved in place, by a child that
    // runs as an ordinary user (root ignores folder permissions).
    ::chmod(dir.path().c_str(), 0755);
    fs::create_directory(dir.file("ro"));
    fs::create_directory(dir.file("cache"));
    ::chmod(dir.file("cache").c_str(), 0777);
    const std::string old = smallBuilder().build();
    const std::string path = dir.write("ro/small.c3d", old);
    ::chmod(path.c_str(), 0666);
    ::chmod(dir.file("ro").c_str(), 0555);
    const std::string cache = dir.file("cache");
    const int killed = platform_test::runInChild(
        [&] {
            ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
            platform::setSavePhaseHookForTests(killInCopyOver);
            return static_cast<int>(platform::saveFileAtomically(path, std::string(600, 'x')));
        },
        true);
    ::chmod(dir.file("ro").c_str(), 0755);
    if (killed == platform_test::kChildCannotDropRights)
        GTEST_SKIP() << "cannot run a child as an ordinary user here";
    ASSERT_EQ(killed, -1);
    // Opened as the user whose save it was (the test's own user here).
    for (const auto &entry : fs::recursive_directory_iterator(cache))
        ASSERT_EQ(::chown(entry.path().c_str(), ::geteuid(), ::getegid()), 0);
    const testing_support::ScopedEnv cacheHome("XDG_CACHE_HOME", cache);
    Ref<IC3D> c3d = newC3D();
    INT ret = -1;
    EXPECT_EQ(c3d->Open(text(path).get(), 3, &ret), E_FAIL);
    EXPECT_EQ(ret, 1);
    EXPECT_EQ(lastError(c3d.get()), 2000);
    EXPECT_EQ(testing_support::entriesIn(cache + "/KVQ"), 2u); // the old contents and the record
    // A program of the suite puts them back; then the file opens.
    EXPECT_EQ(platform::recoverInterruptedSave(path), platform::SaveRecovery::Restored);
    EXPECT_TRUE(testing_support::readFile(path) == old);
    EXPECT_EQ(c3d->Open(text(path).get(), 3, &ret), S_OK);
    EXPECT_EQ(testing_support::entriesIn(cache + "/KVQ"), 0u);
}
