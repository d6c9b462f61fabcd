// The data section read into a reader's sample buffers.
#include "common/C3dFrameRead.h"

#include "common/C3dSource.h"

#include "platform/base/SampleArena.h"

#include <span>

namespace common {

void readC3dDataSection(const C3dSource &source, std::uint16_t dataStart, std::size_t frames,
                        const C3dFrameCodec &codec, C3dFrameBuffers &buffers,
                        platform::SampleArena *arena)
{
    std::span<std::byte> piece;
    std::uint64_t sampleBytes = 0;
    if (arena) {
        sampleBytes = arena->Used();
        buffers.memory = arena->Slots();
        const std::size_t bytes = c3dPieceBytes(codec.recordBytes());
        if (void *room = arena->Take(bytes))
            piece = std::span<std::byte>(static_cast<std::byte *>(room), bytes);
    }
    // The samples of a large file are written past the caches.
    buffers.stream = sampleBytes >= kC3dStreamBytes;
    if (const auto offset = c3dBlockOffset(dataStart))
        readC3dFrames(source, *offset, frames, codec, buffers, piece);
    else
        codec.fillMissing(0, frames, buffers);
}

} // namespace common
