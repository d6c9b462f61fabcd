// Real C3D files nobody here wrote, pinned to their header items, parameters and sample values;
// the expected samples are decoded in the test straight from the file's bytes.
#include "kinora/models/CC3d.h"

#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

using kinora::CC3d;

namespace {

struct Opened
{
    std::string bytes;
    std::unique_ptr<CC3d> c3d;
};

// The header items and section counts of each file, as its header and parameter section give
// them; -1 where a file's row does not pin the item.
struct HeaderItems
{
    const char *file;
    int fileType, integerData; // integerData: 1 integer, 0 float
    int points, analogChannels, avRatio, firstFrame, lastFrame, frameCount, groups, params;
    float frameRate;
};

// file, processor type, integer data, points, analog channels, samples a frame, first and last
// frame, frame count, groups, parameters, frame rate
constexpr HeaderItems kHeaderItems[] = {
    {"Vicon.c3d", kinora::FILETYPE_PC, 0, 51, 38, 20, 1, 580, 580, 9, 62, 100.0f},
    {"DEC_integer.c3d", kinora::FILETYPE_DEC, 1, 23, 0, -1, 0, 669, 670, 1, 10, 25.0f},
    {"Optotrak.c3d", -1, -1, 54, -1, -1, -1, 1149, 1149, -1, -1, 30.0f},
    {"FP_Type3.c3d", -1, -1, 34, 16, 4, 1166, 1167, -1, 5, 36, 250.0f},
};

void expectHeaderItems(const CC3d &c, const HeaderItems &h)
{
    SCOPED_TRACE(h.file);
    const auto expectPinned = [](int actual, int expected, const char *what) {
        if (expected >= 0) {
            EXPECT_EQ(actual, expected) << what;
        }
    };
    expectPinned(c.GetFileType(), h.fileType, "processor type");
    expectPinned(c.IsIntegerData() ? 1 : 0, h.integerData, "integer data");
    expectPinned(c.GetPoints(), h.points, "points");
    expectPinned(c.GetAnalogChannels(), h.analogChannels, "analog channels");
    expectPinned(c.GetAVRatio(), h.avRatio, "samples a frame");
    expectPinned(c.GetFirstFrame(), h.firstFrame, "first frame");
    expectPinned(c.GetLastFrame(), h.lastFrame, "last frame");
    expectPinned(c.GetFrameCount(), h.frameCount, "frame count");
    expectPinned(c.GetGroupCount(), h.groups, "groups");
    expectPinned(c.GetParameterCount(), h.params, "parameters");
    EXPECT_FLOAT_EQ(c.GetFrameRate(), h.frameRate);
}

// Opens a corpus file through CC3d::Open and checks its row of kHeaderItems; an empty result
// when the corpus is absent (skipped).
Opened openCorpus(const char *name, testing_support::RecordingMessageSink *sink = nullptr)
{
    Opened o;
    std::string path;
    testing_support::corpusFile(std::string("c3d/") + name, path);
    if (path.empty())
        return o;
    o.bytes = testing_support::readFile(path);
    o.c3d = std::make_unique<CC3d>(sink);
    o.c3d->SetFileName(path);
    EXPECT_TRUE(o.c3d->Open()) << name;
    const auto row =
        std::find_if(std::begin(kHeaderItems), std::end(kHeaderItems),
                     [&](const HeaderItems &h) { return std::strcmp(h.file, name) == 0; });
    if (row != std::end(kHeaderItems))
        expectHeaderItems(*o.c3d, *row);
    else
        ADD_FAILURE() << name << " has no row of header items";
    return o;
}

float pcFloatAt(const std::string &b, std::size_t at)
{
    float v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

std::int16_t pcWordAt(const std::string &b, std::size_t at)
{
    return static_cast<std::int16_t>(std::uint8_t(b[at]) | (std::uint8_t(b[at + 1]) << 8));
}

// DEC F: sign, exponent excess 128, 0.1f mantissa; the first word holds the high half.
double decFloatAt(const std::string &b, std::size_t at)
{
    const std::uint32_t w0 = std::uint8_t(b[at]) | (std::uint8_t(b[at + 1]) << 8);
    const std::uint32_t w1 = std::uint8_t(b[at + 2]) | (std::uint8_t(b[at + 3]) << 8);
    const std::uint32_t bits = (w0 << 16) | w1;
    const int exponent = int((bits >> 23) & 0xFF);
    if (exponent == 0)
        return 0.0;
    const double v = (0.5 + double(bits & 0x7FFFFF) / 16777216.0) * std::ldexp(1.0, exponent - 128);
    return (bits >> 31) ? -v : v;
}

std::string param(const CC3d &c, const char *group, const char *name, int index, int decimals = 3)
{
    return c.GetParameterText(group, name, index, decimals);
}

} // namespace

TEST(CC3dCorpus, Vicon_PcFloatHeaderParametersAndSamples)
{
    Opened o = openCorpus("Vicon.c3d");
    if (!o.c3d)
        return;
    const CC3d &c = *o.c3d;
    EXPECT_EQ(c.GetAnalogPerFrame(), 760);
    EXPECT_EQ(c.GetDataStart(), 29);
    EXPECT_FLOAT_EQ(c.GetScale(), -0.01f);
    EXPECT_TRUE(c.GetEvents().empty()); // key 12345, count 0
    EXPECT_EQ(c.GetGroups()[0].m_strName, "TRIAL");
    EXPECT_EQ(param(c, "point", "labels", 0), "boite:gauche_ext");
    EXPECT_EQ(param(c, "SUBJECTS", "NAMES", 1), "Daphnee");
    EXPECT_EQ(param(c, "ANALOG", "RATE", 0, 1), "2000.0");
    EXPECT_EQ(param(c, "MANUFACTURER", "SOFTWARE", 0), "Vicon Nexus");
    EXPECT_EQ(param(c, "TRIAL", "ACTUAL_END_FIELD", 0), "580");
    EXPECT_TRUE(c.IsSigned());
    EXPECT_EQ(c.GetAnalogSampleCount(), 580 * 20);

    // Frame f starts at (29 - 1) x 512 + f x (51 x 4 + 760) x 4.
    const std::size_t data = 28 * 512, frame = (51 * 4 + 760) * 4;
    for (int f : {0, 100, 579})
        for (int p : {0, 10, 50})
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(c.GetPoints3d()[p].GetCoordinate(f, k, c.GetScale(), false),
                          pcFloatAt(o.bytes, data + f * frame + (4 * p + k) * 4));
    // Sample s of channel ch in frame f: value 4 x 51 + s x 38 + ch of the frame.
    for (int f : {3, 579})
        for (int s : {0, 7, 19})
            for (int ch : {0, 5, 37})
                EXPECT_EQ(c.GetAnalogValue(ch, f * 20 + s, 0.0f, 1.0f, false),
                          pcFloatAt(o.bytes, data + f * frame + (4 * 51 + s * 38 + ch) * 4));
    EXPECT_FLOAT_EQ(c.GetAnalog()[0].m_fScale, 1.0f);
}

TEST(CC3dCorpus, DecInteger_ConvertsHeaderFloatsAndKeepsIntegerSamples)
{
    Opened o = openCorpus("DEC_integer.c3d");
    if (!o.c3d)
        return;
    const CC3d &c = *o.c3d;
    EXPECT_DOUBLE_EQ(c.GetScale(), float(decFloatAt(o.bytes, 12)));
    EXPECT_NEAR(c.GetScale(), 0.1449, 1e-4);
    EXPECT_DOUBLE_EQ(c.GetFrameRate(), float(decFloatAt(o.bytes, 20)));
    EXPECT_EQ(param(c, "POINT", "LABELS", 1), "RFHD");
    EXPECT_EQ(param(c, "POINT", "RATE", 0, 2), "25.00");
    EXPECT_EQ(param(c, "POINT", "UNITS", 0), "mm");

    const std::size_t data = 4 * 512, frame = 23 * 4 * 2;
    for (int f : {0, 100, 669})
        for (int p : {0, 3, 22})
            for (int k = 0; k < 3; ++k) {
                const std::int16_t raw = pcWordAt(o.bytes, data + f * frame + (4 * p + k) * 2);
                EXPECT_EQ(c.GetPoints3d()[p].GetCoordinate(f, k, c.GetScale(), true),
                          float(raw) * c.GetScale());
            }
    // Every point has an X range, and the user range is it scaled.
    const kinora::CVideo &p0 = c.GetPoints3d()[0];
    EXPECT_LE(p0.m_fMin[0], p0.m_fMax[0]);
    EXPECT_FLOAT_EQ(p0.m_fUserRange[0][1], p0.m_fMax[0] * c.GetScale());
    EXPECT_EQ(p0.m_fMin[3], -1.0f);
}

TEST(CC3dCorpus, Optotrak_HeaderPromisingMoreFrames_ReadsMissingFramesAsInvalid)
{
    Opened o = openCorpus("Optotrak.c3d");
    if (!o.c3d)
        return;
    const CC3d &c = *o.c3d;
    EXPECT_NEAR(c.GetScale(), -7.8661f, 1e-3);
    EXPECT_EQ(param(c, "POINT", "FRAMES", 0), "1149");
    EXPECT_EQ(param(c, "POINT", "LABELS", 53), "Marker_54");
    // DESCRIPTIONS has dimensions (0, 54): 54 empty strings.
    const int descriptions = c.GetParameterIndex("POINT", "DESCRIPTIONS");
    ASSERT_GE(descriptions, 0);
    EXPECT_EQ(c.GetParams()[descriptions].m_nElements, 54);
    EXPECT_EQ(param(c, "POINT", "DESCRIPTIONS", 7), "");

    const std::size_t data = 7 * 512, frame = 54 * 16;
    ASSERT_EQ(o.bytes.size(), data + 29 * frame);
    for (int p : {0, 53})
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(c.GetPoints3d()[p].GetCoordinate(28, k, 1.0f, false),
                      pcFloatAt(o.bytes, data + 28 * frame + (4 * p + k) * 4));
            // Frames the file does not hold: points not valid (residual word -1).
            const float missing = k == 3 ? -1.0f : 0.0f;
            EXPECT_EQ(c.GetPoints3d()[p].GetCoordinate(29, k, 1.0f, false), missing);
            EXPECT_EQ(c.GetPoints3d()[p].GetCoordinate(1148, k, 1.0f, false), missing);
            EXPECT_EQ(c.GetPointResidual(p, 1148), -1.0f);
        }
    EXPECT_LE(c.GetLastValidFrame(0), 28);
}

