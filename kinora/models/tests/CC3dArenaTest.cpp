// The viewer's sample blocks of a large file in one arena, reached with small files by the size
// threshold: the same values and ranges as blocks on the heap in every format and data kind,
// missing frames included; memory that cannot be mapped gives the reader's memory message; the
// arena goes with the file.
#include "kinora/models/CC3d.h"

#include "kinora/models/tests/C3dFixture.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

using kinora::CC3d;
using kinora::SampleBlock;
using kinora_test::asBytes;
using testing_support::C3dBuilder;
using testing_support::C3dProcessor;
using testing_support::RecordingMessageSink;

namespace {

struct ArenaOpened
{
    RecordingMessageSink messages;
    CC3d c3d{&messages};
    bool ok = false;
};

void open(ArenaOpened &o, const std::string &bytes, bool arena)
{
    kinora::CC3dTestAccess::SetSampleArenaThreshold(o.c3d, arena ? 0 : SIZE_MAX);
    o.ok = o.c3d.OpenBytes(asBytes(bytes));
}

void expectSameBlock(const SampleBlock &x, const SampleBlock &y)
{
    ASSERT_EQ(x.size(), y.size());
    ASSERT_EQ(x.isInteger(), y.isInteger());
    for (std::size_t i = 0; i < x.size(); ++i)
        if (x.isInteger())
            ASSERT_EQ(x.word(i), y.word(i)) << i;
        else
            ASSERT_EQ(x.real(i), y.real(i)) << i;
}

} // namespace

TEST(CC3dArena, EveryFormatAndDataKind_ReadsAsOnTheHeap)
{
    for (C3dProcessor p : {C3dProcessor::Pc, C3dProcessor::Dec, C3dProcessor::Sgi})
        for (bool integer : {true, false})
            for (const testing_support::C3dBuilderCase &c : C3dBuilder::arenaFileCases()) {
                SCOPED_TRACE(testing::Message()
                             << c.what << ", format " << int(p) << (integer ? ", integer" : ""));
                C3dBuilder b = C3dBuilder::arenaFile(p, integer);
                c.change(b);
                const std::string bytes = b.build();
                ArenaOpened inArena, onHeap;
                open(inArena, bytes, true);
                open(onHeap, bytes, false);
                ASSERT_TRUE(inArena.ok);
                ASSERT_TRUE(onHeap.ok);
                const CC3d &a = inArena.c3d, &h = onHeap.c3d;
                ASSERT_EQ(a.GetPoints3d().size(), h.GetPoints3d().size());
                ASSERT_EQ(a.GetAnalog().size(), h.GetAnalog().size());
                EXPECT_TRUE(a.GetPoints3d()[0].m_pData.inArena());
                EXPECT_FALSE(h.GetPoints3d()[0].m_pData.inArena());
                for (std::size_t i = 0; i < a.GetPoints3d().size(); ++i) {
                    expectSameBlock(a.GetPoints3d()[i].m_pData, h.GetPoints3d()[i].m_pData);
                    for (int k = 0; k < 4; ++k) {
                        EXPECT_EQ(a.GetPoints3d()[i].m_fMax[k], h.GetPoints3d()[i].m_fMax[k]);
                        EXPECT_EQ(a.GetPoints3d()[i].m_fMin[k], h.GetPoints3d()[i].m_fMin[k]);
                    }
                }
                for (std::size_t i = 0; i < a.GetAnalog().size(); ++i) {
                    expectSameBlock(a.GetAnalog()[i].m_pData, h.GetAnalog()[i].m_pData);
                    EXPECT_EQ(a.GetAnalog()[i].m_fMax, h.GetAnalog()[i].m_fMax);
                    EXPECT_EQ(a.GetAnalog()[i].m_fMin, h.GetAnalog()[i].m_fMin);
                }
            }
}

