// The sample buffers of a large file in one arena, reached with small files by the size
// threshold: the same values as buffers on the heap in every format and data kind, missing
// frames included; every structural edit gives what it gives on the heap; memory that cannot be
// mapped fails as an allocation does; the arena goes with the file.
#include "kestrum/tests/CC3dFileFixture.h"
#include "kestrum/tests/CC3dFileTestAccess.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace kestrum;
using kestrum_test::AsBytes;
using testing_support::C3dBuilder;
using testing_support::C3dBuilderCase;
using testing_support::C3dProcessor;
using testing_support::processStatusBytes;

namespace {

int Open(CC3dFile &f, const std::string &bytes, bool arena)
{
    CC3dFileTestAccess::SetSampleArenaThreshold(f, arena ? 0 : SIZE_MAX);
    return f.OpenMemory(AsBytes(bytes), "arena.c3d", 3);
}

// Every buffer of a holds the values of b's, and both are where they were asked to be.
void ExpectSameSamples(const CC3dFile &a, const CC3dFile &b)
{
    ASSERT_EQ(a.GetPoints3d().size(), b.GetPoints3d().size());
    ASSERT_EQ(a.GetAnalog().size(), b.GetAnalog().size());
    auto same = [](const CSampleBuffer &x, const CSampleBuffer &y) {
        ASSERT_EQ(x.Size(), y.Size());
        ASSERT_EQ(x.IsInteger(), y.IsInteger());
        for (std::size_t i = 0; i < x.Size(); ++i)
            if (x.IsInteger())
                ASSERT_EQ(x.Word(i), y.Word(i)) << i;
            else
                ASSERT_EQ(x.Real(i), y.Real(i)) << i;
    };
    for (std::size_t p = 0; p < a.GetPoints3d().size(); ++p) {
        SCOPED_TRACE(testing::Message() << "point " << p);
        same(a.GetPoints3d()[p].GetData(), b.GetPoints3d()[p].GetData());
    }
    for (std::size_t c = 0; c < a.GetAnalog().size(); ++c) {
        SCOPED_TRACE(testing::Message() << "channel " << c);
        same(a.GetAnalog()[c].GetData(), b.GetAnalog()[c].GetData());
    }
}

} // namespace

TEST(CC3dFileArena, EveryFormatAndDataKind_ReadsAsOnTheHeap)
{
    std::vector<C3dBuilderCase> cases = C3dBuilder::arenaFileCases();
    cases.push_back({"a record cut short", [](C3dBuilder &b) { b.framesWritten = 1000; }});
    for (C3dProcessor processor : {C3dProcessor::Pc, C3dProcessor::Dec, C3dProcessor::Sgi})
        for (bool integer : {true, false})
            for (const C3dBuilderCase &c : cases) {
                SCOPED_TRACE(testing::Message() << c.what << ", format " << int(processor)
                                                << (integer ? ", integer" : ", float"));
                C3dBuilder b = C3dBuilder::arenaFile(processor, integer);
                c.change(b);
                std::string bytes = b.build();
                if (std::string(c.what) == "a record cut short")
                    bytes.resize(b.dataOffset() + 5 * b.frameBytes() + b.frameBytes() / 2);
                CC3dFile inArena, onHeap;
                ASSERT_EQ(Open(inArena, bytes, true), 0);
                ASSERT_EQ(Open(onHeap, bytes, false), 0);
                EXPECT_TRUE(inArena.GetPoints3d()[0].GetData().InArena());
                EXPECT_FALSE(onHeap.GetPoints3d()[0].GetData().InArena());
                ExpectSameSamples(inArena, onHeap);
            }
}

TEST(CC3dFileArena, ThresholdPicksTheArenaByTheFilesSampleBytes)
{
    const std::string bytes = C3dBuilder::arenaFile(C3dProcessor::Pc, false).build();
    // 3 points x 40 frames x 16 bytes and 4 channels x 120 samples x 4 bytes, in 64-byte slots.
    const std::size_t samples = 3 * 640 + 4 * 512;
    struct Case
    {
        std::size_t threshold;
        bool arena;
    };
    for (const Case &c : {Case{0, true}, Case{samples, true}, Case{samples + 1, false},
                          Case{platform::kSampleArenaThreshold, false}}) {
        CC3dFile f;
        CC3dFileTestAccess::SetSampleArenaThreshold(f, c.threshold);
        ASSERT_EQ(f.OpenMemory(AsBytes(bytes), "arena.c3d", 3), 0);
        for (const CVideo &v : f.GetPoints3d())
            EXPECT_EQ(v.GetData().InArena(), c.arena) << c.threshold;
        for (const CAnalog &a : f.GetAnalog())
            EXPECT_EQ(a.GetData().InArena(), c.arena) << c.threshold;
    }
}

