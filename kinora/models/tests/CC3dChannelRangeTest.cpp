// The channel statistics an open gathers in the read's workers are those CalcAnalogStatistics
// finds in a pass of its own over the read samples, bit for bit: in every format and data kind,
// signed and unsigned words, with NaN first and later, infinities, ties of the extremes and zeros
// of both signs, frames the file does not hold, and a file large enough to be read by workers.
// Every corpus file's point and channel statistics are those of the passes of their own too.
#include "kinora/models/CC3d.h"

#include "kinora/models/tests/C3dFixture.h"
#include "testing/C3dBuilder.h"
#include "testing/KinoraC3dTestAccess.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

using kinora::CC3d;
using kinora::CC3dTestAccess;
using testing_support::C3dBuilder;
using testing_support::C3dProcessor;

namespace {

// What the views read of a channel and of a point, as bytes (NaN is not equal to itself).
struct Derived
{
    std::vector<std::uint8_t> bytes;

    static Derived of(const CC3d &c3d)
    {
        Derived d;
        auto add = [&d](const void *p, std::size_t n) {
            const auto *b = static_cast<const std::uint8_t *>(p);
            d.bytes.insert(d.bytes.end(), b, b + n);
        };
        for (const kinora::CAnalog &a : c3d.GetAnalog()) {
            const float v[] = {a.m_fMin,     a.m_fMax,     a.m_fScaledMin, a.m_fScaledMax,
                               a.m_fUserMin, a.m_fUserMax, a.m_fOffset,    a.m_fScale};
            add(v, sizeof v);
        }
        for (const kinora::CVideo &p : c3d.GetPoints3d()) {
            add(p.m_fMin, sizeof p.m_fMin);
            add(p.m_fMax, sizeof p.m_fMax);
            add(p.m_fUserRange, sizeof p.m_fUserRange);
        }
        return d;
    }
};

// The statistics of the open against those the steps give run again on their own.
void expectSameAsPasses(CC3d &c3d, const std::string &what)
{
    const Derived gathered = Derived::of(c3d);
    CC3dTestAccess::CalcAnalogStatistics(c3d);
    CC3dTestAccess::CalcPointStatistics(c3d);
    const Derived found = Derived::of(c3d);
    ASSERT_EQ(gathered.bytes.size(), found.bytes.size()) << what;
    EXPECT_TRUE(gathered.bytes == found.bytes) << what;
}

// Sample values of every kind: channel 0 starts with NaN where NaN can be stored, channel 1
// holds its extremes many times (ties: the last counts), channel 2 zeros of both signs and
// infinities, channel 3 words with the top bit set (negative when signed), channel 4 zeros
// alone, the others spread.
double awkwardSample(int frame, int sample, int channel, bool integer)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const int i = frame * 4 + sample;
    switch (channel) {
    case 0:
        if (i == 0)
            return integer ? 7.0 : nan;
        return i % 97 == 5 && !integer ? nan : double((i * 37) % 1001) - 500.0;
    case 1:
        return i % 50 == 0 ? 900.0 : (i % 70 == 3 ? -900.0 : double(i % 13));
    case 2:
        if (integer)
            return i % 2 ? 0.0 : -1.0;
        return i % 211 == 100 ? inf : (i % 307 == 200 ? -inf : (i % 2 ? 0.0 : -0.0));
    case 3:
        return integer ? double(0x8000 + (i * 53) % 0x7FFF) : double(i) * 1.0e30;
    case 4: // zeros alone, of both signs: the last of the ties shows in the sign
        return !integer && i % 5 == 0 ? -0.0 : 0.0;
    default:
        return double((i * 7919 + channel) % 20011) / 3.0 - 3000.0;
    }
}

} // namespace

TEST(CC3dChannelRange, OpenGathersWhatCalcAnalogStatisticsFinds)
{
    struct Case
    {
        const char *what;
        kinora_test::BuiltShape shape;
        bool unsignedFormat;
        int framesWritten; // -1: all
    };
    const Case cases[] = {
        {"integer, signed", {3, 60, 0.5f}, false, -1},
        {"integer, ANALOG:FORMAT UNSIGNED", {3, 60, 0.5f}, true, -1},
        {"float", {3, 60, -0.1f}, false, -1},
        {"float, frames missing at the end", {3, 60, -0.1f}, false, 41},
        {"integer, frames missing at the end", {3, 60, 0.5f}, true, 33},
        {"float, written past the caches", {100, 5300, -1.0f}, false, -1},
        {"integer, written past the caches", {200, 5300, 0.5f}, false, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        kinora_test::openInEachFormatAndPlace(
            c.shape,
            [&c](C3dBuilder &b, bool integer) {
                b.analogChannels = 6;
                b.samplesPerFrame = 4;
                if (c.framesWritten >= 0)
                    b.framesWritten = c.framesWritten;
                b.analogValue = [integer](int frame, int sample, int channel) {
                    return awkwardSample(frame, sample, channel, integer);
                };
                b.addStandardParameters();
                if (c.unsignedFormat)
                    b.addCharParam(2, "FORMAT", {"unsigned "});
            },
            [](CC3d &c3d, const char *where) { expectSameAsPasses(c3d, where); });
    }
}

TEST(CC3dChannelRange, FileReadByWorkers_GivesWhatThePassesFind)
{
    // 34 MB of floats (more than the data a read splits among workers), the channels awkward.
    testing_support::TempDir dir;
    C3dBuilder b(C3dProcessor::Pc);
    b.points = 500;
    b.lastFrame = 4300;
    b.scale = -1.0f;
    b.analogChannels = 8;
    b.samplesPerFrame = 4;
    b.analogValue = [](int frame, int sample, int channel) {
        return awkwardSample(frame, sample, channel, false);
    };
    b.addStandardParameters();
    const std::string path = dir.file("workers.c3d");
    ASSERT_TRUE(b.writeFile(path));
    ASSERT_GE(std::filesystem::file_size(path), common::kC3dWorkerBytes);
    CC3d c3d;
    c3d.SetFileName(path);
    ASSERT_TRUE(c3d.Open());
    expectSameAsPasses(c3d, path);
}

TEST(CC3dChannelRange, CorpusFiles_GiveWhatThePassesFind)
{
    const std::string folder = testing_support::corpusFolder() + "/c3d";
    std::string probe;
    ASSERT_NO_FATAL_FAILURE(testing_support::corpusFile("c3d/Vicon.c3d", probe));
    if (probe.empty())
        return; // skipped
    int files = 0;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".c3d")
            continue;
        CC3d c3d;
        c3d.SetFileName(entry.path().string());
        ASSERT_TRUE(c3d.Open()) << entry.path();
        expectSameAsPasses(c3d, entry.path().string());
        ++files;
    }
    EXPECT_GT(files, 0);
}
