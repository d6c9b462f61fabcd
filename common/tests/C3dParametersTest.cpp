// The parameter records: walking them, their values, and writing them back.
#include "common/C3dParameters.h"

#include "common/C3dHeader.h"
#include "common/C3dSource.h"
#include "testing/C3dBuilder.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

using namespace common;
using testing_support::asBytes;
using testing_support::C3dBuilder;
using testing_support::C3dProcessor;

namespace {

// The records a walk handed over, and why it stopped.
struct Walked
{
    std::vector<C3dRecord> records;
    C3dWalkEnd end = C3dWalkEnd::Stopped;
};

// Walks the section of a built file as a reader that counts blocks does.
Walked walk(const std::string &file, C3dFormat format)
{
    Walked w;
    // File byte 0 holds the parameter section's first block, counted from 1, so block 2 starts at
    // byte 512; section byte 2 holds its block count, which fixes where the walk stops.
    const std::uint64_t start = (std::uint8_t(file[0]) - 1) * kC3dBlockSize;
    const std::uint64_t end = start + std::uint8_t(file[start + 2]) * kC3dBlockSize;
    w.end = walkC3dParameters(asBytes(file), start + kC3dFirstRecord, end, C3dNumbers(format),
                              [&](const C3dRecord &r) {
                                  w.records.push_back(r);
                                  return C3dVisit::Continue;
                              });
    // Callers that pass a temporary built file would otherwise keep views into freed bytes.
    for (C3dRecord &r : w.records)
        r.data = {}; // the bytes belong to the file of this call
    return w;
}

} // namespace

TEST(C3dParameters, Walk_ReadsGroupsAndParametersInFileOrder)
{
    for (C3dProcessor p : {C3dProcessor::Pc, C3dProcessor::Dec, C3dProcessor::Sgi}) {
        C3dBuilder b(p);
        b.addGroup(1, "POINT", "points", true);
        b.addIntParam(1, "USED", {-3});
        b.addGroup(2, "ANALOG");
        b.addFloatParam(2, "SCALE", {0.5f, -0.0244f});
        b.addCharParam(2, "LABELS", {"AB", "CDE"}, 4);
        b.addByteParam(1, "FLAGS", {200, 7}, {1, 2});
        const std::string file = b.build();
        // The cast relies on C3dProcessor and C3dFormat giving each processor the same value.
        const auto f = static_cast<C3dFormat>(p);
        const Walked w = walk(file, f);
        // The builder ends the section with a zero name length, so the walk stops there and not at
        // the section end.
        EXPECT_EQ(w.end, C3dWalkEnd::ZeroNameLength);
        ASSERT_EQ(w.records.size(), 6u);
        EXPECT_TRUE(w.records[0].isGroup());
        EXPECT_TRUE(w.records[0].locked());
        // Group records carry a negative id: group 1 reads back as -1, while its parameters carry
        // the positive group number.
        EXPECT_EQ(w.records[0].id, -1);
        EXPECT_EQ(w.records[0].name, "POINT");
        EXPECT_EQ(w.records[0].description, "points");
        EXPECT_FALSE(w.records[1].isGroup());
        EXPECT_EQ(w.records[1].id, 1);
        // Records come in file order, so FLAGS of group 1 is index 5, after the ANALOG records.
        EXPECT_EQ(w.records[4].type, kC3dChar);
        // Two labels of width 4 give dimensions {4, 2}, and the element count counts all 8
        // characters.
        EXPECT_EQ(w.records[4].dimensions, (std::vector<std::uint8_t>{4, 2}));
        EXPECT_EQ(w.records[4].elementCount, 8u);
        EXPECT_EQ(w.records[5].dimensions, (std::vector<std::uint8_t>{1, 2}));
    }
}

