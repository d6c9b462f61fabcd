// Activation by program identifier and class identifier, and the checks on what is loaded.
#include "platform/com/Activation.h"
#include "platform/base/Registry.h"
#include "platform/com/Bstr.h"
#include "platform/com/Guid.h"
#include "platform/com/Registration.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform::com;
using platform::Hive;
using platform::Registry;

namespace {

constexpr CLSID CLSID_TestObject = {0x5E1F0A11, 0x7C2B, 0x4D3E, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr GUID LIBID_Test = {0x5E1F0A12, 0x7C2B, 0x4D3E, {1, 2, 3, 4, 5, 6, 7, 8}};

ClassRegistration testClass()
{
    return {CLSID_TestObject, "Test Class", "Test.Object.1",
            "Test.Object",    "Apartment",  LIBID_Test};
}

// A copy of the test server made in folder (made when missing) under name, executable by all.
std::string copyTestServer(const std::string &folder, const std::string &name)
{
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/" + name;
    std::filesystem::copy_file(KVQ_COM_TEST_SERVER, path);
    chmod(path.c_str(), 0755);
    return path;
}

class Activation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The user's own store, even when the tests run as root.
        setRegistrationScope(RegistrationScope::CurrentUser);
        ASSERT_EQ(registerClass(testClass(), KVQ_COM_TEST_SERVER), S_OK);
    }
    void TearDown() override
    {
        setRegistrationScope(std::nullopt);
        setServerCheckedHook(nullptr);
    }
    std::string storeFile() const
    {
        return Registry::fileOfKey(Hive::ClassesRoot, classKey(CLSID_TestObject));
    }
    testing_support::ScopedConfigHome m_home;
};

} // namespace

TEST_F(Activation, ProgId_CreatesTheObjectAndUnloadsWhenReleased)
{
    IUnknown *object = nullptr;
    ASSERT_EQ(
        createInstanceByProgId("test.object", IID_IUnknown, reinterpret_cast<void **>(&object)),
        S_OK);
    ASSERT_NE(object, nullptr);
    CoFreeUnusedLibraries();
    EXPECT_EQ(loadedServerCount(), 1); // the object keeps its library loaded
    object->Release();
    CoFreeUnusedLibraries();
    EXPECT_EQ(loadedServerCount(), 0);
}

TEST_F(Activation, Registration_WritesTheKeysAndUnregistrationRemovesThem)
{
    const std::string key = classKey(CLSID_TestObject);
    EXPECT_EQ(Registry::getString(Hive::ClassesRoot, "Test.Object\\CurVer", ""), "Test.Object.1");
    EXPECT_EQ(Registry::getString(Hive::ClassesRoot, key + "\\InprocServer32", "ThreadingModel"),
              "Apartment");
    EXPECT_TRUE(Registry::keyExists(Hive::ClassesRoot, key + "\\Programmable"));
    // A second registration leaves one fresh class key: no stale subkey survives.
    ASSERT_TRUE(Registry::setString(Hive::ClassesRoot, key + "\\Stale", "", "x"));
    ASSERT_EQ(registerClass(testClass(), KVQ_COM_TEST_SERVER), S_OK);
    EXPECT_FALSE(Registry::keyExists(Hive::ClassesRoot, key + "\\Stale"));
    ASSERT_EQ(unregisterClass(testClass()), S_OK);
    EXPECT_FALSE(Registry::keyExists(Hive::ClassesRoot, "Test.Object"));
    EXPECT_FALSE(Registry::keyExists(Hive::ClassesRoot, "Test.Object.1"));
    EXPECT_FALSE(Registry::keyExists(Hive::ClassesRoot, key));
    IUnknown *object = nullptr;
    EXPECT_EQ(
        createInstanceByProgId("Test.Object", IID_IUnknown, reinterpret_cast<void **>(&object)),
        CO_E_CLASSSTRING);
    EXPECT_EQ(CoCreateInstance(CLSID_TestObject, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void **>(&object)),
              REGDB_E_CLASSNOTREG);
}

