// Open of a file that a save, killed part-way, left incomplete: the object refuses it and leaves
// the copy of its old contents for a program of the suite to restore. Open of a file another
// program is saving in place: refused while that save goes on.
#include "ObjectTestFixture.h"

#include "platform/base/FileIO.h"
#include "testing/ChildProcess.h"
#include "testing/TornFile.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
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

TEST(ObjectInterruptedSave, Open_OfATornFileThroughAnotherName_IsRefusedAsByItsOwn)
{
    const std::string old = smallBuilder().build();
    const testing_support::TornFile file("small.c3d", old, std::string(600, 'x'));
    if (!file.torn)
        GTEST_SKIP() << "cannot run a child as an ordinary user here";
    const std::string second = file.dir.file("second.c3d");
    ASSERT_EQ(::link(file.path.c_str(), second.c_str()), 0);
    Ref<IC3D> c3d = newC3D();
    INT ret = -1;
    EXPECT_EQ(c3d->Open(text(second).get(), 3, &ret), E_FAIL);
    EXPECT_EQ(lastError(c3d.get()), 2000);
    EXPECT_EQ(file.leftInCache(), 3u);
}

// Saves in place alternating two files that differ in every sample against opens by the file's
// name and through a second link: every open gives one file whole, or says the file is being saved.
TEST(ObjectInterruptedSave, OpensDuringInPlaceSaves_AreNeverTorn)
{
    testing_support::C3dBuilder builder = smallBuilder();
    builder.lastFrame = 4000;
    const auto [one, other] = testing_support::twoFilesAlike(builder.build(), builder.dataOffset());
    const testing_support::TempDir dir;
    const std::string path = testing_support::writeInReadOnlyFolder(dir, "walk.c3d", one, 0666);
    const std::string second = dir.file("second.c3d");
    ASSERT_EQ(::link(path.c_str(), second.c_str()), 0);
    const std::string cache = dir.file("cache");
    library(); // loaded before the children
    // The first and the last frame's first sample of a file opened.
    const auto samples = [](IC3D *c3d) {
        platform::com::Variant first;
        platform::com::Variant last;
        const bool got = c3d->GetPointData(0, 0, 1, 0, first.out()) == S_OK &&
                         c3d->GetPointData(0, 0, 4000, 0, last.out()) == S_OK;
        return got ? std::pair{first.get()->fltVal, last.get()->fltVal} : std::pair{-1.0f, -1.0f};
    };
    std::pair<float, float> whole[2];
    for (int i = 0; i < 2; ++i) {
        const std::string name = dir.write("whole" + std::to_string(i) + ".c3d", i ? other : one);
        Ref<IC3D> c3d = newC3D();
        INT ret = -1;
        ASSERT_EQ(c3d->Open(text(name).get(), 3, &ret), S_OK);
        whole[i] = samples(c3d.get());
    }
    ASSERT_NE(whole[0], whole[1]);
    // 1,000 opens, half by each name: each the one file or the other whole, or 2059.
    Ref<IC3D> c3d = newC3D();
    const testing_support::OpensDuringSaves run = testing_support::opensDuringInPlaceSaves(
        path, second, cache, one, other, [&](const std::string &name) {
            INT ret = -1;
            if (c3d->Open(text(name).get(), 3, &ret) != S_OK)
                return lastError(c3d.get()) == 2059;
            const auto got = samples(c3d.get());
            return got == whole[0] || got == whole[1];
        });
    if (run.saved == platform_test::kChildCannotDropRights)
        GTEST_SKIP() << "cannot run a child as an ordinary user here";
    EXPECT_EQ(run.saved, 0);
    EXPECT_EQ(run.torn, 0);
}

TEST(ObjectInterruptedSave, SaveFile_ThroughALinkAnotherUserPlaced_IsRefusedAndSaid)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as two users";
    const testing_support::TempDir dir;
    const std::string shared = dir.file("shared");
    std::filesystem::create_directory(shared);
    ::chmod(shared.c_str(), 01777);
    const std::string precious = dir.write("precious.c3d", "precious");
    const std::string link = shared + "/out.c3d";
    std::filesystem::create_symlink(precious, link);
    ASSERT_EQ(::lchown(link.c_str(), platform_test::kOtherUser, platform_test::kOtherUser), 0);
    Ref<IC3D> c3d = newC3D();
    openBuilt(c3d.get(), dir, smallBuilder());
    INT ret = -1;
    EXPECT_EQ(c3d->SaveFile(text(link).get(), 1, &ret), E_FAIL);
    EXPECT_EQ(ret, 0);
    EXPECT_EQ(lastError(c3d.get()), 2000);
    EXPECT_EQ(errorDescription(),
              link + " is a link that another user could have placed; it was not followed");
    EXPECT_EQ(testing_support::readFile(precious), "precious");
    // The user's own link in the user's own folder is followed.
    const std::string own = dir.file("own.c3d");
    std::filesystem::create_symlink(precious, own);
    EXPECT_EQ(c3d->SaveFile(text(own).get(), 1, &ret), S_OK);
    EXPECT_EQ(ret, 1);
    EXPECT_TRUE(std::filesystem::is_symlink(own));
    EXPECT_NE(testing_support::readFile(precious), "precious");
}