TEST(CC3dArena, ClosingTheFileUnmapsItsArena)
{
    ArenaOpened o;
    open(o, C3dBuilder::arenaFile(C3dProcessor::Pc, true).build(), true);
    ASSERT_TRUE(o.ok);
    const std::int16_t *words = o.c3d.GetAnalog()[3].m_pData.words();
    ASSERT_TRUE(testing_support::pageMapped(words));
    o.c3d.Close();
    EXPECT_FALSE(testing_support::pageMapped(words));
}

TEST(CC3dArena, MemoryThatCannotBeHad_GivesTheMemoryMessage)
{
#if KVQ_ADDRESS_SANITIZER
    GTEST_SKIP() << "under the address sanitizer";
#else
    // 67 MB of samples, promised by a file of a few blocks.
    const std::string bytes = C3dBuilder::promisedLargeFile().build();
    for (bool arena : {true, false}) {
        SCOPED_TRACE(arena ? "arena" : "heap");
        ArenaOpened o;
        kinora::CC3dTestAccess::SetMissingDataAllowance(o.c3d, C3dBuilder::kPromisedLargeAllowance);
        ASSERT_TRUE(testing_support::withAddressSpaceLimit(
            C3dBuilder::kPromisedLargeTooLittleMemory, [&] { open(o, bytes, arena); }));
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.messages.texts(), std::vector<std::string>{"Not Enough memory to open file"});
        EXPECT_TRUE(o.c3d.GetPoints3d().empty());
        // With the memory there, the same file opens.
        o.ok = o.c3d.OpenBytes(asBytes(bytes));
        ASSERT_TRUE(o.ok);
        EXPECT_EQ(o.c3d.GetPoints3d()[63].m_pData.inArena(), arena);
    }
#endif
}

// A block handed on (as the list of a model's channels does when it grows) keeps its values
// where they are and leaves nothing in the block it came from; handed onto another block, it
// frees what that one held.
TEST(CC3dArena, SampleBlockHandedOn_KeepsItsValuesInPlace)
{
    for (bool arena : {true, false}) {
        SCOPED_TRACE(arena ? "arena" : "heap");
        const std::shared_ptr<platform::SampleArena> pool =
            arena ? platform::SampleArena::Create(1 << 16) : nullptr;
        SampleBlock from;
        ASSERT_TRUE(from.allocate(pool, 100, true));
        from.words()[99] = 7;
        const std::int16_t *values = from.words();
        SampleBlock to(std::move(from));
        EXPECT_EQ(to.words(), values);
        EXPECT_EQ(to.word(99), 7);
        EXPECT_EQ(to.inArena(), arena);
        EXPECT_EQ(from.size(), 0u);
        EXPECT_EQ(from.words(), nullptr);
        SampleBlock other;
        ASSERT_TRUE(other.allocate(50, false));
        other = std::move(to);
        EXPECT_EQ(other.words(), values);
        EXPECT_EQ(other.size(), 100u);
        EXPECT_EQ(other.inArena(), arena);
        EXPECT_EQ(to.words(), nullptr);
    }
}

// The viewer reads a block's words signed and every index checked: 0 past the end and in a
// block of the other kind.
TEST(CC3dArena, SampleBlock_ReadsSignedWordsWithIndexesChecked)
{
    SampleBlock words;
    ASSERT_TRUE(words.allocate(3, true));
    words.words()[1] = -2;
    EXPECT_TRUE(words.isInteger());
    EXPECT_EQ(words.word(1), -2);
    EXPECT_EQ(words.word(3), 0);
    EXPECT_EQ(words.real(1), 0.0f);
    EXPECT_EQ(words.reals(), nullptr);
    SampleBlock reals;
    ASSERT_TRUE(reals.allocate(2, false));
    reals.reals()[0] = 1.5f;
    EXPECT_FALSE(reals.isInteger());
    EXPECT_EQ(reals.real(0), 1.5f);
    EXPECT_EQ(reals.real(2), 0.0f);
    EXPECT_EQ(reals.word(0), 0);
    EXPECT_EQ(reals.words(), nullptr);
    reals.free();
    EXPECT_EQ(reals.size(), 0u);
    EXPECT_EQ(reals.real(0), 0.0f);
}
