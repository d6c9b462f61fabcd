// The DST/GCD file as the programs hold it: the members they keep alike (the file's name and time
// of last change, the header line, the sections in file order and the flags of the last read),
// private to GcdFileState and set by the read steps of GcdDocument; for the viewer and the editor
// also those steps one by one, opening and closing. The viewer's and the editor's CGcd derive from
// GcdColumnsFile with their section class (common::CGcdData, or the editor's extension of it),
// Gaitsmith's from GcdFileState with its own.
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
    const std::string &GetFileName() const { return m_strFileName; }
    // The file the next Open reads.
    void SetFileName(std::string path) { m_strFileName = std::move(path); }
    // The time of last change of the file the last Open read.
    std::filesystem::file_time_type GetTimeModified() const { return m_timeModified; }
    bool IsFileOpen() const { return m_bFileOpen; }
    // The sections in file order.
    const std::vector<std::unique_ptr<Section>> &GetSections() const { return m_arSections; }
    // Appends a section after the others.
    void AddSection(std::unique_ptr<Section> section)
    {
        m_arSections.push_back(std::move(section));
    }
    // The file's first line, as read or as it will be saved.
    const std::string &GetHeader() const { return m_strHeader; }
    void SetHeader(std::string header) { m_strHeader = std::move(header); }
    // Some section read was an averaged one.
    bool HasAverage() const { return m_bHasAverage; }
    // The file name's extension is ".gcd", compared without regard to case.
    bool IsGcd() const { return m_bGcd != 0; }
    // The user stopped the last read.
    bool IsCancelled() const { return m_bCancelled; }

protected:
    GcdFileState() = default;
    ~GcdFileState() = default;

    // The sections for a derived file class that removes or replaces them.
    std::vector<std::unique_ptr<Section>> &sections() { return m_arSections; }

private:
    // The read steps fill and clear these.
    template <class, class, GcdValueLayout> friend class GcdDocument;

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
