// The finder's C3D reader: built files in each processor format, the parameter walk's ends,
// character strings, values as text, refused and hostile files, and the real files.
#include "seekwell/CC3d.h"

#include "platform/base/NumberText.h"
#include "seekwell/tests/SeekwellFixtures.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>

namespace {

using namespace seekwell;
using seekwell_test::C3dBuilder;
using seekwell_test::C3dProcessor;
using seekwell_test::emptyFixture;
using seekwell_test::readBytes;
using seekwell_test::standardFixture;

// The header values are chosen to test edges: a last frame above 32767, a negative scale, so the
// data is float, two events, and one POINT group holding float, integer and byte parameters.
C3dBuilder fullFixture(std::uint8_t type)
{
    C3dBuilder f = emptyFixture(C3dProcessor(type));
    f.points = 3;
    f.analogChannels = 12;
    f.samplesPerFrame = 4;
    f.firstFrame = 7;
    f.lastFrame = 40007;
    // As an int16, -32536 has the bit pattern that reads as 65536 - 32536 = 33000 unsigned.
    f.maxGap = std::int16_t(-32536); // 33000 as an unsigned word
    f.scale = -0.125f;
    f.frameRate = 120.0f;
    f.events = {{"HS", 1.25f, false}, {"TOFF", 2.5f, true}};
    f.addGroup(1, "POINT", "points").addFloatParam(1, "RATE", {120.0f, -2.5f});
    f.addIntParam(1, "USED", {3, -1}).addByteParam(1, "FLAGS", {200, 7});
    return f;
}

TEST(CC3dRead, ReadsHeaderEventsAndParameters_WhenTheFileIsPcDecOrSgi)
{
    for (std::uint8_t type : {FILETYPE_PC, FILETYPE_DEC, FILETYPE_SGI}) {
        SCOPED_TRACE(int(type));
        CC3d c3d;
        ASSERT_TRUE(readBytes(c3d, fullFixture(type).build()));
        EXPECT_TRUE(c3d.IsOpen());
        EXPECT_EQ(c3d.GetFileType(), type);
        EXPECT_EQ(c3d.GetParamStart(), 2);
        EXPECT_EQ(c3d.GetPoints(), 3);
        // This is the analog sample count per frame: 12 channels times 4 samples per frame gives
        // 48, while the ratio stays 4.
        EXPECT_EQ(c3d.GetAnalogPerFrame(), 48);
        EXPECT_EQ(c3d.GetAnalogChannels(), 12);
        EXPECT_EQ(c3d.GetAVRatio(), 4);
        EXPECT_EQ(c3d.GetFirstFrame(), 7);
        EXPECT_EQ(c3d.GetLastFrame(), 40007);
        EXPECT_EQ(c3d.GetMaxGap(), 33000);
        EXPECT_EQ(c3d.GetDataStart(), 3);
        EXPECT_EQ(c3d.GetScale(), -0.125f);
        EXPECT_EQ(c3d.GetResidualScale(), -0.125f);
        // Under the C3D convention, a negative scale marks floating-point data.
        EXPECT_FALSE(c3d.IsIntegerData());
        EXPECT_EQ(c3d.GetFrameRate(), 120.0f);
        ASSERT_EQ(c3d.GetEvents().size(), 2u);
        EXPECT_EQ(c3d.GetEvents()[1].m_strLabel, "TOFF");
        // Labels are four characters wide, so "HS" comes back padded with two spaces.
        EXPECT_EQ(c3d.GetEvents()[0].m_strLabel, "HS  ");
        EXPECT_EQ(c3d.GetEvents()[1].m_fTime, 2.5f);
        // The frame is the time times the rate plus one: 2.5 s * 120 Hz + 1 = 301.
        EXPECT_EQ(c3d.GetEvents()[1].m_nFrame, 301);
        EXPECT_TRUE(c3d.GetEvents()[1].m_bDisplay);
        ASSERT_EQ(c3d.GetGroupCount(), 1);
        EXPECT_EQ(c3d.GetGroups()[0].m_strName, "POINT");
        // The group record keeps its number as stored, which is negative, while its parameters
        // refer to it as 1.
        EXPECT_EQ(c3d.GetGroups()[0].m_nNumber, -1);
        EXPECT_EQ(c3d.GetGroups()[0].m_strDescription, "points");
        ASSERT_EQ(c3d.GetParameterCount(), 3);
        const CParam &rate = c3d.GetParams()[0];
        EXPECT_EQ(rate.m_nGroupNumber, 1);
        EXPECT_EQ(rate.m_nType, PARAM_REAL);
        EXPECT_EQ(rate.m_nElements, 2);
        // The second argument is the number of decimals. The second RATE value, -2.5, shown with 1
        // decimal, gives "-2.5".
        EXPECT_EQ(rate.GetValueText(1, 1), "-2.5");
        EXPECT_EQ(c3d.GetParams()[1].GetValueText(1, 0), "-1");
        // The byte parameter reads 200 as unsigned rather than as -56.
        EXPECT_EQ(c3d.GetParams()[2].GetValueText(0, 0), "200");
    }
}

// When the processor byte is 0, the format must come from the way the frame rate float is encoded,
// and each of the three formats is recognised.
TEST(CC3dRead, TakesTheFormatFromTheFrameRate_WhenTheProcessorByteTellsNone)
{
    for (std::uint8_t type : {FILETYPE_PC, FILETYPE_DEC, FILETYPE_SGI}) {
        C3dBuilder f = fullFixture(type);
        f.processorByte = 0;
        CC3d c3d;
        ASSERT_TRUE(readBytes(c3d, f.build())) << int(type);
        EXPECT_EQ(c3d.GetFileType(), type);
    }
    C3dBuilder pcWithDecByte = fullFixture(FILETYPE_PC);
    // Here the rate is written in PC form, but a processor byte of 85 gives DEC.
    pcWithDecByte.processorByte = 85; // the processor byte wins over the rate
    CC3d c3d;
    ASSERT_TRUE(readBytes(c3d, pcWithDecByte.build()));
    EXPECT_EQ(c3d.GetFileType(), FILETYPE_DEC);
}

// Each case gives the dimensions, the raw character bytes and the strings expected back.
struct StringCase
{
    std::vector<int> dims;
    std::string data;
    std::vector<std::string> strings; // GetValueText of 0 .. m_nElements - 1
};

TEST(CC3dRead, SplitsCharacterData_WhenStringsAreWholeCutShortOrPadded)
{
    const StringCase cases[] = {
        {{4, 3}, "LFHDRFHDLBHD", {"LFHD", "RFHD", "LBHD"}},
        {{4, 3}, std::string("LFHD") + std::string(8, '\0'), {"LFHD", "", ""}},
        // Each string ends at its own first zero byte.
        {{4, 2}, std::string("LFHDRF\0\0", 8), {"LFHD", "RF"}},
        {{6, 3}, std::string("F1x12\0F1y12\0F1z12\0", 18), {"F1x12", "F1y12", "F1z12"}},
        {{4, 2}, "AB  C   ", {"AB  ", "C   "}},
        {{}, "X", {"X"}},
        {{6}, "RHEEL ", {"RHEEL "}},
        {{0, 3}, "", {"", "", ""}},
        {{0, 2, 2}, "", {"", "", "", ""}},
    };
    for (const StringCase &c : cases) {
        C3dBuilder f = emptyFixture();
        // Type -1 is character data. The first dimension is the string length and the rest
        // multiply to the count: {0, 2, 2} gives 4 empty strings, and {} gives one string of the
        // whole data.
        f.addGroup(1, "POINT").addRawParam(1, "LABELS", -1, c.dims, c.data);
        CC3d c3d;
        ASSERT_TRUE(readBytes(c3d, f.build()));
        const CParam &p = c3d.GetParams().at(0);
        ASSERT_EQ(p.m_nElements, std::int16_t(c.strings.size())) << c.data;
        // Every string is held, empty ones of length 0 included, as the other readers hold them.
        EXPECT_EQ(p.m_arStrings.size(), c.strings.size()) << c.data;
        for (std::size_t i = 0; i < c.strings.size(); ++i)
            EXPECT_EQ(p.GetValueText(int(i), 0), c.strings[i]) << c.data << " string " << i;
        // An index one past the last string gives an empty text rather than failing.
        EXPECT_EQ(p.GetValueText(int(c.strings.size()), 0), "");
    }
}

// Each case gives the type, the dimensions, the bytes of data and the element count expected as a
// 16-bit value.
struct CountCase
{
    int type;
    std::vector<int> dims;
    std::size_t dataBytes;
    std::int16_t elements;
};

// The count wraps in 16 bits. For example, 16^4 = 65536 becomes 0; 255*255 = 65025 becomes 65025 -
// 65536 = -511; and 200*200 = 40000 int16 values (80000 bytes) become -25536. For strings of
// length 2 in a 255x255 grid, the count is again -511.
TEST(CC3dRead, FormsElementCountsIn16Bits_WhenDimensionsMultiplyPast32767)
{
    const CountCase cases[] = {
        {1, {16, 16, 16, 16}, 65536, 0},
        {1, {255, 255}, 65025, -511},
        {2, {200, 200}, 80000, -25536},
        {1, {255, 128}, 32640, 32640},
        {2, {3, 0, 200}, 0, 0},
        {3, {2}, 6, 2}, // a type that keeps no values
        {-1, {2, 255, 255}, 130050, -511},
    };
    for (const CountCase &c : cases) {
        C3dBuilder f = emptyFixture();
        f.addGroup(1, "BIG").addRawParam(1, "P", std::int8_t(c.type), c.dims,
                                         std::string(c.dataBytes, 'A'));
        f.records.back().offset = -1; // past 32767 bytes no offset reaches the next record
        CC3d c3d;
        ASSERT_TRUE(readBytes(c3d, f.build()));
        const CParam &p = c3d.GetParams().at(0);
        EXPECT_EQ(p.m_nElements, c.elements) << c.dataBytes;
        // Values are expected only when the wrapped count is positive and the type is not 3.
        const bool values = c.elements > 0 && c.type != 3;
        EXPECT_EQ(p.GetValueText(0, 0).empty(), !values) << c.dataBytes;
        // A negative count is clamped to index 0, which must give an empty text.
        EXPECT_EQ(p.GetValueText(std::max<int>(c.elements, 0), 0), "");
    }
}

TEST(CC3dRead, GivesValueTexts_WhenAskedForIndexesAndDecimals)
{
    C3dBuilder f = emptyFixture();
    f.addGroup(1, "G").addFloatParam(1, "R", {1.5f, 2.25f}).addIntParam(1, "I", {-1, 32767});
    f.addByteParam(1, "B", {200});
    CC3d c3d;
    ASSERT_TRUE(readBytes(c3d, f.build()));
    const CParam &r = c3d.GetParams()[0], &i = c3d.GetParams()[1], &b = c3d.GetParams()[2];
    EXPECT_EQ(r.GetValueText(1, 2), "2.25");
    // With 0 decimals, 2.25 is shown as "2".
    EXPECT_EQ(r.GetValueText(1, 0), "2");
    EXPECT_EQ(r.GetValueText(0, 3), "1.500");
    // Indexes past the end or below zero give an empty text.
    EXPECT_EQ(r.GetValueText(2, 2), "");
    EXPECT_EQ(r.GetValueText(-1, 2), "");
    EXPECT_EQ(i.GetValueText(0, 0), "-1"); // 0xFFFF is always signed
    EXPECT_EQ(i.GetValueText(1, 5), "32767");
    EXPECT_EQ(b.GetValueText(0, 0), "200");
}

TEST(CC3dRead, KeepsEveryRecord_WhenTheFileHas300ParametersAndTwoGroupsOfOneName)
{
    C3dBuilder f = emptyFixture();
    f.addGroup(1, "POINT").addGroup(2, "POINT").addFloatParam(2, "RATE", {50.0f});
    for (int i = 0; i < 300; ++i)
        f.addIntParam(1, platform::formatv("P%d", i), {i});
    CC3d c3d;
    ASSERT_TRUE(readBytes(c3d, f.build()));
    EXPECT_EQ(c3d.GetParameterCount(), 301);
    EXPECT_EQ(c3d.GetGroupCount(), 2);
    // Names are looked up without regard to case. RATE is record 0 and P0 to P299 follow it, so
    // P299 is at index 300.
    EXPECT_EQ(c3d.GetParameterIndex("point", "p299"), 300);
    EXPECT_EQ(c3d.GetParameterIndex("POINT", "RATE"), -1); // only the first POINT is searched
    EXPECT_EQ(c3d.GetGroupIndex("Point"), 0);
    EXPECT_EQ(c3d.GetGroupIndex("NONE"), -1);
}

// Each case gives the event key and count written to the header, and the number of events expected
// back.
struct EventCase
{
    std::uint16_t key;
    int count;
    std::size_t events;
};

// Events are read only with key 12345 and a count from 1 to 18, even if fewer labels were set (18
// gives 18). A count of 19 or a different key gives none, but the file still opens.
TEST(CC3dRead, ReadsNoEventsButTheFile_WhenTheEventKeyOrCountIsOff)
{
    const EventCase cases[] = {
        {12345, 3, 3}, {12345, 0, 0}, {12345, 19, 0}, {12344, 3, 0}, {12345, 18, 18}};
    for (const EventCase &c : cases) {
        C3dBuilder f = standardFixture();
        f.events = {{"A", 0.1f}, {"BB", 0.2f}, {"CCC", 0.3f}};
        f.eventKey = c.key;
        f.eventCount = std::uint16_t(c.count);
        CC3d c3d;
        ASSERT_TRUE(readBytes(c3d, f.build()));
        EXPECT_EQ(c3d.GetEvents().size(), c.events) << c.key << " " << c.count;
    }
}

TEST(CC3dRead, CutsEachLabelAtItsOwnFirstZeroByte)
{
    C3dBuilder f = standardFixture();
    f.events = {{"RHS", 0.1f}, {"LHS", 0.2f}, {"", 0.3f}};
    // The label area is 72 bytes: 18 labels of 4 bytes each.
    std::string labels(72, ' ');
    // The second label is "L\0S ", so it is cut to "L". The third label's four spaces contain no
    // zero byte and are kept whole.
    labels.replace(0, 8, std::string("RHS L\0S ", 8)); // a zero byte inside the second label
    f.eventLabelBytes = labels;
    CC3d c3d;
    ASSERT_TRUE(readBytes(c3d, f.build()));
    ASSERT_EQ(c3d.GetEvents().size(), 3u);
    EXPECT_EQ(c3d.GetEvents()[0].m_strLabel, "RHS ");
    EXPECT_EQ(c3d.GetEvents()[1].m_strLabel, "L");
    EXPECT_EQ(c3d.GetEvents()[2].m_strLabel, "    "); // the zero byte ends only its own label

    C3dBuilder three = standardFixture();
    three.addZeroPaddedEvents();
    CC3d padded;
    ASSERT_TRUE(readBytes(padded, three.build()));
    ASSERT_EQ(padded.GetEvents().size(), 3u);
    EXPECT_EQ(padded.GetEvents()[0].m_strLabel, "RHS ");
    EXPECT_EQ(padded.GetEvents()[1].m_strLabel, "LTO");
    EXPECT_EQ(padded.GetEvents()[2].m_strLabel, "RTO ");
}

// The first record starts at byte 516 (block 2, after the 4-byte section header).
constexpr std::size_t kFirst = 516;

// Three records are built: group A, parameter X and group B. Only the offset of X (record 1)
// varies.
TEST(CC3dRead, EndsTheWalkWhereTheFileSays_WhenOffsetsAreZeroNegativeOrTheChainEnds)
{
    auto three = [](std::optional<int> offset) {
        C3dBuilder f = emptyFixture();
        f.addGroup(1, "A").addIntParam(1, "X", {1}).addGroup(2, "B");
        // nullopt keeps the offset the builder works out for itself.
        f.records[1].offset = offset;
        return f;
    };
    CC3d c3d;
    // A parameter with a negative offset is stored and ends the walk.
    ASSERT_TRUE(readBytes(c3d, three(-1).build()));
    EXPECT_EQ(c3d.GetGroupCount(), 1);
    EXPECT_EQ(c3d.GetParameterCount(), 1);
    // An offset of 0 leads back to its own first byte, 0, which ends the walk.
    ASSERT_TRUE(readBytes(c3d, three(0).build()));
    EXPECT_EQ(c3d.GetGroupCount(), 1);
    EXPECT_EQ(c3d.GetParameterCount(), 1);
    // A data start before the section (word 9 of 1) ends nothing the declared block holds.
    std::string early = three(std::nullopt).build();
    // Word 9 occupies bytes 16 and 17 of the header, counted from word 1.
    early[16] = 1; // word 9, low byte first
    early[17] = 0;
    ASSERT_TRUE(readBytes(c3d, early));
    EXPECT_EQ(c3d.GetGroupCount(), 2);
    EXPECT_EQ(c3d.GetParameterCount(), 1);
    // A chain that leaves the file past the declared end ends there.
    C3dBuilder away = emptyFixture();
    away.addGroup(1, "G");
    // The offset points far past the file. The bytes are cut at 3 blocks and the data start is set
    // beyond them, so the walk stops at the file's end instead of following the offset.
    away.records[0].offset = 16384;
    away.dataStart = 200;
    ASSERT_TRUE(readBytes(c3d, away.build().substr(0, 3 * 512)));
    EXPECT_EQ(c3d.GetGroupCount(), 1);
}

// The section is declared as one block and is not terminated, so the records run on past its end.
// What limits them is the data start.
TEST(CC3dRead, FollowsTheChainPastTheDeclaredBlocks_UntilTheDataSection)
{
    C3dBuilder f = emptyFixture();
    f.addGroup(1, "G");
    for (int i = 0; i < 200; ++i) // 200 x 11 bytes run well past byte 1536
        f.addIntParam(1, platform::formatv("P%d", i % 10), {1});
    f.terminateSection = false;
    f.blockCount = 1; // the declared section ends at byte 1024
    // Parameters start at 522 + 11k: those that start before the data section are read.
    const struct
    {
        // The data start, taken as a block number, becomes the byte offset (block - 1) * 512.
        std::uint8_t dataStart; // word 9
        int params;
    } cases[] = {{2, 46}, {3, 46}, {4, 93}};
    for (const auto &c : cases) {
        std::string bytes = f.build();
        bytes[16] = static_cast<char>(c.dataStart);
        bytes[17] = 0;
        CC3d c3d;
        ASSERT_TRUE(readBytes(c3d, bytes));
        EXPECT_EQ(c3d.GetParameterCount(), c.params) << int(c.dataStart);
    }
}

// Each case gives a label for the failure message and a function that makes the bytes to refuse.
struct BadCase
{
    const char *what;
    std::function<std::string()> bytes;
};

TEST(CC3dRead, RefusesTheFileWithoutCrashOrHugeAllocation_WhenSizesDoNotFitOrBytesAreMissing)
{
    auto good = [] { return standardFixture().build(); };
    // Each call copies the good bytes and replaces the one byte at the given position.
    auto changed = [good](std::size_t at, char value) {
        std::string b = good();
        b[at] = value;
        return b;
    };
    const BadCase cases[] = {
        {"29 bytes", [good] { return good().substr(0, 29); }},
        {"empty", [] { return std::string(); }},
        {"key byte 0x51", [changed] { return changed(1, 0x51); }},
        {"parameter start 0", [changed] { return changed(0, 0); }},
        {"parameter start 1", [changed] { return changed(0, 1); }},
        {"parameter start past the end", [changed] { return changed(0, 100); }},
        {"no format",
         [] {
             C3dBuilder f = standardFixture({"A"}, 0, 1000.0f); // 1000.0 is out of range
             f.processorByte = 0;
             return f.build();
         }},
        {"section cut in a record", [good] { return good().substr(0, kFirst + 12); }},
        {"section cut before the first record", [good] { return good().substr(0, 514); }},
        {"data past the end",
         [] {
             C3dBuilder f = emptyFixture();
             // 255 dimensions of 255 each, of type 4, ask for far more data than the file holds,
             // and the read must not allocate that much.
             f.addGroup(1, "G").addRawParam(1, "HUGE", 4, std::vector<int>(255, 255), "");
             return f.build();
         }},
        {"dimensions past the end",
         [] {
             C3dBuilder f = emptyFixture();
             f.addGroup(1, "G").addRawParam(1, "P", 1, {}, "");
             std::string b = f.build();
             // The group G record takes 6 bytes. In the next record, name length and group (2)
             // plus name (1) plus offset (2) plus type (1) lead to the dimension count byte.
             b[kFirst + 6 + 2 + 1 + 2 + 1] = '\xFF'; // 255 dimensions in a tiny file
             return b.substr(0, kFirst + 6 + 10);
         }},
        {"description past the end",
         [] {
             C3dBuilder f = emptyFixture();
             f.addGroup(1, "G", "abc");
             std::string b = f.build();
             // At this position is the description length of group G (name length, group, name,
             // two offset bytes), and it is set to 127. The bytes then end at 20.
             b[kFirst + 5] = '\x7F';
             return b.substr(0, kFirst + 20);
         }},
        {"a record runs past the file",
         [] {
             C3dBuilder f = emptyFixture();
             // 200 bytes of data are declared but the bytes end after 100.
             f.addGroup(1, "G").addRawParam(1, "P", 1, {200}, std::string(200, 'x'));
             return f.build().substr(0, kFirst + 6 + 100);
         }},
    };
    for (const BadCase &c : cases) {
        // A failed read empties what the read before it kept.
        CC3d c3d;
        // The good read must first fill the events, groups and parameters, so that the failed read
        // can be seen to empty them.
        ASSERT_TRUE(readBytes(c3d, fullFixture(FILETYPE_PC).build()));
        ASSERT_FALSE(c3d.GetEvents().empty() || c3d.GetGroups().empty() || c3d.GetParams().empty());
        EXPECT_FALSE(readBytes(c3d, c.bytes())) << c.what;
        EXPECT_FALSE(c3d.IsOpen()) << c.what;
        EXPECT_TRUE(c3d.GetEvents().empty() && c3d.GetGroups().empty() && c3d.GetParams().empty())
            << c.what;
    }
}

// Close empties the group, parameter and event lists, but the header values stay.
TEST(CC3dRead, EmptiesListsButKeepsTheHeader_WhenClosed)
{
    CC3d c3d;
    ASSERT_TRUE(readBytes(c3d, fullFixture(FILETYPE_PC).build()));
    c3d.Close();
    EXPECT_EQ(c3d.GetGroupCount(), 0);
    EXPECT_EQ(c3d.GetParameterCount(), 0);
    EXPECT_TRUE(c3d.GetGroups().empty() && c3d.GetParams().empty() && c3d.GetEvents().empty());
    EXPECT_EQ(c3d.GetPoints(), 3);
}

TEST(CC3dRead, RefusesThePath_WhenItIsMissingAFolderOrAPipe)
{
    testing_support::TempDir dir;
    CC3d c3d;
    c3d.SetFileName(dir.file("missing.c3d"));
    EXPECT_FALSE(c3d.Open());
    c3d.SetFileName(dir.path());
    EXPECT_FALSE(c3d.Open());
    const std::string pipe = dir.file("pipe.c3d");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    c3d.SetFileName(pipe); // opening a pipe for reading would wait for a writer
    EXPECT_FALSE(c3d.Open());
    c3d.SetFileName(dir.write("ok.c3d", standardFixture().build()));
    EXPECT_TRUE(c3d.Open());
    EXPECT_EQ(c3d.GetGroupCount(), 2);
}

// This passes the string's bytes to OpenBytes with a scope that limits what the read keeps.
bool readScoped(CC3d &c3d, const std::string &bytes, const ReadScope &scope)
{
    return c3d.OpenBytes(std::as_bytes(std::span(bytes.data(), bytes.size())), scope);
}

struct LimitCase
{
    const char *what;
    std::function<C3dBuilder()> fixture; // one record past a limit; the last record counts
};

// In each case, one extra record pushes past a limit. Dropping that record gives the largest file
// that must still read.
TEST(CC3dRead, RefusesTheFile_WhenItHoldsMoreRecordsOrBytesThanTheWalkStores)
{
    const LimitCase cases[] = {
        {"100,001 records",
         [] {
             C3dBuilder f = emptyFixture();
             f.addGroup(1, "MANY");
             for (int i = 0; i < 100000; ++i)
                 f.addRawParam(1, "P", 1, {}, "x");
             return f;
         }},
        // 32,000 one-character strings count 32,000 strings of their own: 64 such parameters
        // pass 64 MiB, 63 do not.
        {"64 MiB of strings",
         [] {
             C3dBuilder f = emptyFixture();
             f.addGroup(1, "LABELS");
             for (int i = 0; i < 64; ++i)
                 f.addRawParam(1, "S", -1, {1, 250, 128}, std::string(32000, 'a'));
             return f;
         }},
    };
    // A read that keeps nothing of the records counts them as a whole read does.
    const ReadScope nothing;
    for (const LimitCase &c : cases) {
        C3dBuilder f = c.fixture();
        const std::string past = f.build();
        f.records.pop_back();
        const std::string within = f.build();
        CC3d c3d;
        EXPECT_FALSE(readBytes(c3d, past)) << c.what;
        EXPECT_FALSE(readScoped(c3d, past, nothing)) << c.what;
        EXPECT_TRUE(readBytes(c3d, within)) << c.what;
        // The records are the one group plus the parameters, so the parameter count is the records
        // less one.
        EXPECT_EQ(c3d.GetParameterCount(), int(f.records.size()) - 1) << c.what;
        EXPECT_TRUE(readScoped(c3d, within, nothing)) << c.what;
        // The empty scope keeps no parameters even though the same file reads.
        EXPECT_EQ(c3d.GetParameterCount(), 0) << c.what;
    }
}

TEST(CC3dRead, KeepsOnlyTheNamedRecordsInFileOrder_WhenReadWithAScope)
{
    // The fixture adds a second "point" group with its own RATE, an ANALOG group with a RATE, a
    // lower-case "rate" in the first POINT, and an X whose group LATE comes after it.
    C3dBuilder f = fullFixture(FILETYPE_SGI);
    f.addGroup(2, "point").addIntParam(2, "RATE", {7}).addGroup(3, "ANALOG");
    f.addIntParam(3, "RATE", {9}).addIntParam(1, "rate", {8});
    f.addIntParam(4, "X", {5}).addGroup(4, "LATE"); // a group after its parameter
    const std::string bytes = f.build();
    CC3d whole;
    ASSERT_TRUE(readBytes(whole, bytes));
    ReadScope scope;
    scope.groups = {"analog"};
    scope.parameters = {{"Point", "RATE"}, {"POINT", "FLAGS"}, {"late", "x"}, {"NONE", "USED"}};
    CC3d c3d;
    ASSERT_TRUE(readScoped(c3d, bytes, scope));
    EXPECT_TRUE(c3d.GetEvents().empty()); // not asked for
    // Both groups named POINT, ANALOG and LATE; of the parameters those of the first POINT
    // and of LATE, in file order.
    ASSERT_EQ(c3d.GetGroupCount(), 4);
    EXPECT_EQ(c3d.GetGroups()[1].m_strName, "point");
    // Lower-case "rate" is kept for POINT:RATE because names match without case. RATE of group 2
    // is not kept, since only the first POINT group is matched. X is kept though its group comes
    // later.
    ASSERT_EQ(c3d.GetParameterCount(), 4);
    const char *names[] = {"RATE", "FLAGS", "rate", "X"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(c3d.GetParams()[std::size_t(i)].m_strName, names[i]);
    // The header and the values are those of the whole read; the lookups find the same records.
    EXPECT_EQ(c3d.GetPoints(), whole.GetPoints());
    EXPECT_EQ(c3d.GetFrameRate(), whole.GetFrameRate());
    for (const auto &[group, param] : scope.parameters) {
        const int i = c3d.GetParameterIndex(group, param),
                  w = whole.GetParameterIndex(group, param);
        ASSERT_EQ(i < 0, w < 0) << group << ":" << param;
        if (i < 0)
            continue;
        const CParam &kept = c3d.GetParams()[std::size_t(i)];
        const CParam &all = whole.GetParams()[std::size_t(w)];
        EXPECT_EQ(kept.m_pData, all.m_pData) << group << ":" << param;
        EXPECT_EQ(kept.m_strDescription, all.m_strDescription) << group << ":" << param;
        // For these single-value parameters, index 1 is past the end, so both reads must agree on
        // an empty text.
        EXPECT_EQ(kept.GetValueText(1, 1), all.GetValueText(1, 1)) << group << ":" << param;
    }
    EXPECT_EQ(c3d.GetParameterIndex("POINT", "USED"), -1); // not kept
    // ANALOG is kept as a group, but no parameter of it was asked for.
    EXPECT_EQ(c3d.GetParameterIndex("ANALOG", "RATE"), -1);
    // Only this flag changes. It brings back the events the first scoped read dropped.
    scope.events = true;
    ASSERT_TRUE(readScoped(c3d, bytes, scope));
    ASSERT_EQ(c3d.GetEvents().size(), 2u);
    EXPECT_EQ(c3d.GetEvents()[1].m_strLabel, whole.GetEvents()[1].m_strLabel);
}

TEST(CC3dRead, ReadsOnFromTheFile_WhenTheParameterSectionRunsPastTheFirstRead)
{
    C3dBuilder f = emptyFixture();
    f.addGroup(1, "BULK");
    // Each parameter is 200x150 bytes of type 1, which is 30,000 bytes.
    for (int i = 0; i < 4; ++i) // 4 x 30,000 bytes: the section ends past 64 KiB
        f.addRawParam(1, platform::formatv("DATA%d", i), 1, {200, 150}, std::string(30000, 'x'));
    f.addGroup(2, "LAST");
    testing_support::TempDir dir;
    // The block count as written, and one that says less than the records take: the walk then
    // reads on from the file as far as the records go.
    for (std::optional<std::uint8_t> blocks : {std::optional<std::uint8_t>(), {1}}) {
        // nullopt writes the block count the builder works out; {1} understates it.
        f.blockCount = blocks;
        CC3d c3d;
        c3d.SetFileName(dir.write("long.c3d", f.build()));
        ASSERT_TRUE(c3d.Open());
        EXPECT_EQ(c3d.GetParameterCount(), 4);
        EXPECT_EQ(c3d.GetGroupIndex("LAST"), 1);
        // The last byte of the fourth parameter is 'x', whose byte value is 120.
        EXPECT_EQ(c3d.GetParams()[3].GetValueText(29999, 0), "120");
    }
}

// Bytes this process has read so far (read and pread alike), from the kernel's own count.
std::optional<std::uint64_t> bytesReadByProcess()
{
    // The kernel's per-process I/O file holds a line "rchar: N". Its number is parsed after the
    // 7-character prefix.
    const std::string io = testing_support::readFile("/proc/self/io");
    const std::size_t at = io.find("rchar: ");
    if (at == std::string::npos)
        return std::nullopt;
    return std::stoull(io.substr(at + 7));
}

TEST(CC3dRead, ReadsOnlyTheHeaderBlockAndTheParameterBlocks_WhenTheFileIsLarge)
{
    // 6 parameters of 400 bytes: a section of several blocks; frames of about 1 MB after it.
    testing_support::TempDir dir;
    // The walk is run with the section at block 2 and at block 4. At block 4, blocks 2 and 3 lie
    // before it.
    for (const std::uint8_t paramStart : {std::uint8_t{2}, std::uint8_t{4}}) {
        SCOPED_TRACE(testing::Message() << "section at block " << int(paramStart));
        C3dBuilder f = standardFixture();
        f.paramStart = paramStart;
        f.points = 40;
        f.lastFrame = 1600;
        f.framesWritten.reset(); // all of them
        f.events = {{"RHS", 0.5f}};
        for (int i = 0; i < 6; ++i)
            f.addRawParam(1, platform::formatv("BULK%d", i), 1, {200, 2}, std::string(400, 'x'));
        const std::string bytes = f.build();
        ASSERT_GT(bytes.size(), 1000000u);
        // The blocks up to the section's end: the header block, any before the section, and
        // the section's own as its header counts them.
        const std::size_t blocks = std::uint8_t(bytes[(paramStart - 1) * 512 + 2]);
        ASSERT_GT(blocks, 4u);
        // For example, a section at block 2 that is 5 blocks long gives (1 + 5) * 512 = 3072
        // bytes, the header block included.
        const std::uint64_t expected = (paramStart - 1 + blocks) * 512;
        CC3d c3d;
        c3d.SetFileName(dir.write("large.c3d", bytes));
        const auto first = bytesReadByProcess();
        if (!first)
            GTEST_SKIP() << "the kernel gives no count of bytes read";
        // Reading the count reads a few hundred bytes itself.
        const std::uint64_t before = *bytesReadByProcess();
        // Each read of the count costs some bytes itself. That cost is measured once and taken off
        // the Open's total.
        const std::uint64_t counting = before - *first;
        ASSERT_TRUE(c3d.Open());
        const std::uint64_t read = *bytesReadByProcess() - before - counting;
        // A tolerance of 8 bytes allows for small differences in the cost of counting.
        EXPECT_NEAR(double(read), double(expected), 8.0);
        EXPECT_EQ(c3d.GetEvents().size(), 1u);
        EXPECT_GE(c3d.GetParameterIndex("POINT", "BULK5"), 0);
    }
}

// A file read in steps from disk gives the model that all its bytes in memory give.
std::string modelText(const CC3d &c3d)
{
    // The header counts, every group, every parameter with its raw cells and strings, and every
    // event are written into one text, so that a single comparison checks both models whole.
    std::string t =
        platform::formatv("type %d points %d groups %d params %d events %d\n",
                          int(c3d.GetFileType()), int(c3d.GetPoints()), c3d.GetGroupCount(),
                          c3d.GetParameterCount(), int(c3d.GetEvents().size()));
    for (const CGroup &g : c3d.GetGroups())
        t += platform::formatv("G %s %d %d %s\n", g.m_strName, g.m_nNumber, int(g.m_bLocked),
                               g.m_strDescription);
    for (const CParam &p : c3d.GetParams()) {
        t +=
            platform::formatv("P %s %d %d %d %d %s:", p.m_strName, p.m_nGroupNumber, int(p.m_nType),
                              int(p.m_nElements), int(p.m_pDims.size()), p.m_strDescription);
        for (std::uint32_t cell : p.m_pData)
            t += platform::formatv(" %u", cell);
        for (const std::string &text : p.m_arStrings)
            t += " [" + text + "]";
        t += "\n";
    }
    for (const CEvent &e : c3d.GetEvents())
        t += platform::formatv("E [%s] %d %d\n", e.m_strLabel, e.m_nFrame, int(e.m_bDisplay));
    return t;
}

TEST(CC3dRead, GivesTheModelOfTheWholeBytes_WhenReadingTheRealFilesInSteps)
{
    std::string vicon;
    ASSERT_NO_FATAL_FAILURE(testing_support::corpusFile("c3d/Vicon.c3d", vicon));
    // An empty path ends the test without checks.
    if (vicon.empty())
        return;
    const std::filesystem::path folder = std::filesystem::path(vicon).parent_path();
    int files = 0;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".c3d")
            continue;
        SCOPED_TRACE(entry.path().string());
        const std::string bytes = testing_support::readFile(entry.path().string());
        CC3d stepped, whole;
        stepped.SetFileName(entry.path().string());
        const bool opened = stepped.Open();
        // Reading from the file and reading all bytes in memory must accept or refuse each file
        // alike.
        EXPECT_EQ(opened, readBytes(whole, bytes));
        if (opened) {
            EXPECT_EQ(modelText(stepped), modelText(whole));
        }
        ++files;
    }
    EXPECT_GT(files, 0);
}

