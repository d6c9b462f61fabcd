// Open of a file that a save, killed part-way, left incomplete: the object refuses it and leaves
// the copy of its old contents for a program of the suite to restore. Open of a file another
// program is saving in place: refused while that save goes on.
#include "ObjectTestFixture.h"

#include "platform/base/FileIO.h"
#include "testing/ChildProcess.h"
#include "testing/TornFile.h"

#include <cstdlib>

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
    testing_support::SaveUnderWay save(path, cache, fresh);
    if (!save.paused())
        GTEST_SKIP() << "cannot run a child as an ordinary user here";
    // The user's other program opens the file (1: opened, the whole longer file; 2: another
    // error).
    const auto openAsSaver = [&] {
        return platform_test::runInChild(
            [&] {
                ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
                Ref<IC3D> c3d = newC3D();
                INT ret = -1;
                INT last = 0;
                if (c3d->Open(text(path).get(), 3, &ret) != S_OK)
                    return lastError(c3d.get()) == 2059 && ret == 1 ? 0 : 2;
                return c3d->GetVideoFrame(1, &last) == S_OK && last == 3000 ? 1 : 2;
            },
            true);
    };
    EXPECT_EQ(openAsSaver(), 0) << "1: the half-written file was opened";
    EXPECT_EQ(save.finish(), 0);
    EXPECT_EQ(openAsSaver(), 1);
    EXPECT_TRUE(testing_support::readFile(path) == fresh);
}
