// Array allocation, element access and destruction.
#include "platform/com/SafeArray.h"

#include "platform/com/Bstr.h"
#include "platform/com/Interfaces.h"
#include "platform/com/Variant.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace platform::com {

namespace {

// The element storage is capped so that a client's size cannot ask for the whole address space.
constexpr std::size_t kMaxArrayBytes = std::size_t(1) << 32;
// Where the elements start in the block of a descriptor: after it, aligned for any element.
constexpr std::size_t kArrayHeadBytes = (sizeof(SAFEARRAY) + 15) / 16 * 16;

// Maps one index per dimension to a byte offset, the first dimension varying fastest: with bounds
// {3 from 0, 4 from 1} and indices {2, 3}, index = 2 + (3 - 1) * 3 = 8, so offset = 8 *
// cbElements. idx must hold cDims entries; any index outside its dimension gives false and leaves
// offset unchanged.
bool elementOffset(const SAFEARRAY *psa, const LONG *idx, std::size_t &offset)
{
    std::size_t index = 0;
    std::size_t stride = 1;
    for (USHORT d = 0; d < psa->cDims; ++d) {
        // Computed in 64 bits so that an index minus a negative lower bound cannot overflow LONG.
        const std::int64_t rel = std::int64_t(idx[d]) - psa->rgsabound[d].lLbound;
        if (rel < 0 || rel >= std::int64_t(psa->rgsabound[d].cElements))
            return false;
        index += std::size_t(rel) * stride;
        stride *= psa->rgsabound[d].cElements;
    }
    offset = index * psa->cbElements;
    return true;
}

// Frees what one element owns and nulls it, so clearing it again does nothing; other types own
// nothing and are left as they are.
void clearElement(VARTYPE vt, void *p)
{
    switch (vt) {
    case VT_BSTR: {
        BSTR *b = static_cast<BSTR *>(p);
        SysFreeString(*b);
        *b = nullptr;
        break;
    }
    case VT_VARIANT:
        VariantClear(static_cast<VARIANT *>(p));
        break;
    case VT_UNKNOWN:
    case VT_DISPATCH: {
        IUnknown **u = static_cast<IUnknown **>(p);
        if (*u)
            (*u)->Release();
        *u = nullptr;
        break;
    }
    default:
        break;
    }
}

// Copies one element into to, which must own nothing yet: a BSTR is duplicated with its full
// length, a VARIANT goes through VariantCopy, an interface gains a reference, and anything else is
// copied as size raw bytes.
HRESULT copyElement(VARTYPE vt, UINT size, void *to, const void *from)
{
    switch (vt) {
    case VT_BSTR: {
        const BSTR src = *static_cast<const BSTR *>(from);
        BSTR copy = src ? SysAllocStringLen(src, SysStringLen(src)) : nullptr;
        // On a failed allocation to is left unwritten.
        if (src && !copy)
            return E_OUTOFMEMORY;
        *static_cast<BSTR *>(to) = copy;
        return S_OK;
    }
    case VT_VARIANT:
        VariantInit(static_cast<VARIANT *>(to));
        return VariantCopy(static_cast<VARIANT *>(to), static_cast<const VARIANT *>(from));
    case VT_UNKNOWN:
    case VT_DISPATCH: {
        IUnknown *u = *static_cast<IUnknown *const *>(from);
        if (u)
            u->AddRef();
        *static_cast<IUnknown **>(to) = u;
        return S_OK;
    }
    default:
        std::memcpy(to, from, size);
        return S_OK;
    }
}

} // namespace

// 0 marks a type no array can hold, such as VT_EMPTY, and createArray refuses it.
UINT safeArrayElementSize(VARTYPE vt)
{
    switch (vt) {
    case VT_I1:
    case VT_UI1:
        return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
        return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_ERROR:
        return 4;
    case VT_R8:
        return 8;
    case VT_BSTR:
        return sizeof(BSTR);
    case VT_UNKNOWN:
    case VT_DISPATCH:
        return sizeof(IUnknown *);
    case VT_VARIANT:
        return sizeof(VARIANT);
    default:
        return 0;
    }
}

std::size_t safeArrayElementCount(const SAFEARRAY *psa)
{
    if (!psa)
        return 0;
    // The product of the dimensions' sizes: 3 by 4 gives 12, any empty dimension gives 0, and a
    // null array gives 0.
    std::size_t n = 1;
    for (USHORT d = 0; d < psa->cDims; ++d)
        n *= psa->rgsabound[d].cElements;
    return n;
}

