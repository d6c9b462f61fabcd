// What the tests of in-place saves share: a target in a folder the saving user may not write,
// children that save, die at a phase or recover as that user, and the old and new contents.
#pragma once

#include "platform/base/FileIO.h"
#include "testing/ChildProcess.h"
#include "testing/TestSupport.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace inplace_test {

namespace fs = std::filesystem;
using platform::AtomicFile;
using platform::FileError;
using platform::SavePhase;
using platform::SaveRecovery;
using testing_support::TempDir;

// A folder the user may not write holding data.bin (writable by all), and the cache folder the
// children's in-place saves use. The children run as an ordinary user, since root ignores folder
// permissions.
struct InPlaceTarget
{
    TempDir dir;
    std::string folder = dir.file("ro");
    std::string path = dir.file("ro/data.bin");
    std::string cache = dir.file("cache");

    explicit InPlaceTarget(const std::string &old)
    {
        ::chmod(dir.path().c_str(), 0755);
        fs::create_directory(folder);
        fs::create_directory(cache);
        ::chmod(cache.c_str(), 01777);
        dir.write("ro/data.bin", old);
        ::chmod(path.c_str(), 0666);
        ::chmod(folder.c_str(), 0555);
    }
    ~InPlaceTarget() { ::chmod(folder.c_str(), 0755); }
    // What saves left in the cache folder, but for their lock files: a save releasing its lock
    // removes the file, and one killed leaves it (empty) until the next save of the same file.
    std::size_t leftInCache() const
    {
        std::size_t left = 0;
        if (fs::exists(cache + "/KVQ"))
            for (const auto &entry : fs::directory_iterator(cache + "/KVQ"))
                left += entry.path().extension() != ".lock";
        return left;
    }
};

// Runs body in a child as an ordinary user with the target's cache folder; the child's exit
// code, or -1 when it was killed.
inline int asSaver(const InPlaceTarget &t, const std::function<int()> &body)
{
    return platform_test::runInChild(
        [&] {
            ::setenv("XDG_CACHE_HOME", t.cache.c_str(), 1);
            return body();
        },
        true);
}

inline int saveInChild(const std::string &path, const std::string &bytes)
{
    AtomicFile file;
    if (const FileError e = file.open(path); e != FileError::None)
        return 100 + static_cast<int>(e);
    if (!file.write(bytes))
        return 99;
    return static_cast<int>(file.commit());
}

// The recovery as a program of the suite runs it before opening the file.
inline int recoverInChild(const InPlaceTarget &t, bool restore = true)
{
    return asSaver(
        t, [&] { return static_cast<int>(platform::recoverInterruptedSave(t.path, restore)); });
}

// The child's save dies (SIGKILL) when it reaches g_killAt for the g_killAfter-th time.
inline SavePhase g_killAt = SavePhase::BackingUp;
inline int g_killAfter = 1;
inline void killAtPhase(SavePhase phase)
{
    if (phase == g_killAt && --g_killAfter == 0)
        ::kill(::getpid(), SIGKILL);
}

// In a child saver (before its save): the save dies the reached-th time it reaches phase.
inline void dieAt(SavePhase phase, int reached)
{
    g_killAt = phase;
    g_killAfter = reached;
    platform::setSavePhaseHookForTests(killAtPhase);
}

inline const std::string kOld = [] {
    std::string s(300000, 'o');
    for (std::size_t i = 0; i < s.size(); i += 97)
        s[i] = static_cast<char>('a' + i % 26);
    return s;
}();
inline const std::string kNew(500000, 'n');

// A child's save of kNew over the target that dies the reached-th time it reaches phase: -1
// when it was killed, else the child's exit code.
inline int saveKilledAt(const InPlaceTarget &t, SavePhase phase, int reached)
{
    return asSaver(t, [&] {
        dieAt(phase, reached);
        return saveInChild(t.path, kNew);
    });
}

} // namespace inplace_test
