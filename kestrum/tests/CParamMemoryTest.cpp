// A parameter whose dimension is changed while memory runs out keeps dimensions and values that
// agree, as a save writes them.
#include "kestrum/CParam.h"
#include "kestrum/tests/AllocationFailure.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

using kestrum::CParam;
using kestrum_test::AllocationFailure;

namespace {

// One case of the test: the parameter's type and starting dimensions, which dimension to change
// and the size to change it to.
struct DimensionCase
{
    const char *what;
    std::int16_t type;
    std::vector<std::uint8_t> dims;
    int dimension;
    int value;
};

// The dimensions and the number of values held, as one text to compare.
std::string Shape(const CParam &p)
{
    std::string s;
    // Each dimension is followed by a space, so dimensions {3, 2} start the text as "3 2 ".
    for (const std::uint8_t d : p.GetDims())
        s += std::to_string(d) + " ";
    // Numeric parameters keep their values as cells and text parameters as strings, so the count
    // read here depends on the type.
    const std::size_t held = p.IsNumeric() ? p.GetCells().size() : p.GetStrings().size();
    return s + "holds " + std::to_string(held) + " of " +
           std::to_string(CParam::ElementCountOf(p.GetType(), p.GetDims()));
}

} // namespace

TEST(CParamMemory, SetDimension_WhenMemoryRunsOut_LeavesDimensionsAndValuesAsTheyWere)
{
    const DimensionCase cases[] = {
        {"reals grown", kestrum::PARAM_REAL, {3, 2}, 1, 200},
        {"bytes grown", kestrum::PARAM_BYTE, {4}, 0, 250},
        {"strings grown", kestrum::PARAM_CHAR, {8, 2}, 1, 120},
        {"integers grown in a middle dimension", kestrum::PARAM_INTEGER, {2, 3, 2}, 1, 90},
    };
    for (const DimensionCase &c : cases) {
        SCOPED_TRACE(c.what);
        const CParam original("P", 1, c.type, c.dims);
        const std::string before = Shape(original);

        // The change is made on a copy, so the untouched original stays available both as the
        // expected "before" shape and as the start of every failing run.
        CParam grown = original;
        long allocations = 0;
        {
            // This first run lets every allocation succeed; the guard only counts how many
            // allocations SetDimension makes, which gives the number of failure points to try.
            AllocationFailure count(0);
            ASSERT_TRUE(grown.SetDimension(c.dimension, c.value));
            allocations = count.Count();
        }
        // A call that allocated nothing would leave the loop below with nothing to test.
        ASSERT_GT(allocations, 0);
        const std::string after = Shape(grown);

        for (long n = 1; n <= allocations; ++n) {
            SCOPED_TRACE("allocation " + std::to_string(n));
            // Each run starts again from the original, so no run is affected by an earlier one.
            CParam p = original;
            bool threw = false;
            {
                AllocationFailure fail(n);
                try {
                    // If the call returns instead of throwing, it must still report success.
                    EXPECT_TRUE(p.SetDimension(c.dimension, c.value));
                } catch (const std::bad_alloc &) {
                    threw = true;
                }
            }
            // Either the failed allocation escaped as bad_alloc and the parameter is exactly as it
            // was, or the call absorbed it and finished the change; no mix of old dimensions and
            // new values is allowed.
            EXPECT_EQ(Shape(p), threw ? before : after);
        }
    }
}
