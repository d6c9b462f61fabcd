// SAFEARRAY: arrays of one element type passed inside VARIANTs. The servers of this suite pass
// one-dimensional arrays; more dimensions exist so that a client's wrong shape can be told.
#pragma once

#include "platform/com/Types.h"

namespace platform::com {

SAFEARRAY *SafeArrayCreate(VARTYPE vt, UINT cDims, const SAFEARRAYBOUND *rgsabound);
SAFEARRAY *SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements);
// Frees the elements (BSTRs, VARIANTs, interfaces) and the array; refused while locked. Numbers
// are not visited; VARIANT elements that all hold numbers cost one scan of their types (none
// with kFeatureNumbersOnly), and the storage goes in one step.
HRESULT SafeArrayDestroy(SAFEARRAY *psa);
UINT SafeArrayGetDim(SAFEARRAY *psa);
// nDim counts from 1.
HRESULT SafeArrayGetLBound(SAFEARRAY *psa, UINT nDim, LONG *plLbound);
HRESULT SafeArrayGetUBound(SAFEARRAY *psa, UINT nDim, LONG *plUbound);
HRESULT SafeArrayGetVartype(SAFEARRAY *psa, VARTYPE *pvt);
HRESULT SafeArrayAccessData(SAFEARRAY *psa, void **ppvData);
HRESULT SafeArrayUnaccessData(SAFEARRAY *psa);
// pv points at the value (for BSTR the BSTR itself, for VARIANT a VARIANT); it is copied.
HRESULT SafeArrayPutElement(SAFEARRAY *psa, const LONG *rgIndices, const void *pv);
// Copies the element out (a new BSTR, a copied VARIANT).
HRESULT SafeArrayGetElement(SAFEARRAY *psa, const LONG *rgIndices, void *pv);
HRESULT SafeArrayCopy(SAFEARRAY *psa, SAFEARRAY **ppsaOut);

// This runtime's feature bit for an array that holds numbers alone (for VT_VARIANT: VARIANTs of
// numeric types), so that destroying it frees the storage without reading the elements. Set by
// safeArrayCreateNumberVector; SafeArrayAccessData, and putting in an element that owns
// something, clear it, since the elements may then hold anything.
constexpr USHORT kFeatureNumbersOnly = 0x8000;

// A vector of a numeric type or of VARIANTs for a creator that writes every element with a
// number (a VARIANT with all of its bytes) before anything reads, copies or destroys the array,
// in a fill that cannot stop part-way. The storage is not cleared first, so a large result is
// written once, and the array carries kFeatureNumbersOnly. nullptr for other element types.
SAFEARRAY *safeArrayCreateNumberVector(VARTYPE vt, LONG lLbound, ULONG cElements);

// The size of one element of a type that arrays can hold; 0 for other types.
UINT safeArrayElementSize(VARTYPE vt);
// The number of elements over all dimensions.
std::size_t safeArrayElementCount(const SAFEARRAY *psa);

} // namespace platform::com
