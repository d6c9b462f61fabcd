// The DST/GCD file as the viewer and the editor both hold it: the members they keep alike (the
// file's name and time of last change, the header line, the sections in file order and the flags
// of the last read), the read steps of GcdDocument one by one, opening and closing. Each program's
// CGcd derives from it with its section class: common::CGcdData, or the editor's extension of it.
#pragma once

#include "common/GcdDocument.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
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
};

template <class Derived, class Section>
class GcdColumnsFile : public GcdFileState<Section>, public GcdDocument<Derived, Section>
{
public:
    GcdColumnsFile(const GcdColumnsFile &) = delete;
    GcdColumnsFile &operator=(const GcdColumnsFile &) = delete;

    // Reads m_strFileName whole.
    bool Open() { return this->openFile(); }
    // The same from bytes already in memory (m_strFileName only names the file).
    bool Open(std::string bytes) { return this->openBytes(std::move(bytes)); }
    void Close() { this->closeSections(); }

protected:
    GcdColumnsFile(platform::MessageSink &messages, platform::ProgressSink &progress,
                   const GcdReadStyle &style, GcdOpenRules rules = {}, GcdBodyKeep keep = {})
        : GcdDocument<Derived, Section>(messages, progress, style, rules, keep)
    {}
    ~GcdColumnsFile() = default;
};

} // namespace common
