// Files the engine refuses, each with its code and nothing of the attempt left behind, and
// hostile sizes that are refused or bounded instead of allocated.
#include "kestrum/tests/CC3dFileFixture.h"

#include "testing/TestSupport.h"

#include <gtest/gtest.h>

using namespace kestrum;
using kestrum_test::OpenBytes;
using testing_support::C3dBuilder;
using testing_support::C3dProcessor;

namespace {

std::string Valid()
{
    C3dBuilder b(C3dProcessor::Pc);
    b.points = 3;
    b.analogChannels = 2;
    b.samplesPerFrame = 1;
    b.lastFrame = 10;
    b.addStandardParameters();
    return b.build();
}

void ExpectNothingLeft(const CC3dFile &f)
{
    EXPECT_FALSE(f.IsOpen());
    EXPECT_TRUE(f.GetGroups().empty());
    EXPECT_TRUE(f.GetParams().empty());
    EXPECT_TRUE(f.GetEvents().empty());
    EXPECT_TRUE(f.GetPoints3d().empty());
    EXPECT_TRUE(f.GetAnalog().empty());
    EXPECT_TRUE(f.GetCalMatrices().empty());
    EXPECT_TRUE(f.GetTrailer().empty());
    EXPECT_FALSE(f.IsDataAllocated());
    EXPECT_EQ(f.GetPoints(), 0);
}

} // namespace

TEST(CC3dFileBadInput, RefusedFiles_GiveTheirCodes)
{
    const std::string valid = Valid();
    C3dBuilder noFormat(C3dProcessor::Pc);
    noFormat.processorByte = 0;
    noFormat.frameRate = 1000.0f; // outside [1, 1000) as PC, DEC and SGI alike
    C3dBuilder badRate(C3dProcessor::Pc);
    badRate.processorByte = 90;
    badRate.frameRateBytes = std::string(4, '\0');
    C3dBuilder huge(C3dProcessor::Pc); // 65535 frames of 65535 points in a tiny file
    huge.points = 65535;
    huge.lastFrame = 65535;
    huge.framesWritten = 0;
    C3dBuilder hugeTrial(C3dProcessor::Pc);
    hugeTrial.points = 10;
    hugeTrial.addGroup(1, "TRIAL");
    hugeTrial.addIntParam(1, "ACTUAL_START_FIELD", {1, 0});
    hugeTrial.addIntParam(1, "ACTUAL_END_FIELD", {0xFFFF, 0x7FFF}); // about 2^31 frames
    std::string notC3d = valid;
    notC3d[1] = 0x51;
    struct Case
    {
        const char *name;
        std::string bytes;
        int code;
    };
    const Case cases[] = {
        {"empty", "", 2001},
        {"29 bytes", valid.substr(0, 29), 2001},
        {"key 0x51", notC3d, 2002},
        {"rate 1000", noFormat.build(), 2003},
        {"no rate, processor 90", badRate.build(), 2003},
        {"frames far past the file", huge.build(), 2007},
        {"TRIAL of 2^31 frames", hugeTrial.build(), 2007},
    };
    for (const Case &c : cases) {
        CC3dFile f;
        ASSERT_EQ(OpenBytes(f, valid), 0); // a file open before is gone after the failure
        EXPECT_EQ(OpenBytes(f, c.bytes), c.code) << c.name;
        ExpectNothingLeft(f);
    }
}

TEST(CC3dFileBadInput, MissingFile_Gives2000)
{
    testing_support::TempDir dir;
    CC3dFile f;
    EXPECT_EQ(f.Open(dir.file("missing.c3d"), 3), 2000);
    ExpectNothingLeft(f);
    EXPECT_EQ(f.Open(dir.path(), 3), 2000); // a folder is no file
}

TEST(CC3dFileBadInput, TruncatedEverywhere_NeverFails_BeyondTheHeader)
{
    // A file cut at any byte past its first 30 reads without crashing: the parameter walk ends
    // at the end of the bytes and missing frames are zeros.
    const std::string valid = Valid();
    for (std::size_t n = 30; n < valid.size(); n += 7) {
        CC3dFile f;
        const int code = OpenBytes(f, valid.substr(0, n));
        EXPECT_TRUE(code == 0 || code == 2003) << n;
        if (code == 0) {
            EXPECT_EQ(f.GetPoints3d().size(), 3u);
        }
    }
}

TEST(CC3dFileBadInput, ParameterStartZeroOrOne_ReadsWithoutParameters)
{
    for (int start : {0, 1}) {
        C3dBuilder b(C3dProcessor::Pc);
        b.paramStart = static_cast<std::uint8_t>(start);
        b.points = 1;
        b.lastFrame = 3;
        CC3dFile f;
        ASSERT_EQ(OpenBytes(f, b.build()), 0) << start;
        EXPECT_TRUE(f.GetParams().empty());
        EXPECT_EQ(f.GetParamBlocks(), 0);
        EXPECT_EQ(f.GetPoints3d().size(), 1u);
    }
}

TEST(CC3dFileBadInput, HugeParameterCounts_AreBounded)
{
    C3dBuilder b(C3dProcessor::Pc);
    b.points = 1;
    b.addGroup(3, "FORCE_PLATFORM");
    b.addFloatParam(3, "USED", {1e9f});
    b.addIntParam(3, "TYPE", {2});
    b.addIntParam(3, "CHANNEL", {1, 2, 3, 4, 5, 6});
    b.addRawParam(3, "BIG", -1, {0, 255, 255, 255}, ""); // no bytes, 16 million strings
    CC3dFile f;
    ASSERT_EQ(OpenBytes(f, b.build()), 0);
    EXPECT_EQ(f.GetParameterIndex("FORCE_PLATFORM", "BIG"), -1);
    EXPECT_LE(f.GetCalMatrices().size(), 7u); // not a billion plates
}

TEST(CC3dFileBadInput, NamedPipe_Gives2000AtOnce)
{
    testing_support::TempDir dir;
    const std::string pipe = testing_support::makeFifo(dir, "pipe.c3d");
    const testing_support::ScopedAlarm watchdog(20);
    CC3dFile f;
    EXPECT_EQ(f.Open(pipe, 3), 2000);
    ExpectNothingLeft(f);
}
