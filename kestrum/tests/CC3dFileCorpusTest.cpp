// Real files recorded by other systems, read in every open mode; every expected figure is
// decoded from the file's bytes here, apart from the engine.
#include "kestrum/tests/CC3dFileFixture.h"

#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace kestrum;

namespace {

// Raw keeps the whole file as bytes and decodes it without the engine, so every expected figure
// comes straight from the bytes.
struct Raw
{
    std::string bytes;
    // For example, word(2) combines bytes 2 and 3, with byte 2 as the low byte.
    int word(int n) const // header word n (1-based), little-endian (PC and DEC)
    {
        return static_cast<unsigned char>(bytes[2 * (n - 1)]) |
               (static_cast<unsigned char>(bytes[2 * n - 1]) << 8);
    }
    // Reads two bytes at any offset, low byte first; the signed cast makes 0xFFFF come out as -1.
    std::int16_t i16(std::size_t at) const
    {
        return static_cast<std::int16_t>(static_cast<unsigned char>(bytes[at]) |
                                         (static_cast<unsigned char>(bytes[at + 1]) << 8));
    }
    // Group records of the parameter section (a little-endian file), walked by their offsets.
    int groups() const
    {
        // The file's first byte is the 1-based 512-byte block where the parameter section begins,
        // so block 2 gives start 512; records follow a 4-byte section header.
        const std::size_t start = (static_cast<unsigned char>(bytes[0]) - 1) * 512u;
        std::size_t pos = start + 4;
        int count = 0;
        // The walk stops at the end of the bytes or at a record whose first byte is zero.
        while (pos + 4 <= bytes.size() && bytes[pos] != 0) {
            // The first byte's sign is dropped, so only its size counts as the name length.
            const int len = std::abs(static_cast<signed char>(bytes[pos]));
            // The second byte is the record's id; only negative ids are counted, as groups.
            if (static_cast<signed char>(bytes[pos + 1]) < 0)
                ++count;
            // After the two bytes and the name comes a 16-bit offset to the next record, counted
            // from the offset word itself: pos 516 with a 5-byte name reads the offset at 523, and
            // an offset of 20 moves to 543.
            const std::size_t offsetAt = pos + 2 + len;
            const int offset = i16(offsetAt);
            // A zero or negative offset ends the chain, so the walk cannot loop back.
            if (offset <= 0)
                break;
            pos = offsetAt + offset;
        }
        return count;
    }
    // The four bytes are read from the highest down, so byte at+3 lands in the top of the pattern,
    // which is then taken as a float.
    float f32(std::size_t at) const
    {
        std::uint32_t u = 0;
        for (int k = 3; k >= 0; --k)
            u = (u << 8) | static_cast<unsigned char>(bytes[at + k]);
        return std::bit_cast<float>(u);
    }
};

// Figures the header cannot give: the file type, integer or real storage, and how many frames the
// bytes really hold.
struct Expect
{
    const char *file;
    int fileType;
    bool integer;
    int framesInFile;
};

// Opens the file in modes 1, 2 and 3: mode 1 is expected to read no groups or parameter blocks,
// mode 2 adds parameters, and only mode 3 allocates data, which is then compared value by value.
void CheckFile(const Expect &e)
{
    std::string path;
    ASSERT_NO_FATAL_FAILURE(testing_support::corpusFile(std::string("c3d/") + e.file, path));
    // An empty path ends the check without any failure.
    if (path.empty())
        return;
    Raw raw{testing_support::readFile(path)};
    // Word 3 holds every analog value of a frame, so the channel count is word 3 divided by the
    // ratio: 16 values at ratio 2 give 8 channels, and ratio 0 gives 0.
    const int points = raw.word(2), analog = raw.word(3), first = raw.word(4), last = raw.word(5);
    const int dataStart = raw.word(9), ratio = raw.word(10);
    const int channels = ratio ? analog / ratio : 0;
    for (int mode : {1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << e.file << " mode " << mode);
        CC3dFile f;
        ASSERT_EQ(f.Open(path, mode), 0);
        EXPECT_EQ(f.GetFileType(), e.fileType);
        EXPECT_EQ(f.IsIntegerData(), e.integer);
        EXPECT_EQ(f.GetPoints(), points);
        EXPECT_EQ(f.GetAnalogChannels(), channels);
        EXPECT_EQ(f.GetFirstFrame(), first);
        EXPECT_EQ(f.GetLastFrame(), last);
        EXPECT_EQ(f.GetDataStart(), dataStart);
        EXPECT_EQ(f.GetFrameCount(), last - first + 1);
        // Byte 514, the third byte of the second block, is read as the parameter block count.
        EXPECT_EQ(f.GetParamBlocks(),
                  mode == 1 ? 0 : static_cast<unsigned char>(raw.bytes[512 + 2]));
        EXPECT_EQ(static_cast<int>(f.GetGroups().size()), mode == 1 ? 0 : raw.groups());
        if (mode >= 2) {
            // The walk must find a group, so the group comparison above cannot pass on zero alone.
            EXPECT_GE(raw.groups(), 1);
        }
        if (mode >= 2) {
            EXPECT_EQ(f.GetParameterText("POINT", "USED", 0, 0), std::to_string(points));
        }
        if (mode < 3) {
            EXPECT_FALSE(f.IsDataAllocated());
            continue;
        }
        // A frame holds four values per point and then every analog value: 10 points and 16 analog
        // values in an integer file give (40 + 16) * 2 = 112 bytes.
        const std::size_t valueSize = e.integer ? 2 : 4;
        const std::size_t record = (4u * points + analog) * valueSize;
        // Data start is a 1-based block number, so block 11 starts at byte 5120.
        const std::size_t base = (dataStart - 1) * 512u;
        auto value = [&](std::size_t at) { return e.integer ? float(raw.i16(at)) : raw.f32(at); };
        int checked = 0;
        for (int frame = 0; frame < f.GetFrameCount(); ++frame) {
            // Frames at or past framesInFile are counted in the header but absent from the bytes.
            const bool inFile = frame < e.framesInFile;
            for (int p = 0; p < points; ++p)
                for (int c = 0; c < 4; ++c) {
                    // Frames the file does not hold: X, Y, Z 0 and the residual word -1.
                    const float missing = c == 3 ? -1.0f : 0.0f;
                    const float want =
                        inFile ? value(base + frame * record + (4u * p + c) * valueSize) : missing;
                    const float got = f.GetPoints3d()[p].GetValue(frame, c, 1.0f, e.integer, false);
                    // NaN never equals itself, so two NaNs count as a match.
                    if (got != want && !(std::isnan(got) && std::isnan(want)))
                        ADD_FAILURE() << "point " << p << " frame " << frame << " coordinate " << c;
                    ++checked;
                }
            for (int k = 0; k < ratio; ++k)
                for (int j = 0; j < channels; ++j) {
                    // Analog values follow the points sample by sample: every channel of sample 0,
                    // then every channel of sample 1, which the engine indexes as frame * ratio +
                    // k.
                    const float want = inFile ? value(base + frame * record +
                                                      (4u * points + k * channels + j) * valueSize)
                                              : 0.0f;
                    if (f.GetAnalog()[j].GetData().Raw(frame * ratio + k, true) != want)
                        ADD_FAILURE() << "channel " << j << " frame " << frame << " sample " << k;
                }
        }
        // At least one point value must have been compared.
        EXPECT_GT(checked, 0);
    }
}

} // namespace

