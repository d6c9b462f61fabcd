// The parameter methods of C3D. Parameter indexes run from 0 in file order; index -1 names the
// parameter held by CopyParameter where a method allows it.
#include "kestrum/CC3DObject.h"

#include "kestrum/CC3DObjectSupport.h"

#include <algorithm>
#include <cstdlib>

namespace kestrum {

using namespace platform::com;
using support::SetOut;
using support::SetOutEmpty;
using support::Text;
using support::Trim;

namespace {

// The largest group number SetParameterNumber accepts: with its test, 1 to 127 pass, and 0 or 128
// are refused.
constexpr int kMaxGroupNumber = 127;
// The most dimensions AddParameter accepts: an nNumDim of 0 to 7 passes, and 8 or a negative count
// gets ErrorDimensionCount.
constexpr int kMaxDims = 7;

// Maps a parameter's type to the VARTYPE that a client value is converted to before it is stored.
// Any type code other than the three named goes to VT_R4, so it is read as a 4-byte real.
VARTYPE valueType(std::int16_t paramType)
{
    switch (paramType) {
    case PARAM_CHAR:
        return VT_BSTR;
    case PARAM_BYTE:
        return VT_UI1;
    case PARAM_INTEGER:
        return VT_I2;
    default:
        return VT_R4;
    }
}

} // namespace

// True for a list index from 0 to count-1. Index -1 passes only when the caller allows the held
// parameter and CopyParameter holds one. Any other negative index, or one at or past the count,
// fails.
bool CC3DObject::ValidParam(int index, bool copyAllowed) const
{
    if (index == -1)
        return copyAllowed && m_file.GetCopiedParam() != nullptr;
    return index >= 0 && index < m_file.GetParameterCount();
}

// Dereferences GetParam without a test, so it relies on ValidParam having passed for the same
// index first.
const CParam &CC3DObject::Param(int index) const
{
    return *m_file.GetParam(index);
}

HRESULT CC3DObject::GetNumberParameters(INT *pNumber)
{
    return Get(
        pNumber, 0, [&] { return RequireOpenThenParams(); },
        [&] { return m_file.GetParameterCount(); });
}

// The readers' check. The open-and-parameters requirement is tested before the index, so a file
// that is not open reports that error rather than ErrorBadIndex.
HRESULT CC3DObject::ParamChecks(INT nIndex, bool copyAllowed)
{
    if (const HRESULT hr = RequireOpenThenParams(); FAILED(hr))
        return hr;
    return ValidParam(nIndex, copyAllowed) ? S_OK : Error(ErrorBadIndex);
}

// The setters' check: the same as ParamChecks, but with RequireOpenThenData in place of
// RequireOpenThenParams.
HRESULT CC3DObject::ParamSetterChecks(INT nIndex, bool copyAllowed)
{
    if (const HRESULT hr = RequireOpenThenData(); FAILED(hr))
        return hr;
    return ValidParam(nIndex, copyAllowed) ? S_OK : Error(ErrorBadIndex);
}

HRESULT CC3DObject::GetParameterName(INT nIndex, BSTR *pName)
{
    return GetText(
        pName, [&] { return ParamChecks(nIndex, true); }, [&] { return Param(nIndex).GetName(); });
}

HRESULT CC3DObject::GetParameterDescription(INT nIndex, BSTR *pDesc)
{
    return GetText(
        pDesc, [&] { return ParamChecks(nIndex, true); },
        [&] { return Param(nIndex).GetDescription(); });
}

HRESULT CC3DObject::GetParameterNumber(INT nIndex, INT *pNumber)
{
    return Get(
        pNumber, 0, [&] { return ParamChecks(nIndex, true); },
        [&] { return Param(nIndex).GetGroupNumber(); });
}

HRESULT CC3DObject::GetParameterType(INT nIndex, INT *pType)
{
    return Get(
        pType, 0, [&] { return ParamChecks(nIndex, true); },
        [&] { return Param(nIndex).GetType(); });
}

// The held parameter is allowed here, unlike in GetParameterDimension.
HRESULT CC3DObject::GetParameterNumberDim(INT nIndex, INT *pNumDim)
{
    return Get(
        pNumDim, -1, [&] { return ParamChecks(nIndex, true); },
        [&] { return Param(nIndex).GetDimCount(); });
}

// The held parameter (-1) is refused here. nDim is checked against the dimension count before the
// value step indexes GetDims. For a parameter of 2 dimensions, nDim 0 and 1 pass and nDim 2 gets
// ErrorBadIndex.
HRESULT CC3DObject::GetParameterDimension(INT nIndex, INT nDim, INT *pValue)
{
    return Get(
        pValue, -1,
        [&]() -> HRESULT {
            if (const HRESULT hr = ParamChecks(nIndex, false); FAILED(hr))
                return hr;
            const CParam &p = Param(nIndex);
            return nDim < 0 || nDim >= p.GetDimCount() ? Error(ErrorBadIndex) : S_OK;
        },
        [&] { return Param(nIndex).GetDims()[nDim]; });
}

HRESULT CC3DObject::GetParameterLength(INT nIndex, INT *pLength)
{
    return Get(
        pLength, -1, [&] { return ParamChecks(nIndex, true); },
        [&] { return Param(nIndex).GetElementCount(); });
}

// The out VARIANT is set to VT_EMPTY before the checks run. The file's signedness is passed so
// that integer values come out signed or unsigned, as the file reads them.
HRESULT CC3DObject::GetParameterValue(INT nIndex, INT nItem, VARIANT *pValue)
{
    return Method([&] { return SetOutEmpty(pValue); }, [&] { return ParamChecks(nIndex, true); },
                  [&] {
                      support::FromValue(Param(nIndex).GetValueVariant(nItem, m_file.IsSigned()),
                                         pValue);
                      return S_OK;
                  });
}

HRESULT CC3DObject::GetParameterLock(INT nIndex, BYTE *byLock)
{
    // Reports the lock as 1 or 0, whatever nonzero byte it was set with.
    return Get(
        byLock, 0, [&] { return ParamChecks(nIndex, true); },
        [&] { return Param(nIndex).IsLocked() ? 1 : 0; });
}

HRESULT CC3DObject::GetParameterIndex(BSTR sGroup, BSTR sParam, INT *pIndex)
{
    // Both names are trimmed before the lookup. The lookup ignores case and searches only the
    // first group of that name; the result is -1 when the group or the parameter is not found.
    return Get(
        pIndex, -1, [&] { return RequireOpenThenParams(); },
        [&] { return m_file.GetParameterIndex(Trim(Text(sGroup)), Trim(Text(sParam))); });
}

// The start of the parameter setters: 2010 and D in the order given.
HRESULT CC3DObject::SetParameterName(INT nIndex, BSTR sName, INT *pReturn)
{
    // NewNameChecks fills this in the check step and the edit step stores it, so the stored name
    // is the one that passed the checks.
    std::string name;
    return Edit(
        pReturn,
        [&]() -> HRESULT {
            if (const HRESULT hr = NewNameChecks(sName, ErrorParamName, name); FAILED(hr))
                return hr;
            if (!ValidParam(nIndex, true))
                return Error(ErrorBadIndex);
            // The held parameter is in no group's list, so the duplicate test runs only for list
            // indexes.
            if (nIndex != -1) {
                const int group = m_file.GetParams()[nIndex].GetGroupNumber();
                // Looks for another parameter with the same group number and a SameName match.
                // Skipping nIndex itself lets a parameter keep its own name.
                for (int i = 0; i < m_file.GetParameterCount(); ++i) {
                    const CParam &other = m_file.GetParams()[i];
                    if (i != nIndex && other.GetGroupNumber() == group &&
                        SameName(other.GetName(), name))
                        return Error(ErrorParamExists);
                }
            }
            return S_OK;
        },
        [&] { m_file.SetParameterName(nIndex, name); }, true);
}

HRESULT CC3DObject::SetParameterNumber(INT nIndex, INT nNumber, INT *pReturn)
{
    return Edit(
        pReturn,
        [&]() -> HRESULT {
            if (const HRESULT hr = RequireDataThenOpen(); FAILED(hr))
                return hr;
            if (!ValidParam(nIndex, true))
                return Error(ErrorBadIndex);
            // The record keeps the number in one byte.
            return nNumber <= 0 || nNumber > kMaxGroupNumber ? Error(ErrorParamNumber) : S_OK;
        },
        [&] { m_file.SetParameterNumber(nIndex, nNumber); }, true);
}

HRESULT CC3DObject::SetParameterLock(INT nIndex, BYTE byLock, INT *pReturn)
{
    return Edit(
        pReturn, [&] { return ParamSetterChecks(nIndex, true); },
        [&] { m_file.SetParameterLock(nIndex, byLock != 0); });
}

HRESULT CC3DObject::SetParameterDescription(INT nIndex, BSTR sDesc, INT *pReturn)
{
    return Edit(
        pReturn, [&] { return ParamSetterChecks(nIndex, true); },
        [&] { m_file.SetParameterDescription(nIndex, Text(sDesc)); });
}

HRESULT CC3DObject::SetParameterType(INT nIndex, INT nType, INT *pReturn)
{
    return Edit(
        pReturn,
        [&]() -> HRESULT {
            if (const HRESULT hr = RequireOpenThenData(); FAILED(hr))
                return hr;
            // The type is tested before the index, so a call with both a bad type and a bad index
            // reports ErrorDataType.
            if (!CParam::IsValidType(nType))
                return Error(ErrorDataType);
            return ValidParam(nIndex, true) ? S_OK : Error(ErrorBadIndex);
        },
        [&] { m_file.SetParameterType(nIndex, nType); }, true);
}

HRESULT CC3DObject::SetParameterValue(INT nIndex, INT nItem, VARIANT vValue, INT *pReturn)
{
    // pReturn starts at 0 and becomes 1 only when the VARIANT converts to the parameter's value
    // type and the file stores it. A failed conversion still returns S_OK.
    return Method([&] { return SetOut(pReturn, 0); },
                  [&] { return ParamSetterChecks(nIndex, true); },
                  [&]() -> HRESULT {
                      const CParam &p = Param(nIndex);
                      // Items run from 0 to the element count minus one: for an element count of
                      // 6, items 0 to 5 pass and item 6 gets ErrorBadIndex.
                      if (nItem < 0 || nItem >= p.GetElementCount())
                          return Error(ErrorBadIndex);
                      CValue value;
                      if (support::ToValue(vValue, valueType(p.GetType()), value) &&
                          m_file.SetParameterValue(nIndex, nItem, value))
                          *pReturn = 1;
                      // Roles runs after every store attempt, whether or not the value was taken.
                      Roles();
                      return S_OK;
                  });
}

HRESULT CC3DObject::CopyParameter(INT nIndex, INT *pReturn)
{
    return Get(
        pReturn, 0,
        [&]() -> HRESULT {
            if (const HRESULT hr = RequireOpenThenData(); FAILED(hr))
                return hr;
            // Any index other than -1 must name a list parameter, since the held one cannot be the
            // source. Index -1 passes this check whether or not a parameter is held.
            return nIndex != -1 && !ValidParam(nIndex, false) ? Error(ErrorBadIndex) : S_OK;
        },
        [&] { return m_file.CopyParameter(nIndex); });
}

HRESULT CC3DObject::RetrieveParameter(INT nIndex, INT *pReturn)
{
    // The held parameter (-1) is refused as the target. pReturn is whatever
    // m_file.RetrieveParameter returns.
    return Method([&] { return SetOut(pReturn, 0); },
                  [&] { return ParamSetterChecks(nIndex, false); },
                  [&] {
                      *pReturn = m_file.RetrieveParameter(nIndex);
                      Roles();
                      return S_OK;
                  });
}

HRESULT CC3DObject::AddParameter(BSTR sName, BSTR sDesc, BSTR sGroup, BYTE byLock, INT nType,
                                 INT nNumDim, VARIANT vDimList, VARIANT vData, INT *pIndex)
{
    return Guarded([&]() -> HRESULT {
        // pIndex is set to -1 before any other check, so each refusal below leaves it at -1.
        if (const HRESULT hr = SetOut(pIndex, -1); FAILED(hr))
            return hr;
        if (const HRESULT hr = RequireOpenThenData(); FAILED(hr))
            return hr;
        // The group name is trimmed and found as GetGroupIndex finds it, the first group of that
        // name. The parameter takes that group's number without its sign, so a group numbered -3
        // gives a parameter numbered 3.
        const int g = m_file.GetGroupIndex(Trim(Text(sGroup)));
        if (g < 0)
            return Error(ErrorGroupNotFound);
        const int number = std::abs(m_file.GetGroups()[g].m_nNumber);
        const std::string name = Trim(Text(sName));
        if (!CC3dFile::IsValidName(name))
            return Error(ErrorParamName);
        // Refuses a name that a parameter of the same group number already uses.
        for (const CParam &other : m_file.GetParams()) {
            if (other.GetGroupNumber() == number && SameName(other.GetName(), name))
                return Error(ErrorParamExists);
        }
        // A parameter of an unknown type, or with more dimensions than a record can hold, is
        // refused before anything is made.
        if (!CParam::IsValidType(nType))
            return Error(ErrorDataType);
        if (nNumDim < 0 || nNumDim > kMaxDims)
            return Error(ErrorDimensionCount);

        const auto type = static_cast<std::int16_t>(nType);
        // Each dimension starts at 1. vDimList is used only when it is a one-dimensional VT_I2
        // array with at least nNumDim entries, and a negative entry keeps its 1. For nNumDim 2 and
        // {4, -1}, the dimensions become {4, 1}; a list of one entry leaves both at 1.
        std::vector<std::uint8_t> dimensions(static_cast<std::size_t>(nNumDim), 1);
        if (SAFEARRAY *dims = support::ArrayOf(vDimList, VT_I2);
            dims && support::ElementCount(dims) >= static_cast<std::size_t>(nNumDim)) {
            const std::int16_t *d = support::Elements<std::int16_t>(dims);
            for (int i = 0; i < nNumDim; ++i) {
                if (d[i] >= 0)
                    dimensions[i] = static_cast<std::uint8_t>(d[i] & 0xFF);
            }
        }
        std::string description = Trim(Text(sDesc));
        // The record size is checked from the type, dimensions and description before the
        // parameter is built, so an oversize parameter changes nothing.
        if (!CParam::FitsRecord(type, dimensions, description.size()))
            return Error(ErrorTooLarge);
        CParam p(name, number, type, std::move(dimensions), std::move(description), byLock != 0);

        // Values come from vData only when it is a one-dimensional array of exactly the
        // parameter's value type. At most the element count is taken, so extra entries are dropped
        // and missing ones keep what the constructor gave them.
        const VARTYPE vt = valueType(p.GetType());
        if (SAFEARRAY *data = support::ArrayOf(vData, vt)) {
            const std::size_t n = std::min<std::size_t>(
                support::ElementCount(data), static_cast<std::size_t>(p.GetElementCount()));
            for (std::size_t i = 0; i < n; ++i) {
                VARIANT element;
                VariantInit(&element);
                // Elements are counted from the array's lower bound, so a 1-based client array is
                // read from its first entry.
                const LONG at = data->rgsabound[0].lLbound + static_cast<LONG>(i);
                // SafeArrayGetElement writes into the value part of the union and copies a BSTR,
                // so the element owns what it holds and VariantClear below frees it. An element
                // that cannot be read is skipped.
                if (FAILED(SafeArrayGetElement(data, &at, &element.bVal)))
                    continue;
                element.vt = vt;
                CValue value;
                if (support::ToValue(element, vt, value))
                    p.SetValueVariant(static_cast<int>(i), value);
                VariantClear(&element);
            }
        }
        // The index is written only after the parameter is in the list and Roles has run.
        const int index = m_file.AddParameter(std::move(p));
        Roles();
        *pIndex = index;
        return S_OK;
    });
}

HRESULT CC3DObject::DeleteParameter(INT nIndex, INT *pReturn)
{
    // Only list parameters can be deleted; -1 is refused.
    return Edit(
        pReturn, [&] { return ParamSetterChecks(nIndex, false); },
        [&] { m_file.DeleteParameter(nIndex); }, true);
}

HRESULT CC3DObject::AddParameterData(INT nIndex, INT nItems, INT *pReturn)
{
    // pReturn starts at -1 and becomes 1 only after the last dimension grows. A parameter with no
    // dimensions passes the checks and is left unchanged, with -1 returned.
    return Method([&] { return SetOut(pReturn, -1); },
                  [&]() -> HRESULT {
                      if (const HRESULT hr = RequireOpenThenData(); FAILED(hr))
                          return hr;
                      // A count of 0 or less is refused with the same code as growth past a limit.
                      if (nItems <= 0)
                          return Error(ErrorTooLarge);
                      return ValidParam(nIndex, true) ? S_OK : Error(ErrorBadIndex);
                  },
                  [&]() -> HRESULT {
                      const CParam &p = Param(nIndex);
                      if (!p.GetDims().empty()) {
                          // A dimension is one byte: growing past 255 would cut it and lose the
                          // values beyond.
                          const int last = p.GetDimCount() - 1;
                          // The sum is taken in 64 bits so that a large nItems cannot wrap. For
                          // dimensions {3, 250}, adding 5 gives 255 and is stored; adding 6 gives
                          // 256 and is refused.
                          const std::int64_t grown = std::int64_t(p.GetDims()[last]) + nItems;
                          std::vector<std::uint8_t> dims = p.GetDims();
                          if (grown > 255)
                              return Error(ErrorTooLarge);
                          dims[last] = static_cast<std::uint8_t>(grown);
                          // The record limit is checked on the grown dimensions before the file
                          // changes, so a refusal leaves the parameter as it was.
                          if (!CParam::FitsRecord(p.GetType(), dims, p.GetDescription().size()))
                              return Error(ErrorTooLarge);
                          m_file.SetParameterDimension(nIndex, last, static_cast<int>(grown));
                          *pReturn = 1;
                      }
                      Roles();
                      return S_OK;
                  });
}

HRESULT CC3DObject::RemoveParameterData(INT nIndex, INT nItem, INT *pReturn)
{
    return Method([&] { return SetOut(pReturn, 0); },
                  [&] { return ParamSetterChecks(nIndex, false); },
                  [&] {
                      // An item at or past the last dimension is none to remove: nothing changes,
                      // and that is no failure. Only a negative item is refused.
                      const CParam &p = Param(nIndex);
                      // For dimensions {3, 10}, an item of 10 or more is past the end and reports
                      // 1 with no change. A parameter without dimensions always goes to
                      // RemoveParameterItem.
                      const bool past = !p.GetDims().empty() && nItem >= p.GetDims().back();
                      *pReturn = past || m_file.RemoveParameterItem(nIndex, nItem) ? 1 : 0;
                      Roles();
                      return S_OK;
                  });
}

} // namespace kestrum
