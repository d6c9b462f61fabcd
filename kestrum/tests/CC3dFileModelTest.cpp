// The engine's records: parameter values as numbers, texts and automation values; element
// counts; residual words and camera masks; parameter lookups.
#include "kestrum/CC3dFile.h"

#include "common/C3dNumbers.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <utility>

using namespace kestrum;

namespace {

// Every test parameter gets the same name, VALUES, and the same second argument, so the cases
// differ only in type and dimensions, and the element count follows ElementCountOf for those.
CParam MakeNumeric(std::int16_t type, std::vector<std::uint8_t> dims)
{
    return CParam("VALUES", 1, type, std::move(dims));
}

// A point of one frame (two for frames 2) whose words or floats are as given.
CVideo Point(bool integer, std::initializer_list<std::pair<int, float>> values, int frames = 1)
{
    CVideo v(static_cast<std::size_t>(frames), integer);
    // Index i addresses frame i / 4, word i % 4: index 3 is the fourth word of frame 0, and index
    // 4 is the first word of frame 1.
    for (auto [i, value] : values) {
        // Integer values pass through int, then uint16, then int16, so a word given as 65535.0f
        // keeps its bit pattern: 65535 becomes 0xFFFF, which is stored as -1.
        const CValue stored = integer ? CValue::Int16(static_cast<std::int16_t>(
                                            static_cast<std::uint16_t>(static_cast<int>(value))))
                                      : CValue::Real(value);
        EXPECT_TRUE(v.SetRawValue(static_cast<std::size_t>(i / 4), i % 4, integer, stored));
    }
    return v;
}

} // namespace

// For CHAR the first dimension is the string length, so only the later dimensions count: {4, 3}
// gives 3 strings. {6} and {} each give one element. For the numeric types the count is the
// product of the dimensions, so a zero dimension gives none.
TEST(CC3dFileModel, ElementCount_FollowsTypeAndDimensions)
{
    EXPECT_EQ(CParam::ElementCountOf(PARAM_CHAR, {4, 3}), 3);
    EXPECT_EQ(CParam::ElementCountOf(PARAM_CHAR, {6}), 1);
    EXPECT_EQ(CParam::ElementCountOf(PARAM_CHAR, {}), 1);
    EXPECT_EQ(CParam::ElementCountOf(PARAM_INTEGER, {}), 1);
    EXPECT_EQ(CParam::ElementCountOf(PARAM_REAL, {3, 4}), 12);
    EXPECT_EQ(CParam::ElementCountOf(PARAM_BYTE, {3, 0}), 0);
}

// The same stored word 0xFFFF reads as -1 when signed and as 65535 when unsigned. Element 7 lies
// past the 3 elements, so it reads as an Int32 zero with empty text.
TEST(CC3dFileModel, IntegerElement_ReadsBySignedness)
{
    CParam p = MakeNumeric(PARAM_INTEGER, {3});
    p.SetWord(0, 0xFFFF);
    EXPECT_EQ(p.GetValue(0, true), -1.0);
    EXPECT_EQ(p.GetValue(0, false), 65535.0);
    EXPECT_EQ(p.GetValueText(0, 0, true), "-1");
    EXPECT_EQ(p.GetValueText(0, 0, false), "65535");
    const CValue v = p.GetValueVariant(7, true);
    EXPECT_EQ(v.m_type, CValue::Type::Int32);
    EXPECT_EQ(v.m_nValue, 0);
    EXPECT_EQ(p.GetValueText(7, 0, true), "");
}

