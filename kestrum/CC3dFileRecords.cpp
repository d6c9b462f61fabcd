// The operations that change the file's records one at a time: groups, parameters (and the one
// held by CopyParameter), header events, analog samples and point frames.
#include "kestrum/CC3dFile.h"

#include "common/C3dHeader.h"

#include "platform/base/Convert.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kestrum {

namespace {

// Every method here that takes an index uses At as its bounds check: a negative index or one at or
// past the end gives null, so the call changes nothing and reports false.
template <typename T> T *At(std::vector<T> &records, int index)
{
    return index >= 0 && index < static_cast<int>(records.size()) ? &records[index] : nullptr;
}

} // namespace

int CC3dFile::AddGroup(CGroup group)
{
    m_arGroups.push_back(std::move(group));
    return GetGroupCount() - 1;
}

bool CC3dFile::SetGroupName(int index, std::string name)
{
    CGroup *g = At(m_arGroups, index);
    if (g)
        g->m_strName = std::move(name);
    return g != nullptr;
}

bool CC3dFile::SetGroupNumber(int index, int number)
{
    CGroup *g = At(m_arGroups, index);
    if (g)
        g->m_nNumber = number;
    return g != nullptr;
}

bool CC3dFile::SetGroupDescription(int index, std::string description)
{
    CGroup *g = At(m_arGroups, index);
    if (g)
        g->m_strDescription = std::move(description);
    return g != nullptr;
}

bool CC3dFile::SetGroupLock(int index, bool locked)
{
    CGroup *g = At(m_arGroups, index);
    if (g)
        g->m_bLocked = locked;
    return g != nullptr;
}

bool CC3dFile::DeleteGroup(int index, bool deleteParams)
{
    if (!At(m_arGroups, index))
        return false;
    // Groups may hold their number negated (NewFile makes ANALOG -1 while its parameters name
    // group 1), so the absolute value is what matches GetGroupNumber. It is read before the erase,
    // which invalidates the element.
    const int number = std::abs(m_arGroups[index].m_nNumber);
    m_arGroups.erase(m_arGroups.begin() + index);
    // With deleteParams false the parameters stay and still name the group number that is now
    // gone.
    if (deleteParams)
        std::erase_if(m_arParams,
                      [number](const CParam &p) { return p.GetGroupNumber() == number; });
    return true;
}

const CParam *CC3dFile::GetParam(int index) const
{
    // Index -1 stands for the parameter held by CopyParameter, so every parameter getter and
    // setter below also reaches that copy.
    if (index == -1)
        return GetCopiedParam();
    return index >= 0 && index < GetParameterCount() ? &m_arParams[index] : nullptr;
}

CParam *CC3dFile::EditParam(int index)
{
    // Null when nothing has been copied, so a setter called with -1 then reports false.
    if (index == -1)
        return m_pCopiedParam ? &*m_pCopiedParam : nullptr;
    return At(m_arParams, index);
}

int CC3dFile::AddParameter(CParam param)
{
    m_arParams.push_back(std::move(param));
    return GetParameterCount() - 1;
}

bool CC3dFile::DeleteParameter(int index)
{
    if (!At(m_arParams, index))
        return false;
    m_arParams.erase(m_arParams.begin() + index);
    return true;
}

bool CC3dFile::SetParameterName(int index, std::string name)
{
    CParam *p = EditParam(index);
    if (p)
        p->SetName(std::move(name));
    return p != nullptr;
}

bool CC3dFile::SetParameterNumber(int index, int groupNumber)
{
    CParam *p = EditParam(index);
    if (p)
        p->SetGroupNumber(groupNumber);
    return p != nullptr;
}

bool CC3dFile::SetParameterLock(int index, bool locked)
{
    CParam *p = EditParam(index);
    if (p)
        p->SetLocked(locked);
    return p != nullptr;
}

bool CC3dFile::SetParameterDescription(int index, std::string description)
{
    CParam *p = EditParam(index);
    if (p)
        p->SetDescription(std::move(description));
    return p != nullptr;
}

bool CC3dFile::SetParameterType(int index, int type)
{
    CParam *p = EditParam(index);
    // False both for a bad index and when SetType refuses the type; the same holds for the value,
    // dimension and item setters below.
    return p && p->SetType(type);
}

