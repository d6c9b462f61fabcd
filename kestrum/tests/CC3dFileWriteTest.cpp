// Writing: round trips through every processor format in and out with integer and float data,
// events, kept gap and trailer blocks and every parameter type; the bytes the writer keeps;
// atomic saves that leave the old file on failure; ranges past 65,535 frames.
#include "kestrum/tests/CC3dFileFixture.h"
#include "kestrum/tests/CC3dFileTestAccess.h"

#include "testing/C3dSecondRead.h"
#include "testing/ChildProcess.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <sstream>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kestrum;
using namespace kestrum_test;
using testing_support::C3dBuilder;
using testing_support::C3dProcessor;
using testing_support::c3dScale;

namespace {

C3dBuilder RichFile(C3dProcessor processor, bool integer)
{
    C3dBuilder b(processor, {.points = 3,
                             .analogChannels = 2,
                             .samplesPerFrame = 3,
                             .firstFrame = 1,
                             .lastFrame = 7,
                             .scale = c3dScale(integer, 0.25f),
                             .frameRate = 60.0f});
    b.gapBlocks = 1;
    b.trailer = std::string(700, '\x33');
    b.events = {{"HS", 0.25f, true}, {"TOE", 0.5f, false}};
    b.addStandardParameters();
    b.addGroup(3, "EXTRA", "every type", true);
    b.addByteParam(3, "BYTES", {0, 7, 255});
    b.addIntParam(3, "WORDS", {-2, 40000, 3, 4}, {2, 2});
    b.addFloatParam(3, "REALS", {1.5f, -2.25f, 1e6f});
    b.addCharParam(3, "NAMES", {"RHEE", "X"}, 4);
    b.addCharParam(3, "ONE", {"single"});
    b.findRecord("REALS", 3)->description = "three reals";
    b.findRecord("NAMES", 3)->locked = true;
    return b;
}

std::string Gap(const std::string &bytes, const CC3dFile &f)
{
    const auto gap = static_cast<unsigned>(f.GetGapBlockCount());
    return bytes.substr((f.GetDataStart() - 1 - gap) * 512u, gap * 512u);
}

void ExpectSameModel(const CC3dFile &a, const CC3dFile &b)
{
    EXPECT_EQ(a.IsIntegerData(), b.IsIntegerData());
    EXPECT_EQ(a.GetPoints(), b.GetPoints());
    EXPECT_EQ(a.GetAnalogChannels(), b.GetAnalogChannels());
    EXPECT_EQ(a.GetAVRatio(), b.GetAVRatio());
    EXPECT_EQ(a.GetFirstFrame(), b.GetFirstFrame());
    EXPECT_EQ(a.GetLastFrame(), b.GetLastFrame());
    EXPECT_EQ(a.GetHeaderLastFrame(), b.GetHeaderLastFrame());
    EXPECT_EQ(a.GetMaxGap(), b.GetMaxGap());
    EXPECT_FLOAT_EQ(a.GetScale(), b.GetScale());
    EXPECT_FLOAT_EQ(a.GetFrameRate(), b.GetFrameRate());
    EXPECT_EQ(a.IsSigned(), b.IsSigned());
    ASSERT_EQ(a.GetEvents().size(), b.GetEvents().size());
    for (std::size_t i = 0; i < a.GetEvents().size(); ++i) {
        EXPECT_EQ(a.GetEvents()[i].GetLabel().substr(0, 3),
                  b.GetEvents()[i].GetLabel().substr(0, 3));
        EXPECT_FLOAT_EQ(a.GetEvents()[i].GetTime(), b.GetEvents()[i].GetTime());
        EXPECT_EQ(a.GetEvents()[i].GetDisplay(), b.GetEvents()[i].GetDisplay());
    }
    ASSERT_EQ(a.GetGroups().size(), b.GetGroups().size());
    for (std::size_t i = 0; i < a.GetGroups().size(); ++i) {
        testing_support::expectSameGroup(a.GetGroups()[i], b.GetGroups()[i]);
    }
    ASSERT_EQ(a.GetParams().size(), b.GetParams().size());
    for (std::size_t i = 0; i < a.GetParams().size(); ++i) {
        const CParam &p = a.GetParams()[i], &q = b.GetParams()[i];
        SCOPED_TRACE(p.GetName());
        testing_support::expectSameParameterHead(p, q);
        EXPECT_EQ(p.GetStrings(), q.GetStrings());
        if (p.GetName() != "DATA_START") {
            EXPECT_EQ(p.GetCells(), q.GetCells());
        }
    }
    ASSERT_EQ(a.GetPoints3d().size(), b.GetPoints3d().size());
    for (std::size_t p = 0; p < a.GetPoints3d().size(); ++p)
        for (std::size_t i = 0; i < a.GetPoints3d()[p].GetData().Size(); ++i)
            ASSERT_EQ(a.GetPoints3d()[p].GetData().Raw(i, true),
                      b.GetPoints3d()[p].GetData().Raw(i, true))
                << p << " " << i;
    ASSERT_EQ(a.GetAnalog().size(), b.GetAnalog().size());
    for (std::size_t c = 0; c < a.GetAnalog().size(); ++c)
        for (std::size_t i = 0; i < a.GetAnalog()[c].GetData().Size(); ++i)
            ASSERT_EQ(a.GetAnalog()[c].GetData().Raw(i, true),
                      b.GetAnalog()[c].GetData().Raw(i, true));
    EXPECT_EQ(a.GetGapBlocks(), b.GetGapBlocks());
    EXPECT_EQ(a.GetTrailer(), b.GetTrailer());
}

} // namespace

