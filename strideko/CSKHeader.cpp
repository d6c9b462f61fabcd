// One spreadsheet header row.
#include "strideko/CSKHeader.h"

#include "strideko/SKNames.h"

namespace strideko {

std::string CSKHeader::GetValue(int index) const
{
    if (index < 0 || index >= GetCount())
        return {};
    return m_arValues[static_cast<std::size_t>(index)];
}

int CSKHeader::GetSide() const
{
    if (m_strName.empty())
        return 0;
    // Only the first letter is tested, so "LHS" gives 1, "RTO" gives 2, and any other name
    // starting with L or R, such as "Length", also gets a side.
    const std::string upper = ToUpper(m_strName.substr(0, 1));
    if (upper == "L")
        return 1;
    if (upper == "R")
        return 2;
    return 0;
}

std::string CSKHeader::GetBaseName() const
{
    const std::string upper = ToUpper(m_strName.substr(0, 2));
    if (upper == "L_" || upper == "L " || upper == "R_" || upper == "R ")
        return m_strName.substr(2);
    // A side letter with no separator drops one character, so "LHS" gives "HS", which is how
    // BuildEvents finds heel strikes per side.
    if (GetSide() != 0)
        return m_strName.substr(1);
    return m_strName;
}

} // namespace strideko
