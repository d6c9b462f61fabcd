// Allocations that fail on purpose: the test binary that links kvq_failing_new gets a global
// operator new that, while armed on the calling thread, throws std::bad_alloc at the n-th
// allocation from the arming, or for every request of at least a given size. Other threads and
// a disarmed thread allocate as usual.
#pragma once

#include <cstddef>
#include <functional>

namespace testing_support {

class FailingAllocations
{
public:
    // The n-th allocation (1-based) from now on this thread throws; later ones succeed.
    static FailingAllocations AtCall(long n);
    // Every request of at least bytes on this thread throws until the object goes.
    static FailingAllocations FromSize(std::size_t bytes);
    FailingAllocations(FailingAllocations &&other) noexcept;
    FailingAllocations(const FailingAllocations &) = delete;
    FailingAllocations &operator=(const FailingAllocations &) = delete;
    FailingAllocations &operator=(FailingAllocations &&) = delete;
    ~FailingAllocations();

    // Allocations on this thread since the arming.
    static long Calls();
    // Whether an allocation was made to fail since the arming.
    static bool Failed();

private:
    FailingAllocations() = default;
    bool m_armed = false;
};

// For n = 1, 2, ...: prepare(), then step() with the n-th allocation failing, then, when the
// step met that failure, check(n); it ends at the first n the step does not reach (it then ran
// with no failure). prepare and check run with nothing armed. The number of failing runs is
// returned (0: the step allocates nothing).
int ForEachFailingAllocation(const std::function<void()> &prepare,
                             const std::function<void()> &step,
                             const std::function<void(long n)> &check, long limit = 100000);

} // namespace testing_support