// Out-of-range reads keep the parameter's kind: a byte parameter gives a Byte value, a real one
// gives 0.0f at index -1, and a CHAR parameter with 2 strings gives Text at element 2. GetValue on
// text gives 0.
TEST(CC3dFileModel, ValuesOutOfRange_GiveTypedZeros)
{
    CParam b = MakeNumeric(PARAM_BYTE, {2});
    EXPECT_EQ(b.GetValueVariant(7, true).m_type, CValue::Type::Byte);
    CParam r = MakeNumeric(PARAM_REAL, {});
    r.SetReal(0, 2.5f);
    EXPECT_EQ(r.GetValueText(0, 3, true), "2.500");
    EXPECT_EQ(r.GetValueVariant(-1, true).m_fValue, 0.0f);
    CParam c = MakeNumeric(PARAM_CHAR, {4, 2});
    c.SetValueVariant(0, CValue::Text("AB"));
    c.SetValueVariant(1, CValue::Text("CD"));
    EXPECT_EQ(c.GetValueVariant(1, true).m_strValue, "CD");
    EXPECT_EQ(c.GetValueVariant(2, true).m_type, CValue::Type::Text);
    EXPECT_EQ(c.GetValue(0, true), 0.0);
}

// A value is stored only when its kind matches the type (Int16 for INTEGER, Byte for BYTE, Real
// for REAL, Text for CHAR) and the element lies within the count: 3 numbers, or 3 strings of 4
// characters.
TEST(CC3dFileModel, SetValueVariant_StoresOnlyMatchingKindsInRange)
{
    struct Case
    {
        std::int16_t type;
        CValue value;
        int element;
        bool stored;
    };
    const Case cases[] = {
        {PARAM_INTEGER, CValue::Int16(-25536), 0, true}, // 40000 - 65536: same pattern
        {PARAM_INTEGER, CValue::Real(1.0f), 0, false},
        {PARAM_INTEGER, CValue::Int16(5), 3, false},
        {PARAM_INTEGER, CValue::Int16(5), -1, false},
        {PARAM_BYTE, CValue::Byte(255), 1, true},
        {PARAM_BYTE, CValue::Int16(1), 1, false},
        {PARAM_REAL, CValue::Real(1.5f), 2, true},
        {PARAM_CHAR, CValue::Text("LONGTEXT"), 0, true},
        {PARAM_CHAR, CValue::Real(1.0f), 0, false},
    };
    for (const Case &c : cases) {
        CParam p = MakeNumeric(c.type, c.type == PARAM_CHAR ? std::vector<std::uint8_t>{4, 3}
                                                            : std::vector<std::uint8_t>{3});
        EXPECT_EQ(p.SetValueVariant(c.element, c.value), c.stored)
            << int(c.type) << " " << c.element;
    }
    CParam i = MakeNumeric(PARAM_INTEGER, {3});
    ASSERT_TRUE(i.SetValueVariant(0, CValue::Int16(-25536)));
    EXPECT_EQ(i.GetWord(0), 40000);
    CParam s = MakeNumeric(PARAM_CHAR, {4, 3});
    ASSERT_TRUE(s.SetValueVariant(0, CValue::Text("LONGTEXT")));
    // The text is cut to the string length of 4.
    EXPECT_EQ(s.GetStrings()[0], "LONG");
    CParam none = MakeNumeric(PARAM_CHAR, {});
    // A CHAR parameter with no dimensions refuses even a one-letter text.
    EXPECT_FALSE(none.SetValueVariant(0, CValue::Text("A")));
}

