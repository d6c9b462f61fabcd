// Kept files: read from the user's copy when there is one, else from the shipped one;
// written to the user's folder.
#include "platform/base/AppPaths.h"

#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

// The user's folder for a program is the config home's KVQ/<program>/ with a trailing slash, and
// it exists once asked for; keptFileForReading gives the shipped path until a file of that name
// appears in it.
TEST(AppPaths, KeptFiles_PreferTheUsersCopyAndAreWrittenThere)
{
    testing_support::ScopedConfigHome home;
    const std::string folder = home.userFolder() + "/KVQ/Strideko/";
    EXPECT_EQ(platform::userDataFolder("Strideko"), folder);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(platform::keptFileForWriting("Strideko", "Strideko.log"), folder + "Strideko.log");
    EXPECT_EQ(platform::keptFileForReading("Strideko", "Known.txt"),
              platform::shippedFile("Strideko", "Known.txt"));
    // An empty file is enough, since only whether the name exists in the user's folder decides
    // where keptFileForReading points.
    std::FILE *f = std::fopen((folder + "Known.txt").c_str(), "wb");
    ASSERT_TRUE(f);
    std::fclose(f);
    EXPECT_EQ(platform::keptFileForReading("Strideko", "Known.txt"), folder + "Known.txt");
}

TEST(AppPaths, ProgramFolder_IsTheFolderOfThisExecutable)
{
    const std::string folder = platform::programFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_TRUE(std::filesystem::exists(folder + "kvq_base_tests"));
}

TEST(AppPaths, ShippedFile_BesideTheProgramElseInTheSharedFolderOfItsPrefix)
{
    namespace fs = std::filesystem;
    const std::string folder = platform::programFolder();
    // The process id keeps this name apart from files of other runs, because the file is made
    // beside the test program itself and removed at the end.
    const std::string name = "shipped-" + std::to_string(::getpid()) + ".txt";
    // From a folder ending in "/", the first parent_path only drops the empty last element and the
    // second drops the program's folder: /p/bin/ gives /p/bin, then /p, so
    // /p/share/kvq/Strideko/<name>.
    const std::string installed =
        (fs::path(folder).parent_path().parent_path() / "share/kvq/Strideko" / name).string();
    EXPECT_EQ(platform::shippedFile("Strideko", name), installed);
    // A kept file with no user's copy is read from the same place.
    testing_support::ScopedConfigHome home;
    EXPECT_EQ(platform::keptFileForReading("Strideko", name), installed);

    std::FILE *f = std::fopen((folder + name).c_str(), "wb");
    ASSERT_TRUE(f);
    std::fclose(f);
    // A file beside the program outranks the installed path, for shippedFile and so for
    // keptFileForReading while there is no user's copy.
    EXPECT_EQ(platform::shippedFile("Strideko", name), folder + name);
    EXPECT_EQ(platform::keptFileForReading("Strideko", name), folder + name);
    fs::remove(folder + name);
}
