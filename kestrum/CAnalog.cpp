// Storing one analog sample.
#include "kestrum/CAnalog.h"

namespace kestrum {

bool CAnalog::SetSample(std::size_t sample, bool bIntegerData, const CValue &value)
{
    if (sample >= m_pData.Size())
        return false;
    if (bIntegerData) {
        if (value.m_type != CValue::Type::Int16)
            return false;
        m_pData.SetWord(sample, static_cast<std::uint16_t>(value.m_nValue));
        return true;
    }
    if (value.m_type != CValue::Type::Real)
        return false;
    m_pData.SetReal(sample, value.m_fValue);
    return true;
}

} // namespace kestrum
