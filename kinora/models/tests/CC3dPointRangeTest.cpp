// The point statistics an open gathers in the decode's pass are those CalcPointStatistics finds
// in passes of its own over the read samples, bit for bit: in every format and data kind, with
// frames that are not valid, zeros, NaN and infinite values, residual words of every sign and
// low byte, scales of infinity and NaN, and files large enough to be written past the caches.
#include "kinora/models/CC3d.h"

#include "kinora/models/tests/C3dFixture.h"
#include "testing/C3dBuilder.h"
#include "testing/KinoraC3dTestAccess.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using kinora::CC3d;
using kinora::CC3dTestAccess;
using testing_support::C3dBuilder;

namespace {

struct Statistics
{
    float min[4], max[4], user[3][2];
};

std::vector<Statistics> statisticsOf(const CC3d &c3d)
{
    std::vector<Statistics> all;
    for (const kinora::CVideo &p : c3d.GetPoints3d()) {
        Statistics s{};
        std::memcpy(s.min, p.m_fMin, sizeof s.min);
        std::memcpy(s.max, p.m_fMax, sizeof s.max);
        std::memcpy(s.user, p.m_fUserRange, sizeof s.user);
        all.push_back(s);
    }
    return all;
}

std::uint32_t mix(int frame, int point, int coordinate)
{
    std::uint32_t h = std::uint32_t(frame) * 2654435761u ^ std::uint32_t(point) * 40503u ^
                      std::uint32_t(coordinate) * 97u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

// Values of every kind a frame may hold; point 0 is never valid, point 1 only in one frame, point
// 2 starts with NaN where NaN can be stored.
double awkward(int frame, int point, int coordinate, bool integer)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    if (point == 0)
        return coordinate == 3 ? (integer ? -1.0 : 5.0) : 0.0;
    if (point == 1)
        return frame == 7 ? (coordinate == 3 ? 3.0 : -2.5 * (coordinate + 1))
                          : (coordinate == 3 ? -1.0 : 0.0);
    if (point == 2 && frame == 0 && !integer)
        return nan;
    const std::uint32_t h = mix(frame, point, coordinate);
    if (coordinate == 3) {
        switch (h % 8) {
        case 0:
            return -1.0;
        case 1:
            return integer ? -300.0 : 3.0e9;
        case 2:
            return integer ? 0x7F80 : -3.0e9;
        case 3:
            return integer ? 0x0180 : nan;
        default:
            return double(h % 65536) - 32768.0;
        }
    }
    switch (h % 16) {
    case 0:
    case 1:
        return 0.0; // a missing value
    case 2:
        return integer ? -32768.0 : (h & 16 ? inf : -inf);
    case 3:
        return integer ? 32767.0 : (h & 16 ? nan : -0.0);
    default:
        return integer ? double(h % 60000) - 30000.0 : (double(h % 100000) - 50000.0) / 7.0;
    }
}

} // namespace

TEST(CC3dPointRange, OpenGathersWhatCalcPointStatisticsFinds)
{
    struct Case
    {
        const char *what;
        kinora_test::BuiltShape shape;
    };
    const Case cases[] = {
        {"integer, small", {12, 40, 0.25f}},
        {"float, small", {12, 40, -0.1f}},
        {"integer, scale of infinity", {6, 9, std::numeric_limits<float>::infinity()}},
        {"integer, scale of 0", {6, 9, 0.0f}},
        {"float, written past the caches", {100, 5300, -1.0f}},
        {"integer, written past the caches", {200, 5300, 0.5f}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        kinora_test::openInEachFormatAndPlace(
            c.shape,
            [](C3dBuilder &b, bool integer) {
                b.analogChannels = 2;
                b.samplesPerFrame = 2;
                b.pointValue = [integer](int frame, int point, int coordinate) {
                    return awkward(frame, point, coordinate, integer);
                };
                b.addStandardParameters();
            },
            [](CC3d &c3d, const char *where) {
                const std::vector<Statistics> gathered = statisticsOf(c3d);
                CC3dTestAccess::CalcPointStatistics(c3d);
                const std::vector<Statistics> found = statisticsOf(c3d);
                ASSERT_EQ(gathered.size(), found.size());
                for (std::size_t i = 0; i < found.size(); ++i)
                    EXPECT_EQ(std::memcmp(&gathered[i], &found[i], sizeof(Statistics)), 0)
                        << "point " << i << " " << where;
            });
    }
}