namespace {

// The descriptor and element storage of an array; zeroed says whether the storage is cleared.
SAFEARRAY *createArray(VARTYPE vt, UINT cDims, const SAFEARRAYBOUND *rgsabound, bool zeroed)
{
    const UINT size = safeArrayElementSize(vt);
    if (size == 0 || cDims == 0 || cDims > kMaxArrayDims || !rgsabound)
        return nullptr;
    std::size_t count = 1;
    for (UINT d = 0; d < cDims; ++d) {
        const std::size_t n = rgsabound[d].cElements;
        // Rejects a total above kMaxArrayBytes before multiplying: for VT_R8 (size 8) one
        // dimension of 2^29 passes, since 1 > 2^32 / 8 / 2^29 = 1 is false and the bytes come to
        // exactly 2^32, while 2^30 fails because 2^32 / 8 / 2^30 is 0 in integer division. An
        // empty dimension skips the test and makes count 0.
        if (n != 0 && count > kMaxArrayBytes / size / n)
            return nullptr;
        count *= n;
    }
    // The descriptor and the elements in one block (one allocation a result, one free); calloc
    // clears memory that the heap reuses, which a creator about to write every element would
    // then write a second time.
    const std::size_t units = count ? count : 1;
    // units is at least 1, so an empty array still gets a data area after the head and a pvData
    // inside the block.
    const std::size_t bytes = kArrayHeadBytes + units * size;
    void *block = zeroed ? std::calloc(1, bytes) : std::malloc(bytes);
    if (!block)
        return nullptr;
    auto *psa = static_cast<SAFEARRAY *>(block);
    if (!zeroed)
        std::memset(psa, 0, sizeof(SAFEARRAY));
    psa->cDims = static_cast<USHORT>(cDims);
    psa->cbElements = size;
    psa->vt = vt;
    for (UINT d = 0; d < cDims; ++d)
        psa->rgsabound[d] = rgsabound[d];
    // pvData pointing just past the head is how SafeArrayDestroy tells that the storage shares the
    // descriptor's block.
    psa->pvData = static_cast<unsigned char *>(block) + kArrayHeadBytes;
    return psa;
}

// Frees what the elements of an array own. Numbers own nothing; VARIANT elements are read for
// their type alone and cleared only where they hold a text, an array or an interface, so that
// an array of numeric VARIANTs costs one scan.
void clearElements(SAFEARRAY *psa)
{
    const std::size_t n = safeArrayElementCount(psa);
    switch (psa->vt) {
    case VT_VARIANT: {
        auto *e = static_cast<VARIANT *>(psa->pvData);
        for (std::size_t i = 0; i < n; ++i) {
            if (variantOwnsValue(e[i].vt))
                VariantClear(&e[i]);
        }
        break;
    }
    case VT_BSTR: {
        auto *e = static_cast<BSTR *>(psa->pvData);
        for (std::size_t i = 0; i < n; ++i)
            SysFreeString(e[i]);
        break;
    }
    case VT_UNKNOWN:
    case VT_DISPATCH: {
        auto *e = static_cast<IUnknown **>(psa->pvData);
        for (std::size_t i = 0; i < n; ++i) {
            if (e[i])
                e[i]->Release();
        }
        break;
    }
    default:
        break;
    }
}

} // namespace

SAFEARRAY *SafeArrayCreate(VARTYPE vt, UINT cDims, const SAFEARRAYBOUND *rgsabound)
{
    // Zeroed storage is a valid empty value for every element type (VT_EMPTY, null BSTR).
    return createArray(vt, cDims, rgsabound, true);
}

SAFEARRAY *SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements)
{
    // A vector with lLbound 1 and 5 elements takes the indices 1 to 5.
    const SAFEARRAYBOUND bound{cElements, lLbound};
    return SafeArrayCreate(vt, 1, &bound);
}

SAFEARRAY *safeArrayCreateNumberVector(VARTYPE vt, LONG lLbound, ULONG cElements)
{
    // Element types that are pointers are refused: their unwritten storage holds arbitrary bytes
    // that clearing would treat as pointers.
    if (vt == VT_BSTR || vt == VT_UNKNOWN || vt == VT_DISPATCH)
        return nullptr;
    const SAFEARRAYBOUND bound{cElements, lLbound};
    SAFEARRAY *psa = createArray(vt, 1, &bound, false);
    if (psa)
        psa->fFeatures |= kFeatureNumbersOnly;
    return psa;
}

HRESULT SafeArrayDestroy(SAFEARRAY *psa)
{
    if (!psa)
        return S_OK;
    // A locked array is left whole; each SafeArrayAccessData needs its SafeArrayUnaccessData
    // first.
    if (psa->cLocks)
        return DISP_E_ARRAYISLOCKED;
    if (!(psa->fFeatures & kFeatureNumbersOnly))
        clearElements(psa);
    if (psa->pvData != reinterpret_cast<unsigned char *>(psa) + kArrayHeadBytes)
        std::free(psa->pvData); // storage of its own
    std::free(psa);
    return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY *psa)
{
    return psa ? psa->cDims : 0;
}

HRESULT SafeArrayGetLBound(SAFEARRAY *psa, UINT nDim, LONG *plLbound)
{
    if (!psa || !plLbound)
        return E_INVALIDARG;
    // 0 and anything above cDims are DISP_E_BADINDEX.
    if (nDim < 1 || nDim > psa->cDims)
        return DISP_E_BADINDEX;
    *plLbound = psa->rgsabound[nDim - 1].lLbound;
    return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY *psa, UINT nDim, LONG *plUbound)
{
    if (!psa || !plUbound)
        return E_INVALIDARG;
    if (nDim < 1 || nDim > psa->cDims)
        return DISP_E_BADINDEX;
    const SAFEARRAYBOUND &b = psa->rgsabound[nDim - 1];
    // In 64 bits: lLbound 2^31 - 1 with 2 elements gives 2^31, which LONG cannot hold, so
    // DISP_E_OVERFLOW. An empty dimension gives lLbound - 1.
    const std::int64_t upper = std::int64_t(b.lLbound) + std::int64_t(b.cElements) - 1;
    if (upper > std::numeric_limits<LONG>::max())
        return DISP_E_OVERFLOW;
    *plUbound = static_cast<LONG>(upper);
    return S_OK;
}

