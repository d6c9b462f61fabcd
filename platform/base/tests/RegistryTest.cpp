// The registry store: where keys live, values that round-trip any bytes, case, enumeration,
// hand-written and broken files, writes the user may not make, and files read once while they
// do not change.
#include "platform/base/Registry.h"

#include "platform/base/NumberText.h"
#include "testing/ChildProcess.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::Hive;
using platform::Registry;
using testing_support::readFile;
using testing_support::ScopedConfigHome;

namespace {

// The key most tests use; the FileOfKey table shows it lands in Kinora.ini of the user folder,
// under the section Settings.
const char kKinora[] = "Software\\Kvq\\Kinora\\Settings";

// Returns each of the 256 byte values once, in ascending order, NUL and bytes that are no valid
// UTF-8 included, so a value built from it checks that strings round-trip any byte.
std::string allBytes()
{
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes.push_back(static_cast<char>(i));
    return bytes;
}

} // namespace

// Each row gives a key and the file and section it must map to. After "Software\KVQ\", compared
// without case, the next part names the file and the rest is the section; empty parts are dropped,
// so "\Software\\KVQ\Seekwell\A\B\" gives Seekwell.ini and "A\B". Keys of other vendors, and parts
// such as "..", "a/b" or "Registry" that cannot name a file of their own, go whole into
// Registry.ini. ClassesRoot keys land in the user folder under "Software\Classes".
TEST(Registry, FileOfKey_MapsProgramKeysToTheirOwnFile)
{
    ScopedConfigHome home;
    // Expected paths are built from the folders ScopedConfigHome reports, with the store's KVQ
    // folder below each.
    const std::string user = home.userFolder() + "/KVQ/";
    const std::string machine = home.machineFolder() + "/KVQ/";
    struct Case
    {
        Hive hive;
        const char *key;
        std::string file;
        const char *section;
    } const cases[] = {
        {Hive::CurrentUser, "Software\\Kvq\\Kinora\\Settings", user + "Kinora.ini", "Settings"},
        {Hive::CurrentUser, "software\\KVQ\\Stavlo\\Recent File List", user + "Stavlo.ini",
         "Recent File List"},
        {Hive::CurrentUser, "Software\\KVQ\\Gaitsmith", user + "Gaitsmith.ini", ""},
        {Hive::CurrentUser, "\\Software\\\\KVQ\\Seekwell\\A\\B\\", user + "Seekwell.ini", "A\\B"},
        {Hive::LocalMachine, "Software\\KVQ\\Kinora", machine + "Kinora.ini", ""},
        {Hive::CurrentUser, "Software\\Other\\X", user + "Registry.ini", "Software\\Other\\X"},
        {Hive::ClassesRoot, "CLSID\\{1}", user + "Registry.ini", "Software\\Classes\\CLSID\\{1}"},
        // Names that are no safe file name stay in the shared file.
        {Hive::CurrentUser, "Software\\KVQ\\..\\x", user + "Registry.ini", "Software\\KVQ\\..\\x"},
        {Hive::CurrentUser, "Software\\KVQ\\a/b", user + "Registry.ini", "Software\\KVQ\\a/b"},
        {Hive::CurrentUser, "Software\\KVQ\\Registry\\x", user + "Registry.ini",
         "Software\\KVQ\\Registry\\x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        std::string section;
        // The file is the return value; the section comes back through the out parameter.
        EXPECT_EQ(Registry::fileOfKey(c.hive, c.key, &section), c.file);
        EXPECT_EQ(section, c.section);
    }
}

// An empty XDG_CONFIG_HOME counts as unset, so the user hive falls back to HOME plus ".config".
// For the machine hive, a list whose first entry is relative gives the standard "/etc/xdg", not
// its later absolute entry; a list of absolute folders gives its first one.
TEST(Registry, HiveFolder_FallsBackToStandardFolders)
{
    testing_support::ScopedEnv noHome("XDG_CONFIG_HOME", "");
    testing_support::ScopedEnv home("HOME", "/home/someone");
    testing_support::ScopedEnv dirs("XDG_CONFIG_DIRS", "relative:/etc/other");
    EXPECT_EQ(Registry::hiveFolder(Hive::CurrentUser), "/home/someone/.config/KVQ/");
    EXPECT_EQ(Registry::hiveFolder(Hive::LocalMachine), "/etc/xdg/KVQ/");
    // Set again in the same scope, so the last lookup sees the new list.
    testing_support::ScopedEnv dirs2("XDG_CONFIG_DIRS", "/opt/xdg:/etc/xdg");
    EXPECT_EQ(Registry::hiveFolder(Hive::LocalMachine), "/opt/xdg/KVQ/");
}

// The strings hold what INI text gives meaning to (quotes, backslashes, CR LF, tabs, blanks at
// either end), text that looks like a number value or a quoted or percent-escaped one, Latin-1 and
// UTF-8 bytes, and every byte value.
TEST(Registry, SetAndGet_RoundTripAnyBytesAndKeepTypesApart)
{
    ScopedConfigHome home;
    const std::string strings[] = {
        "",        "plain",   " blanks ",   "quote\"s", "back\\slash", "line\r\nbreak",
        "tab\t",   "dword:5", "\"quoted\"", "%41",      "caf\xe9",     "\xc3\xa9t\xc3\xa9",
        allBytes()};
    int i = 0;
    for (const std::string &s : strings) {
        // Names run S0 to S12, one per string, so no value overwrites another.
        const std::string name = platform::format("S%d", {i++});
        ASSERT_TRUE(Registry::setString(Hive::CurrentUser, kKinora, name, s));
        EXPECT_EQ(Registry::getString(Hive::CurrentUser, kKinora, name), s) << name;
        // A string value must never read as a number, not even "dword:5".
        EXPECT_FALSE(Registry::getNumber(Hive::CurrentUser, kKinora, name)) << name;
    }
    // Each setNumber overwrites the same name; 0xFFFFFFFF checks the top of the 32-bit range, and
    // a number never reads as a string.
    for (std::uint32_t n : {0u, 1u, 640u, 0xFFFFFFFFu}) {
        ASSERT_TRUE(Registry::setNumber(Hive::CurrentUser, kKinora, "Number", n));
        EXPECT_EQ(Registry::getNumber(Hive::CurrentUser, kKinora, "Number"), n);
        EXPECT_FALSE(Registry::getString(Hive::CurrentUser, kKinora, "Number"));
    }
}

TEST(Registry, Names_AreComparedWithoutRegardToCaseAndMayHoldAnyByte)
{
    ScopedConfigHome home;
    // Key path and value name match without case, in reads and in writes alike.
    ASSERT_TRUE(Registry::setNumber(Hive::CurrentUser, kKinora, "Width", 640));
    EXPECT_EQ(Registry::getNumber(Hive::CurrentUser, "SOFTWARE\\kvq\\KINORA\\settings", "wIdTh"),
              640u);
    ASSERT_TRUE(
        Registry::setNumber(Hive::CurrentUser, "software\\kvq\\kinora\\SETTINGS", "WIDTH", 800));
    // Writing WIDTH replaced the value rather than adding one, and the stored name keeps its first
    // spelling.
    EXPECT_EQ(Registry::valueNames(Hive::CurrentUser, kKinora), std::vector<std::string>{"Width"});
    // Each name is empty or holds a character that INI text gives meaning to; all eight must come
    // back as distinct values.
    const std::string names[] = {"", "a=b", "[x]", " lead", "50%", ";semi", "@", "new\nline"};
    for (const std::string &n : names)
        ASSERT_TRUE(Registry::setString(Hive::CurrentUser, "Software\\KVQ\\Odd", n, "v" + n));
    for (const std::string &n : names)
        EXPECT_EQ(Registry::getString(Hive::CurrentUser, "Software\\KVQ\\Odd", n), "v" + n) << n;
    EXPECT_EQ(Registry::valueNames(Hive::CurrentUser, "Software\\KVQ\\Odd").size(),
              std::size(names));
}

// A section header names the part of the key below the program, lines end in CR LF, numbers are
// written as "dword:" with decimal digits, strings in double quotes with inner quotes escaped by a
// backslash, values in the order they were set.
TEST(Registry, Files_AreReadableIniText)
{
    ScopedConfigHome home;
    ASSERT_TRUE(Registry::setNumber(Hive::CurrentUser, kKinora, "Width", 640));
    ASSERT_TRUE(Registry::setString(Hive::CurrentUser, kKinora, "Title", "Gait \"lab\""));
    EXPECT_EQ(readFile(home.userFolder() + "/KVQ/Kinora.ini"),
              "[Settings]\r\nWidth=dword:640\r\nTitle=\"Gait \\\"lab\\\"\"\r\n");
}

TEST(Registry, KeysAndSubKeys_FollowCreateAndDelete)
{
    ScopedConfigHome home;
    const Hive u = Hive::CurrentUser;
    // Nothing exists before the first write.
    EXPECT_FALSE(Registry::keyExists(u, "Software\\KVQ\\Kinora"));
    ASSERT_TRUE(Registry::createKey(u, "Software\\KVQ\\Kinora\\Settings"));
    ASSERT_TRUE(Registry::setString(u, "Software\\KVQ\\Kinora\\Settings\\Deep", "a", "1"));
    ASSERT_TRUE(Registry::setString(u, "Software\\KVQ\\Kinora\\Colors", "c", "2"));
    ASSERT_TRUE(Registry::createKey(u, "Software\\KVQ\\Stavlo"));
    // A ClassesRoot value, used below to show it lives apart from the KVQ keys.
    ASSERT_TRUE(Registry::setString(Hive::ClassesRoot, "Kestrum.C3D\\CLSID", "", "{x}"));
    // A key exists once anything lies below it, whatever its case; only whole parts match, so
    // "Set" is no key although "Settings" is.
    EXPECT_TRUE(Registry::keyExists(u, "software\\kvq"));
    EXPECT_TRUE(Registry::keyExists(u, "Software\\KVQ\\Kinora\\Settings\\Deep"));
    EXPECT_TRUE(Registry::keyExists(Hive::ClassesRoot, "kestrum.c3d"));
    // ClassesRoot is the same tree as the user's "Software\Classes".
    EXPECT_TRUE(Registry::keyExists(u, "Software\\Classes\\Kestrum.C3D\\CLSID"));
    EXPECT_FALSE(Registry::keyExists(u, "Software\\KVQ\\Kinora\\Set"));
    EXPECT_EQ(Registry::subKeys(u, ""), std::vector<std::string>{"Software"});
    // "Classes" comes from the ClassesRoot write, which shares the user hive.
    EXPECT_EQ(Registry::subKeys(u, "Software"), (std::vector<std::string>{"Classes", "KVQ"}));
    EXPECT_EQ(Registry::subKeys(u, "Software\\KVQ"),
              (std::vector<std::string>{"Kinora", "Stavlo"}));
    // Within one program's file the test expects Settings before Colors, the order they were
    // written, not sorted order.
    EXPECT_EQ(Registry::subKeys(u, "Software\\KVQ\\KINORA"),
              (std::vector<std::string>{"Settings", "Colors"}));

    // Deleting matches without case and takes every key below, Deep included, while the sibling
    // Colors keeps its value.
    EXPECT_TRUE(Registry::deleteKey(u, "Software\\KVQ\\Kinora\\settings"));
    EXPECT_FALSE(Registry::keyExists(u, "Software\\KVQ\\Kinora\\Settings\\Deep"));
    EXPECT_EQ(Registry::getString(u, "Software\\KVQ\\Kinora\\Colors", "c"), "2");
    // A key that is already gone cannot be deleted again.
    EXPECT_FALSE(Registry::deleteKey(u, "Software\\KVQ\\Kinora\\Settings"));
    // Deleting the vendor key removes each program's file, but the ClassesRoot value survives, as
    // it lies under "Software\Classes".
    EXPECT_TRUE(Registry::deleteKey(u, "Software\\KVQ"));
    EXPECT_FALSE(fs::exists(home.userFolder() + "/KVQ/Kinora.ini"));
    EXPECT_EQ(Registry::getString(Hive::ClassesRoot, "Kestrum.C3D\\CLSID", ""), "{x}");
}

TEST(Registry, DeleteValue_RemovesOneValueAndFailsWhenMissing)
{
    ScopedConfigHome home;
    ASSERT_TRUE(Registry::setString(Hive::CurrentUser, kKinora, "A", "1"));
    ASSERT_TRUE(Registry::setString(Hive::CurrentUser, kKinora, "B", "2"));
    // Value names match without case; the second delete finds nothing.
    EXPECT_TRUE(Registry::deleteValue(Hive::CurrentUser, kKinora, "a"));
    EXPECT_FALSE(Registry::deleteValue(Hive::CurrentUser, kKinora, "a"));
    // Deleting from a key that has no file fails and must not create that file.
    EXPECT_FALSE(Registry::deleteValue(Hive::CurrentUser, "Software\\KVQ\\None", "a"));
    EXPECT_FALSE(fs::exists(home.userFolder() + "/KVQ/None.ini"));
    EXPECT_EQ(Registry::valueNames(Hive::CurrentUser, kKinora), std::vector<std::string>{"B"});
}

TEST(Registry, Read_TakesHandWrittenAndBrokenFilesAsFarAsSound)
{
    ScopedConfigHome home;
    const std::string folder = home.machineFolder() + "/KVQ";
    // The file is written straight into the machine folder, as another program or a person would,
    // past the store.
    fs::create_directories(folder);
    // Each line tests one rule of reading. "[Settings" lacks its closing bracket yet still opens
    // the section; blanks around "=" and at the end of a line are dropped; "dword:0x10" reads as
    // hex, 16; a number beyond 32 bits or with a sign is neither number nor string; an unknown
    // escape stays as written while a two-digit hex escape becomes its byte; a line with no "=" is
    // no value.
    std::string text =
        "[Settings\nExe = /usr/bin/kinora \nWidth=dword:0x10\nBad=dword:99999999999\n"
        "Neg=dword:-1\nOpen=\"unterminated \\x4\nesc=\"\\q\\x41\"\ngarbage\n\xff\xfe[\n";
    {
        std::FILE *f = std::fopen((folder + "/Kinora.ini").c_str(), "wb");
        ASSERT_TRUE(f);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    const Hive m = Hive::LocalMachine;
    const char *key = "Software\\KVQ\\Kinora\\Settings";
    EXPECT_EQ(Registry::getString(m, key, "Exe"), "/usr/bin/kinora");
    EXPECT_EQ(Registry::getNumber(m, key, "Width"), 16u);
    EXPECT_FALSE(Registry::getNumber(m, key, "Bad"));
    EXPECT_FALSE(Registry::getString(m, key, "Bad"));
    EXPECT_FALSE(Registry::getNumber(m, key, "Neg"));
    // An unterminated string keeps its text; the "\x4" has one hex digit only and stays as
    // written, backslash included.
    EXPECT_EQ(Registry::getString(m, key, "Open"), "unterminated \\x4");
    EXPECT_EQ(Registry::getString(m, key, "esc"), "\\qA");
    EXPECT_FALSE(Registry::getString(m, key, "garbage"));
    // A binary file reads as empty and never crashes.
    fs::create_directories(home.userFolder() + "/KVQ");
    // 7919 is odd, so each of the 16 runs of 256 bytes holds every byte value once.
    std::string junk;
    for (int i = 0; i < 4096; ++i)
        junk.push_back(static_cast<char>((i * 7919) & 0xFF));
    std::FILE *f = std::fopen((home.userFolder() + "/KVQ/Registry.ini").c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(junk.data(), 1, junk.size(), f);
    std::fclose(f);
    // The shared file of unreadable bytes holds no keys, and listing them must simply return.
    EXPECT_FALSE(Registry::getString(Hive::CurrentUser, "Software\\X", "a"));
    Registry::subKeys(Hive::CurrentUser, "");
    // A write still succeeds over the broken file and reads back.
    EXPECT_TRUE(Registry::setString(Hive::CurrentUser, "Software\\X", "a", "b"));
    EXPECT_EQ(Registry::getString(Hive::CurrentUser, "Software\\X", "a"), "b");
}

TEST(Registry, Write_FailsAndChangesNothingWhereTheUserMayNotWrite)
{
    ScopedConfigHome home;
    const std::string folder = home.machineFolder() + "/KVQ";
    // Written first, with full rights, so there is a file to protect.
    ASSERT_TRUE(Registry::setString(Hive::LocalMachine, "Software\\KVQ\\Gaitsmith", "Exe", "old"));
    const std::string file = folder + "/Gaitsmith.ini";
    // The exact bytes, to prove below that no failed write touched them.
    const std::string before = readFile(file);
    // The machine folder as an ordinary user finds it: readable, not writable.
    ::chmod(fs::path(home.userFolder()).parent_path().c_str(), 0755);
    ::chmod(home.machineFolder().c_str(), 0755);
    ::chmod(folder.c_str(), 0555);
    ::chmod(file.c_str(), 0444);
    // Each step that goes wrong returns its own code, so a nonzero result names the first one; the
    // child runs with rights dropped, and kChildCannotDropRights tells when it cannot.
    const int result = platform_test::runInChild(
        [] {
            if (Registry::getString(Hive::LocalMachine, "Software\\KVQ\\Gaitsmith", "Exe") != "old")
                return 1;
            if (Registry::setString(Hive::LocalMachine, "Software\\KVQ\\Gaitsmith", "Exe", "new"))
                return 2;
            if (Registry::createKey(Hive::LocalMachine, "Software\\KVQ\\Kinora"))
                return 3;
            if (Registry::deleteKey(Hive::LocalMachine, "Software\\KVQ\\Gaitsmith"))
                return 4;
            return 0;
        },
        true);
    ::chmod(folder.c_str(), 0755);
    // A child that keeps the rights of the test proves nothing, so the test is skipped rather than
    // failed.
    if (result == platform_test::kChildCannotDropRights)
        GTEST_SKIP() << "cannot run a child as an ordinary user here";
    EXPECT_EQ(result, 0);
    // Byte for byte the same file, and the value still reads old.
    EXPECT_EQ(readFile(file), before);
    EXPECT_EQ(Registry::getString(Hive::LocalMachine, "Software\\KVQ\\Gaitsmith", "Exe"), "old");
}

TEST(Registry, Write_FailsWhenTheHiveFolderCannotBeMade)
{
    ScopedConfigHome home;
    fs::remove_all(home.userFolder());
    testing_support::TempDir dir;
    // A plain file; with XDG_CONFIG_HOME pointing at it, the KVQ folder would have to be made
    // inside a file, which the file system refuses.
    const std::string blocker = dir.write("notafolder", "x");
    testing_support::ScopedEnv xdg("XDG_CONFIG_HOME", blocker);
    EXPECT_FALSE(Registry::setString(Hive::CurrentUser, kKinora, "A", "1"));
    EXPECT_FALSE(Registry::createKey(Hive::CurrentUser, kKinora));
    // The plain file is left as it was.
    EXPECT_EQ(readFile(blocker), "x");
}

TEST(Registry, NamedPipeInPlaceOfAProgramFile_FailsReadsAndWritesAtOnce)
{
    ScopedConfigHome home;
    ASSERT_TRUE(Registry::setString(Hive::CurrentUser, kKinora, "Shared", "1"));
    const std::string file = Registry::fileOfKey(Hive::CurrentUser, kKinora);
    // The store's file is replaced by a named pipe of the same name.
    ASSERT_EQ(::unlink(file.c_str()), 0);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    // Opening a pipe for reading blocks until a writer comes; the watchdog ends the test if a call
    // below hangs instead of failing.
    const testing_support::ScopedAlarm watchdog(20);
    EXPECT_FALSE(Registry::getString(Hive::CurrentUser, kKinora, "Shared"));
    // A key whose file is no regular file does not exist either.
    EXPECT_FALSE(Registry::keyExists(Hive::CurrentUser, kKinora));
    EXPECT_FALSE(Registry::setString(Hive::CurrentUser, kKinora, "Shared", "2"));
    // The pipe is still there: the failed write did not replace it.
    EXPECT_EQ(fs::status(file).type(), fs::file_type::fifo);
}

// A store file over 16 MB is no store: nothing of it is read and no write touches it. One of
// 16 MB is read, and a write that would make it larger is refused; one that shrinks it is not.
TEST(Registry, StoreFileOver16MB_IsNeitherReadNorWritten)
{
    ScopedConfigHome home;
    ASSERT_TRUE(Registry::setString(Hive::CurrentUser, kKinora, "Title", "Gait"));
    const std::string file = Registry::fileOfKey(Hive::CurrentUser, kKinora);
    const std::string head = readFile(file);
    struct Case
    {
        const char *what;
        std::size_t size;
        bool read;
    };
    // 16 MB exactly is still read; one byte more is not.
    const Case cases[] = {{"16 MB", std::size_t(16) << 20, true},
                          {"one byte more", (std::size_t(16) << 20) + 1, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The store's own file followed by one ";" line padded with "x" to the size; the 3 counts
        // the ";" and the CR LF, so the 16 MB case is 16777216 bytes in all.
        const std::string text = head + ";" + std::string(c.size - head.size() - 3, 'x') + "\r\n";
        ASSERT_EQ(text.size(), c.size);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        EXPECT_EQ(Registry::getString(Hive::CurrentUser, kKinora, "Title"),
                  c.read ? std::optional<std::string>("Gait") : std::nullopt);
        // Both writes would grow the file past 16 MB ("Gait2" by one byte, "Other" by a line), so
        // both fail at either size.
        EXPECT_FALSE(Registry::setString(Hive::CurrentUser, kKinora, "Title", "Gait2"));
        EXPECT_FALSE(Registry::setString(Hive::CurrentUser, kKinora, "Other", "1"));
        EXPECT_EQ(readFile(file), text);
        // Only a readable file can lose its value; the rewrite keeps the ";" line, so the file
        // shrinks by exactly the 14-byte Title line.
        EXPECT_EQ(Registry::deleteValue(Hive::CurrentUser, kKinora, "Title"), c.read);
        const std::size_t titleLine = std::string("Title=\"Gait\"\r\n").size();
        EXPECT_EQ(fs::file_size(file), c.read ? c.size - titleLine : c.size);
    }
}

namespace {

// Counts the opens of one file of a folder, as the kernel reports them (inotify), so that the
// count holds whatever opened it.
class OpenWatch
{
public:
    // Non-blocking so that opens() can drain the queue and return; close-on-exec keeps child
    // processes from inheriting it. A failed init leaves m_fd at -1, which valid() reports.
    OpenWatch(const std::string &folder, std::string name) : m_name(std::move(name))
    {
        m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd >= 0)
            ::inotify_add_watch(m_fd, folder.c_str(), IN_OPEN);
    }
    ~OpenWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OpenWatch(const OpenWatch &) = delete;
    OpenWatch &operator=(const OpenWatch &) = delete;
    bool valid() const { return m_fd >= 0; }
    // The opens since the last call.
    int opens()
    {
        // Aligned for inotify_event so each record can be read in place.
        alignas(inotify_event) char buffer[8192];
        int n = 0;
        for (;;) {
            // On the non-blocking descriptor an empty queue makes read fail, which ends the count.
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            if (got <= 0)
                return n;
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                // Events for the folder itself carry no name (len 0) and are skipped.
                if (event->len > 0 && m_name == event->name)
                    ++n;
                // Each record takes its header plus len bytes of name and padding.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    // -1 until inotify_init1 succeeds; after that owned and closed by the destructor.
    int m_fd = -1;
    // The bare file name, compared with each event's name.
    std::string m_name;
};

// Writes a file as another program would, and dates it back as one written in an earlier
// session (0: leaves the time as it is).
void writeAs(const std::string &path, const std::string &text, std::time_t modified)
{
    // "r+b" keeps an existing file's inode, so the change is one made in place; only a missing
    // file is created.
    std::FILE *f = std::fopen(path.c_str(), "r+b");
    if (!f)
        f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), f), text.size());
    ASSERT_EQ(std::fclose(f), 0);
    // Writing in place never shortens, so the tail left by longer old text is cut off.
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(text.size())), 0);
    if (modified != 0) {
        // Sets access and modification time alike.
        const timespec times[2] = {{modified, 0}, {modified, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
}

// kinoraText("640", "Gait") gives "[Settings]\r\nWidth=dword:640\r\nTitle=\"Gait\"\r\n"; widths of
// equal digit count give files of equal size.
std::string kinoraText(const char *width, const char *title)
{
    return std::string("[Settings]\r\nWidth=dword:") + width + "\r\nTitle=\"" + title + "\"\r\n";
}

// Waits until the last change of the file lies far enough back for the store to trust what it
// read of it (its change time cannot be set back as its modification time can).
void waitUntilSettled(const std::string &path)
{
    struct stat st
    {
    };
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // Polls every 100 ms until the clock is more than two seconds past the change time: a change
    // at second 100 returns at 103.
    while (std::time(nullptr) <= st.st_ctim.tv_sec + 2)
        ::usleep(100'000);
}

} // namespace

TEST(RegistryStore, ReadsOfAnUnchangedFile_OpenItOnce)
{
    ScopedConfigHome home;
    const std::string folder = home.userFolder() + "/KVQ";
    fs::create_directories(folder);
    // Dated an hour back and then left to settle, so the store may trust what it reads.
    writeAs(folder + "/Kinora.ini", kinoraText("640", "Gait"), std::time(nullptr) - 3600);
    waitUntilSettled(folder + "/Kinora.ini");
    // The watch starts after the file is written, so only the store's opens count.
    OpenWatch watch(folder, "Kinora.ini");
    ASSERT_TRUE(watch.valid());
    // 150 reads, hits and misses alike, plus valueNames and keyExists below, must all come from a
    // single open.
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(Registry::getNumber(Hive::CurrentUser, kKinora, "Width"), 640u);
        EXPECT_EQ(Registry::getString(Hive::CurrentUser, kKinora, "Title"), "Gait");
        EXPECT_FALSE(Registry::getString(Hive::CurrentUser, kKinora, "Missing"));
    }
    EXPECT_EQ(Registry::valueNames(Hive::CurrentUser, kKinora).size(), 2u);
    EXPECT_TRUE(Registry::keyExists(Hive::CurrentUser, kKinora));
    EXPECT_EQ(watch.opens(), 1);
}

// Each part of the stamp on its own tells the store that another program changed the file,
// even once the store trusts what it read of it.
TEST(RegistryStore, AnotherProgramsChange_IsSeen)
{
    // An hour back, far older than the settle window; every case writes with this time.
    const std::time_t earlier = std::time(nullptr) - 3600;
    struct Case
    {
        const char *what;
        std::function<void(const std::string &)> change;
        std::uint32_t width;
    };
    const Case cases[] = {
        {"renamed over it, same size and time",
         [&](const std::string &path) {
             // The new file brings a new inode but the old size and times.
             writeAs(path + ".new", kinoraText("641", "Gait"), earlier);
             ASSERT_EQ(::rename((path + ".new").c_str(), path.c_str()), 0);
         },
         641},
        {"written in place, same size, another time",
         [&](const std::string &path) { writeAs(path, kinoraText("642", "Gait"), earlier + 1); },
         642},
        {"written in place, same time, another size",
         [&](const std::string &path) { writeAs(path, kinoraText("6430", "Gait"), earlier); },
         6430},
        // Only the change time tells this one.
        {"written in place, same size, its time set back",
         [&](const std::string &path) { writeAs(path, kinoraText("644", "Gait"), earlier); }, 644},
    };
    ScopedConfigHome home;
    const std::string folder = home.userFolder() + "/KVQ";
    fs::create_directories(folder);
    // Each case has its own program key, so its own file.
    auto keyOf = [](std::size_t i) {
        return "Software\\KVQ\\Case" + std::to_string(i) + "\\Settings";
    };
    auto fileOf = [&](std::size_t i) { return folder + "/Case" + std::to_string(i) + ".ini"; };
    // All files are written before any wait, so the waits overlap and the test pays the settle
    // time about once.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        writeAs(fileOf(i), kinoraText("640", "Gait"), earlier);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        waitUntilSettled(fileOf(i));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        // Two reads of the settled file before the change, so the change comes after the store has
        // read it unchanged.
        ASSERT_EQ(Registry::getNumber(Hive::CurrentUser, keyOf(i), "Width"), 640u);
        ASSERT_EQ(Registry::getNumber(Hive::CurrentUser, keyOf(i), "Width"), 640u);
        cases[i].change(fileOf(i));
        // After the one change, the new width must be seen.
        EXPECT_EQ(Registry::getNumber(Hive::CurrentUser, keyOf(i), "Width"), cases[i].width);
    }
}

// A file read just after it was written may be written again within the same tick of the file
// system's clock, same size and time: until it is older, the store reads it every time.
TEST(RegistryStore, AFileChangedWithinTheSameClockTick_IsSeen)
{
    ScopedConfigHome home;
    const std::string folder = home.userFolder() + "/KVQ";
    fs::create_directories(folder);
    const std::string path = folder + "/Kinora.ini";
    // 0 keeps the time just written, so the file is new, unlike in the tests above.
    writeAs(path, kinoraText("640", "Gait"), 0);
    struct stat before
    {
    };
    // The times just after the first write, to put back after the second.
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    ASSERT_EQ(Registry::getNumber(Hive::CurrentUser, kKinora, "Width"), 640u);
    writeAs(path, kinoraText("641", "Gait"), 0);
    // Access and modification times back to their first values; 640 and 641 have equal length, so
    // size and modification time match the first read.
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    // The file is too young to trust, so the store reads it again.
    EXPECT_EQ(Registry::getNumber(Hive::CurrentUser, kKinora, "Width"), 641u);
}

// Two programs writing one store: each sees the other's values and its own, and the file holds
// exactly the lines a single writer would have written.
TEST(RegistryStore, TwoWriters_SeeEachOthersValuesAndWriteTheSameBytes)
{
    ScopedConfigHome home;
    const std::string path = home.userFolder() + "/KVQ/Kinora.ini";
    // The parent reads before the child writes, so its next read must notice the child's change.
    ASSERT_TRUE(Registry::setNumber(Hive::CurrentUser, kKinora, "Width", 640));
    EXPECT_EQ(Registry::getNumber(Hive::CurrentUser, kKinora, "Width"), 640u);
    // Another process writing the same file; each step that goes wrong returns its own code.
    const int result = platform_test::runInChild(
        [] {
            if (Registry::getNumber(Hive::CurrentUser, kKinora, "Width") != 640u)
                return 1;
            if (!Registry::setString(Hive::CurrentUser, kKinora, "Title", "from the other"))
                return 2;
            return Registry::getString(Hive::CurrentUser, kKinora, "Title") == "from the other" ? 0
                                                                                                : 3;
        },
        false);
    ASSERT_EQ(result, 0);
    EXPECT_EQ(Registry::getString(Hive::CurrentUser, kKinora, "Title"), "from the other");
    // The parent's write must keep the child's Title, not write back the file as the parent first
    // read it.
    ASSERT_TRUE(Registry::setNumber(Hive::CurrentUser, kKinora, "Width", 800));
    EXPECT_EQ(Registry::getNumber(Hive::CurrentUser, kKinora, "Width"), 800u);
    // Width is changed in place and Title follows it, as one writer making these calls in turn
    // would leave it.
    EXPECT_EQ(readFile(path), "[Settings]\r\nWidth=dword:800\r\nTitle=\"from the other\"\r\n");
    // A fresh child reads the parent's last write.
    const int seen = platform_test::runInChild(
        [] { return Registry::getNumber(Hive::CurrentUser, kKinora, "Width") == 800u ? 0 : 1; },
        false);
    EXPECT_EQ(seen, 0);
}