TEST(CC3dFileCorpus, Vicon_FloatPcWithAnalog)
{
    CheckFile({"Vicon.c3d", FILETYPE_PC, false, 580});
}

TEST(CC3dFileCorpus, Optotrak_HeaderPromisesMoreFramesThanHeld)
{
    // The header's frame range runs past the 29 frames the bytes hold, so the later frames must
    // read as missing.
    CheckFile({"Optotrak.c3d", FILETYPE_PC, false, 29});
}

TEST(CC3dFileCorpus, DecInteger_FirstFrameZero)
{
    CheckFile({"DEC_integer.c3d", FILETYPE_DEC, true, 670});
}

TEST(CC3dFileCorpus, FpType3_TwoEightChannelPlates)
{
    // The last figure is the number of frames held.
    CheckFile({"FP_Type3.c3d", FILETYPE_PC, false, 2});
    std::string path;
    ASSERT_NO_FATAL_FAILURE(testing_support::corpusFile("c3d/FP_Type3.c3d", path));
    if (path.empty())
        return;
    CC3dFile f;
    ASSERT_EQ(f.Open(path, 3), 0);
    // One calibration matrix per plate.
    ASSERT_EQ(f.GetCalMatrices().size(), 2u);
    // Every channel named by FORCE_PLATFORM:CHANNEL carries its plate and position.
    const int ch = f.GetParameterIndex("FORCE_PLATFORM", "CHANNEL");
    ASSERT_GE(ch, 0);
    // The 16 elements are plate by plate, 8 per plate: element 11 belongs to plate 1 at position
    // 3.
    for (int e = 0; e < 16; ++e) {
        // CHANNEL holds 1-based channel numbers.
        const int c = static_cast<int>(f.GetParams()[ch].GetValue(e, true)) - 1;
        ASSERT_GE(c, 0);
        EXPECT_EQ(f.GetAnalog()[c].GetPlate(), e / 8);
        EXPECT_EQ(f.GetAnalog()[c].GetComponent(), e % 8);
        EXPECT_EQ(f.GetAnalog()[c].GetPlateType(), 3);
    }
}
