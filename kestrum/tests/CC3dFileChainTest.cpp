// Every record the parameter chain holds, also past the block count the section declares, read
// alike by the engine, the viewer's reader and the finder's reader, and kept by the engine's saves
// in every processor format; on built files and on the shared corpus.
#include "kestrum/tests/CC3dFileFixture.h"

#include "kestrum/ForcePlates.h"
#include "kinora/models/CC3d.h"
#include "seekwell/CC3d.h"

#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

using namespace kestrum;
using namespace kestrum_test;
using testing_support::C3dBuilder;
using testing_support::C3dChainCase;
using testing_support::C3dProcessor;

namespace {

// The records a reader keeps: its groups by name, then its parameters by group and name.
struct Records
{
    std::vector<std::string> groups;
    std::vector<std::pair<int, std::string>> params;
    bool operator==(const Records &) const = default;
};

void PrintTo(const Records &r, std::ostream *out)
{
    *out << r.groups.size() << " groups, " << r.params.size() << " parameters";
    if (!r.params.empty())
        *out << " (last " << r.params.back().second << ")";
}

Records expected(const C3dChainCase &c)
{
    Records r;
    for (const auto &[group, name] : c.kept) {
        if (group == 0)
            r.groups.push_back(name);
        else
            r.params.emplace_back(group, name);
    }
    return r;
}

Records engineRecords(const CC3dFile &f)
{
    Records r;
    for (const CGroup &g : f.GetGroups())
        r.groups.push_back(g.m_strName);
    for (const CParam &p : f.GetParams())
        r.params.emplace_back(p.GetGroupNumber(), p.GetName());
    return r;
}

template <typename Model> Records modelRecords(const Model &m)
{
    Records r;
    for (const auto &g : m.GetGroups())
        r.groups.push_back(g.m_strName);
    for (const auto &p : m.GetParams())
        r.params.emplace_back(p.m_nGroupNumber, p.m_strName);
    return r;
}

// What the three readers read of the file at path: each must open it.
struct ThreeReads
{
    Records engine, viewer, finder;
    int forcePlates = 0;
    int analogChannels = 0;
};

ThreeReads readThree(const std::string &path)
{
    ThreeReads t;
    CC3dFile f;
    EXPECT_EQ(f.Open(path, 3), 0) << path;
    t.engine = engineRecords(f);
    t.forcePlates = GetForcePlateCount(f);
    t.analogChannels = f.GetAnalogChannels();
    kinora::CC3d v;
    v.SetFileName(path);
    EXPECT_TRUE(v.Open()) << path;
    t.viewer = modelRecords(v);
    EXPECT_EQ(v.GetAnalogChannels(), t.analogChannels) << path;
    seekwell::CC3d s;
    s.SetFileName(path);
    EXPECT_TRUE(s.Open()) << path;
    t.finder = modelRecords(s);
    EXPECT_EQ(s.GetAnalogChannels(), t.analogChannels) << path;
    return t;
}

void expectAlike(const ThreeReads &t, const Records &want, const std::string &what)
{
    EXPECT_EQ(t.engine, want) << what;
    EXPECT_EQ(t.viewer, want) << what;
    EXPECT_EQ(t.finder, want) << what;
}

// Saves the file at path with the engine in each format and reads each save back with the three
// readers, which find the records and figures read from the file itself.
void expectSavesKeep(const std::string &path, const ThreeReads &read, const std::string &what,
                     testing_support::TempDir &dir)
{
    for (int type : {1, 2, 3}) {
        CC3dFile f;
        ASSERT_EQ(f.Open(path, 3), 0) << what;
        const std::string saved = dir.file("saved" + std::to_string(type) + ".c3d");
        ASSERT_EQ(f.SaveFile(saved, type, true), 0) << what << " as " << type;
        const ThreeReads back = readThree(saved);
        expectAlike(back, read.engine, what + " saved as " + std::to_string(type));
        EXPECT_EQ(back.forcePlates, read.forcePlates) << what << " saved as " << type;
        EXPECT_EQ(back.analogChannels, read.analogChannels) << what << " saved as " << type;
        // The section written declares the blocks its records take, and the data follows it.
        const std::string bytes = testing_support::readFile(saved);
        const std::size_t section = (static_cast<unsigned char>(bytes[0]) - 1) * 512u;
        CC3dFile header;
        ASSERT_EQ(header.Open(saved, 1), 0);
        EXPECT_EQ(header.GetDataStart(),
                  bytes[0] + static_cast<unsigned char>(bytes[section + 2]) + f.GetGapBlockCount())
            << what;
    }
}

} // namespace

