// Helpers every test suite uses: a per-test temporary folder, environment overrides, the real
// files of the shared corpus, and recorders for the message and progress interfaces.
#pragma once

#include "platform/base/Message.h"
#include "platform/base/Progress.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

// 1 in a build with the address sanitizer, which reserves far more address space than a limit
// on it leaves (tests that limit it skip there), else 0.
#if defined(__SANITIZE_ADDRESS__)
#define KVQ_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KVQ_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef KVQ_ADDRESS_SANITIZER
#define KVQ_ADDRESS_SANITIZER 0
#endif

namespace testing_support {

// A fresh folder below the system's temporary folder, removed with everything in it.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::string &path() const { return m_path; }
    // path() + "/" + name
    std::string file(std::string_view name) const;
    // Writes bytes to a file in the folder and returns its path.
    std::string write(std::string_view name, std::string_view bytes) const;

private:
    std::string m_path;
};

// Makes a named pipe (no writer ever opens it) in the folder and returns its path: a reader that
// waits on it hangs, which a ScopedAlarm turns into a failed test.
std::string makeFifo(const TempDir &dir, std::string_view name);

// Ends the test process (SIGALRM) when the object lives longer than the given seconds.
class ScopedAlarm
{
public:
    explicit ScopedAlarm(unsigned seconds);
    ~ScopedAlarm();
    ScopedAlarm(const ScopedAlarm &) = delete;
    ScopedAlarm &operator=(const ScopedAlarm &) = delete;
};

// Sets an environment variable for the life of the object, then restores it.
class ScopedEnv
{
public:
    ScopedEnv(const char *name, const std::string &value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

// Switches the whole process to a locale (LC_ALL) for the life of the object; ok() tells whether
// the system has it.
class ScopedLocale
{
public:
    explicit ScopedLocale(const char *name);
    ~ScopedLocale();
    ScopedLocale(const ScopedLocale &) = delete;
    ScopedLocale &operator=(const ScopedLocale &) = delete;
    bool ok() const { return m_ok; }

private:
    std::string m_old;
    bool m_ok;
};

// Points XDG_CONFIG_HOME and XDG_CONFIG_DIRS at folders of a TempDir, so the registry store and
// the users' files of a test never touch the real ones.
class ScopedConfigHome
{
public:
    ScopedConfigHome();
    const std::string &userFolder() const { return m_user; }
    const std::string &machineFolder() const { return m_machine; }

private:
    TempDir m_dir;
    std::string m_user;
    std::string m_machine;
    ScopedEnv m_home;
    ScopedEnv m_dirs;
};

// The path of a file of ../shared/corpus (for example "c3d/Vicon.c3d"). When it is missing the
// calling test is skipped with a message, except under CI (CI=true), where it fails.
// Use as: std::string path; ASSERT_NO_FATAL_FAILURE(corpusFile("c3d/Vicon.c3d", path));
//         if (path.empty()) return;   // skipped
void corpusFile(std::string_view relative, std::string &path);
std::string corpusFolder();

// Reads a whole file; fails the test when it cannot.
std::string readFile(const std::string &path);

// The number of entries of a folder.
std::size_t entriesIn(const std::string &folder);

// Saving into a folder the user may not write (the save runs in a child as an ordinary user): a
// file the user may write is saved in place, one the user may not write is refused.
struct ReadOnlyFolderCase
{
    mode_t mode;
    bool saved;
};
inline constexpr ReadOnlyFolderCase kReadOnlyFolderCases[] = {{0666, true}, {0444, false}};
// Writes bytes to the file name (below "ro/") of the folder with mode, then makes "ro" read-only
// (0555); the folder is opened to others and its "cache" made, open to all (for the child's
// XDG_CACHE_HOME). Returns the file's path.
std::string writeInReadOnlyFolder(const TempDir &dir, std::string_view name, std::string_view bytes,
                                  mode_t mode);

// Whether the page that holds p is mapped in this process.
bool pageMapped(const void *p);
// The bytes of the pages from begin to begin + bytes that are in memory now (pages not mapped
// count as none): what a mapping of this process holds, whoever else allocates.
std::uint64_t residentBytes(const void *begin, std::size_t bytes);
// A field of /proc/self/status in bytes ("VmSize", "VmRSS", "VmHWM"); 0 when there is none.
std::uint64_t processStatusBytes(const char *field);
// Runs run with the process's address space limited to what it uses now plus headroom bytes,
// then lifts the limit again; false (run not called) when the limit could not be set.
bool withAddressSpaceLimit(std::uint64_t headroom, const std::function<void()> &run);

class RecordingMessageSink : public platform::MessageSink
{
public:
    struct Entry
    {
        std::string text;
        platform::MessageIcon icon;
        platform::MessageButtons buttons;
    };
    platform::MessageAnswer show(std::string_view text, platform::MessageIcon icon,
                                 platform::MessageButtons buttons) override;
    // Answers to give, in order; when none are left the answer is Ok / Yes.
    std::deque<platform::MessageAnswer> answers;
    std::vector<Entry> entries;
    std::vector<std::string> texts() const;
};

class RecordingProgress : public platform::ProgressSink
{
public:
    void beginProgress(int lower, int upper, int step, bool showCancel,
                       std::string_view text) override;
    void setProgressRange(int lower, int upper) override;
    void setProgressPos(int pos) override;
    void stepProgress() override;
    void setProgressText(std::string_view text) override;
    bool isProgressCancelled() override;
    void endProgress() override;

    // Cancel is "pressed" at the poll with this number (1-based); 0 never.
    int cancelAtPoll = 0;
    int polls = 0;
    int begins = 0;
    int ends = 0;
    int steps = 0;
    bool shown = false;
    bool showCancel = false;
    int lower = 0, upper = 0, step = 0;
    std::vector<int> positions;
    std::vector<std::string> textsSet;
};

} // namespace testing_support