TEST(C3dParameters, ParameterNames_AreTheRecordsAsStored)
{
    // What the viewer and the finder keep of a parameter record's names: a locked one with a
    // description, and one of another group with neither.
    C3dBuilder b;
    b.addGroup(3, "FORCE_PLATFORM");
    b.addIntParam(3, "USED", {1});
    b.records.back().locked = true;
    b.records.back().description = "plates in use";
    b.addGroup(1, "POINT");
    b.addFloatParam(1, "SCALE", {-0.1f});
    // The walk yields FORCE_PLATFORM, USED, POINT, SCALE, so the parameters are records 1 and 3.
    const Walked w = walk(b.build(), C3dFormat::Pc);
    ASSERT_EQ(w.records.size(), 4u);
    struct Case
    {
        std::size_t record;
        const char *name;
        bool locked;
        int group;
        const char *description;
    };
    for (const Case c :
         {Case{1, "USED", true, 3, "plates in use"}, Case{3, "SCALE", false, 1, ""}}) {
        C3dParameter p;
        // A stale description shows that taking an empty one clears it instead of keeping the old
        // text.
        p.m_strDescription = "earlier";
        takeC3dParameterNames(p, w.records[c.record]);
        EXPECT_EQ(p.m_strName, c.name);
        EXPECT_EQ(p.m_bLocked, c.locked) << c.name;
        // The group number comes from the parameter's positive id: 3 for USED, 1 for SCALE.
        EXPECT_EQ(p.m_nGroupNumber, c.group) << c.name;
        EXPECT_EQ(p.m_strDescription, c.description) << c.name;
    }
}

TEST(C3dParameters, Cells_HoldBytesWordsAndConvertedFloats)
{
    for (C3dProcessor p : {C3dProcessor::Pc, C3dProcessor::Dec, C3dProcessor::Sgi}) {
        C3dBuilder b(p);
        b.addGroup(1, "G");
        b.addIntParam(1, "I", {-3, 40000});
        b.addFloatParam(1, "F", {0.5f, -0.0244f});
        b.addByteParam(1, "B", {200});
        b.addRawParam(1, "X", 3, {2}, "abcdef");
        const std::string file = b.build();
        const auto f = static_cast<C3dFormat>(p);
        std::vector<std::vector<std::uint32_t>> cells;
        // Fixed bounds for a one-block section at block 2: first record at 512 + 4, end at 1024.
        walkC3dParameters(asBytes(file), 512 + 4, 1024, C3dNumbers(f), [&](const C3dRecord &r) {
            if (!r.isGroup())
                cells.push_back(decodeC3dCells(r, C3dNumbers(f)));
            return C3dVisit::Continue;
        });
        ASSERT_EQ(cells.size(), 4u);
        // Word cells are unsigned and not sign-extended: -3 becomes 0xFFFD, and 40000 fits a
        // 16-bit word.
        EXPECT_EQ(cells[0], (std::vector<std::uint32_t>{0xFFFD, 40000}));
        ASSERT_EQ(cells[1].size(), 2u);
        // Float cells hold IEEE bits in every format, so DEC and SGI values come back converted.
        EXPECT_EQ(std::bit_cast<float>(cells[1][0]), 0.5f);
        EXPECT_EQ(std::bit_cast<float>(cells[1][1]), -0.0244f);
        EXPECT_EQ(cells[2], (std::vector<std::uint32_t>{200}));
        // The record of type 3 yields no cells even though it holds 6 bytes.
        EXPECT_TRUE(cells[3].empty());
    }
}

TEST(C3dParameters, Walk_EndsAsTheOffsetsSay)
{
    struct Case
    {
        const char *what;
        int secondOffset;
        std::size_t records;
        C3dWalkEnd end;
    };
    const Case cases[] = {
        {"negative offset: the record is handed over, then the walk ends", -5, 2,
         C3dWalkEnd::NegativeOffset},
        {"offset 0 leads back to the offset field, whose low byte is 0", 0, 2,
         C3dWalkEnd::ZeroNameLength},
    };
    for (const Case &c : cases) {
        C3dBuilder b;
        b.addGroup(1, "G");
        b.addIntParam(1, "A", {1});
        // The offset is set on A, the walk's second record; B is appended after, and in both cases
        // the walk never reaches it.
        b.records.back().offset = c.secondOffset;
        b.addIntParam(1, "B", {2});
        const Walked w = walk(b.build(), C3dFormat::Pc);
        EXPECT_EQ(w.records.size(), c.records) << c.what;
        EXPECT_EQ(w.end, c.end) << c.what;
    }
}

