// One channel of a spreadsheet export: one column of the data rows, a value or nothing per row.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace strideko {

class CSKData
{
public:
    explicit CSKData(std::string name = {}) : m_strName(std::move(name)) {}

    // Stores the text's number at the row (rows count data rows from 0); an empty text marks
    // the row as holding nothing. Negative rows are ignored.
    void SetValue(int row, std::string_view text);
    // True with the value when the row holds one; false with 0 otherwise.
    bool GetValue(int row, float &value) const;
    // Every present value becomes its negative.
    void Negate();
    // 1 left ("L_", "L " upper-cased), 2 right ("R_", "R "), 0 none.
    int GetSide() const;
    // The name without its two-character side prefix.
    std::string GetBaseName() const;
    const std::string &GetName() const { return m_strName; }
    int GetCount() const { return m_nCount; }
    // Floats the row needs allocated (the buffer grows in steps of 64).
    static int CapacityFor(int row) { return (row / 64 + 1) * 64; }

    int m_nFirstRow = -1;
    int m_nCount = 0;
    std::string m_strPresent; // one '1' or '0' per row
    std::vector<float> m_pSamples;
    std::string m_strName;
    int m_nCapacity = 0;
};

} // namespace strideko
