// Saves the system refuses: a folder the user may not write, a disk that fills part-way. The old
// file stays as it was and the save reports failure.
#include "stavlo/CGcd.h"

#include "stavlo/tests/GcdFixtures.h"
#include "testing/ChildProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
using stavlo_test::Reader;
using testing_support::readFile;
using testing_support::TempDir;

namespace {

std::size_t entriesIn(const std::string &folder)
{
    std::size_t n = 0;
    for ([[maybe_unused]] const auto &e : fs::directory_iterator(folder))
        ++n;
    return n;
}

// A curve long enough that its regenerated lines pass the 4 KiB the child may write.
std::string longCurve()
{
    return testing_support::GcdBuilder("#!DST-2.0 long").ramp("!Knee-3", 400, 3).str();
}

} // namespace

TEST(StavloGcdSaveFailure, ReadOnlyFolder_KeepsOldFileAndReportsFailure)
{
    TempDir dir;
    ::chmod(dir.path().c_str(), 0755);
    fs::create_directory(dir.file("ro"));
    const std::string text = stavlo_test::fixtureText();
    const std::string path = dir.write("ro/walk.gcd", text);
    ::chmod(path.c_str(), 0666);
    ::chmod(dir.file("ro").c_str(), 0555);
    // The child runs as an ordinary user, for whom the folder's permissions hold.
    const int result = platform_test::runInChild(
        [&] {
            Reader r;
            r.gcd.m_strFileName = path;
            if (!r.gcd.Open())
                return 10;
            r.section(1).SetValue(0, 0, "1");
            if (r.gcd.Save(path))
                return 11;
            const std::string expected = "Could not open (or create) " + path + " for writing";
            return r.messages.texts() == std::vector<std::string>{expected} ? 0 : 12;
        },
        true);
    if (result == platform_test::kChildCannotDropRights)
        GTEST_SKIP() << "cannot run a child as an ordinary user here";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(readFile(path), text);
    EXPECT_EQ(entriesIn(dir.file("ro")), 1u);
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
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{4096, 4096};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return 20;
            Reader r;
            r.gcd.m_strFileName = path;
            if (!r.gcd.Open())
                return 21;
            r.section(0).SetValue(0, 0, "1");
            if (r.gcd.Save(path))
                return 22;
            if (r.gcd.m_strFileName != path || r.progress.ends != 2 || r.progress.shown)
                return 23;
            const auto texts = r.messages.texts();
            return texts.size() == 1 && texts[0].starts_with("Could not write " + path) ? 0 : 24;
        },
        false);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(readFile(path), text);
    EXPECT_EQ(entriesIn(dir.path()), 1u) << "the temporary file is removed";
}
