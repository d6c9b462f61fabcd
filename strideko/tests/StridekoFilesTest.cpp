// Where Strideko finds and keeps its files: the user's folder first, the program's folder for
// shipped defaults.
#include "strideko/StridekoFiles.h"

#include "platform/base/FileIO.h"
#include "testing/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace strideko {
namespace {

TEST(StridekoFiles, KeptFiles_AreWrittenToTheUsersFolderAndReadFromItFirst)
{
    testing_support::ScopedConfigHome home;
    const std::string folder = home.userFolder() + "/KVQ/Strideko/";
    auto same = [](const std::string &a, const std::string &b) {
        return std::filesystem::path(a).lexically_normal() ==
               std::filesystem::path(b).lexically_normal();
    };
    EXPECT_TRUE(same(LogFilePath(), folder + "log.txt")) << LogFilePath();
    // The mapping file is the user's own, in the settings folder itself.
    EXPECT_TRUE(same(DefaultMappingWritePath(), home.userFolder() + "/KVQ/xls2gcd.ini"))
        << DefaultMappingWritePath();
    EXPECT_TRUE(same(KnownNamesWritePath(), folder + "xlsvars.txt"));
    // No copy of the user's and none shipped beside the test program: no mapping file.
    EXPECT_EQ(DefaultMappingReadPath(), "");
    const std::string user = DefaultMappingWritePath();
    std::filesystem::create_directories(home.userFolder() + "/KVQ");
    ASSERT_EQ(platform::saveFileAtomically(user, "[Knee]\r\n"), platform::FileError::None);
    EXPECT_EQ(DefaultMappingReadPath(), user);
}

} // namespace
} // namespace strideko