HRESULT SafeArrayGetVartype(SAFEARRAY *psa, VARTYPE *pvt)
{
    if (!psa || !pvt)
        return E_INVALIDARG;
    *pvt = psa->vt;
    return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY *psa, void **ppvData)
{
    if (!psa || !ppvData)
        return E_INVALIDARG;
    // Each access adds a lock that pins the array against SafeArrayDestroy until the matching
    // unaccess.
    ++psa->cLocks;
    psa->fFeatures &= USHORT(~kFeatureNumbersOnly); // the caller may write anything now
    *ppvData = psa->pvData;
    return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY *psa)
{
    if (!psa)
        return E_INVALIDARG;
    // An unaccess without an access is refused rather than wrapping the count below 0.
    if (psa->cLocks == 0)
        return E_UNEXPECTED;
    --psa->cLocks;
    return S_OK;
}

HRESULT SafeArrayPutElement(SAFEARRAY *psa, const LONG *rgIndices, const void *pv)
{
    if (!psa || !rgIndices || !pv)
        return E_INVALIDARG;
    std::size_t offset = 0;
    if (!elementOffset(psa, rgIndices, offset))
        return DISP_E_BADINDEX;
    void *slot = static_cast<unsigned char *>(psa->pvData) + offset;
    if (psa->vt == VT_BSTR) {
        // The caller passes the BSTR itself, not a pointer to it.
        const BSTR src = static_cast<BSTR>(const_cast<void *>(pv));
        // The copy is made before the old string is freed, so on E_OUTOFMEMORY the slot keeps its
        // old value.
        BSTR copy = SysAllocStringLen(src, SysStringLen(src));
        if (!copy)
            return E_OUTOFMEMORY;
        clearElement(VT_BSTR, slot);
        *static_cast<BSTR *>(slot) = copy;
        return S_OK;
    }
    if (psa->vt == VT_UNKNOWN || psa->vt == VT_DISPATCH) {
        auto *u = static_cast<IUnknown *>(const_cast<void *>(pv));
        // AddRef comes before the old element is released, so putting in the pointer the slot
        // already holds never lets its count reach 0 in between.
        u->AddRef();
        clearElement(psa->vt, slot);
        *static_cast<IUnknown **>(slot) = u;
        return S_OK;
    }
    // A VARIANT that owns something means destroying must visit the elements again, so the
    // numbers-only flag goes.
    if (psa->vt == VT_VARIANT && variantOwnsValue(static_cast<const VARIANT *>(pv)->vt))
        psa->fFeatures &= USHORT(~kFeatureNumbersOnly);
    // The old element is released before copying over it; for numbers this does nothing and
    // copyElement copies the bytes.
    clearElement(psa->vt, slot);
    return copyElement(psa->vt, psa->cbElements, slot, pv);
}

HRESULT SafeArrayGetElement(SAFEARRAY *psa, const LONG *rgIndices, void *pv)
{
    if (!psa || !rgIndices || !pv)
        return E_INVALIDARG;
    std::size_t offset = 0;
    if (!elementOffset(psa, rgIndices, offset))
        return DISP_E_BADINDEX;
    // pv receives a copy that the caller owns and must free, as with a BSTR or a VARIANT holding
    // one.
    return copyElement(psa->vt, psa->cbElements, pv,
                       static_cast<unsigned char *>(psa->pvData) + offset);
}

HRESULT SafeArrayCopy(SAFEARRAY *psa, SAFEARRAY **ppsaOut)
{
    if (!ppsaOut)
        return E_INVALIDARG;
    *ppsaOut = nullptr;
    if (!psa)
        return S_OK;
    // The copy has the same type and bounds and zeroed storage, so if a copy fails part-way,
    // destroying it frees only the elements already copied.
    SAFEARRAY *copy = SafeArrayCreate(psa->vt, psa->cDims, psa->rgsabound);
    if (!copy)
        return E_OUTOFMEMORY;
    const std::size_t n = safeArrayElementCount(psa);
    auto *from = static_cast<const unsigned char *>(psa->pvData);
    auto *to = static_cast<unsigned char *>(copy->pvData);
    for (std::size_t i = 0; i < n; ++i) {
        const HRESULT hr = copyElement(psa->vt, psa->cbElements, to + i * psa->cbElements,
                                       from + i * psa->cbElements);
        // On failure *ppsaOut stays null and the partial copy is freed.
        if (FAILED(hr)) {
            SafeArrayDestroy(copy);
            return hr;
        }
    }
    *ppsaOut = copy;
    return S_OK;
}

} // namespace platform::com
