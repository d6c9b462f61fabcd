// SAFEARRAY creation, bounds, element access and destruction.
#include "platform/com/SafeArray.h"
#include "platform/com/Bstr.h"
#include "platform/com/Interfaces.h"
#include "platform/com/Variant.h"

#include <gtest/gtest.h>

using namespace platform::com;

TEST(SafeArray, Vector_HasBoundsAndZeroedElements)
{
    // Lower bound 0 with 5 elements gives upper bound 0 + 5 - 1 = 4. Dimension 2 does not exist,
    // so asking for it gives DISP_E_BADINDEX.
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
    // While the data is accessed the array is locked, so destroy refuses until
    // SafeArrayUnaccessData is called.
    EXPECT_EQ(SafeArrayDestroy(psa), DISP_E_ARRAYISLOCKED);
    SafeArrayUnaccessData(psa);
    EXPECT_EQ(SafeArrayDestroy(psa), S_OK);
}

TEST(SafeArray, Elements_AreCopiedInAndOutFromTheLowerBound)
{
    // Lower bound 1 with 2 elements makes 1 and 2 the only valid indexes, so 0 and 3 are refused.
    SAFEARRAY *psa = SafeArrayCreateVector(VT_BSTR, 1, 2);
    BstrHolder text(SysAllocString(u"mask"));
    LONG at = 2;
    // Put stores a copy of the text, and Get returns a further copy that the caller must free,
    // hence the differing pointers.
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
    // SafeArrayCopy copies the texts inside the elements, so each array is destroyed on its own,
    // and the VARIANT got from the copy is cleared separately.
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
    // Each bound is {cElements, lLbound}, giving 3 by 2. The first index moves fastest, so {2, 1}
    // lands at 2 + 1 * 3 = 5 of the 6 elements.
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
    // 0xFFFFFFFF eight-byte elements are refused. So is 0x10000 * 0x10000 = 2^32 elements, which
    // does not fit in 32 bits, as are VT_NULL elements and zero dimensions.
    EXPECT_EQ(SafeArrayCreateVector(VT_R8, 0, 0xFFFFFFFFu), nullptr);
    const SAFEARRAYBOUND huge[2] = {{0x10000, 0}, {0x10000, 0}};
    EXPECT_EQ(SafeArrayCreate(VT_VARIANT, 2, huge), nullptr);
    EXPECT_EQ(SafeArrayCreateVector(VT_NULL, 0, 3), nullptr);
    EXPECT_EQ(SafeArrayCreate(VT_I2, 0, huge), nullptr);
    // An empty vector is still created, and its upper bound is 0 + 0 - 1 = -1.
    SAFEARRAY *empty = SafeArrayCreateVector(VT_I2, 0, 0);
    ASSERT_NE(empty, nullptr);
    LONG hi = 0;
    EXPECT_EQ(SafeArrayGetUBound(empty, 1, &hi), S_OK);
    EXPECT_EQ(hi, -1);
    SafeArrayDestroy(empty);
}

namespace {

// An interface whose references are counted, to see that an array gives its references back.
struct Counted final : IUnknown
{
    // The object lives on the stack and starts at 1. Release only counts down, so refs returning
    // to 1 shows every reference taken for an array was given back.
    ULONG refs = 1;
    HRESULT QueryInterface(REFIID, void **ppv) override
    {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
};

VARIANT number(float f)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_R4;
    v.fltVal = f;
    return v;
}

} // namespace

// Whatever sits among numbers, and wherever: texts, nested arrays and interfaces are freed
// (the sanitizer build reports a leak otherwise), by-reference values are left to their owner.
TEST(SafeArrayDestroy, VariantElements_FreeWhatTheyOwnAmongNumbers)
{
    // The by-reference element in each array points at this text, so it must survive all three
    // destroys.
    BSTR callerText = SysAllocString(u"the caller's");
    struct Case
    {
        const char *what;
        std::size_t at; // index of the owning element among 1000 numbers
    };
    for (const Case c : {Case{"first", 0}, Case{"middle", 500}, Case{"last", 999}}) {
        SCOPED_TRACE(c.what);
        Counted object;
        SAFEARRAY *psa = SafeArrayCreateVector(VT_VARIANT, 0, 1000);
        ASSERT_NE(psa, nullptr);
        auto *e = static_cast<VARIANT *>(psa->pvData);
        for (std::size_t i = 0; i < 1000; ++i)
            e[i] = number(float(i));
        const std::size_t at = c.at;
        // The modulo wraps the other elements round the end: with at = 999 they land at 0, 1 and
        // 2.
        const std::size_t next = (at + 1) % 1000, third = (at + 2) % 1000, fourth = (at + 3) % 1000;
        e[at].vt = VT_BSTR;
        e[at].bstrVal = SysAllocString(u"freed with the array");
        SAFEARRAY *inner = SafeArrayCreateVector(VT_BSTR, 0, 2);
        static_cast<BSTR *>(inner->pvData)[1] = SysAllocString(u"inner");
        e[next].vt = VT_ARRAY | VT_BSTR;
        e[next].parray = inner;
        e[third].vt = VT_UNKNOWN;
        e[third].punkVal = &object;
        // This reference stands for the array's own, which destroy must release.
        object.AddRef();
        e[fourth].vt = VT_BYREF | VT_BSTR;
        e[fourth].pbstrVal = &callerText;
        EXPECT_EQ(SafeArrayDestroy(psa), S_OK);
        EXPECT_EQ(object.refs, 1u);
    }
    EXPECT_EQ(utf8FromBstr(callerText), "the caller's");
    SysFreeString(callerText);
}

