// Reading PRM parameter files: the section header, the records in all three processor formats,
// character strings kept as stored, and sections that end early or are cut off.
#include "kinora/models/CParFile.h"

#include "testing/C3dBuilder.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

using kinora::CParFile;
using testing_support::C3dBuilder;
using testing_support::C3dProcessor;

namespace {

// The parameter section of a built C3D file on its own: what a PRM file holds.
std::string prmBytes(const C3dBuilder &builder)
{
    // A C3D file's parameter section starts at byte 512, and its third byte holds the section's
    // block count. The copy takes that many 512-byte blocks, but no more than dataStartBlock() − 2
    // of them; one block gives the 512 bytes checked below.
    const std::string file = builder.build();
    const std::size_t blocks = static_cast<unsigned char>(file[512 + 2]);
    return file.substr(512, std::min<std::size_t>(blocks, builder.dataStartBlock() - 2) * 512);
}

C3dBuilder sample(C3dProcessor processor)
{
    // Two groups: POINT with an integer, a float and a byte parameter, then a locked ANALOG group
    // with a two-string character parameter padded to 6.
    C3dBuilder b(processor);
    b.addGroup(1, "POINT", "3-D point parameters")
        .addIntParam(1, "USED", {3})
        .addFloatParam(1, "SCALE", {-0.25f})
        .addByteParam(1, "FLAGS", {1, 2, 250}, {3})
        .addGroup(2, "ANALOG", "", true)
        .addCharParam(2, "LABELS", {"EMG1", "FZ"}, 6);
    return b;
}

bool read(CParFile &prm, const std::string &bytes)
{
    prm.SetFileName("test.prm");
    return prm.Open(bytes);
}

} // namespace

TEST(CParFileRead, ReadsGroupsAndParameters_InEveryProcessorFormat)
{
    // The processor format gives the file type: 1 for PC, 2 for DEC, 3 for SGI.
    const std::pair<C3dProcessor, int> cases[] = {
        {C3dProcessor::Pc, 1}, {C3dProcessor::Dec, 2}, {C3dProcessor::Sgi, 3}};
    for (const auto &[processor, fileType] : cases) {
        CParFile prm;
        ASSERT_TRUE(read(prm, prmBytes(sample(processor)))) << fileType;
        EXPECT_EQ(prm.GetFileType(), fileType);
        ASSERT_EQ(prm.GetGroupCount(), 2);
        ASSERT_EQ(prm.GetParameterCount(), 4);
        EXPECT_EQ(prm.GetGroups()[0]->m_strName, "POINT");
        // A group's number reads as -1 for group 1, while its parameters carry group number 1.
        EXPECT_EQ(prm.GetGroups()[0]->m_nNumber, -1);
        EXPECT_EQ(prm.GetGroups()[0]->m_strDescription, "3-D point parameters");
        EXPECT_FALSE(prm.GetGroups()[0]->m_bLocked);
        EXPECT_TRUE(prm.GetGroups()[1]->m_bLocked);

        const auto &used = *prm.GetParams()[0];
        EXPECT_EQ(used.m_strName, "USED");
        EXPECT_EQ(used.m_nGroupNumber, 1);
        // Each element is one 32-bit word in m_pData: an integer in its low 16 bits, a byte in its
        // low 8, and a float as its bit pattern.
        EXPECT_EQ(used.m_nType, 2);
        ASSERT_EQ(used.m_pData.size(), 1u);
        EXPECT_EQ(used.m_pData[0] & 0xFFFF, 3u);

        const auto &scale = *prm.GetParams()[1];
        ASSERT_EQ(scale.m_pData.size(), 1u);
        EXPECT_EQ(std::bit_cast<float>(scale.m_pData[0]), -0.25f);

        const auto &flags = *prm.GetParams()[2];
        EXPECT_EQ(flags.m_nElements, 3);
        ASSERT_EQ(flags.m_pData.size(), 3u);
        EXPECT_EQ(flags.m_pData[2] & 0xFF, 250u);
    }
}

