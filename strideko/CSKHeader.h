// One header row of a spreadsheet export: a name and per-trial values kept as text.
#pragma once

#include <string>
#include <vector>

namespace strideko {

class CSKHeader
{
public:
    // The value at that position (0 is the field after the name); empty outside the row.
    std::string GetValue(int index) const;
    int GetCount() const { return static_cast<int>(m_arValues.size()); }
    // On the upper-cased name: "L..." 1, "R..." 2, else 0.
    int GetSide() const;
    // "L_", "L ", "R_", "R ": two characters dropped; else "L" or "R": one; else the name.
    std::string GetBaseName() const;
    const std::string &GetName() const { return m_strName; }

    std::vector<std::string> m_arValues;
    std::string m_strName;
    std::string m_strLine; // written back unchanged
};

} // namespace strideko
