// SAFEARRAY creation, bounds, element access and destruction.
#include "platform/com/SafeArray.h"
#include "platform/com/Bstr.h"
#include "platform/com/Variant.h"

#include <gtest/gtest.h>

using namespace platform::com;

TEST(SafeArray, Vector_HasBoundsAndZeroedElements)
{
    SAFEARRAY *psa = SafeArrayCreateVector(VT_R4, 0, 5);
    ASSERT_NE(psa, nullptr);
    LONG lo = -1, hi = -1;
    EXPECT_EQ(SafeArrayGetDim(psa), 1u);
    EXPECT_EQ(SafeArrayGetLBound(psa, 1, &lo), S_OK);
    EXPECT_EQ(SafeArrayGetUBound(psa, 1, &hi), S_OK);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 4);
    EXPECT_EQ(SafeArrayGetLBound(psa, 2, &lo), DISP_E_BADINDEX);
    VARTYPE vt = 0;
    EXPECT_EQ(SafeArrayGetVartype(psa, &vt), S_OK);
    EXPECT_EQ(vt, VT_R4);
    void *data = nullptr;
    ASSERT_EQ(SafeArrayAccessData(psa, &data), S_OK);
    EXPECT_EQ(static_cast<float *>(data)[4], 0.0f);
    EXPECT_EQ(SafeArrayDestroy(psa), DISP_E_ARRAYISLOCKED);
    SafeArrayUnaccessData(psa);
    EXPECT_EQ(SafeArrayDestroy(psa), S_OK);
}

TEST(SafeArray, Elements_AreCopiedInAndOutFromTheLowerBound)
{
    SAFEARRAY *psa = SafeArrayCreateVector(VT_BSTR, 1, 2);
    BstrHolder text(SysAllocString(u"mask"));
    LONG at = 2;
    ASSERT_EQ(SafeArrayPutElement(psa, &at, text.get()), S_OK);
    BSTR out = nullptr;
    ASSERT_EQ(SafeArrayGetElement(psa, &at, &out), S_OK);
    EXPECT_EQ(utf8FromBstr(out), "mask");
    EXPECT_NE(out, text.get());
    SysFreeString(out);
    at = 0;
    EXPECT_EQ(SafeArrayGetElement(psa, &at, &out), DISP_E_BADINDEX);
    at = 3;
    EXPECT_EQ(SafeArrayPutElement(psa, &at, text.get()), DISP_E_BADINDEX);
    EXPECT_EQ(SafeArrayDestroy(psa), S_OK);
}

TEST(SafeArray, VariantElements_AreFreedWithTheArray)
{
    SAFEARRAY *psa = SafeArrayCreateVector(VT_VARIANT, 0, 2);
    Variant text("a text that must be freed");
    LONG at = 1;
    ASSERT_EQ(SafeArrayPutElement(psa, &at, text.get()), S_OK);
    SAFEARRAY *copy = nullptr;
    ASSERT_EQ(SafeArrayCopy(psa, &copy), S_OK);
    VARIANT v;
    VariantInit(&v);
    ASSERT_EQ(SafeArrayGetElement(copy, &at, &v), S_OK);
    EXPECT_EQ(utf8FromBstr(v.bstrVal), "a text that must be freed");
    VariantClear(&v);
    EXPECT_EQ(SafeArrayDestroy(psa), S_OK);
    EXPECT_EQ(SafeArrayDestroy(copy), S_OK);
}

TEST(SafeArray, TwoDimensions_AreKeptApart)
{
    const SAFEARRAYBOUND bounds[2] = {{3, 0}, {2, 0}};
    SAFEARRAY *psa = SafeArrayCreate(VT_I2, 2, bounds);
    ASSERT_NE(psa, nullptr);
    EXPECT_EQ(SafeArrayGetDim(psa), 2u);
    const LONG at[2] = {2, 1};
    const std::int16_t value = 9;
    ASSERT_EQ(SafeArrayPutElement(psa, at, &value), S_OK);
    EXPECT_EQ(static_cast<std::int16_t *>(psa->pvData)[5], 9);
    EXPECT_EQ(safeArrayElementCount(psa), 6u);
    SafeArrayDestroy(psa);
}

TEST(SafeArray, HugeOrUnknownRequests_AreRefused)
{
    EXPECT_EQ(SafeArrayCreateVector(VT_R8, 0, 0xFFFFFFFFu), nullptr);
    const SAFEARRAYBOUND huge[2] = {{0x10000, 0}, {0x10000, 0}};
    EXPECT_EQ(SafeArrayCreate(VT_VARIANT, 2, huge), nullptr);
    EXPECT_EQ(SafeArrayCreateVector(VT_NULL, 0, 3), nullptr);
    EXPECT_EQ(SafeArrayCreate(VT_I2, 0, huge), nullptr);
    SAFEARRAY *empty = SafeArrayCreateVector(VT_I2, 0, 0);
    ASSERT_NE(empty, nullptr);
    LONG hi = 0;
    EXPECT_EQ(SafeArrayGetUBound(empty, 1, &hi), S_OK);
    EXPECT_EQ(hi, -1);
    SafeArrayDestroy(empty);
}