TEST(CC3dFileWrite, RoundTrip_EveryFormatInAndOut)
{
    testing_support::TempDir dir;
    const C3dProcessor formats[] = {C3dProcessor::Pc, C3dProcessor::Dec, C3dProcessor::Sgi};
    for (bool integer : {true, false})
        for (C3dProcessor in : formats)
            for (C3dProcessor out : formats) {
                SCOPED_TRACE(testing::Message()
                             << int(in) << " to " << int(out) << " integer " << integer);
                std::string bytes = RichFile(in, integer).build();
                CC3dFile src;
                ASSERT_EQ(OpenBytes(src, bytes), 0);
                for (std::size_t i = 0; i < 512; ++i) // give the gap block content of its own
                    bytes[(src.GetDataStart() - 2) * 512u + i] = static_cast<char>(i);
                const std::string source = dir.write("in.c3d", bytes);
                CC3dFile f;
                ASSERT_EQ(f.Open(source, 3), 0);
                const std::string target = dir.file("out.c3d");
                ASSERT_EQ(f.SaveFile(target, static_cast<int>(out), true), 0);
                EXPECT_EQ(f.GetFileType(), static_cast<int>(in)); // the file's own format stays
                const std::string written = testing_support::readFile(target);
                EXPECT_EQ(static_cast<unsigned char>(written[512 + 3]), 83 + static_cast<int>(out));
                CC3dFile back;
                ASSERT_EQ(back.Open(target, 3), 0);
                EXPECT_EQ(back.GetFileType(), static_cast<int>(out));
                ExpectSameModel(f, back);
                EXPECT_EQ(Gap(written, back), Gap(bytes, f));
                // The first block's bytes the writer does not own are the source's.
                EXPECT_EQ(written.substr(24, 298 - 24), bytes.substr(24, 298 - 24));
                EXPECT_EQ(written.substr(468, 44), bytes.substr(468, 44));
            }
}

TEST(CC3dFileWrite, SameFormat_GivesTheSourceBytes)
{
    testing_support::TempDir dir;
    for (C3dProcessor format : {C3dProcessor::Pc, C3dProcessor::Dec, C3dProcessor::Sgi}) {
        // The writer puts every group before the parameters: a source laid out the same way
        // comes back byte for byte.
        C3dBuilder b = RichFile(format, format != C3dProcessor::Dec);
        std::stable_partition(b.records.begin(), b.records.end(),
                              [](const testing_support::C3dBuilderRecord &r) { return r.group; });
        const std::string bytes = b.build();
        const std::string source = dir.write("same.c3d", bytes);
        CC3dFile f;
        ASSERT_EQ(f.Open(source, 3), 0);
        ASSERT_EQ(f.SaveFile(dir.file("copy.c3d"), 0, true), 0);
        const std::string written = testing_support::readFile(dir.file("copy.c3d"));
        // Character values are trimmed when read and padded again, so nothing differs.
        EXPECT_EQ(written.size(), bytes.size());
        std::size_t at = 0;
        while (at < written.size() && at < bytes.size() && written[at] == bytes[at])
            ++at;
        EXPECT_EQ(at, bytes.size())
            << "format " << int(format) << ": first difference at byte " << at;
    }
}