TEST(CParFileRead, KeepsBlanksOfStrings_WhenCharacterParameter)
{
    CParFile prm;
    ASSERT_TRUE(read(prm, prmBytes(sample(C3dProcessor::Pc))));
    const auto &labels = *prm.GetParams()[3];
    EXPECT_EQ(labels.m_nElements, 2);
    // Character strings keep their blank padding to the stored length of 6.
    EXPECT_EQ(labels.m_arStrings, (std::vector<std::string>{"EMG1  ", "FZ    "}));
    EXPECT_TRUE(labels.m_pData.empty());
}

TEST(CParFileRead, CutsEachStringAtItsOwnZeroByte)
{
    C3dBuilder b;
    // Dimensions 3 by 3 cut the 9 bytes into 'AB ', a zero byte followed by DE, and FGH; the
    // middle one ends at its first byte and is empty.
    b.addGroup(1, "G").addRawParam(1, "TEXT", -1, {3, 3}, std::string("AB \0DEFGHI", 9));
    CParFile prm;
    ASSERT_TRUE(read(prm, prmBytes(b)));
    // Each string ends at its own first zero byte, as in a C3D file.
    EXPECT_EQ(prm.GetParams()[0]->m_arStrings, (std::vector<std::string>{"AB ", "", "FGH"}));
}

TEST(CParFileRead, ChecksSectionHeader_BeforeAnyRecord)
{
    struct Case
    {
        int byte1;
        int byte3;
        bool reads;
        int fileType;
    };
    // Byte 1 must be 0x50 and byte 3 must be 84, 85 or 86, giving file type 1, 2 or 3; any other
    // pair is refused before a group is stored.
    const Case cases[] = {
        {0x50, 84, true, 1},  {0x50, 85, true, 2},  {0x50, 86, true, 3},  {0x50, 0, false, 0},
        {0x50, 87, false, 0}, {0x50, 83, false, 0}, {0x51, 84, false, 0},
    };
    for (const Case &c : cases) {
        std::string bytes = prmBytes(sample(C3dProcessor::Pc));
        bytes[1] = static_cast<char>(c.byte1);
        bytes[3] = static_cast<char>(c.byte3);
        CParFile prm;
        EXPECT_EQ(read(prm, bytes), c.reads) << c.byte1 << " " << c.byte3;
        EXPECT_EQ(prm.IsRead(), c.reads);
        if (c.reads)
            EXPECT_EQ(prm.GetFileType(), c.fileType);
        else
            EXPECT_EQ(prm.GetGroupCount(), 0);
    }
    // Empty input is refused, and so are three bytes with no byte 3.
    for (const std::string &bytes : {std::string(), std::string("\x01\x50\x01", 3)}) {
        CParFile prm;
        EXPECT_FALSE(read(prm, bytes));
    }
}

TEST(CParFileRead, IgnoresRestOfSection_AfterZeroNameLength)
{
    C3dBuilder b = sample(C3dProcessor::Pc);
    std::string bytes = prmBytes(b);
    ASSERT_EQ(bytes.size(), 512u);
    // A second block of garbage that the zero name length keeps the walk from.
    bytes.append(512, '\x7f');
    // Byte 2 now claims two blocks, yet the zero name length after the last record ends the walk
    // before the garbage block.
    bytes[2] = 2;
    CParFile prm;
    ASSERT_TRUE(read(prm, bytes));
    EXPECT_EQ(prm.GetGroupCount(), 2);
    EXPECT_EQ(prm.GetParameterCount(), 4);
}

TEST(CParFileRead, StoresGroup_WhenNameIsEmpty)
{
    // A name length of 0 ends the section, so an empty name is one cut at a zero byte.
    C3dBuilder b;
    // The name's first byte is zero, so its length is not 0 and the record is read, but the stored
    // name is cut to empty.
    b.addGroup(3, std::string("\0XY", 3), "no name").addIntParam(3, "X", {7});
    CParFile prm;
    ASSERT_TRUE(read(prm, prmBytes(b)));
    ASSERT_EQ(prm.GetGroupCount(), 1);
    EXPECT_EQ(prm.GetGroups()[0]->m_strName, "");
    EXPECT_EQ(prm.GetGroups()[0]->m_strDescription, "no name");
    EXPECT_EQ(prm.GetParameterCount(), 1);
}