TEST_F(Activation, LibraryPath_MustBeAbsoluteAndARegularFile)
{
    const std::string key = classKey(CLSID_TestObject) + "\\InprocServer32";
    testing_support::TempDir dir;
    for (const std::string &path :
         {std::string("libkvq_com_test_server.so"), dir.path(), dir.file("missing.so")}) {
        ASSERT_TRUE(Registry::setString(Hive::ClassesRoot, key, "", path));
        IUnknown *object = nullptr;
        EXPECT_EQ(CoCreateInstance(CLSID_TestObject, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                   reinterpret_cast<void **>(&object)),
                  CO_E_DLLNOTFOUND)
            << path;
        EXPECT_EQ(object, nullptr);
    }
    // A regular file that is no library fails to load and is reported, not run.
    ASSERT_TRUE(Registry::setString(Hive::ClassesRoot, key, "", dir.write("fake.so", "not elf")));
    IUnknown *object = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_TestObject, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void **>(&object)),
              CO_E_ERRORINDLL);
}

TEST_F(Activation, StoreOthersCanWrite_IsNotTrusted)
{
    const std::string file = storeFile();
    ASSERT_EQ(chmod(file.c_str(), 0622), 0);
    std::string why;
    EXPECT_FALSE(isPrivateStoreFile(file, &why));
    EXPECT_NE(why.find("others can write"), std::string::npos);
    IUnknown *object = nullptr;
    EXPECT_EQ(
        createInstanceByProgId("Test.Object", IID_IUnknown, reinterpret_cast<void **>(&object)),
        CO_E_CLASSSTRING);
    ASSERT_EQ(chmod(file.c_str(), 0600), 0);
    const std::string folder = file.substr(0, file.find_last_of('/'));
    ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
    EXPECT_FALSE(isPrivateStoreFile(file));
    EXPECT_EQ(CoCreateInstance(CLSID_TestObject, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void **>(&object)),
              REGDB_E_CLASSNOTREG);
    ASSERT_EQ(chmod(folder.c_str(), 0700), 0);
    EXPECT_TRUE(isPrivateStoreFile(file));
}

TEST_F(Activation, Factory_RefusesAggregationAndCountsServerLocks)
{
    IClassFactory *factory = nullptr;
    ASSERT_EQ(CoGetClassObject(CLSID_TestObject, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                               reinterpret_cast<void **>(&factory)),
              S_OK);
    IUnknown *object = nullptr;
    EXPECT_EQ(factory->CreateInstance(reinterpret_cast<IUnknown *>(factory), IID_IUnknown,
                                      reinterpret_cast<void **>(&object)),
              CLASS_E_NOAGGREGATION);
    EXPECT_EQ(
        factory->CreateInstance(nullptr, IID_IClassFactory, reinterpret_cast<void **>(&object)),
        E_NOINTERFACE);
    factory->LockServer(1);
    factory->Release();
    CoFreeUnusedLibraries();
    EXPECT_EQ(loadedServerCount(), 1);
    ASSERT_EQ(CoGetClassObject(CLSID_TestObject, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                               reinterpret_cast<void **>(&factory)),
              S_OK);
    factory->LockServer(0);
    factory->Release();
    CoFreeUnusedLibraries();
    EXPECT_EQ(loadedServerCount(), 0);
}