TEST(CC3dFileWrite, SavedOverItself_AndFailures_KeepTheOldFile)
{
    testing_support::TempDir dir;
    const std::string bytes = RichFile(C3dProcessor::Pc, true).build();
    const std::string path = dir.write("self.c3d", bytes);
    CC3dFile f;
    ASSERT_EQ(f.Open(path, 3), 0);
    f.SetEventLabel(0, "RHS");
    ASSERT_EQ(f.SaveFile("", 0, true), 0); // empty name: the file it was opened with
    CC3dFile back;
    ASSERT_EQ(back.Open(path, 3), 0);
    EXPECT_EQ(back.GetEvents()[0].GetLabel(), "RHS ");
    const std::string saved = testing_support::readFile(path);

    // A target that cannot be created: nothing written, the code reported.
    EXPECT_EQ(f.SaveFile(dir.file("missing/sub/x.c3d"), 0, true), 2000);
    // A folder the user may not write into (root ignores permissions: then nothing to test).
    const std::string locked = dir.file("locked");
    ::mkdir(locked.c_str(), 0500);
    const std::string inLocked = locked + "/x.c3d";
    if (::access(locked.c_str(), W_OK) != 0) {
        EXPECT_EQ(f.SaveFile(inLocked, 0, true), 2000);
        EXPECT_NE(::access(inLocked.c_str(), F_OK), 0);
    }
    // The source has gone: the first blocks cannot be read, and the target stays as it was.
    const std::string other = dir.write("other.c3d", "keep me");
    CC3dFile g;
    ASSERT_EQ(g.Open(path, 3), 0);
    CC3dFileTestAccess::SetFileName(g, dir.file("gone.c3d"));
    EXPECT_EQ(g.SaveFile(other, 0, true), 2000);
    EXPECT_EQ(testing_support::readFile(other), "keep me");
    // A source shorter than its first blocks.
    const std::string shortSource = dir.write("short.c3d", std::string(100, '\0'));
    CC3dFileTestAccess::SetFileName(g, shortSource);
    EXPECT_EQ(g.SaveFile(other, 0, true), 2001);
    EXPECT_EQ(testing_support::readFile(other), "keep me");
    EXPECT_EQ(testing_support::readFile(path), saved);

    CC3dFile closed;
    EXPECT_EQ(closed.SaveFile(other, 0, true), 2010);
    CC3dFile header;
    ASSERT_EQ(header.Open(path, 2), 0);
    EXPECT_EQ(header.SaveFile(other, 0, true), 2015);
    CC3dFile unnamed;
    ASSERT_EQ(unnamed.NewFile("", 1, 1, 1, 1, 1, 50.0f, 1.0f, 3), 1);
    EXPECT_EQ(unnamed.SaveFile("", 0, false), 2041);
}

TEST(CC3dFileWrite, FileTheFormatCannotHold_IsRefusedBeforeWriting)
{
    testing_support::TempDir dir;
    struct Case
    {
        const char *name;
        void (*edit)(CC3dFile &);
        int code;
    };
    const Case cases[] = {
        {"group number -128", [](CC3dFile &f) { f.SetGroupNumber(0, -128); }, 2019},
        {"positive group number", [](CC3dFile &f) { f.SetGroupNumber(0, 3); }, 2019},
        {"group name of 128", [](CC3dFile &f) { f.SetGroupName(0, std::string(128, 'G')); }, 2020},
        {"empty parameter name", [](CC3dFile &f) { f.SetParameterName(0, ""); }, 2023},
        {"parameter group 128", [](CC3dFile &f) { f.SetParameterNumber(0, 128); }, 2024},
        {"record over 32 KB",
         [](CC3dFile &f) {
             PutParam(f, "ANALOG", CParam("BIG", 0, PARAM_INTEGER, {200, 100}));
         },
         2030},
    };
    for (const Case &c : cases) {
        CC3dFile f;
        NewFile(f, true, 2, 1, 3, 1);
        c.edit(f);
        const std::string target = dir.file("refused.c3d");
        EXPECT_EQ(f.SaveFile(target, 0, false), c.code) << c.name;
        EXPECT_NE(::access(target.c_str(), F_OK), 0) << c.name;
    }
}

