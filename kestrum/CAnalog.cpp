// Storing one analog sample.
#include "kestrum/CAnalog.h"

namespace kestrum {

bool CAnalog::SetSample(std::size_t sample, bool bIntegerData, const CValue &value)
{
    return StoreSample(m_pData, sample, bIntegerData, value);
}

} // namespace kestrum