TEST_F(Activation, ConfigurationFolderOthersCanWrite_IsNotTrusted)
{
    const std::string file = storeFile();
    const std::string config = m_home.userFolder();
    ASSERT_TRUE(isPrivateStoreFile(file));
    ASSERT_EQ(chmod(config.c_str(), 0757), 0);
    std::string why;
    EXPECT_FALSE(isPrivateStoreFile(file, &why));
    EXPECT_NE(why.find("others can write the registry folder: " + config), std::string::npos)
        << why;
    IUnknown *object = nullptr;
    EXPECT_EQ(
        createInstanceByProgId("Test.Object", IID_IUnknown, reinterpret_cast<void **>(&object)),
        CO_E_CLASSSTRING);
    EXPECT_EQ(object, nullptr);
    ASSERT_EQ(chmod(config.c_str(), 0700), 0);
    EXPECT_TRUE(isPrivateStoreFile(file));
}

TEST_F(Activation, LibraryOthersCouldReplace_IsNotLoaded)
{
    namespace fs = std::filesystem;
    testing_support::TempDir dir;
    const std::string key = classKey(CLSID_TestObject) + "\\InprocServer32";
    const std::string privateCopy = copyTestServer(dir.file("private"), "server.so");
    ASSERT_EQ(chmod(dir.file("private").c_str(), 0755), 0);
    EXPECT_TRUE(isTrustedLibrary(privateCopy));

    // A sticky folder open to all (as /tmp is) lets no one else rename the user's own entries.
    const std::string stickyFolder = dir.file("sticky");
    const std::string inStickyFolder = copyTestServer(stickyFolder + "/mine", "server.so");
    ASSERT_EQ(chmod(stickyFolder.c_str(), 01777), 0);
    EXPECT_TRUE(isTrustedLibrary(inStickyFolder));

    const std::string openFolder = dir.file("open");
    const std::string inOpenFolder = copyTestServer(openFolder, "server.so");
    const std::string belowOpenFolder = copyTestServer(openFolder + "/closed", "server.so");
    ASSERT_EQ(chmod(openFolder.c_str(), 0777), 0);
    const std::string writable = copyTestServer(dir.file("private"), "writable.so");
    ASSERT_EQ(chmod(writable.c_str(), 0775), 0);
    const std::string link = dir.file("private/link.so");
    fs::create_symlink(inOpenFolder, link);
    const std::string linkInOpenFolder = openFolder + "/link.so";
    fs::create_symlink(privateCopy, linkInOpenFolder);
    struct Case
    {
        const char *name;
        std::string path;
        std::string reason;
    };
    const std::string openFolderReason =
        "the folder of the server library belongs to another user or others can write it: " +
        fs::canonical(openFolder).string();
    std::vector<Case> cases = {
        {"group may write the library", writable, "others can write it"},
        {"the library's folder is open to all", inOpenFolder, openFolderReason},
        {"a folder further up is open to all", belowOpenFolder, openFolderReason},
        {"a link to a library in an open folder", link, openFolderReason},
        // Others could point it at any library.
        {"a link in an open folder to a private library", linkInOpenFolder, openFolderReason},
    };
    if (geteuid() == 0) {
        const std::string foreign = copyTestServer(dir.file("private"), "foreign.so");
        ASSERT_EQ(chown(foreign.c_str(), 65534, 65534), 0);
        cases.push_back({"another user's library", foreign, "belongs to another user"});
        const std::string foreignFolder = dir.file("foreign");
        const std::string inForeignFolder = copyTestServer(foreignFolder, "server.so");
        ASSERT_EQ(chown(foreignFolder.c_str(), 65534, 65534), 0);
        cases.push_back({"another user's folder", inForeignFolder, "folder of the server library"});
        const std::string theirs = stickyFolder + "/theirs";
        const std::string inTheirs = copyTestServer(theirs, "server.so");
        ASSERT_EQ(chown(theirs.c_str(), 65534, 65534), 0);
        cases.push_back({"another user's folder in a sticky folder", inTheirs,
                         "folder of the server library belongs to another user or others can "
                         "write it: " +
                             fs::canonical(stickyFolder).string()});
        const std::string theirLink = stickyFolder + "/their-link.so";
        fs::create_symlink(privateCopy, theirLink);
        ASSERT_EQ(lchown(theirLink.c_str(), 65534, 65534), 0);
        cases.push_back({"another user's link in a sticky folder", theirLink,
                         "folder of the server library belongs to another user or others can "
                         "write it: " +
                             fs::canonical(stickyFolder).string()});
    }
    const int loadedBefore = loadedServerCount();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_FALSE(isTrustedLibrary(c.path, &why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        ASSERT_TRUE(Registry::setString(Hive::ClassesRoot, key, "", c.path));
        IUnknown *object = nullptr;
        EXPECT_EQ(CoCreateInstance(CLSID_TestObject, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                   reinterpret_cast<void **>(&object)),
                  E_ACCESSDENIED);
        EXPECT_EQ(object, nullptr);
    }
    EXPECT_EQ(loadedServerCount(), loadedBefore);
}

namespace {

// True when the process maps the file at path (its real path, as the kernel names it).
bool isMapped(const std::string &path)
{
    const std::string maps = testing_support::readFile("/proc/self/maps");
    return maps.find(" " + path + "\n") != std::string::npos;
}

} // namespace

// A registered path that is a link loads the file the link led to when it was checked: the link,
// swapped by its owner for one to another library between the check and the load, cannot lead
// the load there; nor does a file put in the checked one's place. (A link in a folder others may
// write is not followed at all.)
TEST_F(Activation, LinkedLibrary_LoadsTheCheckedTarget_EvenWhenTheLinkIsSwappedAfterTheCheck)
{
    namespace fs = std::filesystem;
    testing_support::TempDir dir;
    const std::string key = classKey(CLSID_TestObject) + "\\InprocServer32";
    auto copyServer = [](const std::string &folder, const std::string &name) {
        return fs::canonical(copyTestServer(folder, name)).string();
    };
    const std::string target = copyServer(dir.file("private"), "server.so");
    ASSERT_EQ(chmod(dir.file("private").c_str(), 0755), 0);
    const std::string openFolder = dir.file("open");
    const std::string other = copyServer(openFolder, "other.so");
    ASSERT_EQ(chmod(openFolder.c_str(), 0777), 0);
    std::filesystem::create_directories(dir.file("links"));
    const std::string link = dir.file("links/link.so");

    enum class Swap { None, Link, CheckedFile };
    struct Case
    {
        const char *name;
        Swap swap;          // what changes once the checks passed
        const char *mapped; // what the kernel calls the file mapped, after its path
    };
    const Case cases[] = {
        {"a link left alone", Swap::None, ""},
        {"the link pointed at another library", Swap::Link, ""},
        // Only the owner of the closed folder can do this; the file checked is still the one
        // loaded, though no longer by that name.
        {"the checked file replaced", Swap::CheckedFile, " (deleted)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(link);
        fs::create_symlink(target, link);
        ASSERT_TRUE(Registry::setString(Hive::ClassesRoot, key, "", link));
        int swaps = 0;
        setServerCheckedHook([&](const std::string &path, int) {
            EXPECT_EQ(path, link);
            if (c.swap == Swap::Link) {
                fs::remove(link);
                fs::create_symlink(other, link);
            } else if (c.swap == Swap::CheckedFile) {
                fs::copy_file(KVQ_COM_TEST_SERVER, target + ".new");
                fs::rename(target + ".new", target);
            }
            ++swaps;
        });
        IUnknown *object = nullptr;
        const HRESULT hr = CoCreateInstance(CLSID_TestObject, nullptr, CLSCTX_INPROC_SERVER,
                                            IID_IUnknown, reinterpret_cast<void **>(&object));
        setServerCheckedHook(nullptr);
        EXPECT_EQ(swaps, 1);
        EXPECT_EQ(hr, S_OK);
        EXPECT_TRUE(isMapped(target + c.mapped));
        EXPECT_EQ(isMapped(target), c.swap != Swap::CheckedFile);
        EXPECT_FALSE(isMapped(other));
        if (object)
            object->Release();
        CoFreeUnusedLibraries();
        EXPECT_FALSE(isMapped(target + c.mapped));
    }
}

namespace {

// A child process that exchanges two folders by name as fast as it can, as the given user (a
// test run as root acts as another user; any other run as itself), until the object goes.
class FolderSwapper
{
public:
    FolderSwapper(const std::string &a, const std::string &b, uid_t user) : m_pid(fork())
    {
        if (m_pid != 0)
            return;
        if (user != geteuid() &&
            (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0))
            _exit(2);
        for (;;) {
            if (renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) != 0)
                _exit(3);
        }
    }
    ~FolderSwapper()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    FolderSwapper(const FolderSwapper &) = delete;
    FolderSwapper &operator=(const FolderSwapper &) = delete;

    // False once the child has stopped (a swap it was not allowed to make).
    bool running() const { return m_pid > 0 && waitpid(m_pid, nullptr, WNOHANG) == 0; }

private:
    pid_t m_pid;
};

// The device and inode of the file mapped at address, as /proc/self/maps gives them; empty for
// memory that maps no file.
std::string mappedFileAt(const void *address)
{
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::istringstream maps(testing_support::readFile("/proc/self/maps"));
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream fields(line);
        std::string range, perms, offset, device, inode;
        fields >> range >> perms >> offset >> device >> inode;
        const std::size_t dash = range.find('-');
        const auto begin = std::stoull(range.substr(0, dash), nullptr, 16);
        const auto end = std::stoull(range.substr(dash + 1), nullptr, 16);
        if (begin <= at && at < end)
            return inode == "0" ? std::string() : device + " " + inode;
    }
    return {};
}

// Activates the test class once: gives the file the class factory came from (by the mapping of
// its table of methods, which lies in the library's image) and unloads the library again.
HRESULT activateOnce(std::string &loadedFile)
{
    loadedFile.clear();
    IClassFactory *factory = nullptr;
    const HRESULT hr = CoGetClassObject(CLSID_TestObject, CLSCTX_INPROC_SERVER, nullptr,
                                        IID_IClassFactory, reinterpret_cast<void **>(&factory));
    if (SUCCEEDED(hr)) {
        loadedFile = mappedFileAt(*reinterpret_cast<void **>(factory));
        factory->Release();
    }
    CoFreeUnusedLibraries();
    return hr;
}

constexpr int kRaceActivations = 2000;
// Fewer where each activation walks through the folder being swapped, which the swaps slow down
// (the test has been run by hand with 10,000).
constexpr int kConfigurationSwapActivations = 500;

} // namespace