// This holds the header values pinned for one file. A group count of -1 means the count is not
// checked.
struct RealFile
{
    const char *file;
    std::uint8_t type;
    std::uint16_t points, channels, first, last;
    float rate, scale;
    int groups;
};

TEST(CC3dRead, PinsHeaderAndSections_WhenReadingTheRealFiles)
{
    const RealFile cases[] = {
        {"c3d/Vicon.c3d", FILETYPE_PC, 51, 38, 1, 580, 100.0f, -0.01f, 9},
        {"c3d/Optotrak.c3d", FILETYPE_PC, 54, 0, 1, 1149, 30.0f, -7.866f, 3},
        {"c3d/FP_Type3.c3d", FILETYPE_PC, 34, 16, 1166, 1167, 250.0f, -0.03686f, -1},
        {"c3d/DEC_integer.c3d", FILETYPE_DEC, 23, 0, 0, 669, 25.0f, 0.1449f, -1},
    };
    for (const RealFile &c : cases) {
        std::string path;
        CC3d c3d;
        // If a file fails to open, the test returns and the files after it are not checked.
        if (!seekwell_test::openCorpusFile(c.file, c3d, path))
            return;
        EXPECT_EQ(c3d.GetFileType(), c.type) << c.file;
        EXPECT_EQ(c3d.GetPoints(), c.points) << c.file;
        EXPECT_EQ(c3d.GetAnalogChannels(), c.channels) << c.file;
        EXPECT_EQ(c3d.GetFirstFrame(), c.first) << c.file;
        EXPECT_EQ(c3d.GetLastFrame(), c.last) << c.file;
        EXPECT_NEAR(c3d.GetFrameRate(), c.rate, 1e-3) << c.file;
        EXPECT_NEAR(c3d.GetScale(), c.scale, 1e-3) << c.file;
        if (c.groups >= 0) {
            EXPECT_EQ(c3d.GetGroupCount(), c.groups) << c.file;
        }
        EXPECT_EQ(c3d.GetGroupCount(), int(c3d.GetGroups().size()));
        EXPECT_EQ(c3d.GetParameterCount(), int(c3d.GetParams().size()));
        const int labels = c3d.GetParameterIndex("POINT", "LABELS");
        ASSERT_GE(labels, 0) << c.file;
        // LABELS must hold at least one label per point.
        EXPECT_GE(c3d.GetParams()[std::size_t(labels)].m_nElements, std::int16_t(c.points))
            << c.file;
        EXPECT_GE(c3d.GetParameterIndex("POINT", "USED"), 0) << c.file;
    }
}

} // namespace
