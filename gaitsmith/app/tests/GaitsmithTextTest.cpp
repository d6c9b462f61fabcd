// Gaitsmith's window-free rules: size texts, new extensions, option bounds, the viewer launch.
#include "gaitsmith/app/GaitsmithText.h"

#include "gaitsmith/app/Resource.h"
#include "platform/base/Registry.h"
#include "testing/ChildProcess.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace gaitsmith;

TEST(GaitsmithText, ListSizeTexts)
{
    const struct
    {
        std::uint64_t size;
        const char *text;
    } cases[] = {{0, "0 Bytes"},
                 {1024, "1024 Bytes"},
                 {1025, "1 KB"},
                 {1048576, "1024 KB"},
                 {3ull * 1024 * 1024, "3 MB"},
                 {1024ull * 1024 * 1024 + 1, "1 GB"},
                 {5ull * 1024 * 1024 * 1024 * 1024, "5120 GB"}};
    for (const auto &c : cases)
        EXPECT_EQ(GetSizeText(c.size), c.text) << c.size;
}

TEST(GaitsmithText, PropertySizeTexts)
{
    const struct
    {
        std::uint64_t size;
        const char *thousands, *text;
    } cases[] = {{0, "0", "0.0 B"},
                 {123, "123", "123.0 B"},
                 {1023, "1,023", "1023.0 B"},
                 {1024, "1,024", "1.0 KB"},
                 {123456, "123,456", "120.6 KB"},
                 {1234567, "1,234,567", "1.2 MB"},
                 {5000000000ull, "5,000,000,000", "4.7 GB"}};
    for (const auto &c : cases) {
        EXPECT_EQ(FormatThousands(std::to_string(c.size)), c.thousands);
        EXPECT_EQ(FormatSizeText(c.size), c.text) << c.size;
    }
}

TEST(GaitsmithText, NewExtensions)
{
    const std::vector<std::string> listed = {"gcd"};
    const struct
    {
        const char *extension, *refusal;
    } cases[] = {{"dst", ""},
                 {"", "Please enter the extension"},
                 {".gcd", "The Extension does not need to contain the '.'"},
                 {"GCD", "This Extension already exists in the list"},
                 {"g*d", "The Extension may not contain wildcards or path separators"},
                 {"gc?", "The Extension may not contain wildcards or path separators"},
                 {"../gcd", "The Extension does not need to contain the '.'"},
                 {"x/gcd", "The Extension may not contain wildcards or path separators"}};
    for (const auto &c : cases)
        EXPECT_EQ(CheckNewExtension(c.extension, listed), c.refusal) << c.extension;
}

TEST(GaitsmithText, OptionBounds)
{
    const struct
    {
        int stored, resolution, decimals;
    } cases[] = {{-2, 3, 0}, {-1, 3, 0}, {0, 0, 0}, {3, 3, 3}, {5, 5, 3}, {8, 8, 3}, {9, 3, 3}};
    for (const auto &c : cases) {
        EXPECT_EQ(ResolutionFromProfile(c.stored), c.resolution) << c.stored;
        EXPECT_EQ(GaitCycleDecimalsFromProfile(c.stored), c.decimals) << c.stored;
    }
}

TEST(GaitsmithText, ViewerLaunchDecision)
{
    const struct
    {
        std::optional<std::string> exe;
        bool executable;
        ViewerLaunch launch;
    } cases[] = {{std::nullopt, false, ViewerLaunch::OpenByAssociation},
                 {std::string(), false, ViewerLaunch::OpenByAssociation},
                 {std::string("/opt/kvq/kinora"), false, ViewerLaunch::NotFound},
                 {std::string("/opt/kvq/kinora"), true, ViewerLaunch::Start}};
    for (const auto &c : cases)
        EXPECT_EQ(DecideViewerLaunch(c.exe, c.executable), c.launch);
}

constexpr uid_t kNobody = 65534;

