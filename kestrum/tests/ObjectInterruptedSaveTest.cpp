// Open of a file that a save, killed part-way, left incomplete: the object refuses it and leaves
// the copy of its old contents for a program of the suite to restore.
#include "ObjectTestFixture.h"

#include "platform/base/FileIO.h"
#include "testing/TornFile.h"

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
    EXPECT_EQ(file.leftInCache(), 2u); // the old contents and the record
    // A program of the suite puts them back; then the file opens.
    EXPECT_EQ(platform::recoverInterruptedSave(path), platform::SaveRecovery::Restored);
    EXPECT_TRUE(testing_support::readFile(path) == old);
    EXPECT_EQ(c3d->Open(text(path).get(), 3, &ret), S_OK);
    EXPECT_EQ(file.leftInCache(), 0u);
}