TEST(CC3dFileArena, StructuralEdits_GiveWhatTheyGiveOnTheHeap)
{
    struct Case
    {
        const char *what;
        std::function<void(CC3dFile &)> edit;
        bool pointStaysInArena;
    };
    const Case cases[] = {
        {"delete frames",
         [](CC3dFile &f) {
             f.DeleteFrames({3, 4, 5, 6});
         },
         true},
        {"delete every frame",
         [](CC3dFile &f) {
             std::vector<int> all(40);
             for (int i = 0; i < 40; ++i)
                 all[i] = i;
             f.DeleteFrames(all);
         },
         true},
        {"add frames at the end", [](CC3dFile &f) { EXPECT_EQ(f.AddFrames(25, -2), 65); }, false},
        {"add frames in front", [](CC3dFile &f) { EXPECT_EQ(f.AddFrames(3, -1), 43); }, false},
        {"add frames after frame 10", [](CC3dFile &f) { EXPECT_EQ(f.AddFrames(1, 10), 41); },
         false},
        {"delete frames, then add as many",
         [](CC3dFile &f) {
             f.DeleteFrames({0, 1, 2, 3, 4});
             EXPECT_EQ(f.AddFrames(5, 20), 40);
         },
         true},
        {"delete every frame, then add some",
         [](CC3dFile &f) {
             std::vector<int> all(40);
             for (int i = 0; i < 40; ++i)
                 all[i] = i;
             f.DeleteFrames(all);
             EXPECT_EQ(f.AddFrames(60, -2), 60);
         },
         false},
        {"add a point and a channel",
         [](CC3dFile &f) {
             EXPECT_EQ(f.AddMarker(), 3);
             EXPECT_EQ(f.AddAnalogChannel(), 4);
         },
         true},
        {"delete a point and a channel",
         [](CC3dFile &f) {
             EXPECT_TRUE(f.DeleteMarker(0));
             EXPECT_TRUE(f.DeleteAnalogChannel(1));
         },
         true},
        {"store values",
         [](CC3dFile &f) {
             f.SetPointValue(1, 39, 2, 12.0f);
             f.SetPointResidual(1, 39, 2.5f);
         },
         true},
    };
    for (bool integer : {true, false})
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (integer ? ", integer" : ", float"));
            const std::string bytes = C3dBuilder::arenaFile(C3dProcessor::Pc, integer).build();
            CC3dFile inArena, onHeap;
            ASSERT_EQ(Open(inArena, bytes, true), 0);
            ASSERT_EQ(Open(onHeap, bytes, false), 0);
            c.edit(inArena);
            c.edit(onHeap);
            EXPECT_EQ(inArena.GetFrameCount(), onHeap.GetFrameCount());
            ExpectSameSamples(inArena, onHeap);
            EXPECT_EQ(inArena.GetPoints3d()[0].GetData().InArena(), c.pointStaysInArena);
            // Saved and read back, the edited file is the same either way.
            // In a folder of this run's own: runs at once on one machine use names of their own.
            testing_support::TempDir dir;
            const std::string a = dir.file("arena-edit-a.c3d"), h = dir.file("arena-edit-h.c3d");
            ASSERT_EQ(inArena.SaveFile(a, 0, false, false), 0);
            ASSERT_EQ(onHeap.SaveFile(h, 0, false, false), 0);
            CC3dFile backA, backH;
            CC3dFileTestAccess::SetSampleArenaThreshold(backA, 0);
            ASSERT_EQ(backA.Open(a, 3), 0);
            ASSERT_EQ(backH.Open(h, 3), 0);
            ExpectSameSamples(backA, backH);
        }
}