TEST(CC3dFileChain, EveryRecordTheChainHolds_IsReadAlikeAndKeptBySaves)
{
    testing_support::TempDir dir;
    for (C3dProcessor p : {C3dProcessor::Pc, C3dProcessor::Dec, C3dProcessor::Sgi}) {
        for (const C3dChainCase &c : C3dBuilder::chainCases(p)) {
            const std::string what = c.what + std::string(" in format ") + std::to_string(int(p));
            const std::string path = dir.write("chain.c3d", c.file.build());
            const ThreeReads read = readThree(path);
            expectAlike(read, expected(c), what);
            expectSavesKeep(path, read, what, dir);
        }
    }
}

TEST(CC3dFileChain, ForcePlatesPastTheDeclaredEnd_AreFound)
{
    testing_support::TempDir dir;
    for (C3dProcessor p : {C3dProcessor::Pc, C3dProcessor::Dec, C3dProcessor::Sgi}) {
        const std::string path =
            dir.write("plates.c3d", C3dBuilder::forcePlatePastDeclaredEndFile(p).build());
        CC3dFile f;
        ASSERT_EQ(f.Open(path, 3), 0);
        EXPECT_EQ(GetForcePlateCount(f), 1);
        EXPECT_EQ(f.GetAnalogChannels(), 9);
        // The plate's first channel is analog channel 1 (0 here) and its samples are there.
        EXPECT_EQ(GetForcePlateChannel(f, 0, 0), 0);
    }
}

namespace {

// The records of a real file's chain, decoded here from its bytes: name length, id, name and
// offset, followed while the name length is not 0 and the offset positive, before the declared
// end or, past it, before the data section.
struct RawChain
{
    int groups = 0;
    int params = 0;
};

RawChain walkRaw(const std::string &b)
{
    const auto u8 = [&](std::size_t at) { return static_cast<unsigned char>(b[at]); };
    RawChain chain;
    const std::size_t start = (u8(0) - 1) * 512u;
    const bool big = u8(start + 3) == 86;
    const auto word = [&](std::size_t at) {
        return big ? (u8(at) << 8) | u8(at + 1) : u8(at) | (u8(at + 1) << 8);
    };
    const std::size_t declaredEnd = start + u8(start + 2) * 512u;
    const std::size_t dataStart = (word(16) - 1) * 512u;
    std::size_t pos = start + 4;
    while (pos + 4 <= b.size() && b[pos] != 0) {
        const int length = std::abs(static_cast<signed char>(b[pos]));
        const bool group = static_cast<signed char>(b[pos + 1]) < 0;
        const std::size_t offsetAt = pos + 2 + length;
        if (offsetAt + 2 > b.size())
            break;
        const auto offset = static_cast<std::int16_t>(word(offsetAt));
        bool named = false;
        for (int i = 0; i < length && b[pos + 2 + i] != 0; ++i)
            named = true;
        if (group && named)
            ++chain.groups;
        else if (!group)
            ++chain.params;
        if (offset <= 0)
            break;
        pos = offsetAt + offset;
        if (pos >= declaredEnd && pos >= dataStart)
            break;
    }
    return chain;
}

} // namespace

