// SAFEARRAY: arrays of one element type passed inside VARIANTs. The servers of this suite pass
// one-dimensional arrays; more dimensions exist so that a client's wrong shape can be told.
#pragma once

#include "platform/com/Types.h"

namespace platform::com {

SAFEARRAY *SafeArrayCreate(VARTYPE vt, UINT cDims, const SAFEARRAYBOUND *rgsabound);
SAFEARRAY *SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements);
// Frees the elements (BSTRs, VARIANTs, interfaces) and the array; refused while locked. Numeric
// elements, and VARIANT elements that hold numbers, are not visited one by one: the storage goes
// in one step.
HRESULT SafeArrayDestroy(SAFEARRAY *psa);
UINT SafeArrayGetDim(SAFEARRAY *psa);
UINT SafeArrayGetElemsize(SAFEARRAY *psa);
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

// A vector whose element storage is left as the allocator gives it, for a creator that writes
// every element (all of a VARIANT's bytes) before the array is read, copied or destroyed, in a
// fill that cannot stop part-way. Large results are then written once, not zeroed first.
SAFEARRAY *safeArrayCreateVectorForFill(VARTYPE vt, LONG lLbound, ULONG cElements);

// The size of one element of a type that arrays can hold; 0 for other types.
UINT safeArrayElementSize(VARTYPE vt);
// The number of elements over all dimensions.
std::size_t safeArrayElementCount(const SAFEARRAY *psa);

} // namespace platform::com
