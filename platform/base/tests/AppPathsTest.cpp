// Kept files: read from the user's copy when there is one, else from beside the program;
// written to the user's folder.
#include "platform/base/AppPaths.h"

#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(AppPaths, KeptFiles_PreferTheUsersCopyAndAreWrittenThere)
{
    testing_support::ScopedConfigHome home;
    const std::string folder = home.userFolder() + "/KVQ/Strideko/";
    EXPECT_EQ(platform::userDataFolder("Strideko"), folder);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(platform::keptFileForWriting("Strideko", "Strideko.log"), folder + "Strideko.log");
    EXPECT_EQ(platform::keptFileForReading("Strideko", "Known.txt"),
              platform::programFolder() + "Known.txt");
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
