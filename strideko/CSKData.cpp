// One spreadsheet channel.
#include "strideko/CSKData.h"

#include "strideko/SKNames.h"
#include "strideko/SKNumbers.h"

namespace strideko {

// Rows at or past the buffer grow it to the next multiple of 64 above the row, with new floats
// zeroed; row 64 on a 64-float buffer grows it to 128. The buffer may end up longer than the rows
// really used.
void CSKData::SetValue(int row, std::string_view text)
{
    if (row < 0)
        return;
    if (row >= m_nCapacity) {
        m_nCapacity = CapacityFor(row);
        m_pSamples.resize(static_cast<std::size_t>(m_nCapacity), 0.0f);
    }
    const auto index = static_cast<std::size_t>(row);
    // The presence string grows only to row + 1, padded with '0', so rows that were never set read
    // as absent in GetValue.
    if (m_strPresent.size() <= index)
        m_strPresent.resize(index + 1, '0');
    if (!text.empty()) {
        m_pSamples[index] = DecimalAtofFloat(text);
        m_strPresent[index] = '1';
        // m_nFirstRow only moves down; clearing that row later to empty leaves it unchanged.
        if (m_nFirstRow == -1 || m_nFirstRow > row)
            m_nFirstRow = row;
    } else {
        m_pSamples[index] = 0.0f;
        m_strPresent[index] = '0';
    }
    // m_nCount counts rows that were set even when empty, so a row below it can still hold no
    // value.
    if (m_nCount < row + 1)
        m_nCount = row + 1;
}

bool CSKData::GetValue(int row, float &value) const
{
    value = 0.0f;
    if (row < 0 || row >= m_nCount)
        return false;
    const auto index = static_cast<std::size_t>(row);
    if (index >= m_strPresent.size() || m_strPresent[index] != '1')
        return false;
    value = m_pSamples[index];
    return true;
}

void CSKData::Negate()
{
    for (std::size_t i = 0; i < m_strPresent.size(); ++i) {
        if (m_strPresent[i] == '1')
            m_pSamples[i] = -m_pSamples[i];
    }
}

int CSKData::GetSide() const
{
    // A one-character name gives one character here, so a bare "L" or "R" gets side 0, unlike
    // CSKHeader::GetSide.
    const std::string upper = ToUpper(m_strName.substr(0, 2));
    if (upper == "L_" || upper == "L ")
        return 1;
    if (upper == "R_" || upper == "R ")
        return 2;
    return 0;
}

std::string CSKData::GetBaseName() const
{
    return GetSide() != 0 ? m_strName.substr(2) : m_strName;
}

} // namespace strideko