TEST(CParFileRead, StoresLastRecordAndSucceeds_WhenOffsetIsNegative)
{
    for (const bool lastIsGroup : {false, true}) {
        C3dBuilder b;
        b.addGroup(1, "POINT").addIntParam(1, "USED", {2});
        if (lastIsGroup)
            b.addGroup(2, "LAST");
        else
            b.addFloatParam(1, "LAST", {1.5f});
        // A negative offset on the last record stores that record and still counts as success, but
        // it stops the walk, so AFTER is never read.
        b.records.back().offset = -1;
        b.addIntParam(1, "AFTER", {9});
        CParFile prm;
        ASSERT_TRUE(read(prm, prmBytes(b))) << lastIsGroup;
        EXPECT_EQ(prm.GetGroupCount(), lastIsGroup ? 2 : 1);
        EXPECT_EQ(prm.GetParameterCount(), lastIsGroup ? 1 : 2);
        if (!lastIsGroup) {
            EXPECT_EQ(prm.GetParams()[1]->m_strName, "LAST");
            EXPECT_EQ(std::bit_cast<float>(prm.GetParams()[1]->m_pData[0]), 1.5f);
        }
    }
}

TEST(CParFileRead, FailsKeepingRecordsRead_WhenSectionIsCutOff)
{
    const std::string whole = prmBytes(sample(C3dProcessor::Pc));
    // Cut inside the fourth record (the byte parameter FLAGS): the three before it stay.
    const std::size_t flags = whole.find("FLAGS");
    ASSERT_NE(flags, std::string::npos);
    CParFile prm;
    // Cutting six bytes past the start of FLAGS lands inside its record. The read fails and IsRead
    // is false, but POINT, USED and SCALE stay until Close clears them.
    EXPECT_FALSE(read(prm, whole.substr(0, flags + 6)));
    EXPECT_FALSE(prm.IsRead());
    EXPECT_EQ(prm.GetGroupCount(), 1);
    EXPECT_EQ(prm.GetParameterCount(), 2);
    prm.Close();
    EXPECT_EQ(prm.GetGroupCount(), 0);
    EXPECT_EQ(prm.GetParameterCount(), 0);
    EXPECT_TRUE(prm.GetParams().empty());
}

TEST(CParFileRead, EndsAtFileEnd_WhenLastRecordFillsFile)
{
    // No terminating zero and a block count that reaches past the bytes: the records end where
    // the file does.
    C3dBuilder b = sample(C3dProcessor::Pc);
    b.records.back().description = "names";
    b.terminateSection = false;
    std::string bytes = prmBytes(b);
    // Trailing zero bytes are dropped, so the file ends right after the last record.
    const std::size_t end = bytes.find_last_not_of('\0') + 1;
    bytes.resize(end);
    CParFile prm;
    ASSERT_TRUE(read(prm, bytes));
    EXPECT_EQ(prm.GetParameterCount(), 4);
}

TEST(CParFileOpen, ReadsFile_AndFailsQuietly_WhenMissing)
{
    testing_support::TempDir dir;
    testing_support::RecordingMessageSink messages;
    // The reader is built with a message sink, yet a missing file fails without any message.
    CParFile prm(messages);
    prm.SetFileName(dir.write("lab.prm", prmBytes(sample(C3dProcessor::Sgi))));
    ASSERT_TRUE(prm.Open());
    EXPECT_TRUE(prm.IsRead());
    EXPECT_EQ(prm.GetParameterCount(), 4);

    prm.Close();
    prm.SetFileName(dir.file("missing.prm"));
    EXPECT_FALSE(prm.Open());
    EXPECT_FALSE(prm.IsRead());
    EXPECT_TRUE(messages.entries.empty());
}

TEST(CParFileOpen, FailsQuietlyAtOnce_WhenThePathIsANamedPipe)
{
    testing_support::TempDir dir;
    testing_support::RecordingMessageSink messages;
    CParFile prm(messages);
    prm.SetFileName(testing_support::makeFifo(dir, "lab.prm"));
    const testing_support::ScopedAlarm watchdog(20);
    // A named pipe also fails at once and without a message.
    EXPECT_FALSE(prm.Open());
    EXPECT_FALSE(prm.IsRead());
    EXPECT_TRUE(messages.entries.empty());
}