TEST(SafeArrayDestroy, TextAndInterfaceArrays_FreeTheirElements)
{
    // Indexes 1 and 0 are left at their zeroed start, so destroy also meets null entries among
    // texts and interfaces.
    SAFEARRAY *texts = SafeArrayCreateVector(VT_BSTR, 0, 3);
    static_cast<BSTR *>(texts->pvData)[0] = SysAllocString(u"LTOE");
    static_cast<BSTR *>(texts->pvData)[2] = SysAllocString(u"RTOE");
    EXPECT_EQ(SafeArrayDestroy(texts), S_OK);

    Counted object;
    SAFEARRAY *objects = SafeArrayCreateVector(VT_DISPATCH, 0, 2);
    object.AddRef();
    static_cast<IUnknown **>(objects->pvData)[1] = &object;
    EXPECT_EQ(SafeArrayDestroy(objects), S_OK);
    EXPECT_EQ(object.refs, 1u);
}

TEST(SafeArrayDestroy, NumberVector_IsFreedWithoutItsElementsUntilOneMayOwnSomething)
{
    // Element types that own something are refused. A vector that is accepted carries
    // kFeatureNumbersOnly, which lets destroy skip freeing element by element.
    EXPECT_EQ(safeArrayCreateNumberVector(VT_BSTR, 0, 2), nullptr);
    EXPECT_EQ(safeArrayCreateNumberVector(VT_DISPATCH, 0, 2), nullptr);
    SAFEARRAY *plain = safeArrayCreateNumberVector(VT_R4, 0, 4);
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->fFeatures & kFeatureNumbersOnly);
    EXPECT_EQ(SafeArrayDestroy(plain), S_OK);

    // How a text can get into an array its creator filled with numbers, and must then be freed.
    enum class Way { PutElement, AccessData };
    for (const Way way : {Way::PutElement, Way::AccessData}) {
        SCOPED_TRACE(way == Way::PutElement ? "SafeArrayPutElement" : "SafeArrayAccessData");
        SAFEARRAY *psa = safeArrayCreateNumberVector(VT_VARIANT, 0, 3);
        ASSERT_NE(psa, nullptr);
        EXPECT_EQ(psa->cDims, 1u);
        EXPECT_EQ(psa->rgsabound[0].cElements, 3u);
        auto *e = static_cast<VARIANT *>(psa->pvData);
        for (std::size_t i = 0; i < 3; ++i)
            e[i] = number(1.5f);
        EXPECT_TRUE(psa->fFeatures & kFeatureNumbersOnly);
        const VARIANT two = number(2.0f);
        const LONG at = 1;
        ASSERT_EQ(SafeArrayPutElement(psa, &at, &two), S_OK);
        // Putting a number leaves the flag set. Either route below puts a text into the array and
        // clears the flag, so destroy must then free that text.
        EXPECT_TRUE(psa->fFeatures & kFeatureNumbersOnly) << "a number keeps the promise";
        if (way == Way::PutElement) {
            Variant text("put in later");
            ASSERT_EQ(SafeArrayPutElement(psa, &at, text.get()), S_OK);
        } else {
            void *data = nullptr;
            ASSERT_EQ(SafeArrayAccessData(psa, &data), S_OK);
            auto *slot = static_cast<VARIANT *>(data) + 2;
            slot->vt = VT_BSTR;
            slot->bstrVal = SysAllocString(u"written through the storage");
            SafeArrayUnaccessData(psa);
        }
        EXPECT_FALSE(psa->fFeatures & kFeatureNumbersOnly);
        EXPECT_EQ(SafeArrayDestroy(psa), S_OK);
    }
}
