// What the DST/GCD tests read of a section, whichever program's model holds it: the section the
// viewer and the editor share (common::CGcdData) through its operations, the other programs'
// own sections through their members.
#pragma once

#include "common/CGcdData.h"

#include <concepts>
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct GcdSectionFacts
{
    std::string header;
    std::string name;
    std::string key;
    std::vector<std::uint16_t> dims;
    bool text = false;
    bool average = false;
    int filesAveraged = 0;
    int valuesPerRow = 0;
    int rows = 0;
    bool real = true;
};

template <class Section> GcdSectionFacts gcdSectionFacts(const Section &s)
{
    if constexpr (std::derived_from<Section, common::CGcdData>)
        return {s.GetHeader(), s.GetName(),          s.GetKey(),          s.GetDims(), s.IsText(),
                s.IsAverage(), s.GetFilesAveraged(), s.GetValuesPerRow(), s.GetRows(), s.IsReal()};
    else
        return {s.m_strHeader, s.m_strName,        s.m_strKey,        s.m_arDims, s.m_bText != 0,
                s.m_bAverage,  s.m_nFilesAveraged, s.m_nValuesPerRow, s.m_nRows,  s.m_bReal};
}

// The lines a section keeps.
template <class Section> const common::GcdLines &gcdSectionLines(const Section &s)
{
    if constexpr (std::derived_from<Section, common::CGcdData>)
        return s.GetLines();
    else
        return s.m_arLines;
}

} // namespace testing_support
