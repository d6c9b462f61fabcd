// The readers' shared steps before the frames are decoded: the record shape from the header
// items, and the data section read at its block, into an arena's room or a buffer of its own.
#include "common/C3dFrameRead.h"

#include "common/C3dSource.h"

#include "platform/base/SampleArena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

using namespace common;

TEST(C3dFrameRead, Shape_IsTheHeadersPointsChannelsAndWord3)
{
    C3dHeaderFields<std::uint16_t> header;
    header.m_nPoints = 3;
    header.m_nAnalogChannels = 2;
    header.m_nAVRatio = 4;
    header.m_nAnalogPerFrame = 9; // more analog values than channels x samples
    header.m_bIntegerData = false;
    const C3dFrameShape shape = c3dFrameShape(header);
    EXPECT_EQ(shape.points, 3u);
    EXPECT_EQ(shape.channels, 2u);
    EXPECT_EQ(shape.samples, 4u);
    EXPECT_EQ(shape.analogValues, 9u);
    EXPECT_FALSE(shape.integer);
    EXPECT_EQ(shape.recordBytes(), (4u * 3 + 9) * 4);
}

TEST(C3dFrameRead, DataSection_IsReadAtItsBlock_OrMissingWithoutOne)
{
    // One point and one channel of two samples, 16-bit words, 3 frames at block 3.
    C3dFrameShape shape;
    shape.points = 1;
    shape.channels = 1;
    shape.samples = 2;
    shape.analogValues = 2;
    const C3dFrameCodec codec(C3dFormat::Pc, shape);
    constexpr std::size_t kFrames = 3;
    std::vector<std::uint16_t> point(4 * kFrames), channel(2 * kFrames);
    for (std::size_t i = 0; i < point.size(); ++i)
        point[i] = static_cast<std::uint16_t>(100 + i);
    for (std::size_t i = 0; i < channel.size(); ++i)
        channel[i] = static_cast<std::uint16_t>(900 + i);
    std::vector<std::byte> file(2 * kC3dBlockSize + kFrames * codec.recordBytes());
    codec.encode(file.data() + 2 * kC3dBlockSize, kFrames, 0, {{point.data()}, {channel.data()}});
    const C3dSource source(file);

    struct Case
    {
        const char *what;
        std::uint16_t dataStart;
        bool arena;
    };
    for (const Case c :
         {Case{"at block 3, on the heap", 3, false}, Case{"at block 3, in an arena", 3, true},
          Case{"no data section", 0, false}}) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<platform::SampleArena> arena;
        std::vector<std::uint16_t> pointOut(point.size()), channelOut(channel.size());
        C3dFrameBuffers buffers{{pointOut.data()}, {channelOut.data()}};
        std::size_t used = 0;
        if (c.arena) {
            arena = platform::SampleArena::Create(std::size_t(1) << 21);
            ASSERT_TRUE(arena);
            ASSERT_NE(arena->Take(64), nullptr); // the samples' slots
            used = arena->Used();
        }
        readC3dDataSection(source, c.dataStart, kFrames, codec, buffers, arena.get());
        EXPECT_FALSE(buffers.stream);
        if (c.arena) {
            // The buffers' memory is the samples' slots; the records' room follows them.
            EXPECT_EQ(buffers.memory.size(), used);
            EXPECT_GT(arena->Used(), used);
        } else {
            EXPECT_TRUE(buffers.memory.empty());
        }
        if (c.dataStart != 0) {
            EXPECT_EQ(pointOut, point);
            EXPECT_EQ(channelOut, channel);
        } else {
            for (std::size_t f = 0; f < kFrames; ++f)
                EXPECT_EQ(pointOut[4 * f + 3], kC3dInvalidResidual) << f;
            EXPECT_EQ(channelOut, std::vector<std::uint16_t>(channel.size()));
        }
    }
}
