// What the viewer's and the editor's DST/GCD files keep alike: the file's name and time of last
// change, the header line, the sections in file order and the flags of the last read. Each
// program's CGcd derives from it beside common::GcdDocument, which reaches these members.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace common {

template <class Section> class GcdFileState
{
public:
    std::filesystem::file_time_type m_timeModified{};
    std::string m_strFileName;
    bool m_bFileOpen = false;
    std::vector<std::unique_ptr<Section>> m_arSections;
    std::string m_strHeader;
    bool m_bHasAverage = false;
    std::uint8_t m_bGcd = 0;
    bool m_bCancelled = false;

protected:
    GcdFileState() = default;
    ~GcdFileState() = default;
};

} // namespace common
