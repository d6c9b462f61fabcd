// Words and floats of the PC, DEC and SGI processor formats, both ways.
#include "common/C3dNumbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace common;

namespace {

std::array<std::byte, 4> bytes4(unsigned b0, unsigned b1, unsigned b2, unsigned b3)
{
    return {std::byte(b0), std::byte(b1), std::byte(b2), std::byte(b3)};
}

struct DecCase
{
    std::array<std::byte, 4> stored;
    float value;
    DecStatus status;
};

} // namespace

TEST(C3dNumbers, DecToPcFloat_GivesTheValueOfEachStoredPattern)
{
    // The first two bytes read as a little-endian word holding sign, 8-bit exponent and fraction,
    // worth 0.5 x 2^(exponent - 128) when the fraction is zero: bytes 80 40 give word 0x4080,
    // exponent 129, so 1.0.
    const DecCase cases[] = {
        {bytes4(0x00, 0x00, 0x00, 0x00), 0.0f, DecStatus::Ok},
        {bytes4(0x80, 0x40, 0x00, 0x00), 1.0f, DecStatus::Ok},
        {bytes4(0x80, 0xC0, 0x00, 0x00), -1.0f, DecStatus::Ok},
        {bytes4(0x00, 0x40, 0x00, 0x00), 0.5f, DecStatus::Ok},
        {bytes4(0x40, 0x41, 0x00, 0x00), 3.0f, DecStatus::Ok},
        {bytes4(0xC8, 0x43, 0x00, 0x00), 100.0f, DecStatus::Ok},
        // Exponent 0 with fraction bits: a DEC zero, not a wrapped top byte.
        {bytes4(0x12, 0x00, 0x34, 0x56), 0.0f, DecStatus::Ok},
        // Exponent 0 with the sign bit: a reserved operand.
        {bytes4(0x00, 0x80, 0x00, 0x00), 0.0f, DecStatus::Invalid},
    };
    // Value and status are checked together, so a reserved operand must be flagged and also give
    // 0.
    for (const DecCase &c : cases) {
        const DecToPcResult r = DecToPcFloat(c.stored);
        EXPECT_EQ(r.value, c.value);
        EXPECT_EQ(r.status, c.status);
    }
}

TEST(C3dNumbers, DecToPcFloat_GivesDenormals_WhenTheExponentIsBelowTheIeeeRange)
{
    // Exponent 1: 0.5 x 2^-127 = 2^-128; exponent 2: 2^-127.
    const DecToPcResult one = DecToPcFloat(bytes4(0x80, 0x00, 0x00, 0x00));
    // Only the first case checks the status. Both values lie below the smallest normal IEEE float,
    // 2^-126, so they come back as denormals rather than zero; bytes 00 81 read as word 0x8100:
    // sign set, exponent 2, so -2^-127.
    EXPECT_EQ(one.status, DecStatus::Underflow);
    EXPECT_EQ(one.value, std::ldexp(1.0f, -128));
    const DecToPcResult two = DecToPcFloat(bytes4(0x00, 0x81, 0x00, 0x00));
    EXPECT_EQ(two.value, -std::ldexp(1.0f, -127));
}

TEST(C3dNumbers, PcToDecFloat_StoresOneAs804000)
{
    const PcToDecResult r = PcToDecFloat(1.0f);
    EXPECT_EQ(r.bytes, bytes4(0x80, 0x40, 0x00, 0x00));
    // Negative zero is stored as all-zero bytes, since a set sign with exponent 0 is the reserved
    // operand the first test rejects.
    EXPECT_EQ(PcToDecFloat(0.0f).bytes, bytes4(0, 0, 0, 0));
    EXPECT_EQ(PcToDecFloat(-0.0f).bytes, bytes4(0, 0, 0, 0));
}

TEST(C3dNumbers, PcToDecFloat_RoundTrips_ForValuesInTheDecRange)
{
    // 2^-127 is an IEEE denormal but a normal DEC number with exponent 2, so the encoder must take
    // denormal input; the rest cover both signs and small and large magnitudes.
    const float values[] = {1.0f,      -1.0f,   0.015f,    3.14159f,
                            -0.0244f,  1.0e30f, -1.5e-38f, std::ldexp(1.0f, -127),
                            123456.75f};
    for (float v : values) {
        const PcToDecResult enc = PcToDecFloat(v);
        EXPECT_EQ(enc.status, DecStatus::Ok) << v;
        const DecToPcResult dec = DecToPcFloat(enc.bytes);
        // Exact equality: each value must survive the trip bit for bit.
        EXPECT_EQ(dec.value, v);
    }
}

