// Keeping the heap that held the samples of a closed file for the next one.
#include "kestrum/CSampleBuffer.h"

#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kestrum {

void KeepSampleMemory()
{
#if defined(__GLIBC__)
    // By default the allocator maps each buffer over 128 KB on its own, or, once a large block
    // has been freed, takes them from the heap and gives the heap back to the system when the
    // free space at its top passes twice that block: closing a file then returns all its
    // samples, and the next open takes every page afresh from the system, a fault for each.
    // Buffers up to the largest threshold come from the heap, and the heap is kept up to the
    // size of a large trial.
    static std::once_flag once;
    std::call_once(once, [] {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 512 << 20);
    });
#endif
}

} // namespace kestrum
