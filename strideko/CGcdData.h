// One section of a GCD file that Strideko builds: its title, its body lines as written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace strideko {

class CGcdData
{
public:
    // The title line without its line end: "!" or "$", the name, "-<d>" per dimension, and
    // " <count>" for an averaged section.
    std::string BuildTitle() const;

    std::string m_strName; // the title text as built; the bare name after preparation
    std::vector<std::string> m_arLines;
    int m_bNumeric = 1;
    std::vector<std::uint8_t> m_arDims;
    std::uint8_t m_nFilesAveraged = 0;
    int m_bAverage = 0;
    int m_bWrite = 1;
};

} // namespace strideko
