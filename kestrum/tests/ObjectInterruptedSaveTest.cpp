// Open of a file that a save, killed part-way, left incomplete: the object refuses it and leaves
// the copy of its old contents for a program of the suite to restore. Open of a file another
// program is saving in place: refused while that save goes on.
#include "ObjectTestFixture.h"

#include "platform/base/FileIO.h"
#include "testing/ChildProcess.h"
#include "testing/TornFile.h"

#include <cerrno>
#include <cstdlib>

#include <sys/wait.h>
#include <unistd.h>

using namespace kestrum_test;

TEST(ObjectInterruptedSave, Open_RefusesAFileASaveLeftIncompleteAndKeepsItsOldContents)
{
    // A file the user may write in a folder the user may not, torn by a save in place killed
    // part-way; opened as the user whose save it was (the test's own user here).
    const std::string old = smallBuilder().build();
    const testing_support::TornFile file("small.c3d", old, std::string(600, 'x'));
    if (!file.torn)
        GTEST_SKIP() << "cannot run a child as an ordinary user here";
    const std::string &path = file.path;
    Ref<IC3D> c3d = newC3D();
    INT ret = -1;
    EXPECT_EQ(c3d->Open(text(path).get(), 3, &ret), E_FAIL);
    EXPECT_EQ(ret, 1);
    EXPECT_EQ(lastError(c3d.get()), 2000);
    EXPECT_EQ(file.leftInCache(), 3u); // the old and the new contents, the record
    // A program of the suite puts them back; then the file opens.
    EXPECT_EQ(platform::recoverInterruptedSave(path), platform::SaveRecovery::Restored);
    EXPECT_TRUE(testing_support::readFile(path) == old);
    EXPECT_EQ(c3d->Open(text(path).get(), 3, &ret), S_OK);
    EXPECT_EQ(file.leftInCache(), 0u);
}

namespace {

int g_toParent = -1;
int g_fromParent = -1;
// The second time the save reaches the copy-over (its first block written) it tells the parent,
// then waits for the word to go on.
void pauseInCopyOver(platform::SavePhase phase)
{
    static int reached = 0;
    if (phase != platform::SavePhase::CopyingOver || ++reached != 2)
        return;
    char c = 'p';
    if (::write(g_toParent, &c, 1) != 1)
        return;
    while (::read(g_fromParent, &c, 1) < 0 && errno == EINTR) {
    }
}

} // namespace

TEST(ObjectInterruptedSave, Open_WhileAnotherProgramSavesTheFile_IsRefusedUntilTheSaveEnds)
{
    // A file the user may write in a folder the user may not: saved in place, by a process of the
    // user that stops part-way through writing the longer file over it.
    const std::string old = smallBuilder().build();
    testing_support::C3dBuilder longer = smallBuilder();
    longer.lastFrame = 3000;
    const std::string fresh = longer.build();
    const testing_support::TempDir dir;
    const std::string path = testing_support::writeInReadOnlyFolder(dir, "walk.c3d", old, 0666);
    const std::string cache = dir.file("cache");
    library(); // loaded before the children
    int up[2];
    int down[2];
    ASSERT_EQ(::pipe(up), 0);
    ASSERT_EQ(::pipe(down), 0);
    const pid_t saver = ::fork();
    ASSERT_GE(saver, 0);
    if (saver == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(platform_test::kChildCannotDropRights);
        ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
        ::close(up[0]);
        ::close(down[1]);
        g_toParent = up[1];
        g_fromParent = down[0];
        platform::setSavePhaseHookForTests(pauseInCopyOver);
        ::_exit(static_cast<int>(platform::saveFileAtomically(path, fresh)));
    }
    ::close(up[1]);
    ::close(down[0]);
    char c = 0;
    const bool paused = ::read(up[0], &c, 1) == 1;
    // The user's other program opens the file meanwhile (1: opened; 2: another error).
    const auto openAsSaver = [&](int lastFrame) {
        return platform_test::runInChild(
            [&] {
                ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
                Ref<IC3D> c3d = newC3D();
                INT ret = -1;
                INT last = 0;
                if (c3d->Open(text(path).get(), 3, &ret) != S_OK)
                    return lastError(c3d.get()) == 2059 && ret == 1 ? 0 : 2;
                return c3d->GetVideoFrame(1, &last) == S_OK && last == lastFrame ? 1 : 2;
            },
            true);
    };
    const int during = paused ? openAsSaver(3000) : -1;
    ::close(down[1]); // the save goes on
    int status = 0;
    ASSERT_EQ(::waitpid(saver, &status, 0), saver);
    ::close(up[0]);
    if (WIFEXITED(status) && WEXITSTATUS(status) == platform_test::kChildCannotDropRights)
        GTEST_SKIP() << "cannot run a child as an ordinary user here";
    ASSERT_TRUE(paused);
    EXPECT_EQ(during, 0) << "1: the half-written file was opened";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(openAsSaver(3000), 1);
    EXPECT_TRUE(testing_support::readFile(path) == fresh);
}
