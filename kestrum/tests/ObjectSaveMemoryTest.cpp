// SaveFile through IC3D with each allocation of the call made to fail in turn: no exception
// leaves the object, a failure is the memory error, and the object, the file and the next save
// are as after any failed save.
#include "ObjectTestFixture.h"

#include "kestrum/CC3dFile.h"
#include "kestrum/tests/AllocationFailure.h"

#include <cstdio>
#include <map>
#include <sstream>

#include <sys/stat.h>

using namespace kestrum_test;

namespace {

constexpr int kSavedFrames = 70000;

// What the object tells of its file: groups, parameters with their first values, frames.
std::string State(IC3D *c3d)
{
    std::ostringstream s;
    INT groups = 0, params = 0, first = 0, last = 0, start = 0;
    BYTE modified = 0;
    c3d->GetNumberGroups(&groups);
    c3d->GetNumberParameters(&params);
    c3d->GetVideoFrame(0, &first);
    c3d->GetVideoFrame(1, &last);
    c3d->GetStartingRecord(&start);
    c3d->IsModified(&modified);
    s << "frames " << first << '-' << last << " data " << start << " modified " << int{modified};
    for (INT i = 0; i < groups; ++i) {
        BstrHolder name;
        c3d->GetGroupName(i, name.out());
        s << "\ngroup " << name.utf8();
    }
    for (INT i = 0; i < params; ++i) {
        BstrHolder name;
        c3d->GetParameterName(i, name.out());
        Variant value, number;
        c3d->GetParameterValue(i, 0, value.out());
        s << "\nparameter " << name.utf8() << ' ';
        if (value.vt() == VT_BSTR)
            s << text(value.get()->bstrVal);
        else if (VariantChangeType(number.out(), value.get(), 0, VT_R8) == S_OK)
            s << number.get()->dblVal;
    }
    return s.str();
}

// The file of more than 65,535 frames at target, opened in a new object and shortened, so that
// its save writes a new range to TRIAL.
Ref<IC3D> OpenShortened(const std::string &target)
{
    Ref<IC3D> c3d = newC3D();
    INT ret = 0;
    EXPECT_EQ(c3d->Open(text(target).get(), 3, &ret), S_OK);
    EXPECT_EQ(c3d->DeleteFrames(1, 10, &ret), S_OK);
    return c3d;
}

// The file on disk before each save: one of kSavedFrames frames, one analog channel.
std::string LongFile(const testing_support::TempDir &dir)
{
    kestrum::CC3dFile f;
    const std::string path = dir.file("long.c3d");
    EXPECT_EQ(f.NewFile(path, 1, 1, 1, 1, 0, 100.0f, 0.1f, kSavedFrames), 1);
    EXPECT_EQ(f.SaveFile("", 0, false), 0);
    return testing_support::readFile(path);
}

} // namespace

TEST(ObjectSaveMemory, EachFailedAllocation_IsTheMemoryErrorAndChangesNothing)
{
    testing_support::TempDir dir;
    // The user's save cache folder, private and empty, as every save looks into it.
    testing_support::ScopedEnv cache("XDG_CACHE_HOME", dir.path());
    ASSERT_EQ(::mkdir(dir.file("KVQ").c_str(), 0700), 0);
    const std::string target = dir.file("trial.c3d");
    const std::string oldBytes = LongFile(dir);

    std::string before, after, newBytes;
    long allocations = 0;
    {
        dir.write("trial.c3d", oldBytes);
        Ref<IC3D> c3d = OpenShortened(target);
        before = State(c3d.get());
        const BstrHolder name = text(target);
        INT ret = 0;
        AllocationFailure count(0);
        ASSERT_EQ(c3d->SaveFile(name.get(), 0, &ret), S_OK);
        allocations = count.Count();
        after = State(c3d.get());
        newBytes = testing_support::readFile(target);
    }
    ASSERT_NE(before, after);
    ASSERT_GT(allocations, 0);

    // How the calls that failed ended: E_FAIL (the engine's code) or E_OUTOFMEMORY (the object's
    // own allocation), with the old file or, past the rename, the new one.
    std::map<std::string, int> failures;
    long n = 1;
    for (; n <= allocations; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(allocations));
        dir.write("trial.c3d", oldBytes);
        Ref<IC3D> c3d = OpenShortened(target);
        const BstrHolder name = text(target);
        const std::size_t descriptors = testing_support::entriesIn("/proc/self/fd");
        INT ret = -1;
        HRESULT hr = S_OK;
        bool failed = false;
        {
            AllocationFailure fail(n);
            hr = c3d->SaveFile(name.get(), 0, &ret);
            failed = fail.Failed();
        }
        EXPECT_EQ(testing_support::entriesIn("/proc/self/fd"), descriptors);
        const std::string bytes = testing_support::readFile(target);
        EXPECT_TRUE(bytes == oldBytes || bytes == newBytes);
        if (SUCCEEDED(hr)) {
            EXPECT_EQ(ret, 1);
            EXPECT_TRUE(bytes == newBytes);
            EXPECT_EQ(State(c3d.get()), after);
        } else {
            ++failures[std::string(hr == E_FAIL ? "E_FAIL" : "E_OUTOFMEMORY") + " and 2007, " +
                       (bytes == oldBytes ? "old file" : "new file")];
            EXPECT_TRUE(failed);
            EXPECT_TRUE(hr == E_FAIL || hr == E_OUTOFMEMORY) << hr;
            EXPECT_EQ(ret, 0);
            EXPECT_EQ(lastError(c3d.get()), 2007);
            EXPECT_EQ(State(c3d.get()), before);
        }
        // A lock the failed save kept would fail every later save, each after the lock's wait.
        ret = 0;
        const HRESULT next = c3d->SaveFile(name.get(), 0, &ret);
        EXPECT_EQ(next, S_OK);
        if (next != S_OK)
            break;
        EXPECT_EQ(ret, 1);
        EXPECT_TRUE(testing_support::readFile(target) == newBytes);
        EXPECT_EQ(State(c3d.get()), after);
    }
    EXPECT_FALSE(failures.empty());
    std::printf("SaveFile: %ld allocations, the next save ok after each of the first %ld\n",
                allocations, n - 1);
    for (const auto &[how, count] : failures)
        std::printf("  %d failed with %s\n", count, how.c_str());
}