// The library lies in a folder of its owner's inside a folder anyone may write (without the
// sticky bit): another user may swap that folder for one of their own at any moment, so nothing
// below it is trusted, and while another user's process swaps, no activation loads anything.
TEST_F(Activation, FolderOthersMayRename_NothingBelowItLoadsWhileAnotherUserSwapsIt)
{
    namespace fs = std::filesystem;
    testing_support::TempDir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0); // the other user can reach ww
    const std::string ww = fs::canonical(dir.path()).string() + "/ww";
    const std::string mine = copyTestServer(ww + "/sub", "lib.so");
    const std::string theirs = copyTestServer(ww + "/theirs", "lib.so");
    ASSERT_EQ(chmod(ww.c_str(), 0777), 0);
    const uid_t other = geteuid() == 0 ? 65534 : geteuid();
    ASSERT_EQ(chown((ww + "/theirs").c_str(), other, other), 0);
    ASSERT_EQ(chown(theirs.c_str(), other, other), 0);
    std::string why;
    EXPECT_FALSE(isTrustedLibrary(mine, &why));
    EXPECT_EQ(why, "the folder of the server library belongs to another user or others can "
                   "write it: " +
                       ww);
    ASSERT_TRUE(Registry::setString(Hive::ClassesRoot,
                                    classKey(CLSID_TestObject) + "\\InprocServer32", "", mine));

    int loads = 0;
    int foreignLoads = 0;
    std::set<ino_t> seen; // the files the registered path named, to show the swaps ran
    {
        FolderSwapper swapper(ww + "/sub", ww + "/theirs", other);
        struct stat st
        {
        };
        for (int i = 0; i < kRaceActivations; ++i) {
            if (stat(mine.c_str(), &st) == 0)
                seen.insert(st.st_ino);
            std::string loaded;
            const HRESULT hr = activateOnce(loaded);
            EXPECT_EQ(hr, E_ACCESSDENIED);
            loads += SUCCEEDED(hr);
            foreignLoads += SUCCEEDED(hr) && stat(theirs.c_str(), &st) == 0 &&
                            loaded.ends_with(" " + std::to_string(st.st_ino));
        }
        EXPECT_TRUE(swapper.running());
    }
    RecordProperty("foreign_loads", foreignLoads);
    RecordProperty("loads", loads);
    EXPECT_EQ(foreignLoads, 0) << "of " << kRaceActivations;
    EXPECT_EQ(loads, 0) << "of " << kRaceActivations;
    EXPECT_EQ(seen.size(), 2u);
}

