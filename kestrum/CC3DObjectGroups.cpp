// The group methods of C3D. Group indexes run from 0 in file order; numbers are stored negative.
#include "kestrum/CC3DObject.h"

#include "kestrum/CC3DObjectSupport.h"

#include <algorithm>
#include <cstdlib>

namespace kestrum {

using namespace platform::com;
using support::SetOut;
using support::Text;
using support::Trim;

namespace {

// A group record keeps its number in one byte.
constexpr int kLowestGroupNumber = -127;

} // namespace

// The index must lie between 0 and the group count minus one.
bool CC3DObject::ValidGroup(int index) const
{
    return index >= 0 && index < m_file.GetGroupCount();
}

HRESULT CC3DObject::GetNumberGroups(INT *nGroups)
{
    // Passes 0 as the default. ParamsMissing is tested before RequireOpen here, while GroupChecks
    // calls RequireOpenThenParams.
    return Get(
        nGroups, 0,
        [&]() -> HRESULT {
            if (ParamsMissing())
                return Error(ErrorNotLoaded);
            return RequireOpen();
        },
        [&] { return m_file.GetGroupCount(); });
}

HRESULT CC3DObject::GroupChecks(INT nIndex)
{
    if (const HRESULT hr = RequireOpenThenParams(); FAILED(hr))
        return hr;
    return ValidGroup(nIndex) ? S_OK : Error(ErrorBadIndex);
}

// Setters call RequireDataThenOpen, where the getters call RequireOpenThenParams.
HRESULT CC3DObject::GroupSetterChecks(INT nIndex)
{
    if (const HRESULT hr = RequireDataThenOpen(); FAILED(hr))
        return hr;
    return ValidGroup(nIndex) ? S_OK : Error(ErrorBadIndex);
}

HRESULT CC3DObject::GetGroupName(INT nIndex, BSTR *sName)
{
    return GetText(
        sName, [&] { return GroupChecks(nIndex); },
        [&] { return m_file.GetGroups()[nIndex].m_strName; });
}

HRESULT CC3DObject::GetGroupNumber(INT nIndex, INT *pNumber)
{
    return Get(
        pNumber, 0, [&] { return GroupChecks(nIndex); },
        [&] { return m_file.GetGroups()[nIndex].m_nNumber; });
}

HRESULT CC3DObject::GetGroupDescription(INT nIndex, BSTR *pDesc)
{
    return GetText(
        pDesc, [&] { return GroupChecks(nIndex); },
        [&] { return m_file.GetGroups()[nIndex].m_strDescription; });
}

HRESULT CC3DObject::GetGroupLock(INT nIndex, BYTE *byLock)
{
    // The stored flag is reported as 1 or 0.
    return Get(
        byLock, 0, [&] { return GroupChecks(nIndex); },
        [&] { return m_file.GetGroups()[nIndex].m_bLocked ? 1 : 0; });
}

HRESULT CC3DObject::GetGroupIndex(BSTR sGroup, INT *pIndex)
{
    // Passes -1 as the default. The name is trimmed before the lookup, so surrounding spaces do
    // not affect the result.
    return Get(
        pIndex, -1, [&] { return RequireOpenThenParams(); },
        [&] { return m_file.GetGroupIndex(Trim(Text(sGroup))); });
}

// The checks every group setter starts with: D, then 2010.
HRESULT CC3DObject::SetGroupName(INT nIndex, BSTR sName, INT *pReturn)
{
    // name is filled by NewNameChecks in the check lambda and then used by the edit lambda.
    std::string name;
    return Edit(
        pReturn,
        [&]() -> HRESULT {
            if (const HRESULT hr = NewNameChecks(sName, ErrorGroupName, name); FAILED(hr))
                return hr;
            if (!ValidGroup(nIndex))
                return Error(ErrorBadIndex);
            // Every other group's name is compared with SameName. The renamed group itself is
            // skipped, so giving a group its own name again passes.
            for (int i = 0; i < m_file.GetGroupCount(); ++i) {
                if (i != nIndex && SameName(m_file.GetGroups()[i].m_strName, name))
                    return Error(ErrorGroupNameExists);
            }
            return S_OK;
        },
        [&] { m_file.SetGroupName(nIndex, name); }, true);
}

HRESULT CC3DObject::SetGroupNumber(INT nIndex, INT nNumber, INT *pReturn)
{
    return Edit(
        pReturn,
        [&]() -> HRESULT {
            if (const HRESULT hr = RequireDataThenOpen(); FAILED(hr))
                return hr;
            // Only -127 to -1 are accepted: 0, 5 and -128 all fail.
            if (nNumber >= 0 || nNumber < kLowestGroupNumber)
                return Error(ErrorGroupNumber);
            if (!ValidGroup(nIndex))
                return Error(ErrorBadIndex);
            // A number already held by another group is an error, but the group being changed may
            // keep its own number.
            for (int i = 0; i < m_file.GetGroupCount(); ++i) {
                if (i != nIndex && m_file.GetGroups()[i].m_nNumber == nNumber)
                    return Error(ErrorGroupNumberExists);
            }
            return S_OK;
        },
        [&] { m_file.SetGroupNumber(nIndex, nNumber); }, true);
}

HRESULT CC3DObject::SetGroupDescription(INT nIndex, BSTR sDesc, INT *pReturn)
{
    return Edit(
        pReturn, [&] { return GroupSetterChecks(nIndex); },
        [&] { m_file.SetGroupDescription(nIndex, Text(sDesc)); });
}

HRESULT CC3DObject::SetGroupLock(INT nIndex, BYTE byLock, INT *pReturn)
{
    return Edit(
        pReturn, [&] { return GroupSetterChecks(nIndex); },
        [&] { m_file.SetGroupLock(nIndex, byLock != 0); });
}

HRESULT CC3DObject::AddGroup(INT nNumber, BSTR sName, BSTR sDesc, BYTE byLock, INT *pReturn)
{
    return Guarded([&]() -> HRESULT {
        if (const HRESULT hr = SetOut(pReturn, -1); FAILED(hr))
            return hr;
        if (const HRESULT hr = RequireDataThenOpen(); FAILED(hr))
            return hr;
        // Accepts -127 to 0. A value of 0 asks for a number to be chosen below the lowest one in
        // use.
        if (nNumber >= 1 || nNumber < kLowestGroupNumber)
            return Error(ErrorGroupNumber);
        const std::string name = Trim(Text(sName));
        if (!CC3dFile::IsValidName(name))
            return Error(ErrorGroupName);
        for (const CGroup &g : m_file.GetGroups()) {
            // The number test is skipped for 0, since that number is chosen later, but the name is
            // always compared.
            if (nNumber != 0 && g.m_nNumber == nNumber)
                return Error(ErrorGroupNumberExists);
            if (SameName(g.m_strName, name))
                return Error(ErrorGroupNameExists);
        }
        // With groups numbered -1 and -3, the new number is -4. With no groups, lowest stays 0 and
        // the new number is -1. When -127 is already in use, the result -128 is refused.
        if (nNumber == 0) {
            int lowest = 0;
            for (const CGroup &g : m_file.GetGroups())
                lowest = std::min(lowest, g.m_nNumber);
            nNumber = lowest - 1;
            if (nNumber < kLowestGroupNumber)
                return Error(ErrorGroupNumber);
        }
        CGroup group;
        group.m_strName = name;
        // The description is trimmed like the name but is not validated.
        group.m_strDescription = Trim(Text(sDesc));
        group.m_nNumber = nNumber;
        group.m_bLocked = byLock != 0;
        const int index = m_file.AddGroup(std::move(group));
        m_bModified = true;
        // Roles runs after the group is added and before its index is returned. pReturn was set to
        // -1 first, so every earlier failure leaves -1 in it.
        Roles();
        *pReturn = index;
        return S_OK;
    });
}

HRESULT CC3DObject::DeleteGroup(INT nIndex, BYTE byDeleteParams, INT *pReturn)
{
    return Edit(
        pReturn, [&] { return GroupSetterChecks(nIndex); },
        [&] { m_file.DeleteGroup(nIndex, byDeleteParams != 0); }, true);
}

} // namespace kestrum