// The high byte of the word is the camera mask, lowest bit first, and the low byte is the residual
// times the scale. For 0x0305 at 0.5 that gives 5 x 0.5 = 2.5 and mask bits 0 and 1. A negative
// word gives -1 and an empty mask.
TEST(CC3dFileModel, Residual_DecodesWordTable)
{
    struct Case
    {
        std::uint16_t word;
        float scale;
        float residual;
        const char *mask;
    };
    const Case cases[] = {
        {0x0305, 0.5f, 2.5f, "1100000"},
        {0x8001, 0.5f, -1.0f, "0000000"},
        {0xFFFF, 0.5f, -1.0f, "0000000"},
        {0x00FE, 0.5f, 1.0f, "0000000"}, // low byte -2 x 0.5, as a magnitude
        {0x7F00, 1.0f, 0.0f, "1111111"},
    };
    for (const Case &c : cases) {
        const CVideo v = Point(true, {{3, c.word}});
        std::string mask;
        EXPECT_FLOAT_EQ(v.GetMask(0, mask, true, c.scale), c.residual) << std::hex << c.word;
        EXPECT_EQ(mask, c.mask) << std::hex << c.word;
        // The same word stored as a float in a real file.
        const CVideo r = Point(false, {{3, static_cast<float>(static_cast<std::int16_t>(c.word))}});
        // The float path is given the scale negated and must give the same residual, so only the
        // scale's magnitude counts.
        EXPECT_FLOAT_EQ(r.GetMask(0, mask, false, -c.scale), c.residual) << std::hex << c.word;
        EXPECT_EQ(mask, c.mask);
    }
}

TEST(CC3dFileModel, SetResidualAndMask_EncodeWordTable)
{
    struct Case
    {
        std::uint16_t before;
        bool residual;
        float value;
        const char *mask;
        float scale;
        std::uint16_t after;
    };
    // With the mask byte kept, 2.5 / 0.5 = 5 goes into the low byte: 0x0100 becomes 0x0105.
    // Writing a negative residual marks the point invalid as 0xFFFF.
    const Case cases[] = {
        {0x0100, true, 2.5f, nullptr, 0.5f, 0x0105},
        {0x7F05, true, -3.0f, nullptr, 0.5f, 0xFFFF},
        {0x0105, false, 0, "0100000", 0.5f, 0x0205},
        {0xFFFF, false, 0, "1111111", 0.5f, 0xFFFF},
        {0xFFFF, true, 2.0f, nullptr, 1.0f, 0x0002},   // not valid before: mask "0000000"
        {0x0000, true, 500.0f, nullptr, 1.0f, 0x007F}, // saturates at 127 instead of turning
                                                       // negative
        {0x0300, true, 5.0f, nullptr, 0.0f, 0x0300},   // scale 0: nothing to divide by
    };
    for (const Case &c : cases) {
        CVideo v = Point(true, {{3, c.before}});
        if (c.residual)
            v.SetResidual(0, true, c.value, c.scale);
        else
            v.SetMask(0, c.mask, true, c.scale);
        EXPECT_EQ(v.GetData().Word(3), c.after) << std::hex << c.before;
    }
    CVideo r = Point(false, {{3, 256.0f}}); // mask bit 0, residual 0
    // 2.5 / |-0.5| = 5 is added in the residual byte, so the float becomes 256 + 5 with mask bit 0
    // kept.
    r.SetResidual(0, false, 2.5f, -0.5f);
    EXPECT_EQ(r.GetData().Real(3), 256.0f + 5.0f);
}

TEST(CC3dFileModel, PointValue_ScalesOnlyIntegerData)
{
    CVideo v = Point(true, {{4, -200.0f}}, 2);
    v.SetValue(1, 2, true, -70000.9f); // truncated, low 16 bits kept
    EXPECT_EQ(v.GetData().Word(6), static_cast<std::uint16_t>(-70000));
    // Index 4 put -200 in frame 1, word 0. Scaling halves it to -100, and without scaling it reads
    // raw.
    EXPECT_FLOAT_EQ(v.GetValue(1, 0, 0.5f, true, true), -100.0f);
    EXPECT_FLOAT_EQ(v.GetValue(1, 0, 0.5f, true, false), -200.0f);
    // Integer data accept only Int16 values.
    EXPECT_FALSE(v.SetRawValue(0, 0, true, CValue::Real(1.0f)));
    EXPECT_TRUE(v.SetRawValue(0, 0, true, CValue::Int16(-3)));
    CVideo r(1, false);
    r.SetValue(0, 1, false, 1.75f);
    // Float data ignore the scale of 10.
    EXPECT_FLOAT_EQ(r.GetValue(0, 1, 10.0f, false, true), 1.75f);
}