TEST(C3dParameters, Walk_StopsAtTheSectionEnd_ButAlwaysReadsTheFirstRecord)
{
    C3dBuilder b;
    b.addGroup(1, "G");
    b.addIntParam(1, "A", {1});
    // A block count of 0 puts the section end at its start; the first record is still read, the
    // next is not.
    b.blockCount = 0;
    const Walked w = walk(b.build(), C3dFormat::Pc);
    EXPECT_EQ(w.records.size(), 1u);
    EXPECT_EQ(w.end, C3dWalkEnd::SectionEnd);
}

TEST(C3dParameters, Walk_EndsTruncated_WhenARecordRunsPastTheBytes)
{
    C3dBuilder b;
    b.addGroup(1, "G");
    b.addCharParam(1, "LABELS", {"ABCDEFGH"});
    b.terminateSection = false;
    const std::string file = b.build();
    // The group record takes 6 bytes after the section's first 4, so LABELS starts at file byte
    // 522.
    const std::size_t labelsAt = 512 + 4 + 2 + 1 + 2 + 1;
    // Each cut ends inside the LABELS record, so only the group is handed over and the walk
    // reports Truncated rather than a clean end.
    for (std::size_t cut = labelsAt + 1; cut < labelsAt + 18; ++cut) {
        const Walked w = walk(file.substr(0, cut), C3dFormat::Pc);
        EXPECT_EQ(w.records.size(), 1u) << cut;
        EXPECT_EQ(w.end, C3dWalkEnd::Truncated) << cut;
    }
}

TEST(C3dParameters, Walk_RefusesHugeDimensions_WithoutOverflow)
{
    C3dBuilder b;
    b.addGroup(1, "G");
    // 200 dimensions of 255 multiply to far more than any integer holds; the walk must report
    // Truncated instead of wrapping to a small size, and ZERO after it is not reached.
    b.addRawParam(1, "HUGE", 4, std::vector<int>(200, 255), "");
    b.addRawParam(1, "ZERO", 4, {0, 255, 255}, "");
    const Walked w = walk(b.build(), C3dFormat::Pc);
    EXPECT_EQ(w.end, C3dWalkEnd::Truncated);
    EXPECT_EQ(w.records.size(), 1u);

    C3dBuilder z;
    z.addGroup(1, "G");
    // On its own, a zero among the dimensions makes the element count 0, however large the other
    // dimensions are.
    z.addRawParam(1, "ZERO", 4, {0, 255, 255}, "");
    const Walked wz = walk(z.build(), C3dFormat::Pc);
    ASSERT_EQ(wz.records.size(), 2u);
    EXPECT_EQ(wz.records[1].elementCount, 0u);
}

TEST(C3dParameters, Names_AreCutAtAZeroByte_AndDescriptionsNeedAPositiveLength)
{
    C3dBuilder b;
    // The stored name length is 4, but the name is read only up to its zero byte.
    b.addGroup(1, std::string("AB\0C", 4));
    b.addIntParam(1, "P", {1});
    b.records.back().description = "text";
    const Walked w = walk(b.build(), C3dFormat::Pc);
    ASSERT_EQ(w.records.size(), 2u);
    EXPECT_EQ(w.records[0].name, "AB");
    EXPECT_EQ(w.records[1].description, "text");

    C3dBuilder neg;
    neg.addGroup(1, "G");
    neg.addIntParam(1, "P", {1});
    std::string file = neg.build();
    // The parameter's description length byte sits after its 2 data bytes: 0x80 is -128.
    const std::size_t descAt = 512 + 4 + (2 + 1 + 2 + 1) + (2 + 1 + 2 + 2) + 2;
    file[descAt] = '\x80';
    const Walked wn = walk(file, C3dFormat::Pc);
    ASSERT_EQ(wn.records.size(), 2u);
    // The description length byte is signed, so -128 reads as no description.
    EXPECT_EQ(wn.records[1].description, "");
}

