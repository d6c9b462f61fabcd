// The header event methods of C3D. Events are numbered from 0 in file order; the header event
// block holds at most 18.
#include "kestrum/CC3DObject.h"

#include "kestrum/CC3DObjectSupport.h"

#include "common/C3dHeader.h"

#include <cmath>

namespace kestrum {

using namespace platform::com;
using support::SetOut;
using support::Text;

namespace {

constexpr std::size_t kMaxEvents = 18;
constexpr std::size_t kLabelLength = 4;

} // namespace

HRESULT CC3DObject::EventIndexCheck(INT nIndex)
{
    if (nIndex < 0 || nIndex >= static_cast<INT>(m_file.GetEvents().size()))
        return Error(ErrorBadIndex);
    return S_OK;
}

HRESULT CC3DObject::EventChecks(INT nIndex, bool data)
{
    if (const HRESULT hr = data ? RequireOpenThenData() : RequireOpen(); FAILED(hr))
        return hr;
    return EventIndexCheck(nIndex);
}

HRESULT CC3DObject::GetNumberEvents(INT *pEvents)
{
    return Header(pEvents, [&] { return m_file.GetEvents().size(); });
}

HRESULT CC3DObject::GetEventTime(INT nIndex, float *fTime)
{
    return Get(
        fTime, 0, [&] { return EventChecks(nIndex, false); },
        [&] { return m_file.GetEvents()[nIndex].m_fTime; });
}

HRESULT CC3DObject::GetEventLabel(INT nIndex, BSTR *sLabel)
{
    return GetText(
        sLabel, [&] { return EventChecks(nIndex, true); },
        [&] { return m_file.GetEvents()[nIndex].m_strLabel; });
}

HRESULT CC3DObject::GetEventStatus(INT nIndex, BYTE *pbyStatus)
{
    return Get(
        pbyStatus, 0, [&] { return EventChecks(nIndex, false); },
        [&] { return m_file.GetEvents()[nIndex].m_bDisplay; });
}

HRESULT CC3DObject::AddEvent(BSTR sLabel, BYTE byStatus, float fTime, INT *pReturn)
{
    return Guarded([&]() -> HRESULT {
        if (const HRESULT hr = SetOut(pReturn, -1); FAILED(hr))
            return hr;
        if (const HRESULT hr = RequireOpenThenData(); FAILED(hr))
            return hr;
        if (m_file.GetEvents().size() >= kMaxEvents)
            return Error(ErrorEventsFull);
        if (!(fTime >= 0) || !std::isfinite(fTime))
            return Error(ErrorEventTime);
        CEvent event;
        event.m_strLabel = Text(sLabel).substr(0, kLabelLength);
        event.m_fTime = fTime;
        event.m_bDisplay = byStatus;
        // The frame of the event, counted as the reader counts it (word 150 on: times in seconds).
        event.m_nFrame = common::c3dEventFrame(fTime, m_file.GetFrameRate());
        m_file.AddEvent(std::move(event));
        m_bModified = true;
        *pReturn = static_cast<INT>(m_file.GetEvents().size()) - 1;
        return S_OK;
    });
}

HRESULT CC3DObject::EventSetterChecks(INT nIndex)
{
    if (const HRESULT hr = RequireDataThenOpen(); FAILED(hr))
        return hr;
    return EventIndexCheck(nIndex);
}

HRESULT CC3DObject::SetEventLabel(INT nIndex, BSTR sLabel, INT *pReturn)
{
    return Edit(
        pReturn, [&] { return EventSetterChecks(nIndex); },
        [&] { m_file.Event(nIndex).m_strLabel = Text(sLabel).substr(0, kLabelLength); });
}

HRESULT CC3DObject::SetEventTime(INT nIndex, float fTime, INT *pReturn)
{
    return Edit(
        pReturn, [&] { return EventSetterChecks(nIndex); },
        [&] { m_file.Event(nIndex).m_fTime = fTime; });
}

HRESULT CC3DObject::SetEventStatus(INT nIndex, BYTE byStatus, INT *pReturn)
{
    return Edit(
        pReturn, [&] { return EventSetterChecks(nIndex); },
        [&] { m_file.Event(nIndex).m_bDisplay = byStatus != 0 ? 1 : 0; });
}

HRESULT CC3DObject::DeleteEvent(INT nIndex, INT *pReturn)
{
    return Edit(
        pReturn, [&] { return EventSetterChecks(nIndex); }, [&] { m_file.RemoveEvent(nIndex); });
}

} // namespace kestrum
