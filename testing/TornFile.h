// A file that a save in place (a file the user may write in a folder the user may not) left torn,
// killed part-way, or that such a save of another process is still writing, for the tests of
// what the programs do with such a file before they use it.
#pragma once

#include "platform/base/FileIO.h"
#include "testing/ChildProcess.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include <cerrno>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

inline int g_copyOverCalls = 0;
// Dies (SIGKILL) once the new contents are written over the file and before its end is cut.
inline void killInCopyOver(platform::SavePhase phase)
{
    if (phase == platform::SavePhase::CopyingOver && ++g_copyOverCalls == 2)
        ::kill(::getpid(), SIGKILL);
}

// A file of "ro/" holding old, then torn by a save of replacement (by default half as many bytes)
// killed part-way, as an ordinary user (root ignores folder permissions). The cache folder is then
// this process's, as it is the saving user's, and XDG_CACHE_HOME names it. torn stays false where
// no child can run as an ordinary user.
struct TornFile
{
    testing_support::TempDir dir;
    std::string path;
    std::string cache = dir.file("cache");
    testing_support::ScopedEnv cacheHome{"XDG_CACHE_HOME", cache};
    bool torn = false;

    TornFile(std::string_view name, const std::string &old) : TornFile(name, old, {}) {}
    TornFile(std::string_view name, const std::string &old, std::string replacement)
    {
        if (replacement.empty())
            replacement.assign(old.size() / 2, '#');
        path = testing_support::writeInReadOnlyFolder(dir, name, old, 0666);
        const int killed = platform_test::runInChild(
            [&] {
                platform::setSavePhaseHookForTests(killInCopyOver);
                return static_cast<int>(platform::saveFileAtomically(path, replacement));
            },
            true);
        if (killed == platform_test::kChildCannotDropRights)
            return;
        EXPECT_EQ(killed, -1) << "the save was not killed";
        for (const auto &entry : std::filesystem::recursive_directory_iterator(cache))
            EXPECT_EQ(::chown(entry.path().c_str(), ::geteuid(), ::getegid()), 0);
        torn = testing_support::readFile(path) != old;
        EXPECT_TRUE(torn);
    }
    ~TornFile() { ::chmod(dir.file("ro").c_str(), 0755); }
    // What saves left in the cache folder, but for their lock files: a save releasing its lock
    // removes the file, and the killed one left it (empty) until the next use of the file.
    std::size_t leftInCache() const
    {
        std::size_t left = 0;
        for (const auto &entry : std::filesystem::directory_iterator(cache + "/KVQ"))
            left += entry.path().extension() != ".lock";
        return left;
    }
};

// Waits for the child pid (once): its exit code, or -1 when it did not exit; result keeps it.
inline int reapChild(pid_t &pid, int &result)
{
    if (pid > 0) {
        int status = 0;
        result = ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        pid = 0;
    }
    return result;
}

inline int g_toSaveWatcher = -1;
inline int g_fromSaveWatcher = -1;
inline long g_pauseForMs = -1;
// The second time the save reaches the copy-over (a block written) it tells the test, then waits
// for the word to go on (or, with g_pauseForMs, that long).
inline void pauseInCopyOver(platform::SavePhase phase)
{
    static int reached = 0;
    if (phase != platform::SavePhase::CopyingOver || ++reached != 2)
        return;
    char c = 'p';
    if (::write(g_toSaveWatcher, &c, 1) != 1)
        return;
    if (g_pauseForMs >= 0) {
        const timespec pause{g_pauseForMs / 1000, (g_pauseForMs % 1000) * 1000000};
        ::nanosleep(&pause, nullptr);
        return;
    }
    while (::read(g_fromSaveWatcher, &c, 1) < 0 && errno == EINTR) {
    }
}