// The user's configuration folder lies in a folder anyone may write (without the sticky bit):
// another user may swap it for another configuration folder at any moment, and so choose what
// the classes root names. No store below it is trusted, and while another user's process swaps
// it with one that registers another library, no activation loads anything.
TEST_F(Activation, ConfigurationFolderOthersMayRename_NothingLoadsWhileAnotherUserSwapsIt)
{
    namespace fs = std::filesystem;
    testing_support::TempDir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0); // the other user can reach ww
    const std::string ww = fs::canonical(dir.path()).string() + "/ww";
    const std::string mine = copyTestServer(dir.file("libs"), "mine.so");
    const std::string theirs = copyTestServer(dir.file("libs"), "theirs.so");
    // Two closed configuration folders, each registering one of the two libraries.
    for (const auto &[folder, library] :
         {std::pair{ww + "/config", mine}, {ww + "/other", theirs}}) {
        fs::create_directories(folder);
        ASSERT_EQ(chmod(folder.c_str(), 0700), 0);
        testing_support::ScopedEnv home("XDG_CONFIG_HOME", folder);
        ASSERT_EQ(registerClass(testClass(), library), S_OK);
    }
    ASSERT_EQ(chmod(ww.c_str(), 0777), 0);
    testing_support::ScopedEnv home("XDG_CONFIG_HOME", ww + "/config");
    // The settings as a whole are refused there, and the user is told so.
    EXPECT_FALSE(isPrivateStoreFile(storeFile()));
    EXPECT_EQ(Registry::settingsNotice(),
              ww + "/config/KVQ/ is not a folder of your own that nobody else may change: "
                   "settings are not read or kept");
    const uid_t other = geteuid() == 0 ? 65534 : geteuid();

    int loads = 0;
    int foreignLoads = 0;
    std::set<ino_t> seen; // the configuration folders the path named, to show the swaps ran
    struct stat st
    {
    };
    ASSERT_EQ(stat(theirs.c_str(), &st), 0);
    const std::string theirsMapped = " " + std::to_string(st.st_ino);
    {
        FolderSwapper swapper(ww + "/config", ww + "/other", other);
        for (int i = 0; i < kConfigurationSwapActivations; ++i) {
            if (stat((ww + "/config").c_str(), &st) == 0)
                seen.insert(st.st_ino);
            std::string loaded;
            const HRESULT hr = activateOnce(loaded);
            EXPECT_EQ(hr, REGDB_E_CLASSNOTREG);
            loads += SUCCEEDED(hr);
            foreignLoads += SUCCEEDED(hr) && loaded.ends_with(theirsMapped);
        }
        EXPECT_TRUE(swapper.running());
    }
    RecordProperty("foreign_loads", foreignLoads);
    RecordProperty("loads", loads);
    EXPECT_EQ(foreignLoads, 0) << "of " << kConfigurationSwapActivations;
    EXPECT_EQ(loads, 0) << "of " << kConfigurationSwapActivations;
    EXPECT_EQ(seen.size(), 2u);
}