TEST(CC3dFileWrite, LayoutRules_OfTheParameterSection)
{
    testing_support::TempDir dir;
    CC3dFile f;
    NewFile(f, true, 1, 1, 2, 1);
    PutStrings(f, "POINT", "LABELS", {"RHEE", "X"}, 4);
    f.AddEvent("HS", 1, 0.5f);
    ASSERT_EQ(f.SaveFile(dir.file("a.c3d"), 0, false), 0);
    const std::string a = testing_support::readFile(dir.file("a.c3d"));
    EXPECT_EQ(a[0], 2); // a fresh first block
    EXPECT_EQ(a[1], 0x50);
    EXPECT_EQ(a[512], 1); // no stamp: 1, 0x50
    EXPECT_EQ(a[513], 0x50);
    EXPECT_NE(a.find("RHEEX   "), std::string::npos);
    EXPECT_EQ(a.substr(396, 4), "HS  ");
    EXPECT_EQ(static_cast<unsigned char>(a[298]) | (static_cast<unsigned char>(a[299]) << 8),
              12345);
    // POINT:DATA_START holds the data start, in memory and in the file.
    EXPECT_EQ(f.GetParameterText("POINT", "DATA_START", 0, 0), std::to_string(f.GetDataStart()));
    CC3dFile back;
    ASSERT_EQ(back.Open(dir.file("a.c3d"), 3), 0);
    EXPECT_EQ(back.GetParameterText("POINT", "DATA_START", 0, 0),
              std::to_string(back.GetDataStart()));
    EXPECT_EQ(back.GetDataStart(), 2 + back.GetParamBlocks());

    // The section never shrinks: a file with a larger block count keeps it.
    CC3dFileTestAccess::SetParamBlocks(f, 9);
    ASSERT_EQ(f.SaveFile(dir.file("b.c3d"), 0, false), 0);
    CC3dFile big;
    ASSERT_EQ(big.Open(dir.file("b.c3d"), 3), 0);
    EXPECT_EQ(big.GetParamBlocks(), 9);
    EXPECT_EQ(big.GetDataStart(), 11);
    EXPECT_FLOAT_EQ(big.GetPoints3d()[0].GetResidual(1, true, big.GetResidualScale()), -1.0f);
}

TEST(CC3dFileWrite, FramesPast65535_CarryTheirRangeInTrial)
{
    testing_support::TempDir dir;
    CC3dFile f;
    ASSERT_EQ(f.NewFile(dir.file("long.c3d"), 1, 1, 1, 1, 1, 100.0f, 1.0f, 70000), 1);
    EXPECT_EQ(f.GetHeaderLastFrame(), 0xFFFF);
    ASSERT_TRUE(f.SetPointRawValue(0, 69999, 0, CValue::Int16(1234)));
    ASSERT_EQ(f.SaveFile("", 3, false), 0);
    CC3dFile back;
    ASSERT_EQ(back.Open(dir.file("long.c3d"), 3), 0);
    EXPECT_EQ(back.GetFrameCount(), 70000);
    EXPECT_EQ(back.GetLastFrame(), 70000);
    EXPECT_EQ(back.GetHeaderLastFrame(), 0xFFFF);
    EXPECT_EQ(back.GetFileType(), FILETYPE_SGI);
    EXPECT_EQ(back.GetPoints3d()[0].GetData().Word(69999 * 4), 1234);

    // A file whose TRIAL range starts past 65535 writes it back the same way.
    CC3dFileTestAccess::SetFrameRange(back, 100000, 100000 + 69999);
    ASSERT_EQ(back.SaveFile(dir.file("later.c3d"), 0, true), 0);
    CC3dFile later;
    ASSERT_EQ(later.Open(dir.file("later.c3d"), 3), 0);
    EXPECT_EQ(later.GetFirstFrame(), 100000);
    EXPECT_EQ(later.GetFrameCount(), 70000);
}

