// One section of a DST/GCD file as the viewer holds it: a text section's lines, or a numeric
// section's values column by column with their ranges.
#pragma once

#include "common/GcdRanges.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kinora {

// The minimum and maximum shown for one column of a numeric section.
using GcdColumnRange = common::GcdValueRange;

class CGcdData
{
public:
    void FreeData();
    // Text section: its lines; numeric section: its rows (samples).
    int GetRowCount() const;
    // Shown columns: 1 for text; D / 2 for an averaged section (the rest are deviations); else D.
    int GetColumnCount() const;
    // Value (row, column), both 0-based; for an averaged section the columns from
    // GetColumnCount() onward are the deviations. 0 outside the section.
    float GetValue(int row, int column) const;
    void MakeKey();
    void CalcRanges();

    std::string m_strHeader; // the title line as read
    std::string m_strName;
    std::string m_strKey; // the letters A to Z of the name
    // Text section: its body lines. A numeric section keeps its values only (no lines).
    std::vector<std::string> m_arLines;
    std::uint8_t m_bText = 0;
    std::vector<std::uint16_t> m_arDims;
    // Column by column: value (row r, column c) is element r + c x m_nRows.
    std::vector<float> m_pValues;
    int m_nRows = 0;
    std::uint8_t m_nFilesAveraged = 0;
    bool m_bAverage = false;
    int m_nValuesPerRow = 0; // D, doubled for an averaged section
    bool m_bReal = true;     // the first value of the first value line has a decimal point
    std::vector<GcdColumnRange> m_pRanges;
    int m_nRangeCapacity = 0; // in floats: two per range
    bool m_bUserRange = false;
    float m_fUserMin = 0.0f;
    float m_fUserMax = 0.0f;
};

} // namespace kinora
