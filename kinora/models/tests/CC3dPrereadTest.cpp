// The read that runs while the program starts: taken when it is of the file opened, unchanged,
// silent and not being saved; otherwise the window reads the file itself.
#include "kinora/models/CC3dPreread.h"

#include "platform/base/InPlaceSave.h"
#include "platform/base/SaveRecord.h"
#include "testing/C3dBuilder.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>

using kinora::CC3d;
using kinora::CC3dPreread;
using testing_support::C3dBuilder;

namespace {

// A float file of 3 points over 150 frames, with analog channels.
std::string pointFile()
{
    C3dBuilder b(testing_support::C3dProcessor::Pc, {.points = 3,
                                                     .analogChannels = 2,
                                                     .samplesPerFrame = 2,
                                                     .firstFrame = 1,
                                                     .lastFrame = 150,
                                                     .scale = -0.5f,
                                                     .frameRate = 100.0f});
    b.pointValue = [](int f, int pt, int c) { return c == 3 ? 0.0 : 100 * pt + 10 * c + f; };
    b.addStandardParameters();
    return b.build();
}

// A file whose open fails with a message: frames in the TRIAL group past the header's.
std::string trialFile()
{
    C3dBuilder b;
    b.lastFrame = 200;
    b.framesWritten = 0;
    b.addGroup(1, "TRIAL");
    b.addIntParam(1, "ACTUAL_START_FIELD", {1, 0}, {2});
    b.addIntParam(1, "ACTUAL_END_FIELD", {200, 1}, {2});
    return b.build();
}

// Same header, points, samples and statistics.
void expectSameModel(const CC3d &a, const CC3d &b)
{
    ASSERT_EQ(a.GetPoints(), b.GetPoints());
    ASSERT_EQ(a.GetAnalog().size(), b.GetAnalog().size());
    EXPECT_EQ(a.GetFrameCount(), b.GetFrameCount());
    EXPECT_EQ(a.GetFrameRate(), b.GetFrameRate());
    EXPECT_EQ(a.GetGroupCount(), b.GetGroupCount());
    EXPECT_EQ(a.GetParameterCount(), b.GetParameterCount());
    for (std::size_t p = 0; p < a.GetPoints3d().size(); ++p) {
        const auto &x = a.GetPoints3d()[p].m_pData, &y = b.GetPoints3d()[p].m_pData;
        ASSERT_EQ(x.size(), y.size());
        EXPECT_EQ(std::memcmp(x.reals(), y.reals(), x.size() * sizeof(float)), 0) << p;
        EXPECT_EQ(std::memcmp(a.GetPoints3d()[p].m_fMax, b.GetPoints3d()[p].m_fMax, 16), 0) << p;
        EXPECT_EQ(std::memcmp(a.GetPoints3d()[p].m_fMin, b.GetPoints3d()[p].m_fMin, 16), 0) << p;
    }
}

} // namespace

TEST(CC3dPreread, TakenOnlyWhenItIsOfTheFileUnchangedSilentAndNotBeingSaved)
{
    testing_support::TempDir dir;
    // Saves in place record themselves in the cache folder of this test.
    const testing_support::ScopedEnv cache("XDG_CACHE_HOME", dir.file("cache"));
    std::filesystem::create_directories(dir.file("cache/KVQ"));
    // Named by the file's identity, as a save names it.
    const auto leaveSaveRecord = [&dir](const std::string &path) {
        struct stat st
        {
        };
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        platform::detail::SaveRecord r;
        r.pid = 1;
        r.device = st.st_dev;
        r.inode = st.st_ino;
        r.path = path;
        const std::string name = platform::detail::identityName(r.device, r.inode);
        r.backup = name + ".old";
        std::ofstream(dir.file("cache/KVQ/" + name + ".rec"), std::ios::binary)
            << platform::detail::recordText(r);
    };
    using Step = std::function<void(const std::string &)>;
    struct Case
    {
        const char *what;
        std::string bytes;
        std::string taken; // the path the window opens (of the folder)
        Step before;       // done to the file before the read starts
        Step between;      // and after it started
        bool takes;
    };
    const Step write = [](const std::string &path) {
        std::ofstream(path, std::ios::binary | std::ios::app) << '\0';
    };
    const Step touch = [](const std::string &path) {
        const timespec times[2] = {{0, UTIME_OMIT}, {12345, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    };
    const Step remove = [](const std::string &path) { std::filesystem::remove(path); };
    const auto removeRecords = [&dir] {
        for (const auto &entry : std::filesystem::directory_iterator(dir.file("cache/KVQ")))
            if (entry.path().extension() == ".rec")
                std::filesystem::remove(entry.path());
    };
    const Step forgetRecord = [&removeRecords](const std::string &) { removeRecords(); };
    const Case cases[] = {
        {"the file as read", pointFile(), "walk.c3d", nullptr, nullptr, true},
        {"the same file named otherwise", pointFile(), "sub/../walk.c3d", nullptr, nullptr, true},
        {"another file", pointFile(), "other.c3d", nullptr, nullptr, false},
        {"written since", pointFile(), "walk.c3d", nullptr, write, false},
        {"touched since", pointFile(), "walk.c3d", nullptr, touch, false},
        {"a read that had something to say", trialFile(), "walk.c3d", nullptr, nullptr, false},
        {"the next read, which has nothing to say", pointFile(), "walk.c3d", nullptr, nullptr,
         true},
        {"a file that is not there", "", "walk.c3d", nullptr, remove, false},
        // The file may be half saved: the window reads it once the recovery has settled it.
        {"a save's record there as it is read", pointFile(), "walk.c3d", leaveSaveRecord,
         forgetRecord, false},
        {"a save's record there when the window opens", pointFile(), "walk.c3d", nullptr,
         leaveSaveRecord, false},
    };
    std::filesystem::create_directories(dir.file("sub"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.write("walk.c3d", c.bytes);
        dir.write("other.c3d", c.bytes);
        if (c.before)
            c.before(path);
        CC3dPreread::Start(path);
        if (c.between)
            c.between(path);
        testing_support::RecordingMessageSink messages;
        CC3d window(&messages);
        const std::string opened = dir.file(c.taken);
        const bool taken = CC3dPreread::Take(opened, window);
        removeRecords();
        ASSERT_EQ(taken, c.takes);
        // Gone once asked for, taken or not.
        CC3d again;
        EXPECT_FALSE(CC3dPreread::Take(opened, again));
        if (!c.takes) {
            EXPECT_FALSE(window.IsOpen());
            continue;
        }
        EXPECT_EQ(window.GetFileName(), opened);
        EXPECT_EQ(window.GetMessageSink(), &messages);
        EXPECT_TRUE(messages.entries.empty());
        CC3d direct;
        direct.SetFileName(path);
        ASSERT_TRUE(direct.Open());
        expectSameModel(window, direct);
    }
}