TEST(CC3dFileWrite, LateParameterSection_KeepsTheBlocksBeforeItAndTheStamp)
{
    testing_support::TempDir dir;
    C3dBuilder b = RichFile(C3dProcessor::Pc, false);
    b.paramStart = 11;
    std::string bytes = b.build();
    for (std::size_t i = 512; i < 10 * 512u; ++i)
        bytes[i] = static_cast<char>(i % 251);
    CC3dFile probe;
    ASSERT_EQ(OpenBytes(probe, bytes, 2, dir.file("late.c3d")), 0);
    EXPECT_FALSE(probe.HasFileStamp());
    // The stamp the engine computes for this name and these counts, stored in the section.
    const auto stamp = static_cast<std::uint16_t>(probe.GetFileStamp());
    bytes[10 * 512] = static_cast<char>(stamp & 0xFF);
    bytes[10 * 512 + 1] = static_cast<char>(stamp >> 8);
    const std::string path = dir.write("late.c3d", bytes);
    CC3dFile f;
    ASSERT_EQ(f.Open(path, 3), 0);
    EXPECT_TRUE(f.HasFileStamp());
    ASSERT_EQ(f.SaveFile(dir.file("late-out.c3d"), 3, true), 0);
    const std::string out = testing_support::readFile(dir.file("late-out.c3d"));
    EXPECT_EQ(out.substr(512, 9 * 512), bytes.substr(512, 9 * 512));
    EXPECT_EQ(out[0], 11);
    EXPECT_EQ(static_cast<unsigned char>(out[10 * 512]), stamp & 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(out[10 * 512 + 1]), stamp >> 8);
    CC3dFile back;
    ASSERT_EQ(back.Open(dir.file("late-out.c3d"), 3), 0);
    ExpectSameModel(f, back);
}

TEST(CC3dFileWrite, FramesTheFileDoesNotHold_AreReadAndSavedAsInvalid)
{
    // The header promises 30 frames; the file holds 3 and the zeros that pad its last block.
    testing_support::TempDir dir;
    for (C3dProcessor format : {C3dProcessor::Pc, C3dProcessor::Dec, C3dProcessor::Sgi})
        for (bool integer : {true, false}) {
            SCOPED_TRACE(testing::Message() << int(format) << " integer " << integer);
            C3dBuilder b = RichFile(format, integer);
            b.trailer.clear();
            b.lastFrame = 30;
            b.framesWritten = 3;
            CC3dFile f;
            ASSERT_EQ(OpenBytes(f, b.build()), 0);
            ASSERT_EQ(f.GetFrameCount(), 30);
            auto expectMissingFrom = [&](const CC3dFile &file, int held) {
                for (int p = 0; p < 3; ++p)
                    for (int frame = 0; frame < 30; ++frame) {
                        const float residual = file.GetPointResidual(p, frame);
                        if (frame < held)
                            EXPECT_GE(residual, 0.0f) << p << " frame " << frame;
                        else
                            EXPECT_EQ(residual, -1.0f) << p << " frame " << frame;
                    }
                for (const CAnalog &a : file.GetAnalog())
                    for (std::size_t s = std::size_t(held) * 3; s < 90; ++s)
                        EXPECT_EQ(a.GetData().Raw(s, true), 0.0f) << s;
            };
            expectMissingFrom(f, 3);
            // Saved, the file holds all 30 frames, and those it lacked say they are not valid.
            const std::string saved = dir.file("saved.c3d");
            ASSERT_EQ(f.SaveFile(saved, 0, false), 0);
            CC3dFile again;
            ASSERT_EQ(again.Open(saved, 3), 0);
            expectMissingFrom(again, 3);
        }
}

