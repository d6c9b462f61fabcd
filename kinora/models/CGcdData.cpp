// One section of a DST/GCD file: counts, values, key and column ranges.
#include "kinora/models/CGcdData.h"

#include "common/GcdDocument.h"
#include "common/GcdGrammar.h"
#include "common/GcdRanges.h"

#include <algorithm>

namespace kinora {

void CGcdData::FreeData()
{
    common::gcdFreeSection(*this);
}

int CGcdData::GetRowCount() const
{
    return common::gcdRowCount(*this);
}

int CGcdData::GetColumnCount() const
{
    return common::gcdColumnCount(*this);
}

float CGcdData::GetValue(int row, int column) const
{
    if (row < 0 || column < 0 || row >= m_nRows || column >= m_nValuesPerRow)
        return 0.0f;
    // Values are stored column by column, so each column's rows sit together. For example, with 3
    // rows, row 1 of column 2 is at 1 + 2 * 3 = 7.
    const std::size_t index =
        static_cast<std::size_t>(row) + static_cast<std::size_t>(column) * m_nRows;
    // The values may be fewer than rows times columns, so an index past the end gives 0 instead of
    // being read.
    return index < m_pValues.size() ? m_pValues[index] : 0.0f;
}

void CGcdData::MakeKey()
{
    m_strKey = common::makeGcdKey(m_strName);
}

void CGcdData::CalcRanges()
{
    const int n = std::max(GetColumnCount(), 0);
    // The range list is resized only when the recorded capacity is below twice the column count;
    // otherwise the existing entries are overwritten in place.
    if (m_nRangeCapacity < 2 * n) {
        m_pRanges.resize(static_cast<std::size_t>(n));
        m_nRangeCapacity = 2 * n;
    }
    // Ranges are taken only when every row of every column is present. Otherwise each column keeps
    // a default range.
    const bool complete = m_pValues.size() >= static_cast<std::size_t>(m_nRows) *
                                                  static_cast<std::size_t>(m_nValuesPerRow);
    for (int c = 0; c < n; ++c) {
        GcdColumnRange range;
        if (m_nRows > 0 && complete) {
            const float *column = m_pValues.data() + static_cast<std::size_t>(c) * m_nRows;
            // An averaged column spans mean - deviation to mean + deviation; the deviation of
            // column c is column c + n.
            const float *deviation =
                m_bAverage ? m_pValues.data() + static_cast<std::size_t>(c + n) * m_nRows : nullptr;
            const common::GcdValueRange span =
                common::gcdColumnRange(column, deviation, static_cast<std::size_t>(m_nRows));
            range.fMin = span.fMin;
            range.fMax = span.fMax;
        }
        m_pRanges[static_cast<std::size_t>(c)] = range;
    }
    // The user range is seeded from column 0 only while both bounds are zero, so a range the user
    // has set survives later recalculations.
    if (m_fUserMin == 0.0f && m_fUserMax == 0.0f && n > 0) {
        m_fUserMin = m_pRanges[0].fMin;
        m_fUserMax = m_pRanges[0].fMax;
    }
}

} // namespace kinora
