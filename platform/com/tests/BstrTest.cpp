// BSTR allocation and the text conversions.
#include "platform/com/Bstr.h"
#include "platform/com/Guid.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace platform::com;

// The length prefix sits in the four bytes just before the returned pointer and counts bytes, not
// characters: three UTF-16 units give 6. A zero unit still follows the text even though the prefix
// leaves it out.
TEST(Bstr, LengthPrefix_HoldsByteCountBeforeText)
{
    BstrHolder b(SysAllocString(u"abc"));
    ASSERT_NE(b.get(), nullptr);
    EXPECT_EQ(SysStringLen(b.get()), 3u);
    EXPECT_EQ(SysStringByteLen(b.get()), 6u);
    std::uint32_t prefix = 0;
    std::memcpy(&prefix, reinterpret_cast<const char *>(b.get()) - 4, 4);
    EXPECT_EQ(prefix, 6u);
    EXPECT_EQ(b.get()[3], u'\0');
}

// A null BSTR reads as zero length and empty UTF-8, and SysFreeString accepts it.
TEST(Bstr, NullBstr_CountsAsEmpty)
{
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(utf8FromBstr(nullptr), "");
    SysFreeString(nullptr);
}

TEST(Bstr, EmbeddedZero_IsKeptByLength)
{
    // The zero in the middle does not end the text, because the length comes from the prefix and
    // not from a terminator.
    const char16_t text[] = {u'a', 0, u'b'};
    BstrHolder b(SysAllocStringLen(text, 3));
    EXPECT_EQ(SysStringLen(b.get()), 3u);
    EXPECT_EQ(bstrView(b.get())[2], u'b');
}

TEST(Bstr, Windows1252_RoundTripsEveryByte)
{
    std::string all;
    // The bytes run from 1 to 255, so byte value c lands at index c - 1 of the BSTR.
    for (int c = 1; c < 256; ++c)
        all.push_back(static_cast<char>(c));
    BstrHolder b(bstrFromAnsi(all));
    EXPECT_EQ(ansiFromBstr(b.get()), all);
    // 0x80 is the euro sign, 0xE9 e acute.
    EXPECT_EQ(bstrView(b.get())[0x80 - 1], u'\u20AC');
    EXPECT_EQ(bstrView(b.get())[0xE9 - 1], u'\u00E9');
}

TEST(Bstr, CharacterOutside1252_BecomesQuestionMark)
{
    // The second character has no Windows-1252 byte, so ansiFromBstr writes '?' in its place and
    // keeps the 'a'.
    BstrHolder b(bstrFromUtf8("a\xE2\x88\x9A")); // a, square root
    EXPECT_EQ(ansiFromBstr(b.get()), "a?");
}

TEST(Bstr, Utf8_RoundTripsAndRepairsBadBytes)
{
    // Text with multi-byte sequences must come back byte for byte after passing through UTF-16.
    // Each bad byte is replaced by U+FFFD: the lone byte gives one, and the pair gives one per
    // byte rather than being decoded as one unit.
    const std::string text = "Gr\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80";
    EXPECT_EQ(utf8FromUtf16(utf16FromUtf8(text)), text);
    EXPECT_EQ(utf16FromUtf8("\xFF"), u"\uFFFD");
    EXPECT_EQ(utf16FromUtf8("\xC0\x80"), u"\uFFFD\uFFFD");
}

TEST(Guid, Text_RoundTripsInBraces)
{
    // Data1 to Data3 print as whole numbers and Data4 prints byte by byte, in upper case. Parsing
    // also accepts lower case. It refuses a digit too few, an underscore where a hyphen belongs,
    // and a non-hex 'G'.
    const GUID g = {0x12345678, 0x9ABC, 0xDEF0, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
    EXPECT_EQ(guidToString(g), "{12345678-9ABC-DEF0-0123-456789ABCDEF}");
    const auto back = guidFromString("{12345678-9abc-def0-0123-456789abcdef}");
    ASSERT_TRUE(back);
    EXPECT_TRUE(*back == g);
    EXPECT_FALSE(guidFromString("{12345678-9ABC-DEF0-0123-456789ABCDE}"));
    EXPECT_FALSE(guidFromString("{12345678-9ABC-DEF0-0123_456789ABCDEF}"));
    EXPECT_FALSE(guidFromString("{1234567G-9ABC-DEF0-0123-456789ABCDEF}"));
}