TEST(CC3dFileWrite, CharacterElementsPaddedWithZeros_AreReadEachAndWrittenBackAsRead)
{
    // Labels of 6 bytes, each a text and a zero byte, as some systems write them.
    const std::string labels("F1x12\0F1y12\0F1z12\0", 18);
    C3dBuilder b = RichFile(C3dProcessor::Pc, true);
    b.addRawParam(2, "PADDED", -1, {6, 3}, labels);
    const std::string bytes = b.build();
    testing_support::TempDir dir;
    const std::string source = dir.write("padded.c3d", bytes);
    CC3dFile f;
    ASSERT_EQ(f.Open(source, 3), 0);
    EXPECT_EQ(f.GetParameterText("ANALOG", "PADDED", 0, 0), "F1x12");
    EXPECT_EQ(f.GetParameterText("ANALOG", "PADDED", 1, 0), "F1y12");
    EXPECT_EQ(f.GetParameterText("ANALOG", "PADDED", 2, 0), "F1z12");

    // Unchanged, its bytes are written as they were read; once changed, as padded strings.
    auto savedData = [&](CC3dFile &file) {
        const std::string path = dir.file("saved.c3d");
        EXPECT_EQ(file.SaveFile(path, 0, true), 0);
        const std::string written = testing_support::readFile(path);
        const std::size_t at = written.find("PADDED");
        return at == std::string::npos ? std::string() : written.substr(at + 6 + 2 + 1 + 1 + 2, 18);
    };
    EXPECT_EQ(savedData(f), labels);
    ASSERT_TRUE(
        f.SetParameterValue(f.GetParameterIndex("ANALOG", "PADDED"), 1, CValue::Text("AB")));
    EXPECT_EQ(savedData(f), std::string("F1x12 AB    F1z12 "));
    CC3dFile again;
    ASSERT_EQ(again.Open(dir.file("saved.c3d"), 3), 0);
    EXPECT_EQ(again.GetParameterText("ANALOG", "PADDED", 1, 0), "AB");
}

TEST(CC3dFileWrite, HeaderEventLabelsPaddedWithZeros_AreReadEachAndWrittenBackAsRead)
{
    // The middle label is "LTO" and a zero byte: it ends there, and the label after it is read.
    C3dBuilder b = RichFile(C3dProcessor::Sgi, true);
    b.addZeroPaddedEvents();
    testing_support::TempDir dir;
    const std::string source = dir.write("events.c3d", b.build());
    CC3dFile f;
    ASSERT_EQ(f.Open(source, 3), 0);
    ASSERT_EQ(f.GetEvents().size(), 3u);
    EXPECT_EQ(f.GetEvents()[0].GetLabel(), "RHS ");
    EXPECT_EQ(f.GetEvents()[1].GetLabel(), "LTO");
    EXPECT_EQ(f.GetEvents()[2].GetLabel(), "RTO ");

    // No event changed: the label block comes back byte for byte; a changed label is padded.
    auto savedLabels = [&](CC3dFile &file) {
        const std::string path = dir.file("saved.c3d");
        EXPECT_EQ(file.SaveFile(path, 0, true), 0);
        return testing_support::readFile(path).substr(396, 72);
    };
    EXPECT_EQ(savedLabels(f), C3dBuilder::zeroPaddedEventLabels());
    f.SetEventLabel(1, "LFS");
    std::string changed = C3dBuilder::zeroPaddedEventLabels();
    changed.replace(4, 4, "LFS ");
    EXPECT_EQ(savedLabels(f), changed);
    CC3dFile again;
    ASSERT_EQ(again.Open(dir.file("saved.c3d"), 3), 0);
    ASSERT_EQ(again.GetEvents().size(), 3u);
    EXPECT_EQ(again.GetEvents()[1].GetLabel(), "LFS ");
    EXPECT_EQ(again.GetEvents()[2].GetLabel(), "RTO ");
}

