// One section of a DST/GCD file as the viewer and the editor hold it: a text section's lines, or
// a numeric section's values column by column with the range of each shown column. The value
// block always holds GetValuesPerRow() x GetRows() values: the rows are counted from it, and
// every operation that changes it keeps it whole. The editor's edits are its extension
// (stavlo::CGcdData).
#pragma once

#include "common/GcdGrammar.h"
#include "common/GcdLines.h"
#include "common/GcdRanges.h"
#include "common/GcdSectionTitle.h"

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace common {

// The minimum and maximum shown for one column of a numeric section.
using GcdColumnRange = GcdValueRange;

class CGcdData : public GcdSectionTitle
{
public:
    // ---- Counts and values ----
    // Text section: its lines; numeric section: its rows (samples).
    int GetRowCount() const;
    // Shown columns: 1 for text; D / 2 for an averaged section (the rest are deviations); else D.
    int GetColumnCount() const;
    // Value (row, column), both 0-based; for an averaged section the columns from
    // GetColumnCount() onward are the deviations. 0 outside the section.
    float GetValue(int row, int column) const;
    // Rows of values: none for a text section, nor for a numeric one whose read stopped in it.
    int GetRows() const;
    // D, doubled for an averaged section.
    int GetValuesPerRow() const { return m_nValuesPerRow; }
    // Column by column: value (row r, column c) is element r + c x GetRows().
    const std::vector<float> &GetValues() const { return m_pValues; }

    // ---- The title's parts (GcdSectionTitle) and the lines ----
    // The first value of the first value line has a decimal point.
    bool IsReal() const { return m_bReal; }
    // Text section: its lines; numeric section: its value lines as read (tabs turned into
    // blanks) when the reader keeps them, or as the editor regenerated them.
    const GcdLines &GetLines() const { return m_arLines; }

    // ---- Ranges ----
    // One range a shown column as the last CalcRanges made them; the array keeps its size when
    // a later CalcRanges needs fewer.
    const std::vector<GcdColumnRange> &GetRanges() const { return m_pRanges; }
    // In floats: two a range held.
    int GetRangeCapacity() const { return 2 * static_cast<int>(m_pRanges.size()); }
    bool IsUserRange() const { return m_bUserRange; }
    float GetUserMin() const { return m_fUserMin; }
    float GetUserMax() const { return m_fUserMax; }

    // ---- Changes ----
    // Empties lines and dimensions, frees the values and the range array.
    void FreeData();
    // Each shown column's minimum and maximum over all rows (both 0 without rows); an averaged
    // column spans mean - deviation to mean + deviation. A user range of exactly 0 to 0 takes
    // column 0's range.
    void CalcRanges();
    void SetUserRange(bool use, float minimum, float maximum);

    void SetReal(bool real) { m_bReal = real; }
    void SetLines(GcdLines lines) { m_arLines = std::move(lines); }
    // The values of rows of valuesPerRow values one after the other (value (r, c) at
    // stream[r x D + c]), kept column by column: the values after the last whole row are
    // dropped. A valuesPerRow below 1 keeps no values.
    void SetValuesFromStream(std::span<const float> stream, int valuesPerRow);
    // Rows of valuesPerRow zeros in place of the values held. False, and the section unchanged,
    // for a negative count, rows of no values, or a block that cannot be had.
    bool AllocateValues(int valuesPerRow, int rows);

protected:
    // Whether the section holds value (row, column).
    bool HoldsCell(int row, int column) const;
    // Value (row, column) := value; nothing for a cell the section does not hold.
    void SetCell(int row, int column, float value);
    // Removes a row from every column. False, and nothing changed, for a row it does not hold.
    bool EraseRow(int row);
    // Inserts a row before row (at the end for row == GetRows()) holding value in every column.
    // False, and the section unchanged, for a text section, a row outside 0..GetRows() or when
    // the block cannot grow.
    bool InsertRowOf(int row, float value);

private:
    // Whether the section holds value (row, column), and where in the block.
    bool findCell(int row, int column, std::size_t &index) const;

    GcdLines m_arLines;
    // GetRows() is m_pValues.size() / m_nValuesPerRow.
    std::vector<float> m_pValues;
    int m_nValuesPerRow = 0;
    bool m_bReal = true;
    // The range capacity is 2 x m_pRanges.size().
    std::vector<GcdColumnRange> m_pRanges;
    bool m_bUserRange = false;
    float m_fUserMin = 0.0f;
    float m_fUserMax = 0.0f;
};

} // namespace common