// Folders of the user's own that the user swaps are trusted, so each activation takes whichever
// library the path names when it is checked; what is loaded is always that library, however
// the folders change between the check and the load.
TEST_F(Activation, FolderSwappedByItsOwner_TheLibraryLoadedIsTheOneChecked)
{
    namespace fs = std::filesystem;
    testing_support::TempDir dir;
    const std::string own = fs::canonical(dir.path()).string() + "/own";
    const std::string path = copyTestServer(own + "/sub", "lib.so");
    copyTestServer(own + "/other", "lib.so");
    ASSERT_EQ(chmod(own.c_str(), 0755), 0);
    ASSERT_TRUE(isTrustedLibrary(path));
    ASSERT_TRUE(Registry::setString(Hive::ClassesRoot,
                                    classKey(CLSID_TestObject) + "\\InprocServer32", "", path));
    // The two libraries as files (inodes) and as the kernel shows them mapped, one load each.
    auto swap = [&] {
        return renameat2(AT_FDCWD, (own + "/sub").c_str(), AT_FDCWD, (own + "/other").c_str(),
                         RENAME_EXCHANGE) == 0;
    };
    struct stat st
    {
    };
    ino_t inode[2] = {};
    std::string mapped[2];
    for (int k = 0; k < 2; ++k) {
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        inode[k] = st.st_ino;
        ASSERT_EQ(activateOnce(mapped[k]), S_OK);
        ASSERT_FALSE(mapped[k].empty());
        ASSERT_TRUE(swap());
    }
    ASSERT_NE(mapped[0], mapped[1]);
    auto which = [&](ino_t i) { return i == inode[0] ? 0 : i == inode[1] ? 1 : -1; };

    int checked = -1;
    int swappedMeanwhile = 0; // activations whose path named the other library when loaded
    setServerCheckedHook([&](const std::string &, int fd) {
        checked = fstat(fd, &st) == 0 ? which(st.st_ino) : -1;
        usleep(20);
        swappedMeanwhile += stat(path.c_str(), &st) == 0 && which(st.st_ino) != checked;
    });
    int failures = 0;
    int foreignLoads = 0;
    int loadsOf[2] = {};
    {
        FolderSwapper swapper(own + "/sub", own + "/other", geteuid());
        for (int i = 0; i < kRaceActivations; ++i) {
            checked = -1;
            std::string loaded;
            if (FAILED(activateOnce(loaded))) {
                ++failures;
                continue;
            }
            const int got = loaded == mapped[0] ? 0 : loaded == mapped[1] ? 1 : -1;
            foreignLoads += got != checked || got < 0;
            loadsOf[std::max(got, 0)] += got >= 0;
        }
        EXPECT_TRUE(swapper.running());
    }
    setServerCheckedHook(nullptr);
    RecordProperty("foreign_loads", foreignLoads);
    RecordProperty("loads_of_first", loadsOf[0]);
    RecordProperty("loads_of_second", loadsOf[1]);
    RecordProperty("swapped_between_check_and_load", swappedMeanwhile);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(foreignLoads, 0) << "of " << kRaceActivations;
    // Both libraries were loaded, and the path changed under many of the loads.
    EXPECT_GT(loadsOf[0], 0);
    EXPECT_GT(loadsOf[1], 0);
    EXPECT_GT(swappedMeanwhile, 0);
    EXPECT_EQ(loadedServerCount(), 0);
}

