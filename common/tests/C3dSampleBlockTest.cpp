// The samples of a channel or point: zeroed on the heap or in an arena's slot, grown (to the heap
// from a slot), erased, copied and handed on.
#include "common/C3dSampleBlock.h"

#include "platform/base/SampleArena.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

using common::C3dSampleBlock;

TEST(C3dSampleBlock, Edits_KeepTheValuesOnTheHeapAndInASlot)
{
    for (bool inArena : {false, true}) {
        SCOPED_TRACE(inArena ? "slot" : "heap");
        const std::shared_ptr<platform::SampleArena> arena =
            inArena ? platform::SampleArena::Create(std::size_t(1) << 16) : nullptr;
        C3dSampleBlock b;
        b.Allocate(arena, 4, true);
        EXPECT_EQ(b.InArena(), inArena);
        ASSERT_EQ(b.Size(), 4u);
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(b.Word(i), 0u) << i;
        b.SetWord(0, 0xFFFF);
        b.SetWord(3, 9);
        EXPECT_EQ(b.Raw(0, true), -1.0f);
        EXPECT_EQ(b.Raw(0, false), 65535.0f);
        // Growing past the slot moves the values to the heap.
        b.InsertWords(1, 3, 5);
        EXPECT_FALSE(b.InArena());
        ASSERT_EQ(b.Size(), 7u);
        const std::uint16_t grown[] = {0xFFFF, 5, 5, 5, 0, 0, 9};
        for (std::size_t i = 0; i < 7; ++i)
            EXPECT_EQ(b.Word(i), grown[i]) << i;
        b.Erase(0, 4);
        ASSERT_EQ(b.Size(), 3u);
        EXPECT_EQ(b.Word(2), 9u);
        // A copy is the values' own; a block handed on leaves its source empty.
        C3dSampleBlock copy(b);
        copy.SetWord(2, 1);
        EXPECT_EQ(b.Word(2), 9u);
        C3dSampleBlock moved(std::move(copy));
        EXPECT_EQ(moved.Word(2), 1u);
        EXPECT_EQ(copy.Size(), 0u);
        EXPECT_EQ(copy.Words(), nullptr);
    }
}

TEST(C3dSampleBlock, Floats_GrowAndFreeWithTheirArena)
{
    const std::shared_ptr<platform::SampleArena> arena =
        platform::SampleArena::Create(std::size_t(1) << 16);
    C3dSampleBlock b;
    b.Allocate(arena, 2, false);
    ASSERT_TRUE(b.InArena());
    EXPECT_FALSE(b.IsInteger());
    b.SetReal(1, 2.5f);
    b.InsertReals(2, 2, -1.0f);
    ASSERT_EQ(b.Size(), 4u);
    EXPECT_EQ(b.Real(1), 2.5f);
    EXPECT_EQ(b.Real(3), -1.0f);
    C3dSampleBlock slot;
    slot.Allocate(arena, 8, false);
    ASSERT_TRUE(slot.InArena());
    slot.FreeWithArena();
    EXPECT_FALSE(slot.InArena());
    EXPECT_EQ(slot.Size(), 0u);
    EXPECT_EQ(slot.Reals(), nullptr);
}
