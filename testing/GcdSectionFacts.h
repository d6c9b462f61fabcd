// What the DST/GCD tests read of a section, whichever program's model holds it: the section the
// viewer and the editor share (common::CGcdData) and Gaitsmith's, through their getters.
#pragma once

#include "common/GcdLines.h"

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
    return {s.GetHeader(), s.GetName(),          s.GetKey(),          s.GetDims(), s.IsText(),
            s.IsAverage(), s.GetFilesAveraged(), s.GetValuesPerRow(), s.GetRows(), s.IsReal()};
}

// The lines a section keeps.
template <class Section> const common::GcdLines &gcdSectionLines(const Section &s)
{
    return s.GetLines();
}

} // namespace testing_support