TEST(CC3dFileChain, EveryRecordOfTheCorpus_IsReadByTheThreeReadersAndKeptBySaves)
{
    const std::filesystem::path corpus = testing_support::corpusFolder() + "/c3d";
    testing_support::TempDir dir;
    int files = 0;
    for (const auto &entry : std::filesystem::directory_iterator(corpus)) {
        if (entry.path().extension() != ".c3d")
            continue;
        ++files;
        const std::string path = entry.path().string();
        const RawChain raw = walkRaw(testing_support::readFile(path));
        const ThreeReads read = readThree(path);
        EXPECT_EQ(int(read.engine.groups.size()), raw.groups) << path;
        EXPECT_EQ(int(read.engine.params.size()), raw.params) << path;
        EXPECT_EQ(read.viewer, read.engine) << path;
        EXPECT_EQ(read.finder, read.engine) << path;
        expectSavesKeep(path, read, path, dir);
    }
    EXPECT_GT(files, 0);
}

TEST(CC3dFileChain, ProcessorFormat_IsSettledAlikeByTheThreeReaders)
{
    struct Case
    {
        std::uint8_t paramStart;
        std::uint8_t processorByte;
        int format; // 0: the file is refused
    };
    // An SGI file whose 85 points put an 85 in header byte 3 (the low byte of word 2), read as
    // SGI by its frame rate unless a processor byte of a section at block 2 or later says
    // otherwise. The finder needs a parameter section: a start below 2 refuses the file there.
    const Case cases[] = {
        {0, 85, 3}, {1, 85, 3}, {2, 83, 3},  {2, 84, 1}, {2, 85, 2}, {2, 86, 3},
        {2, 87, 3}, {2, 0, 3},  {2, 255, 3}, {3, 84, 1}, {3, 86, 3}, {11, 85, 2},
    };
    testing_support::TempDir dir;
    for (const Case &c : cases) {
        C3dBuilder b(C3dProcessor::Sgi, {.points = 85, .frameRate = 50.0f});
        b.framesWritten = 0;
        b.paramStart = c.paramStart;
        b.processorByte = c.processorByte;
        if (c.paramStart >= 2)
            b.addGroup(1, "POINT").addIntParam(1, "USED", {85});
        const std::string path = dir.write("format.c3d", b.build());
        const std::string what =
            "start " + std::to_string(c.paramStart) + " byte " + std::to_string(c.processorByte);
        CC3dFile f;
        ASSERT_EQ(f.Open(path, 3), 0) << what;
        EXPECT_EQ(f.GetFileType(), c.format) << what;
        kinora::CC3d v;
        v.SetFileName(path);
        ASSERT_TRUE(v.Open()) << what;
        EXPECT_EQ(v.GetFileType(), c.format) << what;
        seekwell::CC3d s;
        s.SetFileName(path);
        EXPECT_EQ(s.Open(), c.paramStart >= 2) << what;
        if (c.paramStart >= 2) {
            EXPECT_EQ(s.GetFileType(), c.format) << what;
        }
    }
}

