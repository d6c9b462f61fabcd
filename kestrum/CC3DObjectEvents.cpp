// The header event methods of C3D. Events are numbered from 0 in file order; the header event
// block holds at most 18.
#include "kestrum/CC3DObject.h"

#include "kestrum/CC3DObjectSupport.h"
#include "platform/base/Convert.h"

#include <cmath>

namespace kestrum {

using namespace platform::com;
using support::NewText;
using support::SetOut;
using support::SetOutText;
using support::Text;

namespace {

constexpr std::size_t kMaxEvents = 18;
constexpr std::size_t kLabelLength = 4;

} // namespace

HRESULT CC3DObject::EventIndexCheck(INT nIndex)
{
    if (nIndex < 0 || nIndex >= static_cast<INT>(m_file.m_arEvents.size()))
        return Error(ErrorBadIndex);
    return S_OK;
}

HRESULT CC3DObject::GetNumberEvents(INT *pEvents)
{
    return Guarded([&]() -> HRESULT {
        if (const HRESULT hr = SetOut(pEvents, 0); FAILED(hr))
            return hr;
        if (const HRESULT hr = RequireOpen(); FAILED(hr))
            return hr;
        *pEvents = static_cast<INT>(m_file.m_arEvents.size());
        return S_OK;
    });
}

HRESULT CC3DObject::GetEventTime(INT nIndex, float *fTime)
{
    return Guarded([&]() -> HRESULT {
        if (const HRESULT hr = SetOut(fTime, 0); FAILED(hr))
            return hr;
        if (const HRESULT hr = RequireOpen(); FAILED(hr))
            return hr;
        if (const HRESULT hr = EventIndexCheck(nIndex); FAILED(hr))
            return hr;
        *fTime = m_file.m_arEvents[nIndex].m_fTime;
        return S_OK;
    });
}

HRESULT CC3DObject::GetEventLabel(INT nIndex, BSTR *sLabel)
{
    return Guarded([&]() -> HRESULT {
        if (const HRESULT hr = SetOutText(sLabel); FAILED(hr))
            return hr;
        if (const HRESULT hr = RequireOpen(); FAILED(hr))
            return hr;
        if (DataMissing())
            return Error(ErrorNotLoaded);
        if (const HRESULT hr = EventIndexCheck(nIndex); FAILED(hr))
            return hr;
        SysFreeString(*sLabel);
        *sLabel = NewText(m_file.m_arEvents[nIndex].m_strLabel);
        return S_OK;
    });
}

HRESULT CC3DObject::GetEventStatus(INT nIndex, BYTE *pbyStatus)
{
    return Guarded([&]() -> HRESULT {
        if (const HRESULT hr = SetOut(pbyStatus, 0); FAILED(hr))
            return hr;
        if (const HRESULT hr = RequireOpen(); FAILED(hr))
            return hr;
        if (const HRESULT hr = EventIndexCheck(nIndex); FAILED(hr))
            return hr;
        *pbyStatus = m_file.m_arEvents[nIndex].m_bDisplay;
        return S_OK;
    });
}

HRESULT CC3DObject::AddEvent(BSTR sLabel, BYTE byStatus, float fTime, INT *pReturn)
{
    return Guarded([&]() -> HRESULT {
        if (const HRESULT hr = SetOut(pReturn, -1); FAILED(hr))
            return hr;
        if (const HRESULT hr = RequireOpen(); FAILED(hr))
            return hr;
        if (DataMissing())
            return Error(ErrorNotLoaded);
        if (m_file.m_arEvents.size() >= kMaxEvents)
            return Error(ErrorEventsFull);
        if (!(fTime >= 0) || !std::isfinite(fTime))
            return Error(ErrorEventTime);
        CEvent event;
        event.m_strLabel = Text(sLabel).substr(0, kLabelLength);
        event.m_fTime = fTime;
        event.m_bDisplay = byStatus;
        // The frame of the event, counted as the reader counts it (word 150 on: times in seconds).
        event.m_nFrame = platform::saturatingCast<int>(std::ceil(fTime * m_file.m_fFrameRate + 1));
        m_file.m_arEvents.push_back(std::move(event));
        m_bModified = true;
        *pReturn = static_cast<INT>(m_file.m_arEvents.size()) - 1;
        return S_OK;
    });
}

HRESULT CC3DObject::EventSetterChecks(INT nIndex, INT *pReturn)
{
    if (const HRESULT hr = SetOut(pReturn, 0); FAILED(hr))
        return hr;
    if (const HRESULT hr = RequireDataThenOpen(); FAILED(hr))
        return hr;
    return EventIndexCheck(nIndex);
}

HRESULT CC3DObject::SetEventLabel(INT nIndex, BSTR sLabel, INT *pReturn)
{
    return Guarded([&]() -> HRESULT {
        if (const HRESULT hr = EventSetterChecks(nIndex, pReturn); FAILED(hr))
            return hr;
        m_file.m_arEvents[nIndex].m_strLabel = Text(sLabel).substr(0, kLabelLength);
        m_bModified = true;
        *pReturn = 1;
        return S_OK;
    });
}

HRESULT CC3DObject::SetEventTime(INT nIndex, float fTime, INT *pReturn)
{
    return Guarded([&]() -> HRESULT {
        if (const HRESULT hr = EventSetterChecks(nIndex, pReturn); FAILED(hr))
            return hr;
        m_file.m_arEvents[nIndex].m_fTime = fTime;
        m_bModified = true;
        *pReturn = 1;
        return S_OK;
    });
}

HRESULT CC3DObject::SetEventStatus(INT nIndex, BYTE byStatus, INT *pReturn)
{
    return Guarded([&]() -> HRESULT {
        if (const HRESULT hr = EventSetterChecks(nIndex, pReturn); FAILED(hr))
            return hr;
        m_file.m_arEvents[nIndex].m_bDisplay = byStatus != 0 ? 1 : 0;
        m_bModified = true;
        *pReturn = 1;
        return S_OK;
    });
}

HRESULT CC3DObject::DeleteEvent(INT nIndex, INT *pReturn)
{
    return Guarded([&]() -> HRESULT {
        if (const HRESULT hr = EventSetterChecks(nIndex, pReturn); FAILED(hr))
            return hr;
        m_file.m_arEvents.erase(m_file.m_arEvents.begin() + nIndex);
        m_bModified = true;
        *pReturn = 1;
        return S_OK;
    });
}

} // namespace kestrum
