// The test program's operator new and delete: malloc and free, with one allocation made to fail
// while an AllocationFailure is armed. Every form is replaced, so that the sanitizers see
// memory taken and given back by one allocator.
#include "kestrum/tests/AllocationFailure.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// Per thread: only the thread under test counts, whatever other threads allocate meanwhile.
thread_local bool t_armed = false;
thread_local long t_count = 0;
thread_local long t_failAt = 0;
thread_local bool t_failed = false;

void *Allocate(std::size_t size, std::size_t alignment) noexcept
{
    if (t_armed && ++t_count == t_failAt) {
        t_failed = true;
        return nullptr;
    }
    if (size == 0)
        size = 1;
    if (alignment <= alignof(std::max_align_t))
        return std::malloc(size);
    void *p = nullptr;
    return ::posix_memalign(&p, alignment, size) == 0 ? p : nullptr;
}

void *AllocateOrThrow(std::size_t size, std::size_t alignment)
{
    void *p = Allocate(size, alignment);
    if (!p)
        throw std::bad_alloc();
    return p;
}

} // namespace

namespace kestrum_test {

AllocationFailure::AllocationFailure(long n)
{
    t_count = 0;
    t_failAt = n;
    t_failed = false;
    t_armed = true;
}

AllocationFailure::~AllocationFailure()
{
    t_armed = false;
}

long AllocationFailure::Count() const
{
    return t_count;
}

bool AllocationFailure::Failed() const
{
    return t_failed;
}

} // namespace kestrum_test

void *operator new(std::size_t size)
{
    return AllocateOrThrow(size, 0);
}

void *operator new[](std::size_t size)
{
    return AllocateOrThrow(size, 0);
}

void *operator new(std::size_t size, std::align_val_t alignment)
{
    return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}

void *operator new[](std::size_t size, std::align_val_t alignment)
{
    return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}

void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    return Allocate(size, 0);
}

void *operator new[](std::size_t size, const std::nothrow_t &) noexcept
{
    return Allocate(size, 0);
}

void *operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t &) noexcept
{
    return Allocate(size, static_cast<std::size_t>(alignment));
}

void *operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t &) noexcept
{
    return Allocate(size, static_cast<std::size_t>(alignment));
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