TEST(CC3dCorpus, ForcePlates_AnalogScaleComesThroughItsText)
{
    Opened o = openCorpus("FP_Type3.c3d");
    if (!o.c3d)
        return;
    const CC3d &c = *o.c3d;
    EXPECT_EQ(c.GetMaxGap(), 10);
    EXPECT_TRUE(c.GetEvents().empty()); // no event key
    EXPECT_EQ(c.GetGroups()[0].m_strDescription, "3-D point parameters");
    EXPECT_EQ(param(c, "FORCE_PLATFORM", "TYPE", 1), "3");
    EXPECT_EQ(param(c, "MANUFACTURER", "VERSION", 2), "808");
    EXPECT_EQ(param(c, "ANALOG", "SCALE", 0, 8), "-131.35426331");
    EXPECT_FLOAT_EQ(c.GetAnalog()[0].m_fScale, -131.35426331f);
    EXPECT_EQ(c.GetAnalog()[0].m_fOffset, 0.0f);

    const std::size_t data = 14 * 512, frame = (34 * 4 + 64) * 4;
    for (int f : {0, 1})
        for (int s : {0, 3})
            for (int ch : {0, 15}) {
                const float raw = pcFloatAt(o.bytes, data + f * frame + (34 * 4 + s * 16 + ch) * 4);
                EXPECT_EQ(c.GetAnalogValue(ch, f * 4 + s, 0.0f, 1.0f, false), raw);
                const kinora::CAnalog &a = c.GetAnalog()[ch];
                EXPECT_FLOAT_EQ(c.GetAnalogValue(ch, f * 4 + s, a.m_fOffset, a.m_fScale, true),
                                raw * a.m_fScale);
                EXPECT_LE(a.m_fMin, raw);
                EXPECT_GE(a.m_fMax, raw);
            }
}