TEST(CC3dFileModel, ParameterLookup_SearchesFirstGroupOfNameOnly)
{
    // Group names match without regard to case, and the lookup stops at the first group of the
    // name, index 0. The parameter index returned is the position in the parameter list.
    CC3dFile f;
    f.AddGroup({"POINT", false, -1, ""});
    f.AddGroup({"point", false, -2, ""});
    ASSERT_EQ(f.AddParameter(CParam("USED", 2, PARAM_INTEGER, {})), 0);
    EXPECT_EQ(f.GetParameterIndex("point", "used"), -1); // USED belongs to the second POINT
    ASSERT_EQ(f.AddParameter(CParam("Used", 1, PARAM_INTEGER, {})), 1);
    EXPECT_EQ(f.GetParameterIndex("point", "USED"), 1);
    EXPECT_EQ(f.GetGroupIndex("Point"), 0);
    EXPECT_EQ(f.GetGroupIndex("ANALOG"), -1);
}

TEST(CC3dFileModel, DecFrameValues_MatchTheSharedConversion)
{
    // Frame data take a fast path for ordinary DEC exponents: every kind of value written as
    // DEC frame data and read back must agree with the shared conversion both ways.
    CC3dFile f;
    ASSERT_EQ(f.NewFile("dec.c3d", 2, 2, 0, 0, 1, 100.0f, 1.0f, 64), 1);
    // Zeros, denormals, values near the ends of the float range, infinity and NaN cover the
    // exponents that fall outside the ordinary case.
    const float specials[] = {0.0f,
                              -0.0f,
                              1.0f,
                              -1.0f,
                              1e-38f,
                              1e-45f,
                              3e38f,
                              -3.4e38f,
                              std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN(),
                              1.17549435e-38f,
                              2.5e-38f,
                              4.7e-38f,
                              0.1f,
                              123456.789f};
    std::vector<float> values(specials, specials + std::size(specials));
    std::uint32_t seed = 7;
    // A linear congruential step seeded at 7 fills the list up to 256 entries with arbitrary bit
    // patterns that repeat identically on every run.
    while (values.size() < 256) {
        seed = seed * 1664525u + 1013904223u;
        values.push_back(std::bit_cast<float>(seed));
    }
    for (std::size_t i = 0; i < values.size(); ++i)
        ASSERT_TRUE(f.SetPointRawValue(0, i / 4, static_cast<int>(i % 4), CValue::Real(values[i])));
    testing_support::TempDir dir;
    ASSERT_EQ(f.SaveFile(dir.file("dec.c3d"), 0, false), 0);
    const std::string bytes = testing_support::readFile(dir.file("dec.c3d"));
    CC3dFile back;
    ASSERT_EQ(back.Open(dir.file("dec.c3d"), 3), 0);
    // The data start is a 1-based block number of 512 bytes. Value i is then expected 4 x i bytes
    // further on, so frame data hold point 0's four floats a frame with nothing between frames.
    const std::size_t data = (back.GetDataStart() - 1) * 512u;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The written bytes must equal the shared encoding. The read-back is judged against the
        // shared decoding of those bytes, not against the original value, so values the DEC format
        // cannot hold follow the same rule on both paths.
        const auto stored = common::PcToDecFloat(values[i]).bytes;
        EXPECT_EQ(std::memcmp(bytes.data() + data + 4 * i, stored.data(), 4), 0) << i;
        const float want = common::DecToPcFloat(std::span<const std::byte, 4>(stored)).value;
        // Comparing bit patterns makes NaN equal to itself and tells -0 from 0, which a float
        // comparison would not.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back.GetPoints3d()[0].GetData().Real(i)),
                  std::bit_cast<std::uint32_t>(want))
            << i;
    }
}