TEST(C3dNumbers, PcToDecFloat_SaturatesOrZeroes_ValuesDecCannotHold)
{
    const float inf = std::numeric_limits<float>::infinity();
    // 2^127 and the largest float lie above the largest DEC magnitude; each is stored with
    // Overflow as bytes that decode to a large finite number instead of failing.
    for (float v : {inf, std::ldexp(1.0f, 127), std::numeric_limits<float>::max()}) {
        const PcToDecResult r = PcToDecFloat(v);
        EXPECT_EQ(r.status, DecStatus::Overflow);
        const float back = DecToPcFloat(r.bytes).value;
        EXPECT_GT(back, 1.0e38f);
        // The negated input checks that saturation keeps the sign.
        EXPECT_LT(DecToPcFloat(PcToDecFloat(-v).bytes).value, -1.0e38f);
    }
    EXPECT_EQ(PcToDecFloat(std::numeric_limits<float>::quiet_NaN()).status, DecStatus::Invalid);
    // The smallest IEEE denormal, 2^-149, is far under DEC's smallest value, 2^-128, so it becomes
    // zero bytes with Underflow.
    const PcToDecResult tiny = PcToDecFloat(std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(tiny.status, DecStatus::Underflow);
    EXPECT_EQ(tiny.bytes, bytes4(0, 0, 0, 0));
}

TEST(C3dNumbers, SgiToPcFloat_ReversesTheBytes)
{
    // SGI floats are big-endian and PC floats little-endian, so the conversion is a full four-byte
    // reversal; 3F 80 00 00 is 1.0 in big-endian IEEE.
    const auto pc = SgiToPcFloat(bytes4(0x3F, 0x80, 0x00, 0x00));
    EXPECT_EQ(pc, bytes4(0x00, 0x00, 0x80, 0x3F));
    EXPECT_EQ(SwapWord(0x1234), 0x3412);
}

TEST(C3dNumbers, WordsAndReals_RoundTripInEachFormat)
{
    // Each format writes a word then a real and reads them back through the same object, so each
    // reader must undo its own writer.
    for (C3dFormat f : {C3dFormat::Pc, C3dFormat::Dec, C3dFormat::Sgi}) {
        const C3dNumbers n(f);
        std::vector<std::byte> out;
        n.appendWord(out, 0xFFFE);
        n.appendReal(out, -12.5f);
        ASSERT_EQ(out.size(), 6u);
        EXPECT_EQ(n.word(out.data()), 0xFFFE);
        // 0xFFFE read as a two's-complement 16-bit value is -2.
        EXPECT_EQ(n.signedWord(out.data()), -2);
        EXPECT_EQ(n.real(out.data() + 2), -12.5f);
    }
    std::byte w[2];
    // putWord writes in place instead of appending: SGI puts the high byte 01 first, DEC the low
    // byte 02 first.
    C3dNumbers(C3dFormat::Sgi).putWord(w, 0x0102);
    EXPECT_EQ(w[0], std::byte(0x01));
    C3dNumbers(C3dFormat::Dec).putWord(w, 0x0102);
    EXPECT_EQ(w[0], std::byte(0x02));
}

TEST(C3dNumbers, DecodeTemplates_AgreeWithTheRuntimeChoice)
{
    // The same four bytes read three ways; as DEC they are 1.0, as in the first test's table.
    const auto b = bytes4(0x80, 0x40, 0x00, 0x00);
    EXPECT_EQ(decodeReal<C3dFormat::Dec>(b.data()), 1.0f);
    EXPECT_EQ(decodeReal<C3dFormat::Pc>(b.data()), C3dNumbers(C3dFormat::Pc).real(b.data()));
    EXPECT_EQ(decodeReal<C3dFormat::Sgi>(b.data()), C3dNumbers(C3dFormat::Sgi).real(b.data()));
    // SGI reads the word big-endian, 0x8040, PC little-endian, 0x4080.
    EXPECT_EQ(decodeWord<C3dFormat::Sgi>(b.data()), 0x8040);
    EXPECT_EQ(decodeWord<C3dFormat::Pc>(b.data()), 0x4080);
}
