// The samples of one analog channel or one 3-D point: the common sample block, and how the
// engine stores an automation value in it.
#pragma once

#include "kestrum/CValue.h"

#include "common/C3dSampleBlock.h"

#include <cstddef>
#include <cstdint>

namespace kestrum {

using CSampleBuffer = common::C3dSampleBlock;

// Stores a value already converted to Int16 (integer file) or Real (real file) at index i;
// false, storing nothing, for another kind or an index past the end.
inline bool StoreSample(CSampleBuffer &buffer, std::size_t i, bool bIntegerData,
                        const CValue &value)
{
    if (i >= buffer.Size())
        return false;
    if (bIntegerData) {
        if (value.m_type != CValue::Type::Int16)
            return false;
        buffer.SetWord(i, static_cast<std::uint16_t>(value.m_nValue));
        return true;
    }
    if (value.m_type != CValue::Type::Real)
        return false;
    buffer.SetReal(i, value.m_fValue);
    return true;
}

} // namespace kestrum
