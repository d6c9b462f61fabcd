// The group methods of C3D. Group indexes run from 0 in file order; numbers are stored negative.
#include "kestrum/CC3DObject.h"

#include "kestrum/CC3DObjectSupport.h"

#include <algorithm>
#include <cstdlib>

namespace kestrum {

using namespace platform::com;
using support::NewText;
using support::Text;
using support::Trim;

namespace {

// A group record keeps its number in one byte.
constexpr int kLowestGroupNumber = -127;

} // namespace

bool CC3DObject::ValidGroup(int index) const
{
    return index >= 0 && index < m_file.GetGroupCount();
}

HRESULT CC3DObject::GetNumberGroups(INT *nGroups)
{
    return Guarded([&]() -> HRESULT {
        if (!nGroups)
            return E_POINTER;
        *nGroups = 0;
        if (ParamsMissing())
            return Error(ErrorNotLoaded);
        if (!IsOpen())
            return Error(ErrorNotOpen);
        *nGroups = m_file.GetGroupCount();
        return S_OK;
    });
}

// The checks of the group getters: 2010, P, index.
#define KESTRUM_GROUP_CHECKS(out, init)                                                            \
    if (!(out))                                                                                    \
        return E_POINTER;                                                                          \
    init;                                                                                          \
    if (!IsOpen())                                                                                 \
        return Error(ErrorNotOpen);                                                                \
    if (ParamsMissing())                                                                           \
        return Error(ErrorNotLoaded);                                                              \
    if (!ValidGroup(nIndex))                                                                       \
        return Error(ErrorBadIndex);

HRESULT CC3DObject::GetGroupName(INT nIndex, BSTR *sName)
{
    return Guarded([&]() -> HRESULT {
        KESTRUM_GROUP_CHECKS(sName, *sName = NewText(""))
        SysFreeString(*sName);
        *sName = NewText(m_file.m_arGroups[nIndex].m_strName);
        return S_OK;
    });
}

HRESULT CC3DObject::GetGroupNumber(INT nIndex, INT *pNumber)
{
    return Guarded([&]() -> HRESULT {
        KESTRUM_GROUP_CHECKS(pNumber, *pNumber = 0)
        *pNumber = m_file.m_arGroups[nIndex].m_nNumber;
        return S_OK;
    });
}

HRESULT CC3DObject::GetGroupDescription(INT nIndex, BSTR *pDesc)
{
    return Guarded([&]() -> HRESULT {
        KESTRUM_GROUP_CHECKS(pDesc, *pDesc = NewText(""))
        SysFreeString(*pDesc);
        *pDesc = NewText(m_file.m_arGroups[nIndex].m_strDescription);
        return S_OK;
    });
}

HRESULT CC3DObject::GetGroupLock(INT nIndex, BYTE *byLock)
{
    return Guarded([&]() -> HRESULT {
        KESTRUM_GROUP_CHECKS(byLock, *byLock = 0)
        *byLock = m_file.m_arGroups[nIndex].m_bLocked ? 1 : 0;
        return S_OK;
    });
}

#undef KESTRUM_GROUP_CHECKS

HRESULT CC3DObject::GetGroupIndex(BSTR sGroup, INT *pIndex)
{
    return Guarded([&]() -> HRESULT {
        KESTRUM_OUT(pIndex, -1)
        KESTRUM_OPEN
        if (ParamsMissing())
            return Error(ErrorNotLoaded);
        *pIndex = m_file.GetGroupIndex(Trim(Text(sGroup)));
        return S_OK;
    });
}

// The checks every group setter starts with: D, then 2010.
HRESULT CC3DObject::SetGroupName(INT nIndex, BSTR sName, INT *pReturn)
{
    return Guarded([&]() -> HRESULT {
        KESTRUM_OUT(pReturn, 0)
        KESTRUM_DATA_THEN_OPEN
        const std::string name = Trim(Text(sName));
        if (!CC3dFile::IsValidName(name))
            return Error(ErrorGroupName);
        if (!ValidGroup(nIndex))
            return Error(ErrorBadIndex);
        for (int i = 0; i < m_file.GetGroupCount(); ++i) {
            if (i != nIndex && SameName(m_file.m_arGroups[i].m_strName, name))
                return Error(ErrorGroupNameExists);
        }
        m_file.m_arGroups[nIndex].m_strName = name;
        m_bModified = true;
        Roles();
        *pReturn = 1;
        return S_OK;
    });
}

HRESULT CC3DObject::SetGroupNumber(INT nIndex, INT nNumber, INT *pReturn)
{
    return Guarded([&]() -> HRESULT {
        KESTRUM_OUT(pReturn, 0)
        KESTRUM_DATA_THEN_OPEN
        if (nNumber >= 0 || nNumber < kLowestGroupNumber)
            return Error(ErrorGroupNumber);
        if (!ValidGroup(nIndex))
            return Error(ErrorBadIndex);
        for (int i = 0; i < m_file.GetGroupCount(); ++i) {
            if (i != nIndex && m_file.m_arGroups[i].m_nNumber == nNumber)
                return Error(ErrorGroupNumberExists);
        }
        m_file.m_arGroups[nIndex].m_nNumber = nNumber;
        m_bModified = true;
        Roles();
        *pReturn = 1;
        return S_OK;
    });
}

HRESULT CC3DObject::SetGroupDescription(INT nIndex, BSTR sDesc, INT *pReturn)
{
    return Guarded([&]() -> HRESULT {
        KESTRUM_OUT(pReturn, 0)
        KESTRUM_DATA_THEN_OPEN
        if (!ValidGroup(nIndex))
            return Error(ErrorBadIndex);
        m_file.m_arGroups[nIndex].m_strDescription = Text(sDesc);
        m_bModified = true;
        *pReturn = 1;
        return S_OK;
    });
}

HRESULT CC3DObject::SetGroupLock(INT nIndex, BYTE byLock, INT *pReturn)
{
    return Guarded([&]() -> HRESULT {
        KESTRUM_OUT(pReturn, 0)
        KESTRUM_DATA_THEN_OPEN
        if (!ValidGroup(nIndex))
            return Error(ErrorBadIndex);
        m_file.m_arGroups[nIndex].m_bLocked = byLock != 0;
        m_bModified = true;
        *pReturn = 1;
        return S_OK;
    });
}

HRESULT CC3DObject::AddGroup(INT nNumber, BSTR sName, BSTR sDesc, BYTE byLock, INT *pReturn)
{
    return Guarded([&]() -> HRESULT {
        if (!pReturn)
            return E_POINTER;
        *pReturn = -1;
        if (DataMissing())
            return Error(ErrorNotLoaded);
        if (!IsOpen())
            return Error(ErrorNotOpen);
        if (nNumber >= 1 || nNumber < kLowestGroupNumber)
            return Error(ErrorGroupNumber);
        const std::string name = Trim(Text(sName));
        if (!CC3dFile::IsValidName(name))
            return Error(ErrorGroupName);
        for (const CGroup &g : m_file.m_arGroups) {
            if (nNumber != 0 && g.m_nNumber == nNumber)
                return Error(ErrorGroupNumberExists);
            if (SameName(g.m_strName, name))
                return Error(ErrorGroupNameExists);
        }
        if (nNumber == 0) {
            int lowest = 0;
            for (const CGroup &g : m_file.m_arGroups)
                lowest = std::min(lowest, g.m_nNumber);
            nNumber = lowest - 1;
            if (nNumber < kLowestGroupNumber)
                return Error(ErrorGroupNumber);
        }
        CGroup group;
        group.m_strName = name;
        group.m_strDescription = Trim(Text(sDesc));
        group.m_nNumber = nNumber;
        group.m_bLocked = byLock != 0;
        m_file.m_arGroups.push_back(std::move(group));
        m_bModified = true;
        Roles();
        *pReturn = m_file.GetGroupCount() - 1;
        return S_OK;
    });
}

HRESULT CC3DObject::DeleteGroup(INT nIndex, BYTE byDeleteParams, INT *pReturn)
{
    return Guarded([&]() -> HRESULT {
        KESTRUM_OUT(pReturn, 0)
        KESTRUM_DATA_THEN_OPEN
        if (!ValidGroup(nIndex))
            return Error(ErrorBadIndex);
        const int number = std::abs(m_file.m_arGroups[nIndex].m_nNumber);
        m_file.m_arGroups.erase(m_file.m_arGroups.begin() + nIndex);
        if (byDeleteParams != 0) {
            std::erase_if(m_file.m_arParams,
                          [number](const CParam &p) { return p.m_nGroupNumber == number; });
        }
        m_bModified = true;
        Roles();
        *pReturn = 1;
        return S_OK;
    });
}

} // namespace kestrum
