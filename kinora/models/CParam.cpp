// One parameter of a C3D parameter section with its values.
#include "kinora/models/CParam.h"

#include "kinora/models/C3dText.h"

#include "platform/base/NumberText.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace kinora {

namespace {

// This is 32767, the largest value m_nElements can hold as an int16_t.
constexpr std::uint64_t kMaxElements = std::numeric_limits<std::int16_t>::max();

} // namespace

void CParam::SetFromRecord(const common::C3dRecord &r, common::C3dNumbers numbers, bool trimStrings)
{
    m_nType = r.type;
    m_nDims = static_cast<std::uint8_t>(r.dimensions.size());
    m_pDims = r.dimensions;
    m_pData.clear();
    m_arStrings.clear();
    m_nElements = 0;
    if (m_nType != PARAM_CHAR) {
        // A larger count leaves the parameter with its type and dimensions but no values and 0
        // elements.
        if (r.elementCount > kMaxElements)
            return;
        m_nElements = static_cast<std::int16_t>(r.elementCount);
        m_pData = common::decodeC3dCells(r, numbers);
        return;
    }
    // Strings of the first dimension's length; their number is the product of the others.
    const std::uint64_t length = m_pDims.empty() ? 1 : m_pDims[0];
    std::uint64_t count = 1;
    for (std::size_t i = 1; i < m_pDims.size(); ++i)
        count = std::min(count * m_pDims[i], kMaxElements + 1);
    if (count > kMaxElements)
        return;
    m_nElements = static_cast<std::int16_t>(count);
    m_arStrings.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        // Element i is taken as `length` bytes from the record's data.
        const std::string_view part = common::c3dCharElement(r.data, i, std::size_t(length));
        m_arStrings.push_back(trimStrings ? std::string(trimmedC3dText(part)) : std::string(part));
    }
}

double CParam::GetValue(int index, bool bSigned) const
{
    if (index < 0 || index >= m_nElements || std::size_t(index) >= m_pData.size())
        return 0.0;
    // Each cell keeps the element's raw bits, and the parameter type decides how they are read.
    const std::uint32_t cell = m_pData[std::size_t(index)];
    switch (m_nType) {
    case PARAM_BYTE:
        return double(cell & 0xFF);
    case PARAM_INTEGER:
        // For example, a cell of 0xFFFE gives -2 when signed and 65534 when unsigned.
        return bSigned ? double(std::int16_t(cell & 0xFFFF)) : double(cell & 0xFFFF);
    case PARAM_REAL:
        // The 32 bits are reinterpreted as a float, not converted.
        return double(std::bit_cast<float>(cell));
    default:
        return 0.0;
    }
}

std::string CParam::GetValueText(int index, int decimals, bool bSigned) const
{
    if (m_nType == PARAM_CHAR) {
        // String indexes are checked against the list of strings, not against m_nElements.
        if (index < 0 || std::size_t(index) >= m_arStrings.size())
            return {};
        return m_arStrings[std::size_t(index)];
    }
    if (index < 0 || index >= m_nElements || std::size_t(index) >= m_pData.size())
        return {};
    switch (m_nType) {
    case PARAM_BYTE:
    case PARAM_INTEGER:
        // Bytes and integers pass through GetValue and are cast to long long for "%d".
        return platform::format("%d", {static_cast<long long>(GetValue(index, bSigned))});
    case PARAM_REAL: {
        // This builds the format from decimals: 3 gives "%.3f", so 1.5 prints as "1.500".
        const std::string format = platform::format("%%.%df", {decimals});
        return platform::format(format, {GetValue(index, bSigned)});
    }
    default:
        return {};
    }
}

} // namespace kinora
