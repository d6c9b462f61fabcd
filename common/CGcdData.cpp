// One section of a DST/GCD file: counts, values, key, column ranges, and the changes that keep
// its value block whole.
#include "common/CGcdData.h"

#include "common/GcdSectionBody.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <stdexcept>

namespace common {

namespace {

// Moves count values to out, the two ranges possibly overlapping; returns the end at out.
float *moveValues(const float *from, std::size_t count, float *out)
{
    if (count > 0 && from != out)
        std::memmove(out, from, count * sizeof(float));
    return out + count;
}

} // namespace

int CGcdData::GetRowCount() const
{
    return IsText() ? static_cast<int>(m_arLines.size()) : GetRows();
}

int CGcdData::GetColumnCount() const
{
    if (IsText())
        return 1;
    return IsAverage() ? m_nValuesPerRow / 2 : m_nValuesPerRow;
}

int CGcdData::GetRows() const
{
    return m_nValuesPerRow > 0
               ? static_cast<int>(m_pValues.size() / static_cast<std::size_t>(m_nValuesPerRow))
               : 0;
}

bool CGcdData::findCell(int row, int column, std::size_t &index) const
{
    if (IsText() || row < 0 || column < 0 || column >= m_nValuesPerRow)
        return false;
    // One division a look-up: the rows are counted from the block.
    const std::size_t rows = m_pValues.size() / static_cast<std::size_t>(m_nValuesPerRow);
    if (static_cast<std::size_t>(row) >= rows)
        return false;
    index = static_cast<std::size_t>(row) + static_cast<std::size_t>(column) * rows;
    return true;
}

bool CGcdData::HoldsCell(int row, int column) const
{
    std::size_t index = 0;
    return findCell(row, column, index);
}

float CGcdData::GetValue(int row, int column) const
{
    std::size_t index = 0;
    return findCell(row, column, index) ? m_pValues[index] : 0.0f;
}

void CGcdData::FreeData()
{
    m_arLines.clear();
    clearDims();
    m_pValues.clear();
    m_pValues.shrink_to_fit();
    m_pRanges.clear();
    m_pRanges.shrink_to_fit();
}

void CGcdData::CalcRanges()
{
    const int n = std::max(GetColumnCount(), 0);
    if (m_pRanges.size() < static_cast<std::size_t>(n))
        m_pRanges.resize(static_cast<std::size_t>(n));
    const std::size_t rows = IsText() ? 0 : static_cast<std::size_t>(GetRows());
    for (int c = 0; c < n; ++c) {
        // The deviation of column c of an averaged section is column c + n.
        const float *column =
            rows > 0 ? m_pValues.data() + static_cast<std::size_t>(c) * rows : nullptr;
        const float *deviation = rows > 0 && IsAverage()
                                     ? m_pValues.data() + static_cast<std::size_t>(c + n) * rows
                                     : nullptr;
        m_pRanges[static_cast<std::size_t>(c)] = gcdColumnRange(column, deviation, rows);
    }
    if (m_fUserMin == 0.0f && m_fUserMax == 0.0f && n > 0) {
        m_fUserMin = m_pRanges[0].fMin;
        m_fUserMax = m_pRanges[0].fMax;
    }
}

void CGcdData::SetUserRange(bool use, float minimum, float maximum)
{
    m_bUserRange = use;
    m_fUserMin = minimum;
    m_fUserMax = maximum;
}

void CGcdData::SetValuesFromStream(std::span<const float> stream, int valuesPerRow)
{
    m_nValuesPerRow = std::max(valuesPerRow, 0);
    gcdColumnsFromStream(stream, static_cast<std::size_t>(m_nValuesPerRow), m_pValues);
}

bool CGcdData::AllocateValues(int valuesPerRow, int rows)
{
    if (valuesPerRow < 0 || rows < 0 || (valuesPerRow == 0 && rows > 0))
        return false;
    try {
        std::vector<float> values(static_cast<std::size_t>(valuesPerRow) *
                                  static_cast<std::size_t>(rows));
        m_pValues = std::move(values);
    } catch (const std::bad_alloc &) {
        return false;
    } catch (const std::length_error &) {
        return false;
    }
    m_nValuesPerRow = valuesPerRow;
    return true;
}

void CGcdData::SetCell(int row, int column, float value)
{
    std::size_t index = 0;
    if (findCell(row, column, index))
        m_pValues[index] = value;
}

bool CGcdData::EraseRow(int row)
{
    if (!HoldsCell(row, 0))
        return false;
    // Columns lie one after the other, each GetRows() long: every column drops its value at row
    // and moves up to its new start c x (rows - 1). Values only ever move towards the front.
    const std::size_t rows = static_cast<std::size_t>(GetRows());
    const std::size_t r = static_cast<std::size_t>(row);
    float *block = m_pValues.data();
    float *out = block;
    for (int c = 0; c < m_nValuesPerRow; ++c) {
        const float *column = block + static_cast<std::size_t>(c) * rows;
        out = moveValues(column, r, out);
        out = moveValues(column + r + 1, rows - r - 1, out);
    }
    m_pValues.resize(static_cast<std::size_t>(m_nValuesPerRow) * (rows - 1));
    return true;
}

bool CGcdData::InsertRowOf(int row, float value)
{
    const int held = GetRows();
    if (IsText() || row < 0 || row > held || held == INT_MAX || m_nValuesPerRow <= 0)
        return false;
    const std::size_t rows = static_cast<std::size_t>(held);
    const std::size_t r = static_cast<std::size_t>(row);
    const std::size_t columns = static_cast<std::size_t>(m_nValuesPerRow);
    try {
        m_pValues.resize(columns * (rows + 1));
    } catch (const std::bad_alloc &) {
        return false;
    }
    // Last column first, each to its new start c x (rows + 1), copied from its end backwards:
    // every value moves towards the back, so none is overwritten before it moved.
    float *block = m_pValues.data();
    for (std::size_t c = columns; c-- > 0;) {
        const float *from = block + c * rows;
        float *to = block + c * (rows + 1);
        moveValues(from + r, rows - r, to + r + 1);
        moveValues(from, r, to);
        to[r] = value;
    }
    return true;
}

} // namespace common
