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

#include <csignal>

#include <sys/stat.h>
#include <sys/wait.h>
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
    // Sizes up to 1024 stay in Bytes, and a unit changes only above 1024 of the one before:
    // 1048576 is still "1024 KB", 1 GB and 1 byte shows as "1 GB", and GB is the largest unit, so
    // 5 TB shows as "5120 GB".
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
    // FormatThousands groups digits by three with commas; FormatSizeText keeps one decimal and
    // changes unit at 1024, so 123456 / 1024 = 120.56 gives "120.6 KB", 1234567 / 1048576 = 1.18
    // gives "1.2 MB" and 5000000000 / 1073741824 = 4.66 gives "4.7 GB".
    for (const auto &c : cases) {
        EXPECT_EQ(FormatThousands(std::to_string(c.size)), c.thousands);
        EXPECT_EQ(FormatSizeText(c.size), c.text) << c.size;
    }
}

TEST(GaitsmithText, NewExtensions)
{
    // The list already holds "gcd", so "GCD" is refused as a duplicate, compared regardless of
    // case.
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
    // An empty refusal accepts the extension; "../gcd" gets the dot refusal while "x/gcd" gets the
    // separator one, so the dot is checked first.
    for (const auto &c : cases)
        EXPECT_EQ(CheckNewExtension(c.extension, listed), c.refusal) << c.extension;
}

TEST(GaitsmithText, OptionBounds)
{
    const struct
    {
        int stored, resolution, decimals;
    } cases[] = {{-2, 3, 0}, {-1, 3, 0}, {0, 0, 0}, {3, 3, 3}, {5, 5, 3}, {8, 8, 3}, {9, 3, 3}};
    // Across these cases, resolution keeps a stored value from 0 to 8 and falls back to 3 outside
    // it, as for -1 and 9; decimals are held between 0 and 3, so -2 gives 0 and 5 gives 3.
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
    // No Exe value or an empty one opens the file by association; a set path that is not
    // executable is NotFound, an executable one is started.
    for (const auto &c : cases)
        EXPECT_EQ(DecideViewerLaunch(c.exe, c.executable), c.launch);
}

// Used as the other user's id, for chown and for the child processes that run as that user.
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
    // Cases that chown to another user need root; without it they are skipped.
    const bool root = ::geteuid() == 0;
    constexpr ViewerLaunch Start = ViewerLaunch::Start, NotFound = ViewerLaunch::NotFound,
                           ByAssociation = ViewerLaunch::OpenByAssociation;
    const struct
    {
        const char *name;
        std::function<void(const Paths &)> change;
        ViewerLaunch launch;
        bool needsRoot;
    } cases[] = {
        {"the store and the program private", [](const Paths &) {}, Start, false},
        {"a sticky store folder with the user's store",
         [](const Paths &p) { ::chmod(p.storeFolder.c_str(), 01777); }, Start, false},
        {"a program that is missing", [](const Paths &p) { fs::remove(p.program); }, NotFound,
         false},
        {"a program the user may not run", [](const Paths &p) { ::chmod(p.program.c_str(), 0644); },
         NotFound, false},
        {"a store file others may write", [](const Paths &p) { ::chmod(p.store.c_str(), 0666); },
         ByAssociation, false},
        {"a store folder others may write",
         [](const Paths &p) { ::chmod(p.storeFolder.c_str(), 0777); }, ByAssociation, false},
        {"a folder above the store others may write",
         [](const Paths &p) { ::chmod(p.machineFolder.c_str(), 0777); }, ByAssociation, false},
        {"a program group may write", [](const Paths &p) { ::chmod(p.program.c_str(), 0775); },
         ByAssociation, false},
        {"a program in a folder others may write",
         [](const Paths &p) { ::chmod(p.programFolder.c_str(), 0777); }, ByAssociation, false},
        // Anyone could put a program under the name at any moment.
        {"a program missing from a folder others may write",
         [](const Paths &p) {
             fs::remove(p.program);
             ::chmod(p.programFolder.c_str(), 0777);
         },
         ByAssociation, false},
        {"a program missing from a sticky folder",
         [](const Paths &p) {
             fs::remove(p.program);
             ::chmod(p.programFolder.c_str(), 01777);
         },
         ByAssociation, false},
        {"another user's store file",
         [](const Paths &p) { ASSERT_EQ(::chown(p.store.c_str(), kNobody, kNobody), 0); },
         ByAssociation, true},
        {"another user's program",
         [](const Paths &p) { ASSERT_EQ(::chown(p.program.c_str(), kNobody, kNobody), 0); },
         ByAssociation, true},
        // The store folder open to all, sticky, and the store written anew by another user.
        {"a store another user wrote",
         [](const Paths &p) {
             // The top folder is opened to others so the other user's child can reach the store
             // folder, which is made sticky and open to all so that child may create the store
             // anew.
             const fs::path top = fs::path(p.machineFolder).parent_path();
             ::chmod(top.c_str(), 0755);
             ::chmod(p.storeFolder.c_str(), 01777);
             fs::remove(p.store);
             // The lock file goes as well, so the child's write creates its own.
             fs::remove(p.store + ".lock");
             const std::string cache = (top / "cache").string();
             fs::create_directories(cache);
             ASSERT_EQ(::chown(cache.c_str(), kNobody, kNobody), 0);
             // The child runs as the other user, with a cache folder that user owns.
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
             // The store now belongs to the other user, which is what the check must refuse.
             ASSERT_EQ(st.st_uid, kNobody);
         },
         ByAssociation, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !root)
            continue; // no other user to be
        // Each case gets its own config home, so the machine-wide store it writes starts empty.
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
        // The machine-wide store of the viewer's key lies in the "KVQ" folder under the machine
        // folder.
        ASSERT_EQ(p.storeFolder, p.machineFolder + "/KVQ");
        {
            // Before the change the private setup must start the program, so the change alone is
            // what alters the outcome below.
            const ViewerProgram viewer = ViewerProgramFromSettings();
            ASSERT_EQ(viewer.launch, Start);
            EXPECT_EQ(viewer.program.Path(), p.program);
        }
        c.change(p);
        // A failed ASSERT inside change only leaves the lambda, so the test is stopped here.
        if (::testing::Test::HasFatalFailure())
            return;
        const ViewerProgram viewer = ViewerProgramFromSettings();
        EXPECT_EQ(viewer.launch, c.launch);
        // The program is held open only when it is to be started.
        EXPECT_EQ(viewer.program.IsOpen(), c.launch == Start);
    }
}