// The machine-wide store: every user's activation reads it after the user's own store, so the
// user's own registration wins; it is read only when root's and no one else may change it.
TEST_F(Activation, MachineWideStore_ReadAfterTheUsersOwnAndOnlyWhenRoots)
{
    ASSERT_EQ(unregisterClass(testClass()), S_OK);
    testing_support::TempDir dir;
    const std::string machineServer = copyTestServer(dir.file("lib"), "libmachine.so");
    // Root registers for all users when no scope is set, as an installer's DllRegisterServer.
    const bool root = ::geteuid() == 0;
    setRegistrationScope(root ? std::nullopt : std::optional(RegistrationScope::AllUsers));
    ASSERT_EQ(registerClass(testClass(), machineServer), S_OK);
    setRegistrationScope(RegistrationScope::CurrentUser);
    EXPECT_TRUE(Registry::keyExists(Hive::LocalMachine, "Software\\Classes\\Test.Object"));
    EXPECT_FALSE(Registry::keyExists(Hive::ClassesRoot, "Test.Object"));
    const std::string file =
        Registry::fileOfKey(Hive::LocalMachine, "Software\\Classes\\" + classKey(CLSID_TestObject) +
                                                    "\\InprocServer32");
    ASSERT_EQ(file, m_home.machineFolder() + "/KVQ/Registry.ini");
    EXPECT_EQ(classesStoreFolder(RegistrationScope::AllUsers), m_home.machineFolder() + "/KVQ/");
    std::string loaded;
    setServerCheckedHook([&](const std::string &path, int) { loaded = path; });
    auto create = [&] {
        loaded.clear();
        IUnknown *object = nullptr;
        const HRESULT hr =
            createInstanceByProgId("Test.Object", IID_IUnknown, reinterpret_cast<void **>(&object));
        if (object)
            object->Release();
        return hr;
    };
    std::string why;
    if (!root) {
        // The user's own file: not root's, so not what an installer wrote.
        EXPECT_EQ(create(), CO_E_CLASSSTRING);
        EXPECT_FALSE(isMachineStoreFile(file, &why));
        EXPECT_NE(why.find("does not belong to root"), std::string::npos) << why;
        return;
    }
    EXPECT_TRUE(isMachineStoreFile(file));
    EXPECT_EQ(create(), S_OK);
    EXPECT_EQ(loaded, machineServer);
    ASSERT_EQ(registerClass(testClass(), KVQ_COM_TEST_SERVER), S_OK);
    EXPECT_EQ(create(), S_OK);
    EXPECT_EQ(loaded, KVQ_COM_TEST_SERVER);
    ASSERT_EQ(unregisterClass(testClass()), S_OK);

    const std::string folder = m_home.machineFolder() + "/KVQ";
    const struct
    {
        const char *name;
        std::function<int()> change, undo;
        const char *why;
    } cases[] = {
        {"a store of another user", [&] { return chown(file.c_str(), 65534, 65534); },
         [&] { return chown(file.c_str(), 0, 0); }, "others can write the registry file"},
        {"a store others may write", [&] { return chmod(file.c_str(), 0666); },
         [&] { return chmod(file.c_str(), 0644); }, "others can write the registry file"},
        {"a store folder others may write", [&] { return chmod(folder.c_str(), 0777); },
         [&] { return chmod(folder.c_str(), 0755); }, "others can write the registry folder"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.change(), 0);
        EXPECT_EQ(create(), CO_E_CLASSSTRING);
        EXPECT_TRUE(loaded.empty());
        why.clear();
        EXPECT_FALSE(isMachineStoreFile(file, &why));
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        ASSERT_EQ(c.undo(), 0);
        EXPECT_EQ(create(), S_OK);
    }
    setRegistrationScope(RegistrationScope::AllUsers);
    ASSERT_EQ(unregisterClass(testClass()), S_OK);
    EXPECT_EQ(create(), CO_E_CLASSSTRING);
}