TEST(CC3dFileArena, ClosingTheFileUnmapsItsArena)
{
    const std::string bytes = C3dBuilder::arenaFile(C3dProcessor::Pc, false).build();
    CC3dFile f;
    ASSERT_EQ(Open(f, bytes, true), 0);
    const float *values = f.GetPoints3d()[0].GetData().Reals();
    ASSERT_TRUE(testing_support::pageMapped(values));
    f.Close();
    EXPECT_FALSE(testing_support::pageMapped(values));
}

TEST(CC3dFileArena, MemoryThatCannotBeHad_FailsAsAnAllocationDoes)
{
#if KVQ_ADDRESS_SANITIZER
    GTEST_SKIP() << "under the address sanitizer";
#else
    // 67 MB of samples, promised by a file of a few blocks.
    const std::string bytes = C3dBuilder::promisedLargeFile().build();
    for (bool arena : {true, false}) {
        SCOPED_TRACE(arena ? "arena" : "heap");
        CC3dFile f;
        CC3dFileTestAccess::SetMissingDataAllowance(f, C3dBuilder::kPromisedLargeAllowance);
        CC3dFileTestAccess::SetSampleArenaThreshold(f, arena ? 0 : SIZE_MAX);
        int result = 0;
        ASSERT_TRUE(
            testing_support::withAddressSpaceLimit(C3dBuilder::kPromisedLargeTooLittleMemory, [&] {
                result = f.OpenMemory(AsBytes(bytes), "big.c3d", 3);
            }));
        EXPECT_EQ(result, ErrorDataMemory);
        EXPECT_FALSE(f.IsOpen());
        EXPECT_TRUE(f.GetPoints3d().empty());
        // With the memory there, the same file opens.
        ASSERT_EQ(f.OpenMemory(AsBytes(bytes), "big.c3d", 3), 0);
        EXPECT_EQ(f.GetPoints3d()[63].GetData().InArena(), arena);
        EXPECT_EQ(f.GetPoints3d()[63].GetResidual(65534, false, 1.0f), -1.0f);
    }
#endif
}

namespace {

// The exit code of a child that opens bytes as a large file and closes it again: 0 when the
// samples were in memory while it was open and went back to the system when it closed. The
// arena's own pages are measured in every build; the whole process's resident size too where no
// sanitizer's allocator keeps freed memory of its own.
[[noreturn]] void OpenAndCloseLarge(const std::string &bytes)
{
    constexpr std::uint64_t kOpen = std::uint64_t(40) << 20;
    constexpr std::uint64_t kLeft = std::uint64_t(8) << 20;
    const std::uint64_t before = processStatusBytes("VmRSS");
    const std::byte *lo = nullptr;
    const std::byte *hi = nullptr;
    {
        CC3dFile f;
        if (f.OpenMemory(AsBytes(bytes), "large.c3d", 3) != 0)
            std::_Exit(2);
        for (const auto &point : f.GetPoints3d()) {
            if (!point.GetData().InArena())
                std::_Exit(3);
            const auto *p = reinterpret_cast<const std::byte *>(point.GetData().Reals());
            lo = lo == nullptr || p < lo ? p : lo;
            hi = std::max(hi, p + point.GetData().Size() * sizeof(float));
        }
        if (testing_support::residentBytes(lo, std::size_t(hi - lo)) < kOpen)
            std::_Exit(4);
        if (!KVQ_ADDRESS_SANITIZER && processStatusBytes("VmRSS") < before + kOpen)
            std::_Exit(5);
    }
    if (testing_support::residentBytes(lo, std::size_t(hi - lo)) >= kLeft)
        std::_Exit(6);
    if (!KVQ_ADDRESS_SANITIZER && processStatusBytes("VmRSS") >= before + kLeft)
        std::_Exit(1);
    std::_Exit(0);
}

} // namespace

TEST(CC3dFileArena, ClosedLargeFile_GivesItsMemoryBackToTheSystem)
{
    // 500 points x 6,400 frames of floats: 51 MB of samples. They go back to the system when the
    // file closes, so a process that loads the library keeps no memory it no longer uses.
    C3dBuilder b(C3dProcessor::Pc, {.points = 500, .lastFrame = 6400});
    b.framesWritten = 1;
    b.addStandardParameters();
    const std::string bytes = b.build();
    EXPECT_EXIT(OpenAndCloseLarge(bytes), ::testing::ExitedWithCode(0), "");
}