// An in-place save of replacement over the file at path (in a folder the saver may not write)
// by a child as an ordinary user with cache as its XDG_CACHE_HOME, stopped part-way through its
// copy-over until finish() (or, with pauseForMs, for that long). paused() stays false where no
// child can run as an ordinary user.
class SaveUnderWay
{
public:
    SaveUnderWay(const std::string &path, const std::string &cache, const std::string &replacement,
                 long pauseForMs = -1)
    {
        int up[2];
        int down[2];
        if (::pipe(up) != 0 || ::pipe(down) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(platform_test::kChildCannotDropRights);
            ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
            ::close(up[0]);
            ::close(down[1]);
            g_toSaveWatcher = up[1];
            g_fromSaveWatcher = down[0];
            g_pauseForMs = pauseForMs;
            platform::setSavePhaseHookForTests(pauseInCopyOver);
            ::_exit(static_cast<int>(platform::saveFileAtomically(path, replacement)));
        }
        ::close(up[1]);
        ::close(down[0]);
        m_up = up[0];
        m_down = down[1];
        char c = 0;
        m_paused = m_pid > 0 && ::read(m_up, &c, 1) == 1;
    }
    ~SaveUnderWay() { finish(); }
    SaveUnderWay(const SaveUnderWay &) = delete;
    SaveUnderWay &operator=(const SaveUnderWay &) = delete;
    bool paused() const { return m_paused; }
    // Lets the save go on and waits for it: its result (a FileError), -1 when it did not exit.
    int finish()
    {
        if (m_down >= 0)
            ::close(m_down);
        m_down = -1;
        reapChild(m_pid, m_result);
        if (m_up >= 0)
            ::close(m_up);
        m_up = -1;
        return m_result;
    }

private:
    pid_t m_pid = -1;
    int m_up = -1;
    int m_down = -1;
    bool m_paused = false;
    int m_result = -1;
};

// In-place saves over the file at path (in a folder the saver may not write), alternating two
// contents, by a child as an ordinary user with cache as its XDG_CACHE_HOME, from the
// constructor's return until stop().
class SavesInPlace
{
public:
    // pause: a rest after each save, so that a read taking longer than a save can also fit
    // between two saves.
    SavesInPlace(const std::string &path, const std::string &cache, const std::string &first,
                 const std::string &second,
                 std::chrono::milliseconds pause = std::chrono::milliseconds(0))
    {
        int stop[2];
        if (::pipe(stop) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(platform_test::kChildCannotDropRights);
            ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
            ::close(stop[1]);
            ::fcntl(stop[0], F_SETFL, O_NONBLOCK);
            char c = 0;
            for (int i = 0; ::read(stop[0], &c, 1) < 0; ++i) {
                if (platform::saveFileAtomically(path, i % 2 ? first : second, false) !=
                    platform::FileError::None)
                    ::_exit(1);
                std::this_thread::sleep_for(pause);
            }
            ::_exit(0);
        }
        ::close(stop[0]);
        m_stop = stop[1];
    }
    ~SavesInPlace() { stop(); }
    SavesInPlace(const SavesInPlace &) = delete;
    SavesInPlace &operator=(const SavesInPlace &) = delete;
    // Ends the saves: 0 when each succeeded, kChildCannotDropRights, else another failure.
    int stop()
    {
        if (m_stop >= 0)
            ::close(m_stop);
        m_stop = -1;
        return reapChild(m_pid, m_result);
    }

private:
    pid_t m_pid = -1;
    int m_stop = -1;
    int m_result = -1;
};

// Two files of one length that differ in every sample: the second is the first with the low bit
// of each byte of its frames flipped, so that a read torn between them has early frames of one and
// late frames of the other.
inline std::pair<std::string, std::string> twoFilesAlike(const std::string &file,
                                                         std::uint64_t dataOffset)
{
    std::string other = file;
    for (std::size_t i = dataOffset; i < other.size(); ++i)
        other[i] = static_cast<char>(other[i] ^ 1);
    return {file, other};
}

// Opens the file 1,000 times, by path and by second in turn, in a child as an ordinary user with
// cache as its XDG_CACHE_HOME: how many opens opensWhole found not to give one file whole (at most
// 120), -1 when the child did not end normally.
inline int opensNotWhole(const std::string &path, const std::string &second,
                         const std::string &cache,
                         const std::function<bool(const std::string &)> &opensWhole)
{
    return platform_test::runInChild(
        [&] {
            ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
            int notWhole = 0;
            for (int i = 0; i < 1000; ++i)
                notWhole += opensWhole(i % 2 ? second : path) ? 0 : 1;
            return std::min(notWhole, 120);
        },
        true);
}

// opensNotWhole while another process (SavesInPlace) saves path in place again and again,
// alternating first and second: saved is the saver's result (0 when every save succeeded,
// kChildCannotDropRights when no child could run as an ordinary user here), torn the opens that
// did not give one file whole.
struct OpensDuringSaves
{
    int saved = -1;
    int torn = -1;
};

inline OpensDuringSaves
opensDuringInPlaceSaves(const std::string &path, const std::string &second,
                        const std::string &cache, const std::string &first,
                        const std::string &other,
                        const std::function<bool(const std::string &)> &opensWhole,
                        std::chrono::milliseconds pause = std::chrono::milliseconds(0))
{
    SavesInPlace saves(path, cache, first, other, pause);
    const int torn = opensNotWhole(path, second, cache, opensWhole);
    return {saves.stop(), torn};
}

} // namespace testing_support
