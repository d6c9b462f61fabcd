// The header event methods of C3D. Events are numbered from 0 in file order; the header event
// block holds at most 18.
#include "kestrum/CC3DObject.h"

#include "kestrum/CC3DObjectSupport.h"

#include <cmath>

namespace kestrum {

using namespace platform::com;
using support::SetOut;
using support::Text;

namespace {

// Adding an event is refused once this many exist.
constexpr std::size_t kMaxEvents = 18;

} // namespace

// Valid indexes run from 0 to the event count minus one; with 3 events, index 3 fails.
HRESULT CC3DObject::EventIndexCheck(INT nIndex)
{
    if (nIndex < 0 || nIndex >= static_cast<INT>(m_file.GetEvents().size()))
        return Error(ErrorBadIndex);
    return S_OK;
}

// data picks the requirement. The label getter passes true and goes through RequireOpenThenData,
// while time and status pass false and call only RequireOpen.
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
        [&] { return m_file.GetEvents()[nIndex].GetTime(); });
}

HRESULT CC3DObject::GetEventLabel(INT nIndex, BSTR *sLabel)
{
    return GetText(
        sLabel, [&] { return EventChecks(nIndex, true); },
        [&] { return m_file.GetEvents()[nIndex].GetLabel(); });
}

HRESULT CC3DObject::GetEventStatus(INT nIndex, BYTE *pbyStatus)
{
    return Get(
        pbyStatus, 0, [&] { return EventChecks(nIndex, false); },
        [&] { return m_file.GetEvents()[nIndex].GetDisplay(); });
}

HRESULT CC3DObject::AddEvent(BSTR sLabel, BYTE byStatus, float fTime, INT *pReturn)
{
    return Guarded([&]() -> HRESULT {
        // pReturn is set to -1 before any check, so every failure after this point leaves -1 in
        // it.
        if (const HRESULT hr = SetOut(pReturn, -1); FAILED(hr))
            return hr;
        if (const HRESULT hr = RequireOpenThenData(); FAILED(hr))
            return hr;
        if (m_file.GetEvents().size() >= kMaxEvents)
            return Error(ErrorEventsFull);
        // Written as !(fTime >= 0) so that NaN fails too, since any comparison with NaN is false.
        // isfinite then rejects positive infinity. A time of -0.5 also fails.
        if (!(fTime >= 0) || !std::isfinite(fTime))
            return Error(ErrorEventTime);
        const int index = m_file.AddEvent(Text(sLabel), byStatus, fTime);
        // The index the file gives the new event is what the caller receives.
        m_bModified = true;
        *pReturn = index;
        return S_OK;
    });
}

// Setters call RequireDataThenOpen, while the getters call RequireOpenThenData or RequireOpen.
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
        [&] { m_file.SetEventLabel(nIndex, Text(sLabel)); });
}

HRESULT CC3DObject::SetEventTime(INT nIndex, float fTime, INT *pReturn)
{
    return Edit(
        pReturn, [&] { return EventSetterChecks(nIndex); },
        [&] { m_file.SetEventTime(nIndex, fTime); });
}

HRESULT CC3DObject::SetEventStatus(INT nIndex, BYTE byStatus, INT *pReturn)
{
    return Edit(
        pReturn, [&] { return EventSetterChecks(nIndex); },
        [&] { m_file.SetEventStatus(nIndex, byStatus != 0 ? 1 : 0); });
}

HRESULT CC3DObject::DeleteEvent(INT nIndex, INT *pReturn)
{
    return Edit(
        pReturn, [&] { return EventSetterChecks(nIndex); }, [&] { m_file.DeleteEvent(nIndex); });
}

} // namespace kestrum
