// Parameter values as the filter compares them.
#include "seekwell/CParam.h"

#include "platform/base/NumberText.h"

#include <bit>

namespace seekwell {

std::string CParam::GetValueText(int index, int decimals) const
{
    if (index < 0)
        return {};
    const auto i = static_cast<std::size_t>(index);
    // A character parameter is indexed in its strings alone, without the element count or the
    // cells.
    if (m_nType == PARAM_CHAR)
        return i < m_arStrings.size() ? m_arStrings[i] : std::string();
    if (index >= m_nElements || i >= m_pData.size())
        return {};
    const std::uint32_t cell = m_pData[i];
    switch (m_nType) {
    case PARAM_BYTE:
        return platform::formatInt(cell & 0xFFu);
    case PARAM_INTEGER:
        // Only the low 16 bits are read, as a signed value, so a cell of 0xFFFF gives "-1".
        return platform::formatInt(static_cast<std::int16_t>(cell & 0xFFFFu));
    case PARAM_REAL:
        // The cell's bits are reinterpreted as a float, not converted; negative decimals count as
        // 0.
        return platform::formatFixed(std::bit_cast<float>(cell), decimals < 0 ? 0 : decimals);
    default:
        return {};
    }
}

} // namespace seekwell