TEST(CC3dFileChain, HeaderWordHoldingTheChannelCount_IsReadByItsFrames)
{
    testing_support::TempDir dir;
    for (C3dProcessor p : {C3dProcessor::Pc, C3dProcessor::Dec, C3dProcessor::Sgi}) {
        const C3dBuilder b = C3dBuilder::channelCountWordFile(p);
        const std::string path = dir.write("channels.c3d", b.build());
        CC3dFile f;
        ASSERT_EQ(f.Open(path, 3), 0);
        kinora::CC3d v;
        v.SetFileName(path);
        ASSERT_TRUE(v.Open());
        seekwell::CC3d s;
        s.SetFileName(path);
        ASSERT_TRUE(s.Open());
        for (int channels :
             {int(f.GetAnalogChannels()), int(v.GetAnalogChannels()), int(s.GetAnalogChannels())})
            EXPECT_EQ(channels, 16);
        for (int perFrame :
             {int(f.GetAnalogPerFrame()), int(v.GetAnalogPerFrame()), int(s.GetAnalogPerFrame())})
            EXPECT_EQ(perFrame, 112);
        // Every frame's points and samples where the builder put them.
        std::vector<float> samples(static_cast<std::size_t>(f.GetAnalogSampleCount()));
        for (int frame : {0, 1, 39}) {
            for (int point : {0, 7})
                for (int k = 0; k < 3; ++k) {
                    const double want = std::round(C3dBuilder::pointDefault(frame, point, k));
                    EXPECT_EQ(f.GetPoints3d()[std::size_t(point)].GetValue(std::size_t(frame), k,
                                                                           1.0f, true, false),
                              want);
                    EXPECT_EQ(
                        v.GetPoints3d()[std::size_t(point)].GetCoordinate(frame, k, 1.0f, true),
                        want);
                }
            for (int channel : {0, 15}) {
                ASSERT_EQ(f.GetAnalogValues(channel, 0, std::int64_t(samples.size()), false, false,
                                            1.0f, 0.0f, false, samples.data()),
                          0);
                for (int sample : {0, 6}) {
                    const double want = C3dBuilder::analogDefault(frame, sample, channel);
                    EXPECT_EQ(samples[std::size_t(frame * 7 + sample)], want);
                    EXPECT_EQ(v.GetAnalogValue(channel, frame * 7 + sample, 0.0f, 1.0f, false),
                              want);
                }
            }
        }
        // A save writes word 3 as the frames hold it.
        ASSERT_EQ(f.SaveFile(dir.file("saved.c3d"), 0, true), 0);
        CC3dFile back;
        ASSERT_EQ(back.Open(dir.file("saved.c3d"), 1), 0);
        EXPECT_EQ(back.GetAnalogPerFrame(), 112);
        EXPECT_EQ(back.GetAnalogChannels(), 16);
    }
}

TEST(CC3dFileChain, TextsPaddedWithZeroBytes_EndAtTheirOwnZeroByteInEveryReader)
{
    testing_support::TempDir dir;
    for (C3dProcessor p : {C3dProcessor::Pc, C3dProcessor::Dec, C3dProcessor::Sgi}) {
        C3dBuilder b(p, {.analogChannels = 3, .samplesPerFrame = 1});
        b.addStandardParameters();
        b.addZeroPaddedEvents();
        // "mm" padded with zeros, "V" with blanks, "mV" with a zero and a stray byte after it.
        b.addRawParam(2, "UNITS", -1, {4, 3}, std::string("mm\0\0V   mV\0x", 12));
        const std::string path = dir.write("padded.c3d", b.build());
        const std::vector<std::string> units = {"mm", "V", "mV"};
        const std::vector<std::string> labels = {"RHS ", "LTO", "RTO "};
        CC3dFile f;
        ASSERT_EQ(f.Open(path, 3), 0);
        EXPECT_EQ(f.GetParams()[std::size_t(f.GetParameterIndex("ANALOG", "UNITS"))].GetStrings(),
                  units);
        ASSERT_EQ(f.GetEvents().size(), 3u);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(f.GetEvents()[i].GetLabel(), labels[i]);
        kinora::CC3d v;
        v.SetFileName(path);
        ASSERT_TRUE(v.Open());
        EXPECT_EQ(v.GetParams()[std::size_t(v.GetParameterIndex("ANALOG", "UNITS"))].m_arStrings,
                  units);
        ASSERT_EQ(v.GetEvents().size(), 3u);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(v.GetEvents()[i].m_strLabel, labels[i]);
        // The finder keeps its strings untrimmed: the blanks that pad V stay.
        seekwell::CC3d s;
        s.SetFileName(path);
        ASSERT_TRUE(s.Open());
        EXPECT_EQ(s.GetParams()[std::size_t(s.GetParameterIndex("ANALOG", "UNITS"))].m_arStrings,
                  (std::vector<std::string>{"mm", "V   ", "mV"}));
        ASSERT_EQ(s.GetEvents().size(), 3u);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(s.GetEvents()[i].m_strLabel, labels[i]);
    }
}