bool CC3dFile::SetParameterValue(int index, int element, const CValue &value)
{
    CParam *p = EditParam(index);
    return p && p->SetValueVariant(element, value);
}

bool CC3dFile::SetParameterDimension(int index, int dimension, int value)
{
    CParam *p = EditParam(index);
    return p && p->SetDimension(dimension, value);
}

bool CC3dFile::RemoveParameterItem(int index, int item)
{
    CParam *p = EditParam(index);
    return p && p->RemoveItem(item);
}

int CC3dFile::AddEvent(const std::string &label, std::uint8_t display, float time)
{
    // The frame of the event, counted as the reader counts it (word 150 on: times in seconds).
    const int frame = common::c3dEventFrame(time, m_fFrameRate);
    // Only the first four characters of the label are kept; the new event is last, so its index is
    // the count less one.
    m_arEvents.emplace_back(label.substr(0, 4), time, frame, display);
    return static_cast<int>(m_arEvents.size()) - 1;
}

bool CC3dFile::SetEventLabel(int index, const std::string &label)
{
    CEvent *e = At(m_arEvents, index);
    if (e)
        e->SetLabel(label);
    return e != nullptr;
}

bool CC3dFile::SetEventTime(int index, float time)
{
    CEvent *e = At(m_arEvents, index);
    if (e)
        e->SetTime(time);
    return e != nullptr;
}

bool CC3dFile::SetEventStatus(int index, std::uint8_t display)
{
    CEvent *e = At(m_arEvents, index);
    if (e)
        e->SetDisplay(display);
    return e != nullptr;
}

bool CC3dFile::DeleteEvent(int index)
{
    if (!At(m_arEvents, index))
        return false;
    m_arEvents.erase(m_arEvents.begin() + index);
    return true;
}

bool CC3dFile::SetAnalogSample(int channel, std::size_t sample, const CValue &value)
{
    CAnalog *a = At(m_arAnalog, channel);
    // The sample is stored as an integer word or a real according to m_bIntegerData, the same
    // choice AllocateData made for the buffer.
    return a && a->SetSample(sample, m_bIntegerData, value);
}

CVideo *CC3dFile::EditPoint(int point, std::size_t frame)
{
    CVideo *v = At(m_arPoints, point);
    // Null when the point index is out of range or the frame is at or past that point's frame
    // count; each point setter below depends on this for its bounds.
    return v && frame < v->GetFrameCount() ? v : nullptr;
}

bool CC3dFile::SetPointRawValue(int point, std::size_t frame, int coordinate, const CValue &value)
{
    CVideo *v = EditPoint(point, frame);
    // A frame holds four slots per point, and slot 3 is the residual word (NewFile writes -1
    // there). Coordinates 0 to 3 therefore reach X, Y, Z and that word, and anything else is
    // refused.
    return v && coordinate >= 0 && coordinate < 4 &&
           v->SetRawValue(frame, coordinate, m_bIntegerData, value);
}

bool CC3dFile::SetPointValue(int point, std::size_t frame, int coordinate, float value)
{
    CVideo *v = EditPoint(point, frame);
    if (!v || coordinate < 0 || coordinate > 3)
        return false;
    // Unlike SetPointRawValue, the result of SetValue is not checked, so the call reports true
    // whenever the indices are in range.
    v->SetValue(frame, coordinate, m_bIntegerData, value);
    return true;
}

bool CC3dFile::SetPointResidual(int point, std::size_t frame, float residual)
{
    CVideo *v = EditPoint(point, frame);
    // The residual is scaled by m_fResidualScale, which NewFile sets to the point scale, rather
    // than by m_fScale itself.
    if (v)
        v->SetResidual(frame, m_bIntegerData, residual, m_fResidualScale);
    return v != nullptr;
}

bool CC3dFile::SetPointMask(int point, std::size_t frame, const std::string &mask)
{
    CVideo *v = EditPoint(point, frame);
    // The mask goes into the same residual word, so it is written with the same integer or real
    // layout and residual scale as SetPointResidual.
    if (v)
        v->SetMask(frame, mask, m_bIntegerData, m_fResidualScale);
    return v != nullptr;
}

} // namespace kestrum