// The viewer's program is taken from the machine-wide store only when no one but the user or
// root can change that store file, the folders above it, or the program; otherwise the file
// opens as when no viewer is set up.
TEST(GaitsmithText, ViewerProgramFromSettings_OnlyWhereNoOneElseCanChangeIt)
{
    namespace fs = std::filesystem;
    using platform::Hive;
    using platform::Registry;
    struct Paths
    {
        std::string store, storeFolder, machineFolder, program, programFolder;
    };
    const bool root = ::geteuid() == 0;
    const struct
    {
        const char *name;
        std::function<void(const Paths &)> change;
        bool kept;
        bool needsRoot;
    } cases[] = {
        {"the store and the program private", [](const Paths &) {}, true, false},
        {"a sticky store folder with the user's store",
         [](const Paths &p) { ::chmod(p.storeFolder.c_str(), 01777); }, true, false},
        {"a program that is missing", [](const Paths &p) { fs::remove(p.program); }, true, false},
        {"a store file others may write", [](const Paths &p) { ::chmod(p.store.c_str(), 0666); },
         false, false},
        {"a store folder others may write",
         [](const Paths &p) { ::chmod(p.storeFolder.c_str(), 0777); }, false, false},
        {"a folder above the store others may write",
         [](const Paths &p) { ::chmod(p.machineFolder.c_str(), 0777); }, false, false},
        {"a program group may write", [](const Paths &p) { ::chmod(p.program.c_str(), 0775); },
         false, false},
        {"a program in a folder others may write",
         [](const Paths &p) { ::chmod(p.programFolder.c_str(), 0777); }, false, false},
        {"another user's store file",
         [](const Paths &p) { ASSERT_EQ(::chown(p.store.c_str(), kNobody, kNobody), 0); }, false,
         true},
        {"another user's program",
         [](const Paths &p) { ASSERT_EQ(::chown(p.program.c_str(), kNobody, kNobody), 0); }, false,
         true},
        // The store folder open to all, sticky, and the store written anew by another user.
        {"a store another user wrote",
         [](const Paths &p) {
             const fs::path top = fs::path(p.machineFolder).parent_path();
             ::chmod(top.c_str(), 0755);
             ::chmod(p.storeFolder.c_str(), 01777);
             fs::remove(p.store);
             fs::remove(p.store + ".lock");
             const std::string cache = (top / "cache").string();
             fs::create_directories(cache);
             ASSERT_EQ(::chown(cache.c_str(), kNobody, kNobody), 0);
             const int code = platform_test::runInChild(
                 [&] {
                     ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
                     return Registry::setString(Hive::LocalMachine, kViewerKey, "Exe", p.program)
                                ? 0
                                : 1;
                 },
                 true);
             ASSERT_EQ(code, 0);
             struct stat st
             {
             };
             ASSERT_EQ(::stat(p.store.c_str(), &st), 0);
             ASSERT_EQ(st.st_uid, kNobody);
         },
         false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !root)
            continue; // no other user to be
        testing_support::ScopedConfigHome home;
        testing_support::TempDir bin;
        Paths p;
        p.programFolder = bin.file("bin");
        fs::create_directories(p.programFolder);
        p.program = p.programFolder + "/kinora";
        std::ofstream(p.program) << "#!/bin/sh\n";
        ::chmod(p.program.c_str(), 0755);
        ASSERT_TRUE(Registry::setString(Hive::LocalMachine, kViewerKey, "Exe", p.program));
        p.store = Registry::fileOfKey(Hive::LocalMachine, kViewerKey);
        p.storeFolder = fs::path(p.store).parent_path().string();
        p.machineFolder = home.machineFolder();
        ASSERT_EQ(p.storeFolder, p.machineFolder + "/KVQ");
        ASSERT_EQ(ViewerProgramFromSettings(), p.program);
        c.change(p);
        if (::testing::Test::HasFatalFailure())
            return;
        EXPECT_EQ(ViewerProgramFromSettings(),
                  c.kept ? std::optional<std::string>(p.program) : std::nullopt);
    }
}

} // namespace
