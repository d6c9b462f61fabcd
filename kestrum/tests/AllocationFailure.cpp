// The kestrum tests' arming of a failed allocation, over the test program's operator new of
// testing/FailingAllocations (kvq_failing_new).
#include "kestrum/tests/AllocationFailure.h"

#include "testing/FailingAllocations.h"

#include <optional>

namespace kestrum_test {

namespace {

// The arming of the AllocationFailure alive on this thread.
thread_local std::optional<testing_support::FailingAllocations> t_armed;

} // namespace

AllocationFailure::AllocationFailure(long n)
{
    t_armed.reset();
    t_armed.emplace(testing_support::FailingAllocations::AtCall(n));
}

AllocationFailure::~AllocationFailure()
{
    t_armed.reset();
}

long AllocationFailure::Count() const
{
    return testing_support::FailingAllocations::Calls();
}

bool AllocationFailure::Failed() const
{
    return testing_support::FailingAllocations::Failed();
}

} // namespace kestrum_test