// A save that fails leaves the file in memory as it was: the parameter section's place and size,
// DATA_START and the TRIAL frames; a later save then writes what a fresh file would.
TEST(CC3dFileWrite, FailedSave_ChangesNothingInMemory)
{
    testing_support::TempDir dir;
    const std::string path = dir.write("in.c3d", RichFile(C3dProcessor::Pc, true).build());
    auto grow = [](CC3dFile &f) {
        // A parameter section a block larger, past frame 65535 (TRIAL then carries the range).
        PutStrings(f, "EXTRA", "LONG", std::vector<std::string>(20, std::string(40, 'x')), 40);
        PutInts(f, "POINT", "DATA_START", {f.GetDataStart()});
        CC3dFileTestAccess::SetFrameRange(f, f.GetFirstFrame(), 70000 + f.GetFirstFrame());
    };
    CC3dFile f;
    ASSERT_EQ(f.Open(path, 3), 0);
    grow(f);
    const auto blocks = f.GetParamBlocks();
    const auto dataStart = f.GetDataStart();
    const std::string dataStartText = f.GetParameterText("POINT", "DATA_START", 0, 0);
    const std::size_t groups = f.GetGroups().size(), params = f.GetParams().size();
    for (int type : {0, 1, 2, 3}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(f.SaveFile(dir.file("missing/sub/x.c3d"), type, true), 2000);
        EXPECT_EQ(f.GetParamBlocks(), blocks);
        EXPECT_EQ(f.GetDataStart(), dataStart);
        EXPECT_EQ(f.GetParameterText("POINT", "DATA_START", 0, 0), dataStartText);
        EXPECT_EQ(f.GetGroups().size(), groups);
        EXPECT_EQ(f.GetParams().size(), params);
        EXPECT_EQ(f.GetParameterIndex("TRIAL", "ACTUAL_END_FIELD"), -1);
        EXPECT_EQ(f.GetFileType(), FILETYPE_PC);
    }
    ASSERT_EQ(f.SaveFile(dir.file("after.c3d"), 2, true), 0);
    EXPECT_NE(f.GetDataStart(), dataStart);
    EXPECT_EQ(f.GetParameterText("POINT", "DATA_START", 0, 0), std::to_string(f.GetDataStart()));
    CC3dFile saved; // the parameter in the file names the data start its header names
    ASSERT_EQ(saved.Open(dir.file("after.c3d"), 3), 0);
    EXPECT_EQ(saved.GetDataStart(), f.GetDataStart());
    EXPECT_EQ(saved.GetParameterText("POINT", "DATA_START", 0, 0),
              std::to_string(f.GetDataStart()));
    CC3dFile fresh;
    ASSERT_EQ(fresh.Open(path, 3), 0);
    grow(fresh);
    ASSERT_EQ(fresh.SaveFile(dir.file("fresh.c3d"), 2, true), 0);
    EXPECT_TRUE(testing_support::readFile(dir.file("after.c3d")) ==
                testing_support::readFile(dir.file("fresh.c3d")));
}

// A write that fails part-way (the file size limit, as a full disk) fails the save with the old
// file kept and the file in memory as it was (no TRIAL group yet); the next save, with room
// again, writes it. The limit is set in a child, which reports the first check that failed.
TEST(CC3dFileWrite, WriteFailingPartWay_ChangesNothingInMemory)
{
    testing_support::TempDir dir;
    const std::string path = dir.write("long.c3d", "the old contents");
    CC3dFile f;
    ASSERT_EQ(f.NewFile(path, 1, 1, 1, 1, 0, 100.0f, 0.1f, 70000), 1);
    const std::size_t groups = f.GetGroups().size(), params = f.GetParams().size();
    const int dataStart = f.GetDataStart();
    const int result = platform_test::runInChild(
        [&] {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            if (::getrlimit(RLIMIT_FSIZE, &limit) != 0)
                return 100;
            const rlim_t room = limit.rlim_cur;
            limit.rlim_cur = 64 * 1024; // the file takes 140 KB
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return 100;
            if (f.SaveFile("", 0, false) != CC3dFile::ErrorOpenFile)
                return 1;
            std::ostringstream onDisk;
            onDisk << std::ifstream(path).rdbuf();
            if (onDisk.str() != "the old contents")
                return 4;
            if (f.GetGroups().size() != groups || f.GetParams().size() != params ||
                f.GetGroupIndex("TRIAL") != -1 || f.GetDataStart() != dataStart)
                return 2;
            limit.rlim_cur = room;
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return 100;
            if (f.SaveFile("", 0, false) != 0 || f.GetGroupIndex("TRIAL") < 0)
                return 3;
            return 0;
        },
        false);
    EXPECT_EQ(result, 0);
    // The child's first save left the old file; its second one wrote the new file.
    CC3dFile back;
    ASSERT_EQ(back.Open(path, 3), 0);
    EXPECT_EQ(back.GetFrameCount(), 70000);
}