TEST(C3dParameters, CharElement_EndsAtItsOwnFirstZeroByte)
{
    struct Case
    {
        std::string data;
        std::size_t index, length;
        std::string_view expected;
    };
    // Element i starts at byte i x length and ends at its first zero byte, its own end or the
    // data's end.
    const Case cases[] = {
        {std::string("AB\0D", 4), 0, 2, "AB"},
        {std::string("AB\0D", 4), 1, 2, ""},
        {std::string("ABCD"), 1, 2, "CD"},
        // Labels padded with a zero byte in each 6-byte element.
        {std::string("F1x12\0F2y34\0", 12), 0, 6, "F1x12"},
        {std::string("F1x12\0F2y34\0", 12), 1, 6, "F2y34"},
        {std::string("F1x12\0F2y34\0", 12), 2, 6, ""}, // past the data
        {std::string("ABC"), 1, 2, "C"},               // the data ends inside the element
        {std::string("ABC"), 0, 0, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c3dCharElement(asBytes(c.data), c.index, c.length), c.expected)
            << c.index << " of " << c.data.size();
}

TEST(C3dParameters, AppendedRecords_WalkBackToTheSameFields)
{
    for (C3dFormat f : {C3dFormat::Pc, C3dFormat::Dec, C3dFormat::Sgi}) {
        const C3dNumbers n(f);
        // Records begin at section byte 4, where the walk starts.
        std::vector<std::byte> section(4);
        ASSERT_EQ(appendC3dGroupRecord(section, n, "POINT", true, -1, "desc"),
                  C3dRecordError::None);
        std::vector<std::byte> data;
        n.appendReal(data, 2.5f);
        n.appendReal(data, -1.0f);
        const std::uint8_t dims[] = {2};
        ASSERT_EQ(appendC3dParameterRecord(section, n, "RATE", false, 1, kC3dReal, dims, data, ""),
                  C3dRecordError::None);
        section.push_back(std::byte(0));
        std::vector<C3dRecord> seen;
        const C3dWalkEnd end =
            walkC3dParameters(section, 4, section.size(), n, [&](const C3dRecord &r) {
                seen.push_back(r);
                return C3dVisit::Continue;
            });
        EXPECT_EQ(end, C3dWalkEnd::ZeroNameLength);
        ASSERT_EQ(seen.size(), 2u);
        // Offsets count from the offset field: 2 offset bytes, 1 description length byte and 4
        // description bytes make 7.
        EXPECT_EQ(seen[0].offset, 3 + 4);
        EXPECT_TRUE(seen[0].locked());
        // RATE's 14 bytes run from its offset word through type, dimension count, one dimension, 8
        // data bytes and the empty description's length byte.
        EXPECT_EQ(seen[1].offset, 5 + 1 + 8 + 0);
        const auto cells = decodeC3dCells(seen[1], n);
        ASSERT_EQ(cells.size(), 2u);
        EXPECT_EQ(std::bit_cast<float>(cells[0]), 2.5f);
        EXPECT_EQ(std::bit_cast<float>(cells[1]), -1.0f);
    }
}

TEST(C3dParameters, AppendRecord_RefusesFieldsTheLayoutCannotHold)
{
    const C3dNumbers n;
    std::vector<std::byte> out;
    // A 128-byte name is refused, as are group numbers 0 and -129 and parameter group 128.
    EXPECT_EQ(appendC3dGroupRecord(out, n, std::string(128, 'A'), false, -1, ""),
              C3dRecordError::NameTooLong);
    EXPECT_EQ(appendC3dGroupRecord(out, n, "G", false, 0, ""), C3dRecordError::BadNumber);
    EXPECT_EQ(appendC3dGroupRecord(out, n, "G", false, -129, ""), C3dRecordError::BadNumber);
    EXPECT_EQ(appendC3dGroupRecord(out, n, "", false, -1, ""), C3dRecordError::EmptyName);
    EXPECT_EQ(appendC3dParameterRecord(out, n, "P", false, 128, 1, {}, {}, ""),
              C3dRecordError::BadNumber);
    EXPECT_EQ(appendC3dParameterRecord(out, n, "P", false, 1, 1, {}, {}, std::string(128, 'd')),
              C3dRecordError::DescriptionTooLong);
    // With 32763 data bytes the offset would count 2 + 1 + 1 + 32763 + 1 = 32768, one past the
    // largest signed 16-bit word.
    const std::vector<std::byte> big(32763);
    EXPECT_EQ(appendC3dParameterRecord(out, n, "P", false, 1, 1, {}, big, ""),
              C3dRecordError::RecordTooLarge);
    // None of the refused calls appended a byte.
    EXPECT_TRUE(out.empty());
    // Three points of 4 words plus 7 analog words, 2 bytes each; the second case, with 4-byte
    // values, checks the product at the 16-bit maximums does not overflow.
    EXPECT_EQ(c3dFrameBytes(3, 7, true), (12u + 7u) * 2u);
    EXPECT_EQ(c3dFrameBytes(65535, 65535, false), (4u * 65535u + 65535u) * 4u);
}

TEST(C3dBuilderFile, StreamedFile_EqualsTheBuiltBytes)
{
    C3dBuilder b(C3dProcessor::Sgi);
    b.points = 3;
    b.analogChannels = 2;
    b.samplesPerFrame = 2;
    b.lastFrame = 50;
    b.trailer = "tail";
    b.addStandardParameters();
    testing_support::TempDir dir;
    const std::string path = dir.file("b.c3d");
    // writeFile must stream exactly the bytes build() returns.
    ASSERT_TRUE(b.writeFile(path));
    EXPECT_EQ(testing_support::readFile(path), b.build());
    // 17,000 frames total 353,600,000 bytes, 20,800 per frame.
    EXPECT_EQ(C3dBuilder::largePointFile().frameBytes() * 17000, 353600000u);
}

namespace {

// The chain walk of a built file's section, as the readers walk it: bounds from its header.
struct Chained
{
    std::vector<std::string> names;
    C3dChainEnd end;
};

// A group G (6 bytes at section byte 4), then count parameters of 11 bytes: parameter k starts
// at section byte 10 + 11k. No frames.
C3dBuilder manyParameters(int count)
{
    C3dBuilder b;
    b.addGroup(1, "G");
    for (int i = 0; i < count; ++i)
        b.addIntParam(1, "P" + std::to_string(i % 10), {i});
    b.framesWritten = 0;
    return b;
}

Chained walkChain(const std::string &file, C3dFormat format)
{
    Chained c;
    const std::uint8_t paramStart = std::uint8_t(file[0]);
    const std::uint64_t start = (paramStart - 1) * kC3dBlockSize;
    const C3dNumbers numbers(format);
    // Header bytes 16 and 17 hold the data section's start block, one of the bounds of the chain
    // walk.
    const std::uint16_t dataStart = numbers.word(asBytes(file).data() + 16);
    // As the cases below show, the chain walk may read past the declared blocks, but not into the
    // data section.
    C3dWalkBounds bounds = c3dWalkBounds(paramStart, std::uint8_t(file[start + 2]), dataStart);
    // The walk sees the file from the section start on, so the positions it reports are
    // section-relative.
    const std::string section = file.substr(start);
    c.end = walkC3dParameterChain(asBytes(section), bounds, numbers, [&](const C3dRecord &r) {
        c.names.push_back(r.name);
        return C3dVisit::Continue;
    });
    return c;
}

} // namespace

TEST(C3dParameters, Chain_ReadsWhatTheChainHolds_PastTheDeclaredEndUpToTheData)
{
    // The last of 120 parameters ends at section byte 1330, in the section's third block.
    const C3dBuilder many = manyParameters(120);
    struct Case
    {
        const char *what;
        std::optional<std::uint8_t> blockCount;
        std::optional<std::uint8_t> word9; // written over the header's data start
        bool terminate;
        std::size_t cut; // bytes of the file kept, 0 for all
        std::size_t records;
        C3dWalkEnd end;
        bool beyond; // checked for a truncated walk
    };
    // Counts include the group. A limit at section byte 512 admits parameters with 10 + 11k < 512,
    // k up to 45, so 47 records; a file ending at section byte 1024 keeps those ending by 10 +
    // 11(k + 1), k up to 91, so 93; a cut at 600 keeps k up to 52, so 54.
    const Case cases[] = {
        {"as declared", std::nullopt, std::nullopt, true, 0, 121, C3dWalkEnd::ZeroNameLength,
         false},
        {"past one declared block to the end mark", 1, std::nullopt, true, 0, 121,
         C3dWalkEnd::ZeroNameLength, false},
        {"no declared block: the first record, then the chain", 0, std::nullopt, true, 0, 121,
         C3dWalkEnd::ZeroNameLength, false},
        // Parameters that start before section byte 512: k up to 45.
        {"up to the data section at block 3", 1, 3, false, 0, 47, C3dWalkEnd::SectionEnd, false},
        {"data before the section: the declared block only", 1, 1, false, 0, 47,
         C3dWalkEnd::SectionEnd, false},
        // The file ends at section byte 1024: parameters that end by then, k up to 91.
        {"the chain leaves the file", 1, 20, false, 3 * 512, 93, C3dWalkEnd::Truncated, true},
        // A record cut before the declared end: parameters that end by section byte 600.
        {"a record cut before the declared end", 3, std::nullopt, false, 512 + 600, 54,
         C3dWalkEnd::Truncated, false},
    };
    for (const Case &c : cases) {
        C3dBuilder b = many;
        b.blockCount = c.blockCount;
        b.terminateSection = c.terminate;
        std::string file = b.build();
        // Writes the data start word little-endian, as the PC walk reads it.
        if (c.word9) {
            file[16] = static_cast<char>(*c.word9);
            file[17] = 0;
        }
        if (c.cut)
            file.resize(c.cut);
        const Chained w = walkChain(file, C3dFormat::Pc);
        EXPECT_EQ(w.names.size(), c.records) << c.what;
        EXPECT_EQ(w.end.end, c.end) << c.what;
        // Only truncated walks check this flag: true when the file ran out while the chain ran
        // past one declared block, false when it ran out inside three declared blocks.
        if (c.end == C3dWalkEnd::Truncated) {
            EXPECT_EQ(w.end.beyondDeclaredEnd, c.beyond) << c.what;
        }
    }
}

TEST(C3dParameters, Chain_ReadsARecordThatStraddlesTheDeclaredEndWhole_AndTellsWhereTheRecordsEnd)
{
    for (C3dProcessor p : {C3dProcessor::Pc, C3dProcessor::Dec, C3dProcessor::Sgi}) {
        C3dBuilder b = C3dBuilder::labelsPastDeclaredEndFile(p);
        const std::string file = b.build();
        const Chained w = walkChain(file, static_cast<C3dFormat>(p));
        // Every record is read, including the one that starts inside the declared block and ends
        // past it.
        ASSERT_EQ(w.names.size(), b.records.size());
        EXPECT_EQ(w.end.end, C3dWalkEnd::ZeroNameLength);
        // The records end where the end mark is.
        const std::vector<std::uint64_t> starts = b.recordStarts();
        const std::size_t start = 512;
        EXPECT_GT(w.end.recordsEnd, starts.back());
        // recordsEnd is section-relative and names the zero end-mark byte; the section starts at
        // file byte 512.
        EXPECT_EQ(file[start + w.end.recordsEnd], '\0');
        EXPECT_EQ(std::uint8_t(file[start + 2]), 1); // declared: one block
        EXPECT_GT(w.end.recordsEnd, 512u);
    }
}

TEST(C3dParameters, FileWalk_ReadsOnAsFarAsTheChainRuns)
{
    // 7,000 parameters of 11 bytes after a section that declares one block: the chain runs to
    // section byte 77,010, past the declared block and the room the first read leaves after it.
    C3dBuilder b = manyParameters(7000);
    b.blockCount = 1;
    const std::string file = b.build();
    const C3dSource source(asBytes(file));
    std::vector<std::byte> bytes;
    std::size_t records = 0;
    int restarts = 0;
    // The caller owns the byte buffer the walk reads the section into.
    const C3dChainEnd end = walkC3dFileParameters(
        source, 512, c3dWalkBounds(2, 1, b.dataStartBlock()), C3dNumbers(C3dFormat::Pc), bytes,
        [&] {
            // Zeroing the count here keeps records from a pass that is started over out of the
            // total.
            ++restarts;
            records = 0;
        },
        [&](const C3dRecord &) {
            ++records;
            return C3dVisit::Continue;
        });
    EXPECT_EQ(end.end, C3dWalkEnd::ZeroNameLength);
    // 7001 is the group plus 7000 parameters, and 77,010 = 10 + 11 x 7000 is where the end mark
    // sits.
    EXPECT_EQ(records, 7001u);
    EXPECT_EQ(end.recordsEnd, 77010u);
    // The walk started over exactly once, so the first read fell short of the chain.
    EXPECT_EQ(restarts, 1);
}
