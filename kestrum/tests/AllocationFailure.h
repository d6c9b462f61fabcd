// Memory running out at a chosen moment, for the tests of what a failed allocation leaves: the
// test program replaces operator new so that, while an AllocationFailure is armed, the n-th
// allocation made on the arming thread fails (std::bad_alloc; null from the nothrow forms) and
// every other succeeds.
#pragma once

namespace kestrum_test {

class AllocationFailure
{
public:
    // The n-th allocation from now fails; with 0 none does and they are only counted.
    explicit AllocationFailure(long n);
    ~AllocationFailure();
    AllocationFailure(const AllocationFailure &) = delete;
    AllocationFailure &operator=(const AllocationFailure &) = delete;

    // The allocations made on this thread since arming, the failed one among them.
    long Count() const;
    // Whether the n-th allocation was reached and failed.
    bool Failed() const;
};

} // namespace kestrum_test
