// Float-to-integer conversions are total: NaN, infinities and out-of-range values saturate.
#include "platform/base/Convert.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using platform::saturatingCast;
using platform::saturatingNarrow;
using platform::saturatingRound;

namespace {

// NaN has no integer value; every cast and round of it must give 0, as the row using kNan expects.
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// One input and its expected result in each target. Expectations are long long so EXPECT_EQ
// compares them with any target type without narrowing the expected value.
struct CastCase
{
    double value;
    long long asInt;    // int
    long long asInt16;  // std::int16_t
    long long asUint8;  // std::uint8_t
    // Rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3, where the casts truncate to 2
    // and -2.
    long long roundInt; // saturatingRound<int>
};

} // namespace

TEST(Convert, SaturatingCastAndRound_TableOfValues)
{
    // 0.49999999999999994 is the largest double below 0.5; adding 0.5 to it would give 1.0, yet it
    // must round to 0. 2147483647.4 casts and rounds to the int maximum.
    const CastCase cases[] = {
        {0.0, 0, 0, 0, 0},
        {2.9, 2, 2, 2, 3},
        {-2.9, -2, -2, 0, -3},
        {2.5, 2, 2, 2, 3},
        {-2.5, -2, -2, 0, -3},
        {0.49999999999999994, 0, 0, 0, 0},
        {40000.0, 40000, 32767, 255, 40000},
        {-40000.0, -40000, -32768, 0, -40000},
        {300.0, 300, 300, 255, 300},
        {1e20, 2147483647, 32767, 255, 2147483647},
        {-1e20, -2147483647 - 1, -32768, 0, -2147483647 - 1},
        {2147483647.4, 2147483647, 32767, 255, 2147483647},
        {kNan, 0, 0, 0, 0},
        {kInf, 2147483647, 32767, 255, 2147483647},
        {-kInf, -2147483647 - 1, -32768, 0, -2147483647 - 1},
    };
    for (const CastCase &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(saturatingCast<int>(c.value), c.asInt);
        EXPECT_EQ(saturatingCast<std::int16_t>(c.value), c.asInt16);
        EXPECT_EQ(saturatingCast<std::uint8_t>(c.value), c.asUint8);
        EXPECT_EQ(saturatingRound<int>(c.value), c.roundInt);
        // The float form of each value is passed as a float and must match the same float widened
        // to double. For example, 2147483647.4 becomes 2147483648.0f, which is past int, so both
        // sides give 2147483647.
        EXPECT_EQ(saturatingCast<int>(static_cast<float>(c.value)),
                  saturatingCast<int>(static_cast<double>(static_cast<float>(c.value))));
    }
}

TEST(Convert, SaturatingCast_WideTypesAtTheirBounds)
{
    // 9.3e18 is beyond the int64 maximum of about 9.22e18, so it clamps rather than overflowing.
    EXPECT_EQ(saturatingCast<std::int64_t>(9.3e18), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(saturatingCast<std::int64_t>(-9.3e18), std::numeric_limits<std::int64_t>::min());
    // 4294967296.0 is 2^32, one past the uint32 maximum; 4294967295.0 is exact in a double and
    // converts unchanged.
    EXPECT_EQ(saturatingCast<std::uint32_t>(4294967296.0), 4294967295u);
    EXPECT_EQ(saturatingCast<std::uint32_t>(4294967295.0), 4294967295u);
    EXPECT_EQ(saturatingCast<std::uint64_t>(-1.0), 0u);
    // The literal 2^53+1 has no double form and is rounded to 2^53 when compiled, so the cast
    // returns 9007199254740992 exactly.
    EXPECT_EQ(saturatingCast<std::int64_t>(9007199254740993.0), 9007199254740992);
}

TEST(Convert, SaturatingNarrow_ClampsToTargetBounds)
{
    EXPECT_EQ(saturatingNarrow<std::int16_t>(70000), 32767);
    EXPECT_EQ(saturatingNarrow<std::int16_t>(-70000LL), -32768);
    // -1 gives 0 rather than wrapping to 65535.
    EXPECT_EQ(saturatingNarrow<std::uint16_t>(-1), 0);
    EXPECT_EQ(saturatingNarrow<std::uint8_t>(255u), 255);
    // The bounds are compared by value across signedness, so the largest uint64 clamps to the int
    // maximum instead of converting to -1.
    EXPECT_EQ(saturatingNarrow<int>(std::numeric_limits<std::uint64_t>::max()), 2147483647);
    EXPECT_EQ(saturatingNarrow<std::uint32_t>(std::int64_t(-5)), 0u);
}
