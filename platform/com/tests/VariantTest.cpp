// VARIANT conversions with the rules automation clients rely on.
#include "platform/com/Variant.h"
#include "platform/com/Bstr.h"
#include "platform/com/SafeArray.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

using namespace platform::com;

namespace {

// Converts from into to with flags 0 and leaves from as it was; the HRESULT is returned so each
// test can compare it.
HRESULT change(const Variant &from, VARTYPE vt, Variant &to)
{
    return VariantChangeType(to.get(), from.get(), 0, vt);
}

} // namespace

// One conversion of a double: the target type, the HRESULT expected and, on success, the integer
// read back; name becomes the case's suffix in the test's name.
struct IntCase
{
    const char *name;
    double value;
    VARTYPE vt;
    HRESULT hr;
    long long expected;
};

class VariantToInteger : public ::testing::TestWithParam<IntCase>
{
};

TEST_P(VariantToInteger, RoundsHalfToEvenAndOverflows)
{
    const IntCase c = GetParam();
    Variant to;
    ASSERT_EQ(change(Variant(c.value), c.vt, to), c.hr);
    // A failed conversion must leave the destination VT_EMPTY rather than holding a partly written
    // value.
    if (FAILED(c.hr)) {
        EXPECT_EQ(to.vt(), VT_EMPTY);
        return;
    }
    EXPECT_EQ(to.vt(), c.vt);
    // Reads the union member that matches the target: iVal for VT_I2, bVal for VT_UI1, and lVal
    // for the rest (VT_I4 and VT_INT).
    const long long got = c.vt == VT_I2    ? to.get()->iVal
                          : c.vt == VT_UI1 ? to.get()->bVal
                                           : to.get()->lVal;
    EXPECT_EQ(got, c.expected);
}

// Ties round to even: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2. The range is checked after
// rounding: 32767.4 rounds to 32767 and fits, but 32767.6 rounds to 32768 and overflows. Likewise
// -0.6 rounds to -1, below VT_UI1's 0. NaN counts as an overflow, and -2147483648.0 is exactly the
// lowest VT_I4 value.
INSTANTIATE_TEST_SUITE_P(
    Cases, VariantToInteger,
    ::testing::Values(IntCase{"Up", 3.6, VT_I2, S_OK, 4},
                      IntCase{"TieToEvenDown", 2.5, VT_I2, S_OK, 2},
                      IntCase{"TieToEvenUp", 3.5, VT_I2, S_OK, 4},
                      IntCase{"NegativeTie", -2.5, VT_I2, S_OK, -2},
                      IntCase{"NegativeDown", -3.6, VT_I2, S_OK, -4},
                      IntCase{"I2Top", 32767.4, VT_I2, S_OK, 32767},
                      IntCase{"I2PastTop", 32767.6, VT_I2, DISP_E_OVERFLOW, 0},
                      IntCase{"I2Far", 40000, VT_I2, DISP_E_OVERFLOW, 0},
                      IntCase{"UI1Top", 255.4, VT_UI1, S_OK, 255},
                      IntCase{"UI1Negative", -0.6, VT_UI1, DISP_E_OVERFLOW, 0},
                      IntCase{"UI1Past", 256, VT_UI1, DISP_E_OVERFLOW, 0},
                      IntCase{"IntPast", 1e10, VT_INT, DISP_E_OVERFLOW, 0},
                      IntCase{"NaN", NAN, VT_I4, DISP_E_OVERFLOW, 0},
                      IntCase{"I4Bottom", -2147483648.0, VT_I4, S_OK, -2147483647LL - 1}),
    [](const ::testing::TestParamInfo<IntCase> &p) { return std::string(p.param.name); });

TEST(Variant, I4ToI2_OverflowsPast16Bits)
{
    Variant to;
    // 40000 lies outside VT_I2's -32768..32767, while -32768 is the bottom of that range and
    // converts.
    EXPECT_EQ(change(Variant(40000), VT_I2, to), DISP_E_OVERFLOW);
    EXPECT_EQ(change(Variant(-32768), VT_I2, to), S_OK);
    EXPECT_EQ(to.get()->iVal, -32768);
}

