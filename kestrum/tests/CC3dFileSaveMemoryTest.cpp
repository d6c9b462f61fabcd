// Saves that run out of memory: each allocation a save of a file of more than 65,535 frames
// makes is made to fail in turn. Whatever the failure, the file on disk is the old one or the
// whole new one, the file in memory is as it was before the save, nothing the save opened or
// made is left behind, and the next save succeeds at once.
#include "kestrum/tests/AllocationFailure.h"
#include "kestrum/tests/CC3dFileFixture.h"

#include "platform/base/FileIO.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <sstream>

#include <dirent.h>
#include <sys/stat.h>

using namespace kestrum;
using namespace kestrum_test;
using testing_support::TempDir;

namespace {

// Everything a save may change in the file in memory, and the samples' checksum.
std::string Dump(const CC3dFile &f)
{
    std::ostringstream s;
    s << "open " << f.IsOpen() << " mode " << f.GetOpenMode() << " name " << f.GetFileName()
      << " type " << int{f.GetFileType()} << " integer " << f.IsIntegerData() << " signed "
      << f.IsSigned() << " stamp " << f.HasFileStamp() << '/' << f.GetFileStamp() << "\nstart "
      << int{f.GetParamStart()} << " blocks " << f.GetParamBlocks() << " data " << f.GetDataStart()
      << " gap " << f.GetGapBlockCount() << " trailer " << f.GetTrailer().size() << "\npoints "
      << f.GetPoints() << " channels " << f.GetAnalogChannels() << " per frame "
      << f.GetAnalogPerFrame() << " ratio " << f.GetAVRatio() << " frames " << f.GetFirstFrame()
      << '-' << f.GetLastFrame() << " header " << f.GetHeaderFirstFrame() << '-'
      << f.GetHeaderLastFrame() << " gap " << f.GetMaxGap() << " scale " << f.GetScale() << '/'
      << f.GetResidualScale() << " rate " << f.GetFrameRate() << '\n';
    for (const CGroup &g : f.GetGroups())
        s << "group " << g.m_nNumber << ' ' << g.m_strName << ' ' << g.m_bLocked << ' '
          << g.m_strDescription << '\n';
    for (const CParam &p : f.GetParams()) {
        s << "param " << p.GetGroupNumber() << ' ' << p.GetName() << ' ' << p.IsLocked() << ' '
          << p.GetType() << ' ' << p.GetElementCount() << ' ' << p.GetDescription() << " as read "
          << (p.CharDataAsRead() != nullptr) << " dims";
        for (std::uint8_t d : p.GetDims())
            s << ' ' << int{d};
        s << " values";
        for (std::uint32_t v : p.GetCells())
            s << ' ' << v;
        for (const std::string &t : p.GetStrings())
            s << " '" << t << '\'';
        s << '\n';
    }
    for (const CEvent &e : f.GetEvents())
        s << "event " << e.GetLabel() << ' ' << e.GetTime() << ' ' << int{e.GetDisplay()} << '\n';
    auto samples = [&s](const CSampleBuffer &b) {
        s << "samples " << b.Size() << ' '
          << std::hash<std::string_view>()(std::string_view(
                 reinterpret_cast<const char *>(b.Words()), b.Size() * (b.IsInteger() ? 2 : 4)))
          << '\n';
    };
    for (const CVideo &v : f.GetPoints3d())
        samples(v.GetData());
    for (const CAnalog &a : f.GetAnalog())
        samples(a.GetData());
    return s.str();
}

std::size_t OpenDescriptors()
{
    return testing_support::entriesIn("/proc/self/fd");
}

// What a save left in the folder besides the target.
std::vector<std::string> Entries(const std::string &folder)
{
    std::vector<std::string> names;
    if (DIR *dir = ::opendir(folder.c_str())) {
        while (const dirent *e = ::readdir(dir))
            if (std::string_view(e->d_name) != "." && std::string_view(e->d_name) != "..")
                names.emplace_back(e->d_name);
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

constexpr int kFrames = 70000;

// A file in memory to save over the target, which holds the old contents.
struct SaveCase
{
    const char *what;
    int fileType;
    bool hasSource;
    std::function<void(CC3dFile &, const std::string &target)> make;
};

const std::vector<SaveCase> &SaveCases()
{
    static const std::vector<SaveCase> cases = {
        // Made here: the save adds the TRIAL group and its frame range.
        {"new file", 0, false,
         [](CC3dFile &f, const std::string &target) {
             ASSERT_EQ(f.NewFile(target, 1, 1, 1, 1, 0, 100.0f, 0.1f, kFrames), 1);
             ASSERT_EQ(f.GetGroupIndex("TRIAL"), -1);
             ASSERT_TRUE(f.SetAnalogSample(0, kFrames - 1, CValue::Int16(1234)));
         }},
        // Read back, lengthened (the save brings TRIAL's range up to date) and saved over
        // itself in another format, its first blocks from itself.
        {"opened file", 3, true,
         [](CC3dFile &f, const std::string &target) {
             ASSERT_EQ(f.Open(target, 3), 0);
             ASSERT_EQ(f.GetFrameCount(), kFrames);
             ASSERT_GE(f.AddFrames(10, -2), 0);
             ASSERT_TRUE(f.SetAnalogSample(0, 0, CValue::Int16(4321)));
         }},
    };
    return cases;
}

// The file on disk before the save: a saved file of kFrames frames.
std::string OldContents(const TempDir &dir)
{
    CC3dFile f;
    const std::string path = dir.file("old.c3d");
    EXPECT_EQ(f.NewFile(path, 1, 1, 1, 1, 0, 100.0f, 0.1f, kFrames), 1);
    EXPECT_EQ(f.SaveFile("", 0, false), 0);
    std::string bytes = testing_support::readFile(path);
    std::remove(path.c_str());
    return bytes;
}

// One n of the table: what the save returned and left.
struct Outcome
{
    int result = 0;
    std::string file, memory;
    bool nextSaved = false;
    bool operator==(const Outcome &) const = default;
};

// A lock a failed save kept fails the next save after this wait instead of 10 s.
struct ShortLockWait
{
    ShortLockWait() { platform::setSaveLockTimeoutForTests(200); }
    ~ShortLockWait() { platform::setSaveLockTimeoutForTests(10000); }
};

// The table in runs of one outcome: "n=1-45: 2007, old file, memory as before, next save ok".
std::string Summary(const std::vector<Outcome> &rows)
{
    std::ostringstream s;
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[i])
            ++j;
        s << "  n=" << i + 1 << '-' << j + 1 << ": " << rows[i].result << ", " << rows[i].file
          << ", memory " << rows[i].memory << ", next save "
          << (rows[i].nextSaved ? "ok" : "FAILED") << '\n';
        i = j + 1;
    }
    return s.str();
}

// Saves c's file once for each allocation the save makes, that allocation failing. The saves
// are not flushed, which keeps the table fast; the object's table (ObjectSaveMemoryTest.cpp)
// goes through the flushed save.
void RunTable(const SaveCase &c)
{
    TempDir dir;
    // The user's save cache folder, private and empty, as every save looks into it.
    testing_support::ScopedEnv cache("XDG_CACHE_HOME", dir.path());
    ASSERT_EQ(::mkdir(dir.file("KVQ").c_str(), 0700), 0);
    const ShortLockWait wait;
    const std::string oldBytes = OldContents(dir);
    const std::string folder = dir.file("saves");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::string target = folder + "/trial.c3d";
    auto putOld = [&] { dir.write("saves/trial.c3d", oldBytes); };

    // A save without failures: its allocations, the new file and the file in memory after it.
    std::string before, after, newBytes;
    long allocations = 0;
    {
        putOld();
        CC3dFile f;
        ASSERT_NO_FATAL_FAILURE(c.make(f, target));
        before = Dump(f);
        AllocationFailure count(0);
        ASSERT_EQ(f.SaveFile("", c.fileType, c.hasSource, false), 0);
        allocations = count.Count();
        after = Dump(f);
        newBytes = testing_support::readFile(target);
    }
    ASSERT_GT(allocations, 0);
    ASSERT_NE(newBytes, oldBytes);
    ASSERT_NE(after, before);

    std::vector<Outcome> rows;
    for (long n = 1; n <= allocations; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(allocations));
        putOld();
        CC3dFile f;
        ASSERT_NO_FATAL_FAILURE(c.make(f, target));
        ASSERT_EQ(Dump(f), before);
        const std::size_t descriptors = OpenDescriptors();
        Outcome row;
        bool failed = false;
        {
            AllocationFailure fail(n);
            row.result = f.SaveFile("", c.fileType, c.hasSource, false);
            failed = fail.Failed();
        }
        const std::string bytes = testing_support::readFile(target);
        row.file = bytes == oldBytes ? "old file" : bytes == newBytes ? "new file" : "TORN file";
        EXPECT_TRUE(bytes == oldBytes || bytes == newBytes);
        const std::string state = Dump(f);
        row.memory = state == before ? "as before" : state == after ? "as saved" : "CHANGED";
        if (row.result == 0) {
            EXPECT_TRUE(bytes == newBytes);
            EXPECT_EQ(state, after);
        } else {
            EXPECT_TRUE(failed);
            EXPECT_EQ(row.result, CC3dFile::ErrorDataMemory);
            EXPECT_EQ(state, before);
        }
        EXPECT_EQ(OpenDescriptors(), descriptors);
        EXPECT_EQ(Entries(folder), std::vector<std::string>{"trial.c3d"});

        row.nextSaved = f.SaveFile("", c.fileType, c.hasSource, false) == 0;
        EXPECT_TRUE(row.nextSaved);
        EXPECT_TRUE(testing_support::readFile(target) == newBytes);
        EXPECT_EQ(Dump(f), after);
        rows.push_back(row);
    }
    std::printf("%s: %ld allocations\n%s", c.what, allocations, Summary(rows).c_str());
}

} // namespace

TEST(CC3dFileSaveMemory, EachFailedAllocation_LeavesFileAndMemoryAsTheyWere)
{
    for (const SaveCase &c : SaveCases()) {
        SCOPED_TRACE(c.what);
        RunTable(c);
    }
}
