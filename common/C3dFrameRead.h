// What the readers of a C3D data section do alike before the frames are decoded: the shape of a
// frame record from the header items, and where the records are read to before the decode.
#pragma once

#include "common/C3dFrames.h"
#include "common/C3dHeader.h"
#include "common/C3dSampleBlock.h"

#include <cstddef>
#include <cstdint>

namespace common {

class C3dSource;

// The frame record the header items describe: the points, word 3 / word 10 channels of word 10
// samples in a record of word 3 analog values, as 16-bit words or floats.
template <typename MaxGap> C3dFrameShape c3dFrameShape(const C3dHeaderFields<MaxGap> &header)
{
    C3dFrameShape shape;
    shape.points = header.m_nPoints;
    shape.channels = header.m_nAnalogChannels;
    shape.samples = header.m_nAVRatio;
    shape.analogValues = header.m_nAnalogPerFrame;
    shape.integer = header.m_bIntegerData;
    return shape;
}

// The buffers a read decodes into: the values of each point's and each channel's sample block,
// in file order, block(record) giving a record's block.
template <typename Points, typename Channels, typename Block>
C3dFrameBuffers c3dFrameBuffers(Points &points, Channels &channels, Block block)
{
    C3dFrameBuffers buffers;
    for (auto &point : points)
        buffers.points.push_back(block(point).Values());
    for (auto &channel : channels)
        buffers.channels.push_back(block(channel).Values());
    return buffers;
}

// Reads the frames 0 .. frames - 1 of the data section that starts at block dataStart into the
// buffers, as readC3dFrames does; a data start of block 0 means the file holds none, and every
// frame reads as missing. When the samples are in arena (null: on the heap), the buffers' memory
// is its slots, the records are read in the room the reader left after the samples (taken here:
// call it once), and the samples of an arena of kC3dStreamBytes or more are written past the
// caches. Throws std::bad_alloc as readC3dFrames does.
void readC3dDataSection(const C3dSource &source, std::uint16_t dataStart, std::size_t frames,
                        const C3dFrameCodec &codec, C3dFrameBuffers &buffers,
                        platform::SampleArena *arena);

} // namespace common