// The viewer's name is missing from a folder that others may write, and another user renames a
// script of theirs in and out under that name: each double-click's check and start act on one
// descriptor, so the script never runs as the user, whatever instant the rename falls on.
TEST(GaitsmithText, ViewerNameAnotherUserRenamesAScriptUnder_NeverStartsIt)
{
    namespace fs = std::filesystem;
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to be a second user";
    if (::access("/usr/bin/python3", X_OK) != 0)
        GTEST_SKIP() << "needs /usr/bin/python3 for the other user's renames";
    testing_support::ScopedConfigHome home;
    testing_support::TempDir dir;
    ::chmod(dir.path().c_str(), 0755);
    // The viewer's name lies in a folder open to all, where it is missing.
    const std::string shared = dir.file("shared");
    fs::create_directory(shared);
    ::chmod(shared.c_str(), 0777);
    const std::string program = shared + "/kinora";
    const std::string ran = shared + "/ran";
    ASSERT_TRUE(
        platform::Registry::setString(platform::Hive::LocalMachine, kViewerKey, "Exe", program));
    // The other user writes the script aside, then renames it in and out as fast as it can.
    const std::string renamer = "import os\n"
                                "a, b = '" +
                                shared + "/aside', '" + program +
                                "'\n"
                                "with open(a, 'w') as f: f.write('#!/bin/sh\\necho x >> " +
                                ran +
                                "\\n')\n"
                                "os.chmod(a, 0o755)\n"
                                "open('" +
                                shared +
                                "/ready', 'w').close()\n"
                                "while True:\n"
                                "    os.rename(a, b)\n"
                                "    os.rename(b, a)\n";
    // The forked child runs the renamer with user and group 65534 through setpriv; 127 means the
    // exec failed.
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        ::execlp("setpriv", "setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                 "/usr/bin/python3", "-c", renamer.c_str(), static_cast<char *>(nullptr));
        ::_exit(127);
    }
    // Waits up to about ten seconds, 10000 sleeps of one millisecond, for the renamer's ready
    // file.
    for (int wait = 0; wait < 10000 && !fs::exists(shared + "/ready"); ++wait)
        ::usleep(1000);
    if (!fs::exists(shared + "/ready")) {
        ::kill(other, SIGKILL);
        ::waitpid(other, nullptr, 0);
        FAIL() << "the other user's renamer did not start";
    }
    int starts = 0, notFound = 0;
    // A thousand decisions, each started from the descriptor it checked, so a rename between check
    // and start cannot change what runs.
    for (int i = 0; i < 1000; ++i) {
        const ViewerProgram viewer = ViewerProgramFromSettings();
        if (viewer.launch == ViewerLaunch::Start && viewer.program.Start({"/data/trial.gcd"}))
            ++starts;
        notFound += viewer.launch == ViewerLaunch::NotFound ? 1 : 0;
    }
    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
    EXPECT_EQ(starts, 0);
    // No try may start the script or report NotFound: in a folder others may write, every try
    // falls back to opening by association.
    EXPECT_EQ(notFound, 0);
    // The script appends to this file when it runs, so its absence shows it never ran.
    EXPECT_FALSE(fs::exists(ran));
}

} // namespace
