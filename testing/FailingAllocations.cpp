// The global operator new of test binaries that make allocations fail on purpose.
#include "testing/FailingAllocations.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// The arming of this thread: the call that fails (0: none), the size from which every request
// fails (0: none), the calls counted since the arming, and whether one failed.
thread_local long t_failAt = 0;
thread_local std::size_t t_failFrom = 0;
thread_local long t_calls = 0;
thread_local bool t_failed = false;
thread_local bool t_armed = false;

// Counts the request, then fails it when it is the armed call or at least the armed size; under
// AtCall(3) the third request after arming fails and the fourth succeeds.
bool shouldFail(std::size_t size)
{
    // A disarmed thread is not counted, so Calls reports only requests made since the arming.
    if (!t_armed)
        return false;
    ++t_calls;
    // Each factory sets one rule and zeroes the other; under FromSize, every request big enough
    // fails, not only the first.
    if ((t_failAt > 0 && t_calls == t_failAt) || (t_failFrom > 0 && size >= t_failFrom)) {
        t_failed = true;
        return true;
    }
    return false;
}

// Malloc and free for every form of new and delete, so that the sanitizers see memory taken and
// given back by one allocator; null where the request fails.
void *allocate(std::size_t size, std::size_t alignment) noexcept
{
    if (shouldFail(size))
        return nullptr;
    // Zero-byte requests become one byte because malloc(0) may return null, which allocateOrThrow
    // would take for a failure.
    if (size == 0)
        size = 1;
    // The plain forms pass alignment 0, which goes to malloc with any alignment malloc already
    // meets; larger alignments go to posix_memalign, whose memory free also releases.
    if (alignment <= alignof(std::max_align_t))
        return std::malloc(size);
    void *p = nullptr;
    return ::posix_memalign(&p, alignment, size) == 0 ? p : nullptr;
}

void *allocateOrThrow(std::size_t size, std::size_t alignment)
{
    void *p = allocate(size, alignment);
    // The throwing forms turn a failed request into std::bad_alloc, and the nothrow forms return
    // allocate's null instead.
    if (!p)
        throw std::bad_alloc();
    return p;
}

} // namespace

void *operator new(std::size_t size)
{
    return allocateOrThrow(size, 0);
}
void *operator new[](std::size_t size)
{
    return allocateOrThrow(size, 0);
}
void *operator new(std::size_t size, std::align_val_t alignment)
{
    return allocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void *operator new[](std::size_t size, std::align_val_t alignment)
{
    return allocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    return allocate(size, 0);
}
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept
{
    return allocate(size, 0);
}
void *operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t &) noexcept
{
    return allocate(size, static_cast<std::size_t>(alignment));
}
void *operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t &) noexcept
{
    return allocate(size, static_cast<std::size_t>(alignment));
}
// Every delete form calls free, which matches both malloc and posix_memalign, so the size and
// alignment arguments are ignored.
void operator delete(void *p) noexcept
{
    std::free(p);
}
void operator delete[](void *p) noexcept
{
    std::free(p);
}
void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void *p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void *p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void *p, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void *p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete[](void *p, std::size_t, std::align_val_t) noexcept
{
    std::free(p);
}
void operator delete(void *p, const std::nothrow_t &) noexcept
{
    std::free(p);
}
void operator delete[](void *p, const std::nothrow_t &) noexcept
{
    std::free(p);
}
void operator delete(void *p, std::align_val_t, const std::nothrow_t &) noexcept
{
    std::free(p);
}
void operator delete[](void *p, std::align_val_t, const std::nothrow_t &) noexcept
{
    std::free(p);
}

namespace testing_support {

namespace {

// The count and the failure flag are reset before arming, so a new arming starts from call 1 even
// on a thread that was armed before.
void arm(long failAt, std::size_t failFrom)
{
    t_failAt = failAt;
    t_failFrom = failFrom;
    t_calls = 0;
    t_failed = false;
    t_armed = true;
}

} // namespace

FailingAllocations FailingAllocations::AtCall(long n)
{
    FailingAllocations armed;
    arm(n, 0);
    // Only an object holding m_armed disarms, and the move constructor hands the flag on, so the
    // local returned here does not disarm when it goes.
    armed.m_armed = true;
    return armed;
}

FailingAllocations FailingAllocations::FromSize(std::size_t bytes)
{
    FailingAllocations armed;
    arm(0, bytes);
    armed.m_armed = true;
    return armed;
}

FailingAllocations::FailingAllocations(FailingAllocations &&other) noexcept : m_armed(other.m_armed)
{
    other.m_armed = false;
}

FailingAllocations::~FailingAllocations()
{
    // Disarming leaves t_calls and t_failed as they are, so Calls and Failed still answer after
    // the object is gone.
    if (m_armed)
        t_armed = false;
}

long FailingAllocations::Calls()
{
    return t_calls;
}

bool FailingAllocations::Failed()
{
    return t_failed;
}

int ForEachFailingAllocation(const std::function<void()> &prepare,
                             const std::function<void()> &step,
                             const std::function<void(long n)> &check, long limit)
{
    int failing = 0;
    for (long n = 1; n <= limit; ++n) {
        prepare();
        bool failed = false;
        {
            const FailingAllocations armed = FailingAllocations::AtCall(n);
            step();
            failed = FailingAllocations::Failed();
        }
        // When the n-th allocation was never reached, the step ran whole without a failure and the
        // loop stops; a step making 4 allocations gives 4 failing runs and ends at n = 5.
        if (!failed)
            break;
        ++failing;
        check(n);
    }
    return failing;
}

} // namespace testing_support
