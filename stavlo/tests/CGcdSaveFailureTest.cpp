// Saves the system refuses: a folder the user may not write, a disk that fills part-way. The old
// file stays as it was and the save reports failure.
#include "stavlo/CGcd.h"

#include "stavlo/tests/GcdFixtures.h"
#include "testing/ChildProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
using stavlo_test::Reader;
using testing_support::entriesIn;
using testing_support::readFile;
using testing_support::TempDir;

namespace {

// A curve long enough that its regenerated lines pass the 4 KiB the child may write.
std::string longCurve()
{
    return testing_support::GcdBuilder("#!DST-2.0 long").ramp("!Knee-3", 400, 3).str();
}

} // namespace

// A folder the user may not write: a file there that the user may write is saved in place, one
// the user may not write is refused with the message, and the old file stays as it was.
TEST(StavloGcdSaveFailure, ReadOnlyFolder_SavesWritableFileInPlaceAndRefusesReadOnlyFile)
{
    for (const auto c : testing_support::kReadOnlyFolderCases) {
        SCOPED_TRACE(c.mode);
        TempDir dir;
        const std::string text = stavlo_test::fixtureText();
        const std::string path =
            testing_support::writeInReadOnlyFolder(dir, "walk.gcd", text, c.mode);
        // The child runs as an ordinary user, for whom the folder's permissions hold.
        const int result = platform_test::runInChild(
            [&] {
                ::setenv("XDG_CACHE_HOME", dir.file("cache").c_str(), 1);
                Reader r;
                r.gcd.SetFileName(path);
                if (!r.gcd.Open())
                    return 10;
                r.section(1).SetValue(0, 0, "1");
                if (r.gcd.Save(path) != c.saved)
                    return 11;
                if (c.saved)
                    return r.messages.texts().empty() && r.gcd.GetFileName() == path ? 0 : 12;
                const std::string expected = "Could not open (or create) " + path + " for writing";
                return r.messages.texts() == std::vector<std::string>{expected} ? 0 : 13;
            },
            true);
        ::chmod(dir.file("ro").c_str(), 0755);
        if (result == platform_test::kChildCannotDropRights)
            GTEST_SKIP() << "cannot run a child as an ordinary user here";
        EXPECT_EQ(result, 0);
        EXPECT_EQ(entriesIn(dir.file("ro")), 1u);
        if (!c.saved) {
            EXPECT_EQ(readFile(path), text);
            continue;
        }
        Reader back;
        back.gcd.SetFileName(path);
        ASSERT_TRUE(back.gcd.Open());
        EXPECT_FLOAT_EQ(back.section(1).GetValue(0, 0), 1.0f);
        EXPECT_EQ(entriesIn(dir.file("cache") + "/KVQ"), 0u) << "the old contents' copy is removed";
    }
}

TEST(StavloGcdSaveFailure, WriteFailingPartWay_KeepsOldFileAndReportsFailure)
{
    TempDir dir;
    const std::string text = longCurve();
    const std::string path = dir.write("long.gcd", text);
    ASSERT_GT(text.size(), 4096u);
    // The file size limit fails write() with EFBIG after 4 KiB (SIGXFSZ ignored), as a full
    // disk fails a write part-way. The limit stays in the child.
    const int result = platform_test::runInChild(
        [&] {
            if (!platform_test::limitFileSize(4096))
                return 20;
            Reader r;
            r.gcd.SetFileName(path);
            if (!r.gcd.Open())
                return 21;
            r.section(0).SetValue(0, 0, "1");
            if (r.gcd.Save(path))
                return 22;
            if (r.gcd.GetFileName() != path || r.progress.ends != 2 || r.progress.shown)
                return 23;
            const auto texts = r.messages.texts();
            return texts.size() == 1 && texts[0].starts_with("Could not write " + path) ? 0 : 24;
        },
        false);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(readFile(path), text);
    EXPECT_EQ(entriesIn(dir.path()), 1u) << "the temporary file is removed";
}