TEST(Variant, Text_ParsesInCLocaleWhateverTheProcessLocale)
{
    // The numeric locale is saved and then switched to one with a comma decimal mark. The restore
    // is the last line, and EXPECT does not leave the test early, so a failed check above still
    // restores it.
    const char *old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    Variant to;
    // Spaces around the number are accepted, and only "." is a decimal mark, so "3,25" is a
    // mismatch even under the comma locale.
    EXPECT_EQ(change(Variant(" 3.25 "), VT_R4, to), S_OK);
    EXPECT_FLOAT_EQ(to.get()->fltVal, 3.25f);
    EXPECT_EQ(change(Variant("3,25"), VT_R4, to), DISP_E_TYPEMISMATCH);
    // Number to text also writes "." whatever the process locale is.
    EXPECT_EQ(change(Variant(2.5f), VT_BSTR, to), S_OK);
    EXPECT_EQ(utf8FromBstr(to.get()->bstrVal), "2.5");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(Variant, TextToInteger_RoundsAndRejectsJunk)
{
    Variant to;
    // Text goes through the same rounding as a double, so "3.6" gives 4. Trailing junk and empty
    // text are mismatches, and "99999" parses but overflows VT_I2.
    EXPECT_EQ(change(Variant("3.6"), VT_I2, to), S_OK);
    EXPECT_EQ(to.get()->iVal, 4);
    EXPECT_EQ(change(Variant("12abc"), VT_I2, to), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(change(Variant(""), VT_I2, to), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(change(Variant("99999"), VT_I2, to), DISP_E_OVERFLOW);
}

TEST(Variant, EmptyAndNull_GiveZeroOrMismatch)
{
    Variant empty, to;
    // VT_EMPTY converts to 0 or to a zero-length BSTR, while VT_NULL holds no value and is
    // refused.
    EXPECT_EQ(change(empty, VT_I2, to), S_OK);
    EXPECT_EQ(to.get()->iVal, 0);
    EXPECT_EQ(change(empty, VT_BSTR, to), S_OK);
    EXPECT_EQ(SysStringLen(to.get()->bstrVal), 0u);
    Variant null;
    null.get()->vt = VT_NULL;
    EXPECT_EQ(change(null, VT_I4, to), DISP_E_TYPEMISMATCH);
}

TEST(Variant, BoolTrue_IsMinusOne)
{
    Variant b, to;
    b.get()->vt = VT_BOOL;
    b.get()->boolVal = VARIANT_TRUE;
    // VARIANT_TRUE reads as -1 as an integer, and a nonzero integer such as 7 becomes
    // VARIANT_TRUE.
    EXPECT_EQ(change(b, VT_I2, to), S_OK);
    EXPECT_EQ(to.get()->iVal, -1);
    EXPECT_EQ(change(Variant(7), VT_BOOL, to), S_OK);
    EXPECT_EQ(to.get()->boolVal, VARIANT_TRUE);
}

TEST(Variant, ByReference_IsReadThroughItsPointer)
{
    float f = 7.5f;
    VARIANT ref;
    VariantInit(&ref);
    // ref is a raw VARIANT that points at a local float and owns nothing; 7.5 ties and rounds to
    // the even 8.
    ref.vt = VT_BYREF | VT_R4;
    ref.pfltVal = &f;
    Variant to;
    ASSERT_EQ(VariantChangeType(to.get(), &ref, 0, VT_I4), S_OK);
    EXPECT_EQ(to.get()->lVal, 8);
    VARIANT null;
    // A by-reference VARIANT whose pointer is null yields E_POINTER instead of being read.
    null.vt = VT_BYREF | VT_I4;
    null.byref = nullptr;
    EXPECT_EQ(VariantChangeType(to.get(), &null, 0, VT_I4), E_POINTER);
}

TEST(Variant, ArrayToScalar_IsAMismatch)
{
    // A three-element VT_I2 vector; even with matching element types, an array never converts to a
    // scalar.
    Variant array(SafeArrayCreateVector(VT_I2, 0, 3), VT_I2);
    Variant to;
    EXPECT_EQ(change(array, VT_I2, to), DISP_E_TYPEMISMATCH);
}

TEST(Variant, CopyOfText_IsDeep)
{
    Variant a("hello");
    Variant b(a);
    // The copy holds its own BSTR with equal text, so freeing one never frees the other.
    EXPECT_NE(a.get()->bstrVal, b.get()->bstrVal);
    EXPECT_EQ(utf8FromBstr(b.get()->bstrVal), "hello");
}

TEST(Variant, ChangeInPlace_ReplacesTheSource)
{
    Variant v("42");
    // Source and destination are the same VARIANT: the text "42" is replaced by the VT_I2 value.
    ASSERT_EQ(VariantChangeType(v.get(), v.get(), 0, VT_I2), S_OK);
    EXPECT_EQ(v.vt(), VT_I2);
    EXPECT_EQ(v.get()->iVal, 42);
}
