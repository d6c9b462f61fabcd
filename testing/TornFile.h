// A file that a save in place (a file the user may write in a folder the user may not) left torn,
// killed part-way, for the tests of what the programs do with such a file before they use it.
#pragma once

#include "platform/base/FileIO.h"
#include "testing/ChildProcess.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <string_view>

#include <sys/stat.h>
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

} // namespace testing_support
