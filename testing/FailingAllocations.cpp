// The global operator new of test binaries that make allocations fail on purpose.
#include "testing/FailingAllocations.h"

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

bool shouldFail(std::size_t size)
{
    if (!t_armed)
        return false;
    ++t_calls;
    if ((t_failAt > 0 && t_calls == t_failAt) || (t_failFrom > 0 && size >= t_failFrom)) {
        t_failed = true;
        return true;
    }
    return false;
}

void *allocate(std::size_t size)
{
    if (shouldFail(size))
        throw std::bad_alloc();
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void *allocateAligned(std::size_t size, std::align_val_t alignment)
{
    if (shouldFail(size))
        throw std::bad_alloc();
    const auto align = static_cast<std::size_t>(alignment);
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void *p = std::aligned_alloc(align, rounded ? rounded : align))
        return p;
    throw std::bad_alloc();
}

} // namespace

void *operator new(std::size_t size)
{
    return allocate(size);
}
void *operator new[](std::size_t size)
{
    return allocate(size);
}
void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    try {
        return allocate(size);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept
{
    try {
        return allocate(size);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}
void *operator new(std::size_t size, std::align_val_t alignment)
{
    return allocateAligned(size, alignment);
}
void *operator new[](std::size_t size, std::align_val_t alignment)
{
    return allocateAligned(size, alignment);
}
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

namespace testing_support {

namespace {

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
        if (!failed)
            break;
        ++failing;
        check(n);
    }
    return failing;
}

} // namespace testing_support
